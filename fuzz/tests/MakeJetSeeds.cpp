// Writes the seeds of the earlier-file fuzz target with the converter tests'
// Jet writer: small Jet 3 and Jet 4 files of the earlier release's shape.
//   fuzz_make_jet_seeds <folder>
#include "converter/tests/jet/JetWriter.h"

#include <QDir>

#include <cstdio>

using hrb::conv::JetType;

int main(int argc, char **argv)
{
    // Exactly one argument, the output folder, is accepted; any other count prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The second FAMILY row leaves every column but ID and Married null, so readers meet a null of
    // each type beside the fully filled first row.
    const std::vector<jettest::Table> tables = {
        {QStringLiteral("FAMILY"),
            {{QStringLiteral("ID"), JetType::Long}, {QStringLiteral("NAME"), JetType::Text, 20},
                {QStringLiteral("Birth"), JetType::DateTime}, {QStringLiteral("Married"), JetType::Boolean},
                {QStringLiteral("Savings"), JetType::Currency}, {QStringLiteral("Height"), JetType::Double},
                {QStringLiteral("Memo"), JetType::Memo}},
            {{1, QStringLiteral("山田 太郎"), QDateTime(QDate(1960, 4, 1), QTime(0, 0)), true,
                 qint64(123456789), 172.5, QStringLiteral("メモ").repeated(40)},
                {2, QVariant(), QVariant(), false, QVariant(), QVariant(), QVariant()}}},
        {QStringLiteral("PASSWORD"), {{QStringLiteral("LoginPassword"), JetType::Text, 50}},
            {{QStringLiteral("secret")}}},
    };
    // The same tables are written once as Jet 3 and once as Jet 4, each with the password the
    // earlier-file target opens them with.
    for (const auto &[name, version] : {std::pair {"jet3.hrb", jettest::JetVersion::Jet3},
             std::pair {"jet4.hrb", jettest::JetVersion::Jet4}}) {
        jettest::FileOptions options;
        options.version = version;
        options.password = QStringLiteral("kopfet-6.3");
        const jettest::Layout layout
            = jettest::writeJetFile(folder.filePath(QLatin1String(name)), tables, options);
        // The first write that reports an error stops the tool with status 1; a file already
        // written stays in the folder.
        if (!layout.error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(layout.error));
            return 1;
        }
    }
    return 0;
}

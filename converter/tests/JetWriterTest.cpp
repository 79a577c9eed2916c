// The test-only Jet writer checked against libmdb's own command-line tools:
// libmdb reads real Access files, so a file its tools read back exactly is a
// faithful Jet file, and a writer fault does not hide behind our reader.

#include "converter/tests/jet/JetWriter.h"
#include "platform/testing/CaseName.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using jettest::JetType;
using jettest::JetVersion;

// One file format for the parameterised test: the Jet version, the page key handed to the writer,
// and whether texts are written compressed. The name field labels the case.
struct Variant
{
    const char *name;
    JetVersion version;
    quint32 pageKey;
    bool compress;
};
HRB_CASE_NAME(Variant)

class JetWriterProof : public testing::TestWithParam<Variant>
{
protected:
    // Output of one of the tools; Jet 3 texts are read as CP932.
    QString run(const QString &tool, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the child process's environment gets the variable, so the test process keeps its
        // own.
        env.insert(QStringLiteral("MDB_JET3_CHARSET"), QStringLiteral("CP932"));
        p.setProcessEnvironment(env);
        p.start(tool, args);
        // A tool that runs past 30 seconds or exits non-zero yields a marker text with its error
        // output. That text fails the comparisons and shows why, instead of aborting the test.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(p.readAllStandardError()));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Each test instance gets a fresh directory, removed with the fixture, so each variant writes
    // its own file.
    QTemporaryDir dir;
};

// Long enough to need a chain of long-value pages, as the layout check below expects.
const QString kChained = QStringLiteral("長いメモ、三ページ以上に続く。").repeated(700); // 10,500 characters
// 14 characters × 40 gives 560, the single-page memo counted by the long-value page check.
const QString kOnePage = QStringLiteral("one page memo ").repeated(40);

std::vector<jettest::Table> tables()
{
    // Covers every column type once. The trailing blank in the last column name checks that names
    // are written unchanged, as the schema and export header below show.
    jettest::Table kinds {QStringLiteral("KINDS"),
        {{QStringLiteral("ID"), JetType::Long}, {QStringLiteral("Name"), JetType::Text, 20},
            {QStringLiteral("Paid"), JetType::Boolean}, {QStringLiteral("Count"), JetType::Byte},
            {QStringLiteral("Year"), JetType::Integer}, {QStringLiteral("Money"), JetType::Currency},
            {QStringLiteral("Area"), JetType::Single}, {QStringLiteral("Rate"), JetType::Double},
            {QStringLiteral("Day"), JetType::DateTime}, {QStringLiteral("Note"), JetType::Memo},
            {QStringLiteral("Recipient "), JetType::Text, 10}},
        {}};
    // Extremes in one row: the largest Byte, the lowest Integer, and texts outside ASCII. Currency
    // is in ten-thousandths, so -12345678 exports as -1234.5678.
    kinds.rows.push_back({1, QStringLiteral("山田①㈱～"), true, 255, -32768, qint64(-12345678), 1.5, -0.25,
        QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QStringLiteral("memo, with \"quotes\""),
        QStringLiteral("x")});
    // The lowest Long with every other value null. Paid is given false, since mdb-schema shows
    // Boolean columns as NOT NULL.
    kinds.rows.push_back({qint64(-2147483648LL), QVariant(), false, QVariant(), QVariant(), QVariant(),
        QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    // The highest Long and Integer. Currency 10000 exports as 1.0000 and 1e100 as 1e+100, and the
    // 1900 date must come back as its own day.
    kinds.rows.push_back({2147483647, QStringLiteral("abc"), false, 0, 32767, qint64(10000), 0.0, 1e100,
        QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QStringLiteral("日本"), QStringLiteral("ｶﾅ")});
    // Enough rows to fill several data pages.
    jettest::Table many {QStringLiteral("MANY"),
        {{QStringLiteral("No"), JetType::Long}, {QStringLiteral("Text"), JetType::Text, 100}}, {}};
    // 300 rows are enough to spread MANY over at least three data pages, as the layout check
    // asserts.
    for (int i = 0; i < 300; ++i)
        many.rows.push_back({i, QStringLiteral("行 %1 の文章").arg(i).repeated(3)});
    // An inline memo, a one-page memo and a chained memo, matching the long-value page count
    // checked below.
    jettest::Table memos {QStringLiteral("MEMOS"),
        {{QStringLiteral("No"), JetType::Long}, {QStringLiteral("Memo"), JetType::Memo}},
        {{1, QStringLiteral("inline")}, {2, kOnePage}, {3, kChained}}};
    // A table without rows, to check that its schema and a header-only export still come out.
    jettest::Table empty {QStringLiteral("EMPTY"), {{QStringLiteral("A"), JetType::Long}}, {}};
    return {kinds, many, memos, empty};
}

TEST_P(JetWriterProof, LibmdbToolsReadTheWrittenTablesAndValues)
{
    jettest::FileOptions options;
    options.version = GetParam().version;
    options.pageKey = GetParam().pageKey;
    options.compressText = GetParam().compress;
    options.password = QStringLiteral("secret");
    const QString path = dir.filePath(QStringLiteral("written.mdb"));
    const jettest::Layout layout = jettest::writeJetFile(path, tables(), options);
    ASSERT_EQ(layout.error, QString());
    // The returned layout tells where the writer put things, so the test proves the multi-page and
    // long-value paths were really taken.
    EXPECT_GE(layout.dataPages.at(QStringLiteral("MANY")).size(), 3u);
    EXPECT_GE(layout.longValuePages.size(), 4u) << "one page and a chain of at least three";

    // mdb-ver must report the version the writer was asked for, in the encrypted variants too.
    EXPECT_EQ(run(QStringLiteral("mdb-ver"), {path}).trimmed(),
        GetParam().version == JetVersion::Jet3 ? QStringLiteral("JET3") : QStringLiteral("JET4"));
    // With -1 the tool lists one table per line, in the order the tables were passed to the
    // writer.
    EXPECT_EQ(run(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}),
        QStringLiteral("KINDS\nMANY\nMEMOS\nEMPTY\n"));

    const QString schema = run(QStringLiteral("mdb-schema"), {path});
    // The exact text mdb-schema prints for each type, including the trailing blank kept in
    // [Recipient ].
    EXPECT_TRUE(schema.contains(QStringLiteral("CREATE TABLE [KINDS]\n"
                                               " (\n"
                                               "\t[ID]\t\t\tLong Integer, \n"
                                               "\t[Name]\t\t\tText (20), \n"
                                               "\t[Paid]\t\t\tBoolean NOT NULL, \n"
                                               "\t[Count]\t\t\tByte, \n"
                                               "\t[Year]\t\t\tInteger, \n"
                                               "\t[Money]\t\t\tCurrency, \n"
                                               "\t[Area]\t\t\tSingle, \n"
                                               "\t[Rate]\t\t\tDouble, \n"
                                               "\t[Day]\t\t\tDateTime, \n"
                                               "\t[Note]\t\t\tMemo/Hyperlink (255), \n"
                                               "\t[Recipient ]\t\t\tText (10)\n"
                                               ");\n")))
        << schema.toStdString();
    EXPECT_TRUE(schema.contains(QStringLiteral("CREATE TABLE [EMPTY]\n (\n\t[A]\t\t\tLong Integer\n);\n")));

    // -T fixes the date format, so the expected export does not depend on the tool's default.
    const QStringList dated = {QStringLiteral("-T"), QStringLiteral("%Y/%m/%d %H:%M:%S"), path};
    // Nulls are empty fields, Booleans 1 or 0, and texts are quoted with inner quotes doubled. The
    // 0.0 Single prints as 0.
    EXPECT_EQ(run(QStringLiteral("mdb-export"), dated + QStringList {QStringLiteral("KINDS")}).toStdString(),
        "ID,Name,Paid,Count,Year,Money,Area,Rate,Day,Note,Recipient \n"
        "1,\"山田①㈱～\",1,255,-32768,-1234.5678,1.5,-0.25,\"2001/02/03 04:05:06\",\"memo, with "
        "\"\"quotes\"\"\",\"x\"\n"
        "-2147483648,,0,,,,,,,,\n"
        "2147483647,\"abc\",0,0,32767,1.0000,0,1e+100,\"1900/01/01 00:00:00\",\"日本\",\"ｶﾅ\"\n");
    const QStringList many = run(QStringLiteral("mdb-export"), {path, QStringLiteral("MANY")}).split(u'\n');
    ASSERT_EQ(many.size(), 302); // header, 300 rows, the empty text after the last line end
    // The first and last data rows show that all 300 rows come back in written order across pages.
    EXPECT_EQ(many.at(1), QStringLiteral("0,\"行 0 の文章行 0 の文章行 0 の文章\""));
    EXPECT_EQ(many.at(300), QStringLiteral("299,\"行 299 の文章行 299 の文章行 299 の文章\""));
    // Both long memos must come back whole, which proves every page of the chain is reached.
    EXPECT_EQ(run(QStringLiteral("mdb-export"), {path, QStringLiteral("MEMOS")}),
        QStringLiteral("No,Memo\n1,\"inline\"\n2,\"%1\"\n3,\"%2\"\n").arg(kOnePage, kChained));
    // An empty table exports only its header line.
    EXPECT_EQ(run(QStringLiteral("mdb-export"), {path, QStringLiteral("EMPTY")}), QStringLiteral("A\n"));
}

// Five variants: both versions plain, Jet 4 with compressed texts, and each version with a nonzero
// page key, the Jet 4 one also compressed.
INSTANTIATE_TEST_SUITE_P(Formats, JetWriterProof,
    testing::Values(Variant {"Jet3", JetVersion::Jet3, 0, false},
        Variant {"Jet4", JetVersion::Jet4, 0, false}, Variant {"Jet4Compressed", JetVersion::Jet4, 0, true},
        Variant {"Jet3Encrypted", JetVersion::Jet3, 0x1f2e3d4c, false},
        Variant {"Jet4EncryptedCompressed", JetVersion::Jet4, 0x0badf00d, true}),
    hrb::test::byCaseName);

} // namespace

#include "converter/EarlierFile.h"
#include "converter/tests/jet/JetWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using hrb::conv::EarlierFile;
using hrb::conv::JetType;

// The reading library runs in a child process; one that does not answer in
// time (as on a file whose pages loop) is stopped, and the file is damaged.
TEST(EarlierFileIsolation, ReadingPastTheTimeLimitCallsTheFileDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.hrb"));
    jettest::FileOptions options;
    options.password = QStringLiteral("kopfet-6.3");
    const jettest::Table table {QStringLiteral("T"), {{QStringLiteral("ID"), JetType::Long}}, {{1}, {2}}};
    ASSERT_TRUE(jettest::writeJetFile(path, {table}, options).error.isEmpty());

    const std::unique_ptr<EarlierFile> patient = hrb::conv::makeEarlierFileReader();
    ASSERT_EQ(patient->open(path, options.password), EarlierFile::OpenResult::Ok);
    QString error;
    const std::optional<hrb::conv::JetTable> read = patient->readTable(QStringLiteral("T"), &error);
    ASSERT_TRUE(read.has_value()) << qPrintable(error);
    EXPECT_EQ(read->rows.size(), 2u);

    const std::unique_ptr<EarlierFile> hurried = hrb::conv::makeEarlierFileReader(0);
    EXPECT_EQ(hurried->open(path, options.password), EarlierFile::OpenResult::Damaged);
    EXPECT_FALSE(hurried->hasTable(QStringLiteral("T")));
}

} // namespace

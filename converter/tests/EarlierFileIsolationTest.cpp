#include "converter/EarlierFile.h"
#include "converter/tests/jet/JetWriter.h"

#include <QFile>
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

// Every table is read by one child at the first request; a damaged table
// still fails alone, and the others read whole, whichever is asked first.
TEST(EarlierFileIsolation, ADamagedTableFailsAloneWhicheverIsReadFirst)
{
    for (const bool damagedFirst : {true, false}) {
        SCOPED_TRACE(damagedFirst ? "damaged table read first" : "good table read first");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.hrb"));
        jettest::FileOptions options;
        options.password = QStringLiteral("kopfet-6.3");
        const std::vector<jettest::Table> tables {
            {QStringLiteral("GOOD"), {{QStringLiteral("ID"), JetType::Long}}, {{1}, {2}, {3}}},
            {QStringLiteral("BAD"), {{QStringLiteral("ID"), JetType::Long}}, {{1}, {2}}},
        };
        const jettest::Layout layout = jettest::writeJetFile(path, tables, options);
        ASSERT_TRUE(layout.error.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The BAD table's data page is no longer a data page.
        file.seek(qint64(layout.dataPages.at(QStringLiteral("BAD")).front()) * layout.pageSize);
        file.write("\x07", 1);
        file.close();

        const std::unique_ptr<EarlierFile> reader = hrb::conv::makeEarlierFileReader();
        ASSERT_EQ(reader->open(path, options.password), EarlierFile::OpenResult::Ok);
        QString error;
        const auto readBad = [&] { return reader->readTable(QStringLiteral("BAD"), &error); };
        const auto readGood = [&] { return reader->readTable(QStringLiteral("GOOD"), nullptr); };
        std::optional<hrb::conv::JetTable> bad;
        std::optional<hrb::conv::JetTable> good;
        if (damagedFirst) {
            bad = readBad();
            good = readGood();
        } else {
            good = readGood();
            bad = readBad();
        }
        EXPECT_FALSE(bad.has_value());
        EXPECT_FALSE(error.isEmpty());
        ASSERT_TRUE(good.has_value());
        EXPECT_EQ(good->rows.size(), 3u);
    }
}

} // namespace

/*
 * Checks that creating every genre's tables in a new data file does four things. It records each
 * table in VERSIONMANAGE in genre order, seeds a few control tables, and can run again without
 * adding duplicates. It also stops with the failing genre's message when a genre's plugin is
 * missing or the password is wrong.
 */
#include "converter/GenreTables.h"

#include "ConvFixture.h"

#include <QFile>

namespace {

using convtest::ConvFixture;

class ConverterTables : public ConvFixture
{ };

TEST_F(ConverterTables, NewFileGetsEveryGenresTablesInOrder)
{
    const QString file = folder.filePath(QStringLiteral("data/new.hrb"));
    ASSERT_TRUE(newDataFile(file));
    ASSERT_EQ(hrb::conv::createAllTables(file, QString::fromLatin1(convtest::kPassword)), QString());

    QStringList expected;
    for (const auto &genre : hrb::conv::genreTables())
        expected += hrb::conv::tablesOf(genre);
    // The expected list is built from the same genre list the code walks, so this count pins the
    // total at 99 tables.
    ASSERT_EQ(expected.size(), 99);
    // Ordering by ID makes the check one of creation order, not only of the set of names.
    const QString versions = QStringLiteral("SELECT TableName FROM VERSIONMANAGE ORDER BY ID");
    EXPECT_EQ(column(file, versions), expected);
    EXPECT_EQ(
        column(file, QStringLiteral("SELECT MajorVersion FROM VERSIONMANAGE WHERE TableName = 'FAMILY'")),
        QStringList {QStringLiteral("2")});
    // PASSWORD is created but left without rows, while ACCOUNT_CTRL gets one row and
    // ACCOUNT_PRINT_CTRL nine.
    EXPECT_EQ(column(file, QStringLiteral("SELECT * FROM PASSWORD")), QStringList());
    EXPECT_EQ(column(file, QStringLiteral("SELECT * FROM ACCOUNT_CTRL")).size(), 1);
    EXPECT_EQ(column(file, QStringLiteral("SELECT ID FROM ACCOUNT_PRINT_CTRL ORDER BY ID")).size(), 9);

    // A second run adds nothing.
    ASSERT_EQ(hrb::conv::createAllTables(file, QString::fromLatin1(convtest::kPassword)), QString());
    // The second run leaves 99 version rows, so existing tables are neither recreated nor listed
    // twice.
    EXPECT_EQ(column(file, versions).size(), 99);
}

TEST_F(ConverterTables, MissingPluginStopsWithItsGenresMessage)
{
    // Removing this plugin from the fixture folder makes its genre fail part-way through the run.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("HrbDialy.so"))));
    const QString file = folder.filePath(QStringLiteral("data/new.hrb"));
    ASSERT_TRUE(newDataFile(file));
    EXPECT_EQ(hrb::conv::createAllTables(file, QString::fromLatin1(convtest::kPassword)),
        QStringLiteral("日記・予定ジャンルのテーブル作成に失敗しました。"));
    // Genres before it have their tables, those after it none.
    const QStringList created = column(file, QStringLiteral("SELECT TableName FROM VERSIONMANAGE"));
    EXPECT_TRUE(created.contains(QStringLiteral("DAMAGE_SORT")));
    EXPECT_FALSE(created.contains(QStringLiteral("VEHICLE")));
}

TEST_F(ConverterTables, WrongPasswordFails)
{
    const QString file = folder.filePath(QStringLiteral("data/new.hrb"));
    ASSERT_TRUE(newDataFile(file));
    // A wrong password surfaces as a table-creation failure of the family genre, not as a separate
    // password error.
    EXPECT_EQ(hrb::conv::createAllTables(file, QStringLiteral("other")),
        QStringLiteral("家族ジャンルのテーブル作成に失敗しました。"));
}

} // namespace

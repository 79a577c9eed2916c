/*
 * Tests CompanyListFile: path builds data/Company<genre>.dat under a program folder and gives no
 * value for a genre that would leave it, read returns the names along with whether they came from
 * a file, and write emits numbered lines. When no file exists, read falls back to a built-in list,
 * while an existing empty file gives no names. A parameterised suite writes raw bytes to
 * data/Company.dat and pins how read splits and decodes lines, including CP932 text. Each test
 * works in its own TempProgramFolder, so no test sees another's files.
 */
#include "lookup/comdlg/CompanyListFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/text/TextCodec.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using hrb::comdlg::CompanyListFile;

namespace {
// Reads the whole file; a file that cannot be opened yields a marker text instead of empty bytes,
// so a missing file shows up as such in a failed comparison.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

TEST(CompanyListFile, PathPerGenreAndNamesThatWouldLeaveTheFolderAreRefused)
{
    // path returns an optional, dereferenced in the later tests; an empty genre gives the bare
    // Company.dat.
    EXPECT_EQ(CompanyListFile::path(QStringLiteral("/p"), QStringLiteral("Diposit")),
        QStringLiteral("/p/data/CompanyDiposit.dat"));
    EXPECT_EQ(CompanyListFile::path(QStringLiteral("/p"), QString()), QStringLiteral("/p/data/Company.dat"));
    // Each genre holds a slash, a backslash or a parent step, and path gives no value for any of
    // them.
    for (const QString &genre :
        {QStringLiteral("/../../etc/x"), QStringLiteral("a/b"), QStringLiteral("..\\x")})
        EXPECT_FALSE(CompanyListFile::path(QStringLiteral("/p"), genre)) << genre.toStdString();
}

TEST(CompanyListFile, MissingFileGivesTheBuiltInListAndAnEmptyFileAnEmptyList)
{
    hrb::test::TempProgramFolder folder;
    const QString path = *CompanyListFile::path(folder.path(), QStringLiteral("CreditCard"));
    // No CreditCard file exists yet, so read returns the built-in five names with fromFile false.
    const auto missing = CompanyListFile::read(path);
    EXPECT_FALSE(missing.fromFile);
    EXPECT_EQ(missing.names,
        (QStringList {QStringLiteral("VISA"), QStringLiteral("JACCS"), QStringLiteral("MASTER"),
            QStringLiteral("DC"), QStringLiteral("JCB")}));

    // An existing empty file counts as read from the file and yields no names; the built-in list
    // is used only when the file is missing.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/CompanyCreditCard.dat"), QByteArray()));
    const auto empty = CompanyListFile::read(path);
    EXPECT_TRUE(empty.fromFile);
    EXPECT_TRUE(empty.names.isEmpty());
}

TEST(CompanyListFile, WrittenListReadsBackNumberedInItsOrder)
{
    hrb::test::TempProgramFolder folder;
    // No data folder yet: the write makes it rather than losing the list.
    ASSERT_TRUE(QDir(folder.dataFolder()).removeRecursively());
    const QString path = *CompanyListFile::path(folder.path(), QStringLiteral("AutoPull"));
    // The third name holds a comma, and it comes back whole, so read splits each line at its first
    // comma only.
    const QStringList names {
        QStringLiteral("三井住友銀行"), QStringLiteral("JACCS"), QStringLiteral("A,B商事")};
    ASSERT_TRUE(CompanyListFile::write(path, names).ok());
    // Numbering starts at 1, every line including the last ends in CRLF, and the text is UTF-8.
    EXPECT_EQ(bytesOf(path), QStringLiteral("1,三井住友銀行\r\n2,JACCS\r\n3,A,B商事\r\n").toUtf8());
    const auto back = CompanyListFile::read(path);
    EXPECT_TRUE(back.fromFile);
    EXPECT_EQ(back.names, names);
}

TEST(CompanyListFile, WriteThatCannotHappenIsReported)
{
    hrb::test::TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.dataFolder()).removeRecursively());
    // A plain file named data stands where the folder must be created, so write has to report
    // failure instead of claiming success.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data"), "a file where the folder should be"));
    const QString path = *CompanyListFile::path(folder.path(), QString());
    EXPECT_FALSE(CompanyListFile::write(path, {QStringLiteral("VISA")}).ok());
}

// name labels the instantiation through byCaseName; bytes are the file content; names is what read
// must return.
struct ParseCase
{
    const char *name;
    QByteArray bytes;
    QStringList names;
};

HRB_CASE_SUITE(CompanyFileParse, ParseCase)

TEST_P(CompanyFileParse, ReadsEveryCompanyLine)
{
    hrb::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/Company.dat"), GetParam().bytes));
    EXPECT_EQ(
        CompanyListFile::read(folder.filePath(QStringLiteral("data/Company.dat"))).names, GetParam().names);
}

// Leading numbers are ignored (9 then 1 still gives file order), and line breaks may be CRLF or
// LF. A final line without a break is kept, while blank lines and lines without a comma are
// skipped.
INSTANTIATE_TEST_SUITE_P(Files, CompanyFileParse,
    testing::Values(ParseCase {"earlier_system_cp932",
                        hrb::encodeCp932(QStringLiteral("00000001,ＪＣＢ\r\n2,日本信販\r\n")),
                        {QStringLiteral("ＪＣＢ"), QStringLiteral("日本信販")}},
        ParseCase {"last_line_without_break_is_kept", QByteArray("1,VISA\r\n2,DC"),
            {QStringLiteral("VISA"), QStringLiteral("DC")}},
        ParseCase {
            "line_feeds_only", QByteArray("1,VISA\n2,DC\n"), {QStringLiteral("VISA"), QStringLiteral("DC")}},
        ParseCase {"numbers_are_not_used", QByteArray("9,VISA\r\n1,DC\r\n"),
            {QStringLiteral("VISA"), QStringLiteral("DC")}},
        ParseCase {"line_without_comma_skipped", QByteArray("1,VISA\r\njunk\r\n\r\n2,DC\r\n"),
            {QStringLiteral("VISA"), QStringLiteral("DC")}}),
    hrb::test::byCaseName);

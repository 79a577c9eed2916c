/*
 * Tests the ini:: reader and writer on a throw-away Hrb.ini: a missing file, section and key names
 * matched without regard to case, edits that keep every other line, CP932 input, refused line
 * breaks, and a cache of the last parsed file that must notice edits. Reads return above zero when
 * the key is found and zero or below otherwise, and the missing case leaves the passed text
 * unchanged. Writes return zero on success.
 */
#include "platform/ini/IniFile.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/text/TextCodec.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace hrb;

namespace {
QString readAll(const QString &path)
{
    // A file that cannot be read gives "<missing>", so it can never match an expected text.
    return readTextFile(path).value_or(QStringLiteral("<missing>"));
}
} // namespace

TEST(Ini, MissingFileReadsAsMissingKeysAndWriteCreatesIt)
{
    test::TempProgramFolder folder;
    const QString ini = folder.iniFile();
    QString text = QStringLiteral("default");
    int number = -5;
    EXPECT_LE(ini::readText(ini, QStringLiteral("Setting"), QStringLiteral("LastSelect"), text), 0);
    EXPECT_EQ(text, QStringLiteral("default"));
    EXPECT_LE(ini::readNumber(ini, QStringLiteral("Setting"), QStringLiteral("DoNotNotify"), number), 0);

    EXPECT_EQ(ini::writeNumber(ini, QStringLiteral("Setting"), QStringLiteral("NotifyDayAmount"), 7), 0);
    // The value holds non-ASCII characters, a dollar sign and a slash, all of which must read back
    // unchanged.
    ini::writeText(
        ini, QStringLiteral("Setting"), QStringLiteral("LastSelect"), QStringLiteral("記録$/ゴルフ"));
    // The section and key are given in lower case and still found, so lookup ignores case.
    EXPECT_GT(ini::readNumber(ini, QStringLiteral("setting"), QStringLiteral("notifydayamount"), number), 0);
    EXPECT_EQ(number, 7);
    EXPECT_GT(ini::readText(ini, QStringLiteral("Setting"), QStringLiteral("LastSelect"), text), 0);
    EXPECT_EQ(text, QStringLiteral("記録$/ゴルフ"));
}

TEST(Ini, WriteKeepsEveryOtherLineCommentAndOrder)
{
    test::TempProgramFolder folder;
    const QByteArray original = "; settings\r\n"
                                "[Color]\r\n"
                                "ToolBarBGColor = 241,241,241\r\n"
                                "; keep me\r\n"
                                "PlusMoneyColor=0,0,0\r\n"
                                "\r\n"
                                "[Setting]\r\n"
                                "DoNotNotify=0\r\n";
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), original));

    // SETTING in capitals updates the existing [Setting] section rather than adding a second one.
    EXPECT_EQ(
        ini::writeNumber(folder.iniFile(), QStringLiteral("SETTING"), QStringLiteral("DoNotNotify"), 1), 0);
    // A new key in an existing section goes after that section's last key line and before the
    // blank line that ends it, as the expected text shows.
    EXPECT_EQ(ini::writeText(folder.iniFile(), QStringLiteral("Color"), QStringLiteral("MinusMoneyColor"),
                  QStringLiteral("255,0,0")),
        0);
    // A section not yet in the file is appended after a blank line, with CRLF endings like the
    // lines already there.
    EXPECT_EQ(
        ini::writeNumber(folder.iniFile(), QStringLiteral("WindowLocate"), QStringLiteral("Window"), 2), 0);

    // The leading comment, the spaces around = in ToolBarBGColor and the comment inside [Color]
    // stay byte for byte.
    EXPECT_EQ(readAll(folder.iniFile()),
        QStringLiteral("; settings\r\n"
                       "[Color]\r\n"
                       "ToolBarBGColor = 241,241,241\r\n"
                       "; keep me\r\n"
                       "PlusMoneyColor=0,0,0\r\n"
                       "MinusMoneyColor=255,0,0\r\n"
                       "\r\n"
                       "[Setting]\r\n"
                       "DoNotNotify=1\r\n"
                       "\r\n"
                       "[WindowLocate]\r\n"
                       "Window=2\r\n"));
    QString colour;
    EXPECT_GT(
        ini::readText(folder.iniFile(), QStringLiteral("Color"), QStringLiteral("ToolBarBGColor"), colour),
        0);
    // The spaces around = are not part of the value read back.
    EXPECT_EQ(colour, QStringLiteral("241,241,241"));
}

TEST(Ini, ReadsCp932FilesOfTheEarlierSystemAndRefusesLineBreaks)
{
    test::TempProgramFolder folder;
    // The file is written as CP932 bytes rather than UTF-8, and its name must still read back as
    // the same characters.
    ASSERT_TRUE(folder.writeFile(
        QStringLiteral("Hrb.ini"), encodeCp932(QStringLiteral("[UserInfo]\r\nUserName=山田太郎\r\n"))));
    QString name;
    EXPECT_GT(
        ini::readText(folder.iniFile(), QStringLiteral("UserInfo"), QStringLiteral("UserName"), name), 0);
    EXPECT_EQ(name, QStringLiteral("山田太郎"));

    // A value with a line break could slip in a line of its own, B=1, so the write is refused and
    // the earlier value stays.
    EXPECT_NE(ini::writeText(folder.iniFile(), QStringLiteral("UserInfo"), QStringLiteral("UserName"),
                  QStringLiteral("a\nB=1")),
        0);
    EXPECT_GT(
        ini::readText(folder.iniFile(), QStringLiteral("UserInfo"), QStringLiteral("UserName"), name), 0);
    EXPECT_EQ(name, QStringLiteral("山田太郎"));
    int n = 0;
    // A value that is not a number reads as not found for readNumber.
    EXPECT_LE(
        ini::readNumber(folder.iniFile(), QStringLiteral("UserInfo"), QStringLiteral("UserName"), n), 0);
}

namespace {

// Reads are served from the last file parsed while its bytes stay the same;
// an edit in place that keeps the size and lands within the same clock tick
// must still be seen.
TEST(Ini, EditInPlaceOfTheSameSizeIsReadAnew)
{
    hrb::test::TempProgramFolder folder;
    const QString path = folder.iniFile();
    // All three texts are the same length and each is written over the last without truncation, so
    // the file's size stays the same; the reader must still see each new value.
    for (const char *text : {"[Setting]\nWindow=1\n", "[Setting]\nWindow=2\n", "[SETTING]\nwindow=3\n"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(text);
        file.close();
        int number = 0;
        EXPECT_EQ(ini::readNumber(path, QStringLiteral("Setting"), QStringLiteral("Window"), number), 1);
        // The expected number is the digit just before the final newline, for example 3 for
        // window=3.
        EXPECT_EQ(number, text[strlen(text) - 2] - '0') << text;
    }
    // A second file in between does not mix with the first.
    const QString other = folder.filePath(QStringLiteral("other.ini"));
    // A different file is written and read between two reads of path; the read of path after it
    // must give its own 3, not the 9 written to other.ini.
    ASSERT_EQ(
        ini::writeText(other, QStringLiteral("Setting"), QStringLiteral("Window"), QStringLiteral("9")), 0);
    QString value;
    EXPECT_EQ(ini::readText(path, QStringLiteral("Setting"), QStringLiteral("Window"), value), 1);
    EXPECT_EQ(value, QStringLiteral("3"));
}

} // namespace

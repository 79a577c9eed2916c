/*
 * Tests the era table and the conversions built on it. Each EraFileTest runs in its own temporary
 * program folder, so ReadEraInfo reads or creates data/era.dat there. The cases cover a missing,
 * piped, years-only, older, unreadable or oversized file, and LF, CRLF and CP932 files. They then
 * check era boundaries decided by first day, era and western texts from FromEra and parseEraDate,
 * notify sentences, and the digit and day checks.
 */
#include "datectrl/EraDateParser.h"
#include "datectrl/HrbCalCtrlCom.h"
#include "datectrl/HrbCalCtrlUtil.h"
#include "datectrl/HrbEra.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/NamedBytes.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/text/TextCodec.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class EraFileTest : public ::testing::Test
{
protected:
    QByteArray eraFileBytes() const
    {
        // The path matches the one ReadEraInfo uses under the program folder, so the bytes
        // compared are the ones it wrote or read.
        QFile file(folder.filePath(QStringLiteral("data/era.dat")));
        // A file that can't be opened gives empty bytes, so an expectation of built-in content
        // fails rather than passing on a missing file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads through a fresh CHrbCalCtrlCom each time. In these tests it returns 0 when the
    // built-in table served and 1 when the file was read.
    int read(EraTable &table) const { return CHrbCalCtrlCom().ReadEraInfo(table); }

    hrb::test::TempProgramFolder folder;
    // Declared after folder on purpose: members are built in declaration order, and inUse takes
    // folder's path.
    hrb::test::ProgramFolderInUse inUse {folder.path()};
};

// These are the exact bytes written for the built-in table: UTF-8 with CRLF line ends. Each row
// holds the first day, the end year, the name, and a flag that is 1 only on the western row. A -1
// marks no value.
const QByteArray kBuiltInFile = QStringLiteral("-1,-1,西暦,1\r\n"
                                               "2019/05/01,-1,令和,0\r\n"
                                               "1989/01/08,2019,平成,0\r\n"
                                               "1926/12/25,1989,昭和,0\r\n"
                                               "1912/07/30,1926,大正,0\r\n"
                                               "1868/01/25,1912,明治,0\r\n")
                                    .toUtf8();

TEST_F(EraFileTest, MissingFileGivesBuiltInTableAndWritesIt)
{
    EraTable table;
    // With no file, the built-in table serves and 0 comes back.
    EXPECT_EQ(read(table), 0);
    ASSERT_EQ(table.size(), 6);
    EXPECT_EQ(table.at(0).GetDiv(), 1);
    EXPECT_EQ(table.at(1).GetEraname(), QStringLiteral("令和"));
    // 令和 is still open, so its end year is -1.
    EXPECT_EQ(table.at(1).GetEndYear(), -1);
    // 平成 ends in the year 令和 starts, because the first day, not the year, separates the two.
    EXPECT_EQ(table.at(2).GetEndYear(), 2019);
    EXPECT_EQ(eraFileBytes(), kBuiltInFile);

    // Read back from the file it wrote, first days and all.
    EraTable again;
    // The second read finds the file the first one wrote, so it returns 1.
    EXPECT_EQ(read(again), 1);
    ASSERT_EQ(again.size(), 6);
    EXPECT_EQ(again.at(1).GetStartYear(), 2019);
    EXPECT_EQ(again.at(1).GetFirstDay(), QDate(2019, 5, 1));
    EXPECT_EQ(again.at(5).GetFirstDay(), QDate(1868, 1, 25));
    // The western row's -1 gives no first day.
    EXPECT_FALSE(again.at(0).GetFirstDay().isValid());
}

// A pipe under the era file's name held the open for ever: the built-in
// table serves, and the pipe is neither read nor replaced.
TEST_F(EraFileTest, APipeUnderTheNameGivesTheBuiltInTableAndStays)
{
    const QString path = folder.filePath(QStringLiteral("data/era.dat"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("data"))));
    // Opening a FIFO for reading blocks until a writer appears, so this test finishes only if the
    // reader leaves the pipe unopened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    hrb::test::MessageBoxRecorder boxes;
    EraTable table;
    EXPECT_EQ(read(table), 0);
    EXPECT_EQ(table.size(), 6);
    // No message box appears, so the pipe is not handled like an unreadable file set aside for the
    // user.
    EXPECT_TRUE(boxes.boxes().isEmpty());
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The name still belongs to a FIFO, so nothing was written in its place.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file of years only, as the earlier built-in table wrote it, still reads
// and keeps deciding its eras by the year; a line that gives a first day
// decides by the day, and a first day that is no day counts as the year.
TEST_F(EraFileTest, YearsOnlyLinesKeepTheYearRule)
{
    // This mixes years-only rows with first-day rows. S has a real first day, and T's first day is
    // an impossible one.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/era.dat"),
        QByteArray("-1,-1,W,1\r\n2019,-1,R,0\r\n1989,2018,H,0\r\n"
                   "1926/12/25,1988,S,0\r\n1912/02/30,1926,T,0\r\n")));
    EraTable table;
    EXPECT_EQ(read(table), 1);
    ASSERT_EQ(table.size(), 5);
    // A first field of a year alone gives no first day.
    EXPECT_FALSE(table.at(1).GetFirstDay().isValid());
    // 1912/02/30 is no day, so T keeps no first day and falls back to 1912 as its start year.
    EXPECT_FALSE(table.at(4).GetFirstDay().isValid());
    EXPECT_EQ(table.at(4).GetStartYear(), 1912);

    const CHrbCalCtrlUtil util;
    // R is decided by its year alone, so all of 2019 is R, 4/30 included.
    EXPECT_EQ(util.FromEra(0, 2019, 4, 30), QStringLiteral("R1/04/30"));
    EXPECT_EQ(util.FromEra(0, 1926, 12, 24), QStringLiteral("T15/12/24"));
    // S has a first day, so 1926/12/24 is still T15 and 12/25 starts S1.
    EXPECT_EQ(util.FromEra(0, 1926, 12, 25), QStringLiteral("S1/12/25"));
    // T fell back to its year, so the whole of 1912 is T from its first day on.
    EXPECT_EQ(util.FromEra(0, 1912, 1, 1), QStringLiteral("T1/01/01"));
    EXPECT_EQ(hrb::parseEraDate(QStringLiteral("R1/4/30"), table).date(), QDate(2019, 4, 30));
    // The parse refuses S1/12/24 because it falls before S's first day.
    EXPECT_FALSE(hrb::parseEraDate(QStringLiteral("S1/12/24"), table).isValid());
}

TEST_F(EraFileTest, ExistingFileIsReadAsItStands)
{
    // An older file without 令和: 平成 stays open and nothing is rewritten.
    const QByteArray old = QStringLiteral("-1,-1,西暦,1\r\n1989,-1,平成,0\r\n").toUtf8();
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/era.dat"), old));
    EraTable table;
    EXPECT_EQ(read(table), 1);
    ASSERT_EQ(table.size(), 2);
    // An end year of -1 leaves 平成 open, so 2002 belongs to it.
    EXPECT_TRUE(table.at(1).ChkEra(2002));
    EXPECT_FALSE(table.at(1).ChkEra(1988));
    // With no later row, 2020 stays in 平成 and counts on: 2020 - 1989 + 1 = 32.
    EXPECT_EQ(CHrbCalCtrlUtil().FromEra(0, 2020, 1, 1), QStringLiteral("平成32/01/01"));
    // A readable file is never rewritten, even when it lacks the built-in eras.
    EXPECT_EQ(eraFileBytes(), old);
}

using hrb::test::NamedBytes;

class EraFileLineEndings : public EraFileTest, public ::testing::WithParamInterface<NamedBytes>
{ };

// Files written on Linux end their lines in LF, and editors drop the last
// line end: neither may leave the era dates blank.
TEST_P(EraFileLineEndings, EveryRowIsRead)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/era.dat"), GetParam().bytes));
    EraTable table;
    EXPECT_EQ(read(table), 1);
    // Each case yields three rows, so a last line without a line end still counts.
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table.at(2).GetEraname(), QStringLiteral("昭和"));
    EXPECT_EQ(table.at(2).GetDiv(), 0);
    // 1960 - 1926 + 1 = 35.
    EXPECT_EQ(CHrbCalCtrlUtil().FromEra(0, 1960, 4, 1), QStringLiteral("昭和35/04/01"));
    // 令和 is given by its year alone here, so 2019/5/1 is 令和1.
    EXPECT_EQ(CHrbCalCtrlUtil().FromEra(0, 2019, 5, 1), QStringLiteral("令和1/05/01"));
}

INSTANTIATE_TEST_SUITE_P(, EraFileLineEndings,
    ::testing::Values(NamedBytes {"CrLf",
                          QStringLiteral("-1,-1,西暦,1\r\n2019,-1,令和,0\r\n1926,1988,昭和,0\r\n").toUtf8()},
        NamedBytes {"LfOnly", QStringLiteral("-1,-1,西暦,1\n2019,-1,令和,0\n1926,1988,昭和,0\n").toUtf8()},
        NamedBytes {"LastLineWithoutNewline",
            QStringLiteral("-1,-1,西暦,1\r\n2019,-1,令和,0\r\n1926,1988,昭和,0").toUtf8()},
        NamedBytes {"Cp932FromWindows",
            hrb::encodeCp932(QStringLiteral("-1,-1,西暦,1\r\n2019,-1,令和,0\r\n1926,1988,昭和,0\r\n"))}),
    hrb::test::byCaseName);

struct UnreadableEraFile
{
    const char *name;
    QByteArray bytes;
    bool keptAside; // the user's bytes stay under a new name, and the user is told
};

HRB_CASE_FIXTURE(EraFileUnreadable, EraFileTest, UnreadableEraFile)

// An unreadable era file used to be overwritten by the built-in table, and
// any era the user had added was lost with it.
TEST_P(EraFileUnreadable, IsReplacedByTheBuiltInTableAndTheUsersFileKept)
{
    // The fixed clock makes the name of the kept file predictable. Its suffix below is this time
    // written digit by digit down to the milliseconds.
    hrb::test::FixedClock clock(QDateTime(QDate(2025, 4, 5), QTime(6, 7, 8, 9)));
    hrb::test::MessageBoxRecorder boxes;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/era.dat"), GetParam().bytes));
    EraTable table;
    // An unreadable file is treated like a missing one: the built-in table serves, 0 is returned,
    // and the built-in bytes replace the file.
    EXPECT_EQ(read(table), 0);
    EXPECT_EQ(table.size(), 6);
    EXPECT_EQ(eraFileBytes(), kBuiltInFile);

    const QString aside = folder.filePath(QStringLiteral("data/era.dat.20250405060708009"));
    QFile kept(aside);
    // An empty file has no user bytes to keep, so nothing is set aside and no box is shown.
    if (!GetParam().keptAside) {
        EXPECT_FALSE(kept.exists());
        EXPECT_TRUE(boxes.boxes().isEmpty());
        return;
    }
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The kept file holds the user's bytes unchanged.
    EXPECT_EQ(kept.readAll(), GetParam().bytes);
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The one box names the kept file's full path so the user can find it.
    EXPECT_TRUE(boxes.texts()[0].contains(aside));
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("標準の年号で新しいファイルを作成しました")));

    // The next reader finds the new file: nothing more is set aside or said.
    EraTable again;
    // The rewritten file now reads normally, so the box count stays at one.
    EXPECT_EQ(read(again), 1);
    EXPECT_EQ(boxes.boxes().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(, EraFileUnreadable,
    ::testing::Values(UnreadableEraFile {"EmptyFile", QByteArray(), false},
        UnreadableEraFile {"OneBadLine", QByteArray("garbage without commas\n"), true},
        UnreadableEraFile {"TooLargeToBeAnEraFile",
            QByteArray("-1,-1,W,1\r\n2100,-1,Mine,0\r\n") + QByteArray(70 * 1024, ' ') + "\r\n", true}),
    hrb::test::byCaseName);

TEST_F(EraFileTest, EditBetweenTwoFormatsChangesTheSecond)
{
    const CEraDate date(0, hrb::DateTime(2002, 8, 16));
    // With no file yet, the built-in table gives 2002 as 平成14.
    EXPECT_EQ(date.Format(), QStringLiteral("平成14/08/16"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/era.dat"), QByteArray("-1,-1,W,1\r\n2000,-1,X,0\r\n")));
    // The same object picks up the changed file: 2002 - 2000 + 1 = 3 gives X3.
    EXPECT_EQ(date.Format(), QStringLiteral("X3/08/16"));
}

TEST(EraRow, YearsOutside100To9999ReadAsNone)
{
    // 0, the -1 marker, values below 100 and values above 9999 all store as -1.
    for (int year : {0, -1, 50, 10000}) {
        CHrbEra row;
        row.SetEraInfo(0, QStringLiteral("x"), year, year);
        EXPECT_EQ(row.GetStartYear(), -1) << year;
        EXPECT_EQ(row.GetEndYear(), -1) << year;
    }
    CHrbEra western;
    western.SetEraInfo(1, QStringLiteral("西暦"), 0, 0);
    // The western row stores no years, so no year falls in it.
    EXPECT_FALSE(western.ChkEra(2002));
}

TEST(EraRow, StaticChecks)
{
    EXPECT_TRUE(CHrbEra::ChkDay(QStringLiteral("2004"), QStringLiteral("2"), QStringLiteral("29")));
    EXPECT_FALSE(CHrbEra::ChkDay(QStringLiteral("2003"), QStringLiteral("2"), QStringLiteral("29")));
    // 1900 is divisible by 100 but not by 400, so it is no leap year.
    EXPECT_FALSE(CHrbEra::ChkDay(QStringLiteral("1900"), QStringLiteral("2"), QStringLiteral("29")));
    // 2000 is divisible by 400, so it is a leap year.
    EXPECT_TRUE(CHrbEra::ChkDay(QStringLiteral("2000"), QStringLiteral("2"), QStringLiteral("29")));
    // With the year "0" the check lets month 13 and day 40 through.
    EXPECT_TRUE(CHrbEra::ChkDay(QStringLiteral("0"), QStringLiteral("13"), QStringLiteral("40")));
    EXPECT_FALSE(CHrbEra::ChkDay(QString(), QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_FALSE(CHrbEra::ChkNum(QString()));
    EXPECT_FALSE(CHrbEra::ChkNum(QStringLiteral("12a")));
    // Full-width digits are not numbers to ChkNum.
    EXPECT_FALSE(CHrbEra::ChkNum(QStringLiteral("１２")));
    EXPECT_TRUE(CHrbEra::ChkNum(QStringLiteral("0012")));
    EXPECT_EQ(CHrbCalCtrlCom::GetStrToMonth(QStringLiteral("12月")), 12);
    // A single full-width digit makes the whole month text read as 0.
    EXPECT_EQ(CHrbCalCtrlCom::GetStrToMonth(QStringLiteral("１2月")), 0);
    EXPECT_EQ(CHrbCalCtrlCom::GetStrToMonth(QStringLiteral("13月")), 0);
}

// ---- era/western conversion and date texts, on the built-in table

struct FromEraCase
{
    const char *name;
    int eraFlag;
    int year;
    int month;
    int day;
    // This is UTF-16 so the expected era names can sit in the case table.
    const char16_t *text;
};
HRB_CASE_FIXTURE(FromEraText, EraFileTest, FromEraCase)

TEST_P(FromEraText, Converts)
{
    const FromEraCase &c = GetParam();
    // Flag 0 asks for era notation and flag 1 for western notation.
    EXPECT_EQ(CHrbCalCtrlUtil().FromEra(c.eraFlag, c.year, c.month, c.day), QString::fromUtf16(c.text));
}

INSTANTIATE_TEST_SUITE_P(, FromEraText,
    ::testing::Values(FromEraCase {"Western", 1, 2002, 8, 5, u"2002/08/05"},
        FromEraCase {"WesternThreeDigitYear", 1, 999, 1, 1, u"999/01/01"},
        FromEraCase {"WesternTwoDigitMonthAndDay", 1, 2002, 12, 31, u"2002/12/31"},
        FromEraCase {"WesternNoDateKeepsItsNumbers", 1, -1, -1, -1, u"-1/-1/-1"},
        FromEraCase {"Heisei14", 0, 2002, 8, 5, u"平成14/08/05"},
        FromEraCase {"Heisei30LastYear", 0, 2018, 12, 31, u"平成30/12/31"},
        FromEraCase {"Reiwa6", 0, 2024, 3, 15, u"令和6/03/15"},
        FromEraCase {"NewYear1989IsShowa64", 0, 1989, 1, 1, u"昭和64/01/01"},
        FromEraCase {"Showa63", 0, 1988, 12, 31, u"昭和63/12/31"},
        FromEraCase {"NewYear1926IsTaisho15", 0, 1926, 1, 1, u"大正15/01/01"},
        FromEraCase {"Taisho14", 0, 1925, 12, 31, u"大正14/12/31"},
        FromEraCase {"NewYear1912IsMeiji45", 0, 1912, 1, 1, u"明治45/01/01"},
        FromEraCase {"Meiji44", 0, 1911, 12, 31, u"明治44/12/31"},
        FromEraCase {"NewYear1868IsBeforeMeiji", 0, 1868, 1, 1, u""},
        FromEraCase {"BeforeMeijiIsEmpty", 0, 1867, 12, 31, u""},
        FromEraCase {"Year1800IsEmpty", 0, 1800, 1, 1, u""}),
    hrb::test::byCaseName);

// The era was decided by the year alone: 平成31/4/30 came back as 令和1/04/30,
// a day that never was, and 1989/1/1 as 平成1.
struct EraBoundaryCase
{
    const char *name;
    QDate day;
    const char16_t *text;
};
HRB_CASE_FIXTURE(EraBoundary, EraFileTest, EraBoundaryCase)

TEST_P(EraBoundary, DayAndTextGoBothWays)
{
    const EraBoundaryCase &c = GetParam();
    const CHrbCalCtrlUtil util;
    // Each boundary day must give its text, and parsing that text must give back the same day.
    EXPECT_EQ(util.FromEra(0, c.day.year(), c.day.month(), c.day.day()), QString::fromUtf16(c.text));
    // The parse uses the same table as the conversion, so both read the built-in rows.
    const hrb::DateTime parsed = hrb::parseEraDate(QString::fromUtf16(c.text), util.eraTable());
    ASSERT_TRUE(parsed.isValid());
    EXPECT_EQ(parsed.date(), c.day);
}

INSTANTIATE_TEST_SUITE_P(, EraBoundary,
    ::testing::Values(EraBoundaryCase {"Reiwa1FirstDay", QDate(2019, 5, 1), u"令和1/05/01"},
        EraBoundaryCase {"Heisei31LastDay", QDate(2019, 4, 30), u"平成31/04/30"},
        EraBoundaryCase {"Heisei1FirstDay", QDate(1989, 1, 8), u"平成1/01/08"},
        EraBoundaryCase {"Showa64LastDay", QDate(1989, 1, 7), u"昭和64/01/07"},
        EraBoundaryCase {"Showa1FirstDay", QDate(1926, 12, 25), u"昭和1/12/25"},
        EraBoundaryCase {"Taisho15LastDay", QDate(1926, 12, 24), u"大正15/12/24"},
        EraBoundaryCase {"Taisho1FirstDay", QDate(1912, 7, 30), u"大正1/07/30"},
        EraBoundaryCase {"Meiji45LastDay", QDate(1912, 7, 29), u"明治45/07/29"},
        EraBoundaryCase {"Meiji1FirstDay", QDate(1868, 1, 25), u"明治1/01/25"}),
    hrb::test::byCaseName);

TEST_F(EraFileTest, ParseReadsTheEraFile)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/era.dat"), QByteArray("-1,-1,W,1\n2000,-1,X,0\n")));
    // Without a table argument the parse reads the era file itself: 2000 + 3 - 1 = 2002.
    EXPECT_EQ(hrb::parseEraDate(QStringLiteral("X3/8/16")).date(), QDate(2002, 8, 16));
    // 平成 is no longer a known era once the file lacks it.
    EXPECT_FALSE(hrb::parseEraDate(QStringLiteral("平成14/8/16")).isValid());
}

TEST_F(EraFileTest, InvalidDateInWesternNotation)
{
    // An invalid DateTime in western notation prints the same -1 markers as the plain numbers.
    EXPECT_EQ(CHrbCalCtrlUtil().FromEra(1, hrb::DateTime::invalid()), QStringLiteral("-1/-1/-1"));
}

TEST(NotifyText, Sentences)
{
    const hrb::DateTime may10(2000, 5, 10);
    // A kind of 2 or more gives the every-N-months sentence.
    EXPECT_EQ(CHrbCalCtrlUtil::FromSettingNotifyAndInterval(true, 3, may10),
        QStringLiteral("3ヶ月に1回の10日に通知する"));
    EXPECT_EQ(CHrbCalCtrlUtil::FromSettingNotifyAndInterval(true, -1, may10),
        QStringLiteral("毎年5月10日に通知する"));
    EXPECT_EQ(
        CHrbCalCtrlUtil::FromSettingNotifyAndInterval(true, 1, may10), QStringLiteral("毎月10日に通知する"));
    EXPECT_EQ(CHrbCalCtrlUtil::FromSettingNotifyAndInterval(true, 0, may10), QStringLiteral("通知する"));
    // Kinds 0 and 13 give no interval phrase, only the bare sentence.
    EXPECT_EQ(CHrbCalCtrlUtil::FromSettingNotifyAndInterval(true, 13, may10), QStringLiteral("通知する"));
    // When notify is off, the interval is ignored.
    EXPECT_EQ(CHrbCalCtrlUtil::FromSettingNotifyAndInterval(false, -1, may10), QStringLiteral("通知しない"));
    EXPECT_EQ(CHrbCalCtrlUtil::FromSettingNotify(true), QStringLiteral("通知する"));
    EXPECT_EQ(CHrbCalCtrlUtil::FromSettingNotify(false), QStringLiteral("通知しない"));
}

// ---- the one date parse

struct ParseCase
{
    const char *name;
    const char16_t *text;
    int year; // 0: invalid
    int month;
    int day;
};
HRB_CASE_FIXTURE(EraDateParse, EraFileTest, ParseCase)

TEST_P(EraDateParse, Parses)
{
    const ParseCase &c = GetParam();
    // Parsing against the built-in table.
    const hrb::DateTime value = hrb::parseEraDate(QString::fromUtf16(c.text), CHrbCalCtrlUtil().eraTable());
    if (c.year == 0) {
        EXPECT_FALSE(value.isValid());
        return;
    }
    ASSERT_TRUE(value.isValid());
    EXPECT_EQ(value.date(), QDate(c.year, c.month, c.day));
}

INSTANTIATE_TEST_SUITE_P(, EraDateParse,
    ::testing::Values(ParseCase {"Western", u"2002/8/5", 2002, 8, 5},
        ParseCase {"WesternWithTime", u"2004/2/29 10:30", 2004, 2, 29},
        ParseCase {"WesternRowNameCountsAsNone", u"西暦2002/08/05", 2002, 8, 5},
        ParseCase {"Heisei14", u"平成14/8/5", 2002, 8, 5}, ParseCase {"Reiwa1", u"令和1/5/1", 2019, 5, 1},
        ParseCase {"Heisei32NotHeldAgainstEraEnd", u"平成32/1/1", 2020, 1, 1},
        ParseCase {"Reiwa1BeforeItsFirstDay", u"令和1/4/30", 0, 0, 0},
        ParseCase {"Heisei1BeforeItsFirstDay", u"平成1/1/7", 0, 0, 0},
        ParseCase {"Showa1BeforeItsFirstDay", u"昭和1/12/24", 0, 0, 0},
        ParseCase {"Taisho1BeforeItsFirstDay", u"大正1/7/29", 0, 0, 0},
        ParseCase {"Meiji1BeforeItsFirstDay", u"明治1/1/24", 0, 0, 0},
        ParseCase {"Heisei16LeapDay", u"平成16/2/29", 2004, 2, 29},
        ParseCase {"Heisei14NoLeapDay", u"平成14/2/29", 0, 0, 0},
        ParseCase {"EraYearZero", u"平成0/1/1", 0, 0, 0}, ParseCase {"February30", u"2002/2/30", 0, 0, 0},
        ParseCase {"TwoDigitWesternYear", u"14/8/5", 0, 0, 0},
        ParseCase {"UnknownEra", u"天保3/1/1", 0, 0, 0}, ParseCase {"Letters", u"2002/8/5x", 0, 0, 0},
        ParseCase {"Empty", u"", 0, 0, 0}),
    hrb::test::byCaseName);

TEST(DatePart, OnlyAsciiDigits)
{
    EXPECT_EQ(hrb::parseDatePart(QStringLiteral("05")), 5);
    // A leading minus is accepted.
    EXPECT_EQ(hrb::parseDatePart(QStringLiteral("-3")), -3);
    EXPECT_FALSE(hrb::parseDatePart(QStringLiteral("2002x")).has_value());
    EXPECT_FALSE(hrb::parseDatePart(QStringLiteral("１２")).has_value());
    EXPECT_FALSE(hrb::parseDatePart(QString()).has_value());
    // datePartValue turns anything parseDatePart refuses into 0.
    EXPECT_EQ(hrb::datePartValue(QStringLiteral("2002x")), 0);
}

} // namespace

/*
 * Checks CHoliday against the holiday section the program ships with, against small settings files
 * written for a test, and against single rule lines. The parameterised suites pair an input with
 * the expected name, day or accepted count; an empty expected name means an ordinary day.
 */
#include "calendar/holiday/Holiday.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"

#include <gtest/gtest.h>

using hrb::DateTime;

namespace {

// The holiday section the program ships with.
const CHoliday &shippedHolidays()
{
    // The object is built once and shared by every ShippedHolidays case, so the shipped file is
    // read only one time.
    static const CHoliday holidays(hrb::test::sourcePath(QStringLiteral("app/Hrb.ini")));
    return holidays;
}

} // namespace

struct HolidayCase
{
    const char *name;
    int year, month, day;
    const char16_t *expected;
};

HRB_CASE_SUITE(ShippedHolidays, HolidayCase)

TEST_P(ShippedHolidays, NameOfTheDay)
{
    const HolidayCase &c = GetParam();
    EXPECT_EQ(shippedHolidays().GetHolidayComment(DateTime(c.year, c.month, c.day)),
        QString::fromUtf16(c.expected));
}

// 6 May 2026 follows holidays on 3 (a Sunday), 4 and 5 May, so it is a substitute day off while 4
// May keeps its own name. The 2027 vernal equinox falls on Sunday 21 March (a = 47 gives 21.2),
// which makes the 22nd a substitute day off.
INSTANTIATE_TEST_SUITE_P(Cases, ShippedHolidays,
    ::testing::Values(HolidayCase {"new_year", 2026, 1, 1, u"元日"},
        HolidayCase {"coming_of_age_second_monday", 2026, 1, 12, u"成人の日"},
        HolidayCase {"not_the_first_monday", 2026, 1, 5, u""},
        HolidayCase {"vernal_equinox_2026", 2026, 3, 20, u"春分の日"},
        HolidayCase {"autumnal_equinox_2026", 2026, 9, 23, u"秋分の日"},
        HolidayCase {"sunday_holiday_moves_past_two_holidays", 2026, 5, 6, u"振替休日"},
        HolidayCase {"holiday_keeps_its_name_after_a_sunday_holiday", 2026, 5, 4, u"みどりの日"},
        HolidayCase {"day_between_two_holidays", 2026, 9, 22, u"国民の休日"},
        HolidayCase {"marine_day_third_monday", 2027, 7, 19, u"海の日"},
        HolidayCase {"sunday_holiday_monday_substitute", 2027, 3, 22, u"振替休日"},
        HolidayCase {"ordinary_day", 2026, 12, 14, u""}),
    hrb::test::byCaseName);

struct EquinoxCase
{
    const char *name;
    int year;
    int vernalDay;
    int autumnalDay;
};

HRB_CASE_SUITE(Equinox, EquinoxCase)

TEST_P(Equinox, Formula)
{
    int month = 0, day = 0;
    CHoliday::GetVernalEquinoxDay(GetParam().year, month, day);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, GetParam().vernalDay);
    CHoliday::GetAutumnalEquinoxDay(GetParam().year, month, day);
    EXPECT_EQ(month, 9);
    EXPECT_EQ(day, GetParam().autumnalDay);
}

// 2100 tests the leap-day term: a = 120, so 120 × 0.242194 + 20.8431 − 30 = 19.9 gives 19 March,
// and with 23.2488 the result is 22.3, so 22 September.
INSTANTIATE_TEST_SUITE_P(Cases, Equinox,
    ::testing::Values(EquinoxCase {"y1999", 1999, 21, 23}, EquinoxCase {"y2000", 2000, 20, 23},
        EquinoxCase {"y2012", 2012, 20, 22}, EquinoxCase {"y2023", 2023, 21, 23},
        EquinoxCase {"y2024", 2024, 20, 22}, EquinoxCase {"y2100", 2100, 19, 22}),
    hrb::test::byCaseName);

TEST(Holiday, ReadingStopsAtTheFirstGapAndSkipsBadLines)
{
    hrb::test::TempProgramFolder folder;
    // Holiday2 is present but rejected because of its capital letter, so reading goes on; Holiday3
    // is missing, so Holiday4 is never read. 23 December 2001 is a Sunday, which makes the 24th a
    // substitute day off unless the flag is zero.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"),
        "[Holiday]\n"
        "Holiday1=12/23 テスト祝日\n"
        "Holiday2=Vernal 春分\n"
        "Holiday4=1/1 元日\n"));
    const CHoliday holidays(folder.iniFile());
    EXPECT_EQ(holidays.GetHolidayComment(DateTime(2001, 12, 23)), QStringLiteral("テスト祝日")); // Sunday
    EXPECT_EQ(holidays.GetHolidayComment(DateTime(2001, 12, 24)), QStringLiteral("振替休日"));
    EXPECT_EQ(holidays.GetHolidayComment(DateTime(2001, 12, 24), 0), QString());
    EXPECT_EQ(holidays.GetHolidayComment(DateTime(2002, 1, 1)), QString()); // key 4 is past the gap
    EXPECT_EQ(holidays.GetHolidayComment(DateTime(2001, 3, 20)), QString()); // capitalised: rejected
}

struct LineCase
{
    const char *name;
    const char16_t *line;
    int taken;
};

HRB_CASE_SUITE(RuleLine, LineCase)

TEST_P(RuleLine, TakenOrRejected)
{
    CHoliday holidays(QStringLiteral("/nonexistent/Hrb.ini"));
    // Each case parses its one line into a fresh object, and only AddHolidayInfo's return value is
    // compared.
    EXPECT_EQ(holidays.AddHolidayInfo(QString::fromUtf16(GetParam().line)), GetParam().taken);
}

// Full-width digits are neither ASCII digits nor letters of the word, so that line is rejected.
// "X2" fails because, without a second number, the text must go on with 第.
INSTANTIATE_TEST_SUITE_P(Cases, RuleLine,
    ::testing::Values(LineCase {"fixed", u"1/1 元日", 1}, LineCase {"nth_weekday", u"1 第2月曜 成人の日", 1},
        LineCase {"autumnal_with_slash", u"autumnal/秋分の日", 1},
        LineCase {"capitalised_word", u"Vernal 春分の日", 0},
        LineCase {"leading_blank_word", u" vernal 春分の日", 0},
        LineCase {"fullwidth_digits", u"１/１ 元日", 0}, LineCase {"no_dai", u"1 X2月曜 x", 0},
        LineCase {"bad_weekday", u"1 第2X曜 x", 0}, LineCase {"empty", u"", 0}),
    hrb::test::byCaseName);

TEST(Holiday, FifthMondayThatAMonthLacksMatchesNothing)
{
    CHoliday holidays(QStringLiteral("/nonexistent/Hrb.ini"));
    // February 2026 begins on a Sunday, so its Mondays are 2, 9, 16 and 23; the fifth would be the
    // 30th, past the month's 28 days, and matches nothing.
    ASSERT_EQ(holidays.AddHolidayInfo(QStringLiteral("2 第5月曜 ない日")), 1);
    for (int day = 1; day <= 28; ++day)
        EXPECT_EQ(holidays.GetHolidayComment(DateTime(2026, 2, day)), QString()) << day;
}

TEST(Holiday, VernalWithoutANameIsAnOrdinaryDay)
{
    CHoliday holidays(QStringLiteral("/nonexistent/Hrb.ini"));
    // The line is accepted although it has no name; the empty name leaves the equinox an ordinary
    // day.
    ASSERT_EQ(holidays.AddHolidayInfo(QStringLiteral("vernal")), 1);
    EXPECT_EQ(holidays.GetHolidayComment(DateTime(2026, 3, 20)), QString());
}

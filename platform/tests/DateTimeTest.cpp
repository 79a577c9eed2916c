/*
 * Tests DateTime: parsing of dates with slashes or kanji separators, with and without a time, in
 * short and zero-padded forms, each checked against one formatted form. Also checks the limits on
 * year, month and day, the null and invalid states, weekday numbering, and a fixed clock standing
 * in for the current date.
 */
#include "platform/datetime/DateTime.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"

#include <gtest/gtest.h>

using namespace hrb;

struct ParseCase
{
    const char *name;
    const char16_t *text;
    bool valid;
    const char *formatted; // "%Y/%m/%d %H:%M:%S" when valid
};

HRB_CASE_SUITE(DateTimeParse, ParseCase)

TEST_P(DateTimeParse, ParsesWesternDates)
{
    DateTime value;
    // The return value of parseDateTime and isValid afterwards must both match the case's
    // expectation.
    EXPECT_EQ(value.parseDateTime(QString::fromUtf16(GetParam().text)), GetParam().valid);
    EXPECT_EQ(value.isValid(), GetParam().valid);
    if (GetParam().valid) {
        // Formatted text is compared only for valid cases; invalid cases carry an empty string
        // that is never read.
        EXPECT_EQ(value.format(QStringLiteral("%Y/%m/%d %H:%M:%S")), QLatin1String(GetParam().formatted));
    }
}

// Years below 100 fail in both the short and padded forms, while 100 passes. 1900 is no leap year,
// so its 29 February fails, while 2000 is one and passes. Full-width digits and a dot in the time
// are refused in the padded form.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeParse,
    ::testing::Values(ParseCase {"slashes", u"2002/8/16", true, "2002/08/16 00:00:00"},
        ParseCase {"with_time", u"2004/3/7 9:5:0", true, "2004/03/07 09:05:00"},
        ParseCase {"kanji", u"2000年2月29日", true, "2000/02/29 00:00:00"},
        ParseCase {"no_29_feb_1900", u"1900/2/29", false, ""},
        ParseCase {"month_13", u"2001/13/1", false, ""}, ParseCase {"year_below_100", u"99/1/1", false, ""},
        ParseCase {"year_100", u"100/1/1", true, "100/01/01 00:00:00"},
        ParseCase {"garbage", u"abc", false, ""},
        // The program's own zero-padded form, read on a shorter way.
        ParseCase {"padded", u"2002/08/16", true, "2002/08/16 00:00:00"},
        ParseCase {"padded_with_time", u"2002/08/16 23:59:58", true, "2002/08/16 23:59:58"},
        ParseCase {"padded_no_such_day", u"2001/02/29", false, ""},
        ParseCase {"padded_hour_24", u"2002/08/16 24:00:00", false, ""},
        ParseCase {"padded_year_below_100", u"0099/01/01", false, ""},
        ParseCase {"padded_other_separator_in_time", u"2002/08/16 09.05:00", false, ""},
        ParseCase {"padded_full_width_digits", u"２００２/０８/１６", false, ""}),
    hrb::test::byCaseName);

TEST(DateTime, StatusAndRange)
{
    EXPECT_FALSE(DateTime(10000, 1, 1).isValid());
    EXPECT_FALSE(DateTime(2001, 2, 29).isValid());
    EXPECT_EQ(DateTime::null().status(), DateTime::Status::Null);
    // 1 December 2024 fell on a Sunday, so the expected 1 means weeks count Sunday as day 1.
    EXPECT_EQ(DateTime(2024, 12, 1).dayOfWeek(), 1); // Sunday
    EXPECT_TRUE(DateTime::invalid().format(QStringLiteral("%Y")).isEmpty());
}

TEST(DateTime, TodayCanBeFixed)
{
    test::FixedClock clock(QDate(2019, 4, 30));
    EXPECT_EQ(DateTime::currentTime().format(QStringLiteral("%Y/%m/%d")), QStringLiteral("2019/04/30"));
}

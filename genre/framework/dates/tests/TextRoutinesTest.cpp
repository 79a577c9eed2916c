/*
 * Checks the card's text routines: comma grouping and removal, cutting decimals, date parsing that
 * strips a trailing weekday from its argument, and age and sign worked out against a pinned clock.
 */
#include "genre/framework/dates/TextRoutines.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"

#include <gtest/gtest.h>

// One parameterised case; name is what byCaseName turns into the instance's test name.
struct TextCase
{
    const char *name;
    const char16_t *input;
    const char16_t *expected;
};

HRB_CASE_SUITE(InsertComma, TextCase)

TEST_P(InsertComma, GroupsTheWholeNumber)
{
    EXPECT_EQ(HrbInsertComma(QString::fromUtf16(GetParam().input)), QString::fromUtf16(GetParam().expected));
}

// The fraction case shows that grouping drops everything after the point, and an empty text comes
// back as "0" rather than empty.
INSTANTIATE_TEST_SUITE_P(Cases, InsertComma,
    ::testing::Values(TextCase {"three_digits", u"999", u"999"}, TextCase {"four_digits", u"1000", u"1,000"},
        TextCase {"negative", u"-1000", u"-1,000"}, TextCase {"negative_six_digits", u"-123456", u"-123,456"},
        TextCase {"fraction_dropped", u"1,234.56", u"1,234"}, TextCase {"empty_is_zero", u"", u"0"},
        TextCase {"beyond_32_bits", u"3000000000", u"3,000,000,000"}),
    hrb::test::byCaseName);

TEST(TextRoutines, DeleteCommaAndCutDecimal)
{
    EXPECT_EQ(HrbDeleteComma(QStringLiteral("1,234.56")), QStringLiteral("1234"));
    EXPECT_EQ(HrbCutDecimal(QStringLiteral("12.3456"), 2), QStringLiteral("12.34"));
    // Cutting to zero decimals keeps the point ("12."); a text with no point is returned unchanged
    // whatever the count.
    EXPECT_EQ(HrbCutDecimal(QStringLiteral("12.3456"), 0), QStringLiteral("12."));
    EXPECT_EQ(HrbCutDecimal(QStringLiteral("12"), 2), QStringLiteral("12"));
}

struct ParseCase
{
    const char *name;
    const char16_t *input;
    bool valid;
    const char16_t *textAfter;
};

HRB_CASE_SUITE(ParseDateText, ParseCase)

TEST_P(ParseDateText, CutsTheWeekdayAndParses)
{
    // The text is passed so the parse can rewrite it; textAfter is what it must then hold, with
    // the weekday and any blank before it removed.
    QString text = QString::fromUtf16(GetParam().input);
    EXPECT_EQ(HrbParseDateText(text).isValid(), GetParam().valid);
    EXPECT_EQ(text, QString::fromUtf16(GetParam().textAfter));
}

// The weekday without a blank before it used to cut the day's last digit.
INSTANTIATE_TEST_SUITE_P(Cases, ParseDateText,
    ::testing::Values(ParseCase {"with_weekday", u"2004/05/06 (木)", true, u"2004/05/06"},
        ParseCase {"weekday_without_blank", u"2004/05/06(木)", true, u"2004/05/06"},
        ParseCase {"plain", u"2002/08/16", true, u"2002/08/16"}, ParseCase {"empty", u"", false, u""},
        ParseCase {"not_a_date", u"abc", false, u"abc"}),
    hrb::test::byCaseName);

TEST(TextRoutines, AgeAndSign)
{
    // Today is pinned to 2026-12-14, so a birth on that day counts 26 years, the next day 25, and
    // a birth in the future gives 0.
    hrb::test::FixedClock clock(QDate(2026, 12, 14));
    EXPECT_EQ(HrbGetAge(hrb::DateTime(2000, 12, 14)), 26);
    EXPECT_EQ(HrbGetAge(hrb::DateTime(2000, 12, 15)), 25);
    EXPECT_EQ(HrbGetAge(hrb::DateTime(2030, 1, 1)), 0);
    EXPECT_EQ(HrbGetConstellation(hrb::DateTime(2000, 12, 25)), QStringLiteral("山羊座"));
    // December 25 and January 19 share a sign, so the sign wraps over the year's end; March 20 and
    // 21 fall on either side of a boundary.
    EXPECT_EQ(HrbGetConstellation(hrb::DateTime(2000, 1, 19)), QStringLiteral("山羊座"));
    EXPECT_EQ(HrbGetConstellation(hrb::DateTime(2000, 3, 20)), QStringLiteral("魚座"));
    EXPECT_EQ(HrbGetConstellation(hrb::DateTime(2000, 3, 21)), QStringLiteral("牡羊座"));
}

/*
 * Table-driven tests of HrbAtoi, HrbAtof and HrbFormatFixed. Each case carries a name that
 * byCaseName uses as the test's name. The reading cases pin down blanks, signs, trailing text,
 * full-width digits and range limits. Each fixed-text case is also compared with
 * QByteArray::number padded on the left, so both writers must agree.
 */
#include "genre/framework/engine/NumberText.h"

#include "platform/testing/CaseName.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// The number at the start of a stored or typed text, as every list and
// card reads it: blanks of any kind skipped, the rest ignored, nothing
// readable 0.
struct AtoiCase
{
    const char *name;
    const char16_t *text;
    int value;
};
HRB_CASE_SUITE(LeadingInteger, AtoiCase)

TEST_P(LeadingInteger, Reads)
{
    EXPECT_EQ(HrbAtoi(QString::fromUtf16(GetParam().text)), GetParam().value);
}

// "0x1A" reads the leading 0 and stops at the x. In "- 12" no digit follows the sign, so it reads
// 0. 99999999999 still fits 64 bits and is clamped to INT_MAX. 9223372036854775808 without a minus
// equals the magnitude of LLONG_MIN, which HrbAtoi refuses as 0, while the same number with a
// minus clamps to INT_MIN. Anything longer than 64 bits reads 0.
INSTANTIATE_TEST_SUITE_P(Texts, LeadingInteger,
    ::testing::Values(AtoiCase {"plain", u"42", 42}, AtoiCase {"flag", u"1", 1}, AtoiCase {"empty", u"", 0},
        AtoiCase {"trailing_text", u" 12abc", 12}, AtoiCase {"plus", u"+7", 7},
        AtoiCase {"minus", u"-15", -15}, AtoiCase {"sign_alone", u"-", 0},
        AtoiCase {"ideographic_blank", u"\u300012", 12}, AtoiCase {"no_break_blank", u"\u00a0\t12 ", 12},
        AtoiCase {"blank_after_sign", u"- 12", 0}, AtoiCase {"decimals_cut", u"12.7", 12},
        AtoiCase {"hex_is_zero", u"0x1A", 0}, AtoiCase {"exponent_ignored", u"1e3", 1},
        AtoiCase {"full_width_digits", u"１２", 0},
        AtoiCase {"leading_zeros", u"0000000000000000000000012", 12},
        AtoiCase {"past_int_clamped", u"99999999999", INT_MAX},
        AtoiCase {"below_int_clamped", u"-99999999999", INT_MIN},
        AtoiCase {"past_64_bits", u"9223372036854775808", 0},
        AtoiCase {"lowest_64_bits", u"-9223372036854775808", INT_MIN},
        AtoiCase {"far_past_64_bits", u"123456789012345678901234567890", 0}),
    hrb::test::byCaseName);

struct AtofCase
{
    const char *name;
    const char16_t *text;
    double value;
};
HRB_CASE_SUITE(LeadingNumber, AtofCase)

TEST_P(LeadingNumber, Reads)
{
    const double read = HrbAtof(QString::fromUtf16(GetParam().text));
    EXPECT_EQ(read, GetParam().value);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared on its own for the
    // minus_zero case.
    EXPECT_EQ(std::signbit(read), std::signbit(GetParam().value));
}

// HrbAtof skips only spaces and tabs, so an ideographic blank gives 0 here, while HrbAtoi skips
// it. In "1e+" the exponent has no digits, so it is left out of the number and 1 is read. A
// denormal such as 5e-324 fails the normal-value check after from_chars and is read by Qt with its
// value kept. Overflow, underflow and past_largest read 0. 9007199254740993 is 2^53 + 1 and rounds
// to the even 2^53.
INSTANTIATE_TEST_SUITE_P(Texts, LeadingNumber,
    ::testing::Values(AtofCase {"stored_single", u"2.340000e+001", 23.4},
        AtofCase {"stored_negative", u"-1.270000e+001", -12.7}, AtofCase {"plain", u"1234.5", 1234.5},
        AtofCase {"blanks_and_tail", u" \t1.5e+003x", 1500}, AtofCase {"point_first", u".5", 0.5},
        AtofCase {"point_last", u"5.", 5}, AtofCase {"plus", u"+2.5", 2.5},
        AtofCase {"minus_zero", u"-0", -0.0}, AtofCase {"exponent_alone", u"e5", 0},
        AtofCase {"exponent_without_digits", u"1e+", 1}, AtofCase {"grouping_stops", u"1,234", 1},
        AtofCase {"empty", u"", 0}, AtofCase {"point_alone", u".", 0},
        AtofCase {"ideographic_blank_is_no_blank", u"\u30001", 0}, AtofCase {"full_width_digits", u"１２", 0},
        AtofCase {"denormal", u"5e-324", 5e-324}, AtofCase {"overflow", u"1e999", 0},
        AtofCase {"underflow", u"1e-999", 0},
        AtofCase {"seventeen_digits", u"3.0000000000000004e-001", 0.30000000000000004},
        AtofCase {"largest", u"1.7976931348623157e308", 1.7976931348623157e308},
        AtofCase {"past_largest", u"1.7976931348623159e308", 0},
        AtofCase {"smallest_normal", u"2.2250738585072014e-308", 2.2250738585072014e-308},
        AtofCase {"below_smallest_denormal", u"2.4703282292062327e-324", 0},
        AtofCase {"many_digits", u"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        AtofCase {"halfway_rounds_to_even", u"9007199254740993", 9007199254740992.0}),
    hrb::test::byCaseName);

// Fixed decimals as the program has always written them:
// ties away from zero, a zero without its sign but a value that rounds to
// zero with it, "inf" and "nan" as they come.
struct FixedCase
{
    const char *name;
    double value;
    int decimals;
    int width;
    const char *text;
};
HRB_CASE_SUITE(FixedText, FixedCase)

TEST_P(FixedText, Writes)
{
    const FixedCase &c = GetParam();
    EXPECT_EQ(HrbFormatFixed(c.value, c.decimals, c.width), QString::fromLatin1(c.text));
    // The second check holds HrbFormatFixed to QByteArray::number, right-justified to the same
    // width.
    EXPECT_EQ(HrbFormatFixed(c.value, c.decimals, c.width),
        QString::fromLatin1(QByteArray::number(c.value, 'f', c.decimals)).rightJustified(c.width, u' '));
}

// Values written with an f suffix are floats widened to double. For example, 23.25f is exactly
// 23.25, so it is a true tie and rounds to 23.3.
INSTANTIATE_TEST_SUITE_P(Values, FixedText,
    ::testing::Values(FixedCase {"temperature", 23.4f, 1, 0, "23.4"},
        FixedCase {"tie_of_a_single", 23.25f, 1, 0, "23.3"}, FixedCase {"negative_tie", -0.25, 1, 0, "-0.3"},
        FixedCase {"just_below_a_tie", 0.05, 1, 0, "0.1"}, FixedCase {"minus_zero", -0.0, 1, 0, "0.0"},
        FixedCase {"rounds_to_minus_zero", -0.04, 1, 0, "-0.0"}, FixedCase {"rate", 1.23456, 4, 0, "1.2346"},
        FixedCase {"padded", 5, 2, 7, "   5.00"}, FixedCase {"huge", 1e22, 0, 0, "10000000000000000000000"},
        FixedCase {"infinity", HUGE_VAL, 1, 0, "inf"}, FixedCase {"not_a_number", std::nan(""), 1, 0, "nan"}),
    hrb::test::byCaseName);

} // namespace

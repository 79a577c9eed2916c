/*
 * Checks the conversion between stored values and the texts shown and typed for them. Fixed cases
 * run through CHrbCnvType::strVARIANT and are compared with expected texts, while printfText and
 * printfDoubleText rebuild the expected texts of reals with snprintf, so awkward doubles and
 * floats are checked against an independent reference. Further tests read many dates, integers and
 * floats in a shifting order to check that a text a caller still holds keeps its value after later
 * reads. TextToValue builds one database with a field of each type for the whole suite, and each
 * case adds one record from a text and reads it back, or sees it refused with no record added.
 */
#include "DaoTestSupport.h"

#include "db/HrbCnvType.h"

#include "platform/testing/CaseName.h"
#include "platform/testing/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

using hrb::dao::Variant;

namespace {

// One case of value-to-text conversion. kanma is passed as strVARIANT's second argument; the
// currency cases show that nonzero asks for grouped digits (12345670000 gives "1234567" with 0 and
// "1,234,567" with 1).
struct ToTextCase
{
    const char *name;
    Variant value;
    int kanma;
    const char *text;
};
HRB_CASE_SUITE(ValueToText, ToTextCase)

TEST_P(ValueToText, PrintsTheFixedForm)
{
    EXPECT_EQ(
        CHrbCnvType::strVARIANT(GetParam().value, GetParam().kanma), QString::fromUtf8(GetParam().text));
}

// A list's read hands its values over rather than copying them: the same
// text, and a text value leaves its variant.
TEST_P(ValueToText, HandedOverGivesTheSameText)
{
    // A copy, so that the parameter itself stays untouched and can be compared with what is left
    // after the move.
    Variant value = GetParam().value;
    EXPECT_EQ(
        CHrbCnvType::strVARIANT(std::move(value), GetParam().kanma), QString::fromUtf8(GetParam().text));
    // A moved text variant must be left with a null text, which shows that its text was taken over
    // rather than copied. Every other type must still equal the original, so moving it behaves as
    // a copy.
    if (GetParam().value.vt() == hrb::dao::VT_BSTR)
        EXPECT_TRUE(value.text().isNull());
    else
        EXPECT_EQ(value, GetParam().value);
}

// Currency values carry four implied decimals: 12345670000 reads as 1234567, -1 as -0.0001, and
// 12345000 as 1234.5 because trailing fraction zeros are dropped. A type code given through
// withType with no name for it gives an empty text.
INSTANTIATE_TEST_SUITE_P(Types, ValueToText,
    ::testing::Values(ToTextCase {"null", Variant::null(), 0, ""}, ToTextCase {"empty", Variant(), 1, ""},
        ToTextCase {"short", Variant::i2(-5), 0, "-5"}, ToTextCase {"long", Variant::i4(123456), 1, "123456"},
        ToTextCase {"double_half", Variant::r8(0.5), 0, "5.000000e-001"},
        ToTextCase {"double_tenth", Variant::r8(0.1), 0, "1.000000e-001"},
        ToTextCase {"double_eight_decimals", Variant::r8(123456.789), 0, "1.23456789e+005"},
        ToTextCase {"double_third", Variant::r8(1.0 / 3), 0, "3.333333333333333e-001"},
        ToTextCase {"double_seventeen_digits", Variant::r8(0.1 + 0.2), 0, "3.0000000000000004e-001"},
        ToTextCase {"double_smallest", Variant::r8(5e-324), 0, "4.940656e-324"},
        ToTextCase {"single", Variant::r4(1234.5f), 0, "1.234500e+003"},
        ToTextCase {"currency_plain", Variant::currency(12345670000), 0, "1234567"},
        ToTextCase {"currency_grouped", Variant::currency(12345670000), 1, "1,234,567"},
        ToTextCase {"currency_negative_grouped", Variant::currency(-12345670000), 1, "-1,234,567"},
        ToTextCase {"currency_fraction_without_trailing_zeros", Variant::currency(12345000), 0, "1234.5"},
        ToTextCase {"currency_smallest", Variant::currency(-1), 0, "-0.0001"},
        ToTextCase {"date_drops_time", Variant::date(hrb::DateTime(2002, 8, 16, 13, 5, 0)), 0, "2002/08/16"},
        ToTextCase {"bool_true", Variant::boolean(true), 0, "1"},
        ToTextCase {"bool_false", Variant::boolean(false), 0, "0"},
        ToTextCase {"byte_hex", Variant::byte(10), 0, "0x0A"},
        ToTextCase {"text", Variant::string(QStringLiteral("ゴルフ")), 1, "ゴルフ"},
        ToTextCase {"dispatch_by_name", Variant::withType(9), 0, "VT_DISPATCH"},
        ToTextCase {"array_of_long", Variant::withType(0x2003), 0, "Array of VT_I4"},
        ToTextCase {"array_of_pointer_to_text", Variant::withType(0x6008), 0, "Array of Pointer to VT_BSTR"},
        ToTextCase {"unnamed_type", Variant::withType(100), 0, ""}),
    hrb::test::byCaseName);

// The texts of reals as printf gave them: "%.*e" with a three-digit
// exponent; a double with the fewest decimals from six up that read back.
QString printfText(double v, int decimals)
{
    // Enough room for at most 16 decimals, a sign and a three-digit exponent, e.g.
    // "-1.7976931348623157e+308".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", decimals, v);
    QByteArray text(buf);
    // Pads the exponent to three digits. For "1.000000e-05", e is 8 and 12 - 8 - 2 = 2 digits
    // follow the sign, so one '0' is inserted at index 10, giving "1.000000e-005". A text with no
    // 'e' followed by a sign, such as snprintf's "inf" or "nan", is left as it is.
    const qsizetype e = text.indexOf('e');
    if (e >= 0 && (text[e + 1] == '+' || text[e + 1] == '-'))
        text.insert(e + 2, QByteArray(std::max<qsizetype>(0, 3 - (text.size() - e - 2)), '0'));
    return QString::fromLatin1(text);
}

QString printfDoubleText(double v)
{
    // Starts at six decimals and adds one while the text does not parse back to v, stopping at 16,
    // which with the leading digit gives 17 significant digits. For example, 0.1 stops at six
    // ("1.000000e-001"), while 0.1 + 0.2 needs 16 ("3.0000000000000004e-001").
    int decimals = 6;
    while (decimals < 16 && std::strtod(printfText(v, decimals).toLatin1().constData(), nullptr) != v)
        ++decimals;
    return printfText(v, decimals);
}

struct RealCase
{
    const char *name;
    double value;
};
HRB_CASE_SUITE(RealText, RealCase)

TEST_P(RealText, IsWhatPrintfWrote)
{
    // The double must match the shortest text from six decimals up that reads back to the same
    // value.
    const double v = GetParam().value;
    EXPECT_EQ(CHrbCnvType::strVARIANT(Variant::r8(v), 0), printfDoubleText(v));
    // The same value narrowed to a float is compared only at a fixed six decimals, since a 4-byte
    // real never gets more.
    const float f = static_cast<float>(v);
    EXPECT_EQ(CHrbCnvType::strVARIANT(Variant::r4(f), 0), printfText(f, 6));
}

// The cases cover zero and minus zero, denormals, the largest and smallest values, a rounding that
// carries into the exponent (9.9999996e-5), a half at the sixth decimal, the infinities and NaNs.
INSTANTIATE_TEST_SUITE_P(Awkward, RealText,
    ::testing::Values(RealCase {"tenth", 0.1}, RealCase {"zero", 0.0}, RealCase {"minus_zero", -0.0},
        RealCase {"tiny", 1e-300}, RealCase {"huge", 1e300}, RealCase {"largest", DBL_MAX},
        RealCase {"smallest_normal", DBL_MIN}, RealCase {"smallest_denormal", 5e-324},
        RealCase {"largest_denormal", 2.2250738585072009e-308}, RealCase {"denormal", 1.5e-320},
        RealCase {"float_denormal", 1e-45}, RealCase {"float_largest", 3.4028234663852886e38},
        RealCase {"nine_digits_three_decimals", 123456789.123}, RealCase {"seventeen_digits", 0.1 + 0.2},
        RealCase {"past_two_to_the_53", 9007199254740993.0}, RealCase {"carries_into_exponent", 9.9999996e-5},
        RealCase {"half_at_the_sixth_decimal", 1.0000005}, RealCase {"negative_third", -1.0 / 3},
        RealCase {"temperature", 23.4}, RealCase {"negative_temperature", -12.7},
        RealCase {"infinity", HUGE_VAL}, RealCase {"minus_infinity", -HUGE_VAL},
        RealCase {"not_a_number", std::nan("")}, RealCase {"negative_not_a_number", -std::nan("")}),
    hrb::test::byCaseName);

// A list's single values repeat and their texts are kept for the next row:
// more values than are kept, read over and over in another order, each
// still reads as printf wrote it (zero and minus zero apart).
TEST(RealText, RepeatedSinglesKeepTheirOwnTexts)
{
    // 601 fractions from -60.0 to 60.0 in steps of 0.1, plus minus zero and the smallest float
    // denormal, make 1203 values.
    std::vector<float> values;
    for (int tenth = -600; tenth <= 600; ++tenth)
        values.push_back(static_cast<float>(tenth) / 10);
    values.push_back(-0.0f);
    values.push_back(1e-45f);
    // Round 0 visits index i*7 mod 1203, round 1 goes in reverse, and round 2 visits (i*7 + 2) mod
    // 1203. Because 7 shares no factor with 1203 (3 × 401), every round visits each value exactly
    // once, each time in a different order.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const float f
                = values[round == 1 ? values.size() - 1 - i : (i * 7 + std::size_t(round)) % values.size()];
            ASSERT_EQ(CHrbCnvType::strVARIANT(Variant::r4(f), 0), printfText(f, 6)) << f;
        }
    }
}

// Days eight years apart share a kept text's place: a text a caller still
// holds keeps its day when the other day is read, one let go is reused.
TEST(DateText, AHeldTextKeepsItsDay)
{
    // The first text is held while a date eight years later is read, and it must not have changed
    // afterwards.
    const QString first = CHrbCnvType::strVARIANT(Variant::date(2004, 1, 1), 0);
    EXPECT_EQ(CHrbCnvType::strVARIANT(Variant::date(2012, 1, 1), 0), QStringLiteral("2012/01/01"));
    EXPECT_EQ(first, QStringLiteral("2004/01/01"));
    for (int round = 0; round < 2; ++round) {
        // 4 years × 12 months × 28 days give 1344 reads per round, and 2004 comes twice, so that
        // kept texts are reused after other years.
        for (int year : {2004, 2012, 2020, 2004}) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= 28; ++day) {
                    const QString text = CHrbCnvType::strVARIANT(Variant::date(year, month, day), 0);
                    ASSERT_EQ(text, QString::asprintf("%04d/%02d/%02d", year, month, day));
                }
            }
        }
    }
    // Still the first day after 2688 more reads.
    EXPECT_EQ(first, QStringLiteral("2004/01/01"));
}

// Record keys share kept texts the same way: a held key keeps its digits,
// and every number reads as it is, whatever it shared a place with.
TEST(IntegerText, AHeldTextKeepsItsNumber)
{
    // Same check as for dates: 5000 is held while 5256 is read.
    const QString first = CHrbCnvType::strVARIANT(Variant::i4(5000), 0);
    EXPECT_EQ(CHrbCnvType::strVARIANT(Variant::i4(5256), 0), QStringLiteral("5256"));
    EXPECT_EQ(first, QStringLiteral("5000"));
    // The extremes of an int, values on either side of 1024 and of 100000, then every seventh
    // number from 900 to 11999.
    std::vector<int> values {INT_MIN, INT_MAX, -1, -1024, 1023, 1024, 99999, 100000};
    for (int v = 900; v < 12000; v += 7)
        values.push_back(v);
    for (int round = 0; round < 2; ++round) {
        for (int v : values) {
            ASSERT_EQ(CHrbCnvType::strVARIANT(Variant::i4(v), 0), QString::number(v));
            // The remainder first: INT_MIN has no negation in an int.
            const int small = -(v % 32768);
            ASSERT_EQ(CHrbCnvType::strVARIANT(Variant::i2(small), 0), QString::number(small));
        }
    }
    EXPECT_EQ(first, QStringLiteral("5000"));
}

// strKanma rewrites the text in place. The sign is not counted in a group of three, fraction
// digits are kept as they are ("1234.50" gives "1,234.50"), a bare trailing point is dropped
// ("123." gives "123"), and an empty text stays empty.
TEST(Grouping, InsertsCommasEveryThreeDigitsOfTheWholePart)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {{"1234567", "1,234,567"}, {"-1234.5", "-1,234.5"}, {"-123", "-123"}, {"123.", "123"},
        {"-1234", "-1,234"}, {"1234.50", "1,234.50"}, {"100", "100"}, {"", ""}};
    for (const auto &c : cases) {
        QString s = QString::fromLatin1(c.in);
        CHrbCnvType::strKanma(&s);
        EXPECT_EQ(s, QString::fromLatin1(c.out)) << c.in;
    }
}

// Text written into a field of each type and read back as text; a text the
// type cannot take is refused and nothing is stored.
struct RoundTripCase
{
    const char *name;
    // 1-based position of the field after ID: the texts handed to AddRecValue leave out ID, while
    // a row read back starts with it.
    int field; // index in ALLTYPES
    const char *written;
    std::optional<const char *> read; // nothing: refused
};
HRB_CASE_NAME(RoundTripCase)

class TextToValue : public ::testing::TestWithParam<RoundTripCase>
{
protected:
    // Runs once for the whole suite, so every case adds to the same table. The tests therefore
    // compare counts before and after rather than absolute counts.
    static void SetUpTestSuite()
    {
        // Made on the heap so that the folder lives across all cases; TearDownTestSuite deletes
        // it.
        folder = new hrb::test::TempProgramFolder;
        // Kept as UTF-8 bytes because OpenDB takes a char pointer.
        path = hrb::test::utf8(folder->dataFile());
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(path.constData(), hrb::test::kPassword));
        // Name holds 10 characters: ten kana (30 bytes in UTF-8) are stored, while eleven ASCII
        // letters are refused, so the size counts characters, not bytes.
        ASSERT_TRUE(hrb::test::createTable(rs, "ALLTYPES",
            {{"ID", 4, 0, 0x10}, {"Flag", 1, 0, 0}, {"Small", 2, 0, 0}, {"Count", 3, 0, 0},
                {"Amount", 4, 0, 0}, {"Price", 5, 0, 0}, {"Ratio", 6, 0, 0}, {"Weight", 7, 0, 0},
                {"Day", 8, 0, 0}, {"Name", 10, 10, 0}, {"Note", 12, 0, 0}}))
            << rs.GetErrorMsg();
    }
    static void TearDownTestSuite() { delete folder; }

    static hrb::test::TempProgramFolder *folder;
    static QByteArray path;
};

hrb::test::TempProgramFolder *TextToValue::folder = nullptr;
QByteArray TextToValue::path;

TEST_P(TextToValue, StoresExactlyOrRefuses)
{
    const RoundTripCase &c = GetParam();
    CHrbDaoRecordSet rs;
    ASSERT_TRUE(rs.OpenDB(path.constData(), hrb::test::kPassword));
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM ALLTYPES")));
    long before = 0;
    ASSERT_TRUE(rs.GetRecCount(&before));
    // Ten empty texts, one for each field after ID, with only the tested field filled in.
    QStringList texts(10);
    texts[c.field - 1] = QString::fromUtf8(c.written);
    // The result is the number of records added, 1 on success and 0 on refusal in these cases.
    const int added = rs.AddRecValue(&texts, 0);
    long after = 0;
    ASSERT_TRUE(rs.GetRecCount(&after));
    // A refusal must leave an error message and must not change the record count.
    if (!c.read) {
        EXPECT_EQ(added, 0);
        EXPECT_STRNE(rs.GetErrorMsg(), "");
        EXPECT_EQ(after, before);
        return;
    }
    ASSERT_EQ(added, 1) << rs.GetErrorMsg();
    ASSERT_EQ(after, before + 1);
    QStringList row;
    // The new record is the last one, at index after - 1; its row includes ID at index 0, hence
    // row[c.field].
    ASSERT_TRUE(rs.GetRecValue(after - 1, &row, 0)) << rs.GetErrorMsg();
    EXPECT_EQ(row[c.field], QString::fromUtf8(*c.read));
}

// Booleans take "TRUE" and "-1" as true and read back as "1". A byte written as "10" reads back as
// "0x0A". The largest currency, 922337203685477.5807, is the largest 64-bit integer with four
// implied decimals, so one unit more is refused, as is "1e39" for a 4-byte real.
INSTANTIATE_TEST_SUITE_P(Types, TextToValue,
    ::testing::Values(RoundTripCase {"boolean_one", 1, "1", "1"},
        RoundTripCase {"boolean_true_word", 1, "TRUE", "1"}, RoundTripCase {"boolean_zero", 1, "0", "0"},
        RoundTripCase {"boolean_minus_one", 1, "-1", "1"},
        RoundTripCase {"boolean_word_refused", 1, "yes", std::nullopt},
        RoundTripCase {"byte_decimal", 2, "10", "0x0A"}, RoundTripCase {"byte_as_read", 2, "0x0A", "0x0A"},
        RoundTripCase {"byte_out_of_range", 2, "256", std::nullopt},
        RoundTripCase {"integer_top", 3, "32767", "32767"},
        RoundTripCase {"integer_bottom", 3, "-32768", "-32768"},
        RoundTripCase {"integer_out_of_range", 3, "32768", std::nullopt},
        RoundTripCase {"integer_not_a_number", 3, "abc", std::nullopt},
        RoundTripCase {"long_top", 4, "2147483647", "2147483647"},
        RoundTripCase {"long_out_of_range", 4, "2147483648", std::nullopt},
        RoundTripCase {"currency_grouped", 5, "15,000", "15000"},
        RoundTripCase {"currency_four_decimals", 5, "1,234,567.8901", "1234567.8901"},
        RoundTripCase {"currency_negative_fraction", 5, "-0.5", "-0.5"},
        RoundTripCase {"currency_largest", 5, "922337203685477.5807", "922337203685477.5807"},
        RoundTripCase {"currency_past_largest", 5, "922337203685477.5808", std::nullopt},
        RoundTripCase {"currency_not_a_number", 5, "12a", std::nullopt},
        RoundTripCase {"single_as_read", 6, "5.000000e-001", "5.000000e-001"},
        RoundTripCase {"single_out_of_range", 6, "1e39", std::nullopt},
        RoundTripCase {"double_grouped", 7, "1,234.5", "1.234500e+003"},
        // Six decimals where they read back the same; an 8-byte real that
        // needs more gets them, a 4-byte one never does.
        RoundTripCase {"double_with_more_digits", 7, "1234.56789", "1.23456789e+003"},
        RoundTripCase {
            "double_twelve_digits_four_decimals", 7, "123456789012.1234", "1.234567890121234e+011"},
        RoundTripCase {"single_keeps_its_six_decimals", 6, "1234.56789", "1.234568e+003"},
        RoundTripCase {"date_plain", 8, "2002/08/16", "2002/08/16"},
        RoundTripCase {"date_with_blank_and_weekday", 8, "2002/08/16 (金)", "2002/08/16"},
        RoundTripCase {"date_with_weekday_no_blank", 8, "2002/08/16(金)", "2002/08/16"},
        RoundTripCase {"date_version_stamp_with_time", 8, "2004/3/7 9:5:0", "2004/03/07"},
        RoundTripCase {"date_impossible", 8, "2002/02/30", std::nullopt},
        RoundTripCase {"date_not_a_date", 8, "明日", std::nullopt},
        RoundTripCase {"text_at_its_size", 9, "あいうえおかきくけこ", "あいうえおかきくけこ"},
        RoundTripCase {"text_over_its_size", 9, "abcdefghijk", std::nullopt},
        RoundTripCase {"memo", 10, "長い\r\nメモ", "長い\r\nメモ"}),
    hrb::test::byCaseName);

} // namespace

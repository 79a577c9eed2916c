/*
 * Checks the byte-counted text helpers used for printing. wrapLines splits text into lines of at
 * most a given byte count; these cases count each Japanese character as two bytes and never split
 * one. fitBytes shortens long text and adds a three-dot mark, joinLines turns CRLF breaks into
 * spaces, and cutBytes truncates on a character boundary. The wrapping cases run as one
 * parameterised suite, each named through byCaseName.
 */
#include "print/PrintText.h"
#include "platform/testing/CaseName.h"

#include <gtest/gtest.h>

using namespace hrb::print;

namespace {

// One wrapping case: the input text, the byte limit per line and the lines expected back.
struct WrapCase
{
    const char *name;
    const char16_t *text;
    int bytes;
    QStringList lines;
};

HRB_CASE_SUITE(Wrapping, WrapCase)

QString u(const char16_t *text)
{
    // Lets the cases be written as u"" literals, so the non-ASCII text stays readable.
    return QString::fromUtf16(text);
}

} // namespace

TEST_P(Wrapping, CutsByBytesKeepingCharactersWhole)
{
    EXPECT_EQ(wrapLines(u(GetParam().text), GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Print, Wrapping,
    ::testing::Values(WrapCase {"exactly_n_bytes_one_line", u"abcdef", 6, {u(u"abcdef")}},
        WrapCase {"one_byte_more_two_lines", u"abcdefg", 6, {u(u"abcdef"), u(u"g")}},
        WrapCase {"double_byte_at_cut_moves_down", u"abcdeあい", 6, {u(u"abcde"), u(u"あい")}},
        WrapCase {"crlf_within_line_ends_it", u"ab\r\ncdefghij", 6, {u(u"ab"), u(u"cdefgh"), u(u"ij")}},
        WrapCase {"cr_as_last_byte_counts_with_its_lf", u"abcde\r\nf", 6, {u(u"abcde"), u(u"f")}},
        WrapCase {"text_ending_in_crlf_has_empty_last_line", u"ab\r\n", 6, {u(u"ab"), QString()}},
        WrapCase {"empty_text_is_one_line", u"", 6, {QString()}},
        // One byte a line could never take a double-byte character: at least two.
        WrapCase {"below_two_bytes_still_moves_on", u"あい", 1, {u(u"あ"), u(u"い")}}),
    hrb::test::byCaseName);

TEST(PrintText, FitKeepsShortTextsAndCutsLongOnesOnABoundary)
{
    EXPECT_EQ(fitBytes(QStringLiteral("short"), 10), QStringLiteral("short"));
    // Ten bytes allowed: six bytes of text stay, then the mark.
    EXPECT_EQ(fitBytes(u(u"abcdeあいうえお"), 10), u(u"abcde...")); // "あ" would end on byte 7
    // Fourteen bytes of text: only three characters, six bytes, remain before the mark.
    EXPECT_EQ(fitBytes(u(u"あいうえおかき"), 10), u(u"あいう..."));
    EXPECT_EQ(joinLines(u(u"a\r\nb\r\nc")), u(u"a b c"));
    // Here "う" would end on byte 6, past the limit of 5, so only two characters stay.
    EXPECT_EQ(cutBytes(u(u"あいう"), 5), u(u"あい"));
}

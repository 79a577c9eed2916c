/*
 * Checks the code page 932 byte counting and cutting of TextCodec against tables of hand-counted
 * cases. It also checks that decodeText reads UTF-8, falls back to CP932 and drops a leading byte
 * order mark.
 */
#include "platform/text/TextCodec.h"
#include "platform/testing/CaseName.h"

#include <gtest/gtest.h>

using namespace hrb;

struct LengthCase
{
    const char *name;
    const char16_t *text;
    // For example, "A記ｱ" counts 1 + 2 + 1 = 4.
    int bytes;
};

HRB_CASE_SUITE(SjisLength, LengthCase)

TEST_P(SjisLength, CountsCodePage932Bytes)
{
    EXPECT_EQ(sjisLength(QString::fromUtf16(GetParam().text)), GetParam().bytes);
}

// Characters that code page 932 cannot encode count 2, like any full-width one.
INSTANTIATE_TEST_SUITE_P(Cases, SjisLength,
    ::testing::Values(LengthCase {"empty", u"", 0}, LengthCase {"ascii", u"abc 123", 7},
        LengthCase {"halfwidth_katakana", u"ｺﾋﾟｰ", 4}, LengthCase {"hiragana", u"ごるふ", 6},
        LengthCase {"kanji", u"記録", 4}, LengthCase {"mixed", u"A記ｱ", 4},
        LengthCase {"emoji_not_in_cp932", u"\U0001F600", 2}, LengthCase {"hangul_not_in_cp932", u"한", 2}),
    hrb::test::byCaseName);

struct CutCase
{
    const char *name;
    const char16_t *text;
    // For "記録です" with a limit of 5: 記 and 録 make 4, and で would make 6, so the cut is "記録".
    int limit;
    const char16_t *expected;
};

HRB_CASE_SUITE(SjisCut, CutCase)

TEST_P(SjisCut, NeverSplitsACharacter)
{
    const QString cut = cutToSjisBytes(QString::fromUtf16(GetParam().text), GetParam().limit);
    EXPECT_EQ(cut, QString::fromUtf16(GetParam().expected));
    // The cut must also fit the limit, whatever the expected text says.
    EXPECT_LE(sjisLength(cut), GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(Cases, SjisCut,
    ::testing::Values(CutCase {"fits", u"abc", 3, u"abc"},
        CutCase {"kanji_at_odd_limit", u"記録です", 5, u"記録"},
        CutCase {"ascii_then_kanji", u"a記", 2, u"a"},
        CutCase {"surrogate_pair_kept_whole", u"a\U0001F600b", 2, u"a"},
        CutCase {"zero_limit", u"記", 0, u""}),
    hrb::test::byCaseName);

TEST(DecodeText, TakesUtf8AndFallsBackToCp932)
{
    const QString text = QStringLiteral("平成,1989");
    EXPECT_EQ(decodeText(text.toUtf8()), text);
    // These CP932 bytes must fail as UTF-8 for the fallback to give the text back.
    EXPECT_EQ(decodeText(encodeCp932(text)), text);
    EXPECT_EQ(decodeText(QByteArray("\xEF\xBB\xBF") + text.toUtf8()), text);
}

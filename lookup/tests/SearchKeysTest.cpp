/*
 * Tests the search key builders. postalKey gives a key only for exactly seven digits once hyphens,
 * blanks and line breaks are dropped and full-width characters converted. addressKey removes
 * breaks and blanks and cuts long text by Shift-JIS byte length without splitting a double-byte
 * character. dialDigits takes the first six characters other than hyphens and fails on anything
 * else among them.
 */
#include "lookup/dic/SearchKeys.h"
#include "platform/testing/CaseName.h"
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

using namespace hrb::dic;

struct PostalKeyCase
{
    const char *name;
    QString typed;
    std::optional<QString> key;
};

// Each case gives typed input and the key postalKey must return, or nullopt.
HRB_CASE_SUITE(PostalKey, PostalKeyCase)

TEST_P(PostalKey, SevenDigitsOrNothing)
{
    EXPECT_EQ(postalKey(GetParam().typed), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Typed, PostalKey,
    testing::Values(PostalKeyCase {"plain", QStringLiteral("1000005"), QStringLiteral("1000005")},
        PostalKeyCase {"hyphen", QStringLiteral("100-0005"), QStringLiteral("1000005")},
        PostalKeyCase {
            "full_width_with_hyphen", QStringLiteral("１００－０００５"), QStringLiteral("1000005")},
        PostalKeyCase {"blanks_and_break", QStringLiteral(" 100 -\r\n0005　"), QStringLiteral("1000005")},
        PostalKeyCase {"six_digits", QStringLiteral("100000"), std::nullopt},
        PostalKeyCase {"eight_digits", QStringLiteral("10000051"), std::nullopt},
        PostalKeyCase {"letter", QStringLiteral("100-000A"), std::nullopt},
        PostalKeyCase {"circled_digit", QStringLiteral("100000①"), std::nullopt}),
    hrb::test::byCaseName);

TEST(AddressKey, BreaksAndBlanksGoAndLongAddressesAreCutWhole)
{
    EXPECT_EQ(addressKey(u"東京都千代田区\r\n丸の内　１ ２"), QStringLiteral("東京都千代田区丸の内１２"));
    EXPECT_EQ(addressKey(u"東京都千代田区\n丸の内"), QStringLiteral("東京都千代田区丸の内"));
    // Input that is nothing but blanks and breaks gives no key.
    EXPECT_FALSE(addressKey(u" \r\n　"));

    // 120 bytes: cut to 99, or to 98 where byte 99 would start a kanji.
    const QString kanji(60, QChar(0x4E38));
    EXPECT_EQ(hrb::sjisLength(*addressKey(kanji)), 98);
    // With one single-byte character in front, 1 + 49 × 2 = 99 bytes fits exactly, so nothing more
    // is cut.
    EXPECT_EQ(hrb::sjisLength(*addressKey(QString(QStringLiteral("A") + kanji))), 99);
}

TEST(DialDigits, FirstSixCharactersOtherThanHyphen)
{
    EXPECT_EQ(dialDigits(u"03-3211-0001"), QStringLiteral("033211"));
    // Full-width digits are converted, and characters after the first six are ignored.
    EXPECT_EQ(dialDigits(u"０３３２１１００"), QStringLiteral("033211"));
    EXPECT_EQ(dialDigits(u"033211x"), QStringLiteral("033211"));
    // A letter within the first six, only five digits, or a parenthesis each give no value.
    EXPECT_FALSE(dialDigits(u"03-32a1-0001"));
    EXPECT_FALSE(dialDigits(u"03-321"));
    EXPECT_FALSE(dialDigits(u"(03)3211"));
}

/*
 * Tests telephone lookup against the fixture folder of the source tree, and the half-width folding
 * it relies on.
 */
#include "platform/postal/TelDirectory.h"
#include "platform/postal/TextFold.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TestFolders.h"

#include <gtest/gtest.h>

using namespace hrb::postal;

namespace {
// The fixture folder itself is the search root; TelDirectory finds its file inside it by fileName.
const QString kRoot = hrb::test::sourcePath(QStringLiteral("platform/postal/tests/fixtures"));
}

struct TelCase
{
    const char *name;
    QString typed;
    QStringList names;
};

HRB_CASE_SUITE(TelDirectorySearch, TelCase)

TEST_P(TelDirectorySearch, MatchesTheDigitsOfTheNumber)
{
    const auto found = TelDirectory::search(kRoot, GetParam().typed);
    ASSERT_TRUE(found);
    QStringList names;
    for (const TelEntry &e : *found)
        names.append(e.name);
    EXPECT_EQ(names, GetParam().names);
}

// Hyphens and full-width digits reduce to the same digits, so both give one entry. The three
// entries sharing one number come back in file order. No digits or an unknown number give an empty
// list rather than nullopt, because the file is readable.
INSTANTIATE_TEST_SUITE_P(Fixture, TelDirectorySearch,
    testing::Values(TelCase {"with_hyphens", QStringLiteral("03-3211-0001"), {QStringLiteral("丸の内商事")}},
        TelCase {"full_width_without_hyphens", QStringLiteral("０３３２１１０００１"),
            {QStringLiteral("丸の内商事")}},
        TelCase {"three_entries_in_any_notation", QStringLiteral("0663450000"),
            {QStringLiteral("梅田書店"), QStringLiteral("梅田薬局"), QStringLiteral("梅田医院")}},
        TelCase {"unknown_number", QStringLiteral("03-0000-0000"), {}},
        TelCase {"no_digits", QStringLiteral("---"), {}}),
    hrb::test::byCaseName);

TEST(TelDirectory, EntryCarriesItsNumberAndJoinedAddress)
{
    const auto found = TelDirectory::search(kRoot, u"03-3211-0001");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1);
    EXPECT_EQ(found->at(0).telephone, QStringLiteral("03-3211-0001"));
    // The telephone keeps its hyphens as written, and the address parts are joined with nothing
    // between them.
    EXPECT_EQ(found->at(0).address, QStringLiteral("東京都千代田区丸の内１－１－１"));
}

TEST(TelDirectory, RootWithoutDirectoryAnswersNothing)
{
    // An empty root and a root without the file both give nullopt, unlike a number that is not
    // found.
    EXPECT_FALSE(TelDirectory::search(kRoot + QStringLiteral("/missing"), u"0332110001"));
    EXPECT_FALSE(TelDirectory::search(QString(), u"0332110001"));
}

TEST(TextFold, OnlyFullWidthAsciiAndTheIdeographicSpaceChange)
{
    // Full-width digits, hyphen and letters and the ideographic space change. Circled digits,
    // half-width kana and kanji stay as they are.
    EXPECT_EQ(toHalfWidth(u"０３－１２Ａ　ｚ"), QStringLiteral("03-12A z"));
    EXPECT_EQ(toHalfWidth(u"①ｶﾅ丸"), QStringLiteral("①ｶﾅ丸"));
}

/*
 * Drives the bonds genre: writing, listing, reloading and selecting cards, copying into a new
 * card, and the place of the yen label. It also checks that money edits regroup on focus, that
 * letters are refused in the bond number, and the field limits.
 */
#include "genre/tests/CardCases.h"

#include "genre/framework/engine/GenreCard.h"
#include "platform/testing/CaseName.h"

using namespace genretest;

namespace {

const QString kBonds = QStringLiteral("資産$/債券");

enum Ids {
    NAME = 18000,
    CLASS = 21010,
    NUMBER = 21005,
    PRICE = 21002,
    CURRENT = 21014,
    MEMO = 21004,
    // The "円" label that both the purchase price row and the class line name.
    YEN = 21013,
    LIST = 21019,
};

using Bonds = GenreTest;

TEST_F(Bonds, BondIsWrittenListedReloadedAndSelected)
{
    ASSERT_NO_FATAL_FAILURE(openNewCardOn(kBonds));
    fill({{NAME, "山田太郎"}, {CLASS, "個人向け国債"}, {NUMBER, "12-345"}, {PRICE, "1,000,000"}});
    // A new card saved unchanged keeps both dates and display choices.
    ASSERT_NO_FATAL_FAILURE(
        writeFilledAndEmptyCard(QStringLiteral("SELECT * FROM PROPERTY_CLAIM ORDER BY ID"),
            QStringList({"1|山田太郎|1|2024/04/07|個人向け国債|1|2024/04/07|12-345|1000000||",
                "2||1|2024/04/07||1|2024/04/07||||"}),
            LIST,
            {{2, {"2024/04/07", "2024/04/07"}}, {3, {"個人向け国債", ""}}, {4, {"2024/04/07", "2024/04/07"}},
                {6, {"1,000,000", "0"}}, {7, {"0", "0"}}}));

    // After a restart the empty card's class combo shows nothing, and card 0 shows its values
    // again with an empty current price.
    restart();
    ASSERT_EQ(activate(kBonds), 0);
    ASSERT_EQ(agent->CommandSelect(1), 0);
    EXPECT_EQ(combo(CLASS)->currentText(), QString());
    ASSERT_EQ(agent->CommandSelect(0), 0);
    expectShown({{NAME, "山田太郎"}, {CLASS, "個人向け国債"}, {PRICE, "1,000,000"}, {CURRENT, ""}});

    // Pasted texts go back exactly as copied.
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    expectShown({{PRICE, "1,000,000"}, {CURRENT, ""}, {NUMBER, "12-345"}});

    expectNoCalendarItems();
}

TEST_F(Bonds, TheYenLabelStandsBehindThePurchasePrice)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kBonds));
    QCoreApplication::processEvents();
    // Placed in table order, the shared label sits on the price edit's line: same top, left edge
    // at or past the edit's right.
    QWidget *yen = hrb::controlById(card(), YEN);
    ASSERT_NE(yen, nullptr);
    EXPECT_EQ(yen->geometry().top(), edit(PRICE)->geometry().top());
    EXPECT_GE(yen->geometry().left(), edit(PRICE)->geometry().right());
}

TEST_F(Bonds, MoneyEditsGroupWhenLeftAndUngroupWhenEntered)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kBonds));
    edit(PRICE)->setFocus();
    edit(PRICE)->setText(QStringLiteral("1000000"));
    // Leaving the edit groups the amount; focusing it again removes the grouping.
    edit(CURRENT)->setFocus();
    EXPECT_EQ(edit(PRICE)->text(), QStringLiteral("1,000,000"));
    edit(PRICE)->setFocus();
    EXPECT_EQ(edit(PRICE)->text(), QStringLiteral("1000000"));
}

// A letter typed into the bond number is refused as it is typed.
TEST_F(Bonds, TheBondNumberKeepsNoLetter)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kBonds));
    edit(NUMBER)->setFocus();
    QTest::keyClicks(edit(NUMBER), QStringLiteral("12A"));
    EXPECT_FALSE(edit(NUMBER)->text().contains(u'A'));
    // The refusal also raises a message box.
    EXPECT_FALSE(boxes.texts().isEmpty());
}

// The current price accepts 922337203685477 and refuses the next number; the class accepts 25
// full-width characters but not 26.
INSTANTIATE_TEST_SUITE_P(Bonds, FieldLimit,
    onCard(Card {kBonds}, LimitCase {"NumberWithHyphens", NUMBER, "12-345-6", true},
        LimitCase {"CurrentAtLimit", CURRENT, "922337203685477", true},
        LimitCase {"CurrentAboveLimitRefused", CURRENT, "922337203685478", false},
        LimitCase {"NegativePriceRefused", PRICE, "-1", false},
        LimitCase {"Class25FullWidth", CLASS, "あああああああああああああああああああああああああ", true},
        LimitCase {
            "Class26FullWidthRefused", CLASS, "ああああああああああああああああああああああああああ", false}),
    hrb::test::byCaseName);

TEST_F(Bonds, ScreenshotOfTheCard)
{
    screenshotOfWrittenCard(kBonds, QStringLiteral("bonds"),
        {{NAME, "山田太郎"}, {CLASS, "国債"}, {NUMBER, "1234567"}, {PRICE, "1,000,000"}});
}

} // namespace

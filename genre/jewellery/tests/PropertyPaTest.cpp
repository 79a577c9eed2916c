/*
 * Tests the jewellery-and-art genre on the shared GenreTest fixture. One test writes, lists,
 * queries, reopens and copies a piece. Parameterized suites from CardCases check edit formatting
 * on leaving, field length limits, and the telephone searches of the purchase and appraisal
 * places.
 */
#include "genre/tests/CardCases.h"

#include "platform/testing/CaseName.h"

using namespace genretest;

namespace {

const QString kPa = QStringLiteral("資産$/宝飾品・美術品");

enum Ids {
    CLASS = 21010,
    ARTNAME = 21000,
    AUTHOR = 21007,
    NAME = 18000,
    PRICE = 21002,
    CURRENT = 21014,
    APPRAISED = 21009,
    PLACE = 21001,
    P_TEL = 29005,
    P_TELSEARCH = 30029,
    P_ADDRESS = 29002,
    JUDGE = 21003,
    J_TEL = 29007,
    J_TELSEARCH = 30031,
    J_ADDRESS = 29003,
    MEMO = 21004,
    LIST = 21008,
};

using Pa = GenreTest;

TEST_F(Pa, PieceIsWrittenListedSelectedAndPasted)
{
    ASSERT_NO_FATAL_FAILURE(openNewCardOn(kPa));
    fill({{CLASS, "絵画"}, {ARTNAME, "富士"}, {NAME, "山田花子"}});
    edit(PRICE)->setFocus();
    edit(PRICE)->setText(QStringLiteral("1234567"));
    // Focusing PLACE makes PRICE lose focus before the write.
    edit(PLACE)->setFocus();
    edit(PLACE)->setText(QStringLiteral("画廊"));
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    // The price is stored without grouping, and the two untouched amounts stay empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT Class, ArtName, Name, DayDivision, PurchaseDay, PurchaseMoney, "
                                  "CurrentPrice, AmountAppraised, PurchasePlace FROM PROPERTY_PA")),
        QStringList({"絵画|富士|山田花子|1|2024/04/07|1234567|||画廊"}));
    // The list groups the price but shows the empty current price as 0.
    expectColumns(LIST, {{5, {"2024/04/07"}}, {6, {"1,234,567"}}, {8, {"0"}}, {9, {"画廊"}}});

    // The chronology query picks the pieces bought in a period.
    EXPECT_EQ(
        rows(QStringLiteral("select ArtName from property_pa where purchaseday between #2024/04/01# and "
                            "#2024/04/30#")),
        QStringList({"富士"}));
    // The same query over the next month finds nothing, so purchaseday alone selects the pieces.
    EXPECT_EQ(
        rows(QStringLiteral("select ArtName from property_pa where purchaseday between #2024/05/01# and "
                            "#2024/05/31#")),
        QStringList());

    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(kPa));
    expectShown({{NAME, "山田花子"}, {PRICE, "1,234,567"}, {APPRAISED, ""}});
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    // The copy keeps the grouped price and the empty appraisal as they were shown.
    expectShown({{PRICE, "1,234,567"}, {APPRAISED, ""}, {ARTNAME, "富士"}});

    // The spec sets no calendar queries, so the genre adds no calendar items.
    expectNoCalendarItems();
}

// An appraised value typed as 7654321 is expected as 7,654,321 once the edit is left.
INSTANTIATE_TEST_SUITE_P(Pa, EditLeaving,
    onCard(Card {kPa, CURRENT}, EditCase {"AppraisedValueGrouped", APPRAISED, "7654321", "7,654,321"}),
    hrb::test::byCaseName);

// Class holds 10 full-width characters and the purchase place 25; one more character is refused,
// as is a negative appraisal.
INSTANTIATE_TEST_SUITE_P(Pa, FieldLimit,
    onCard(Card {kPa}, LimitCase {"Class10FullWidth", CLASS, "ああああああああああ", true},
        LimitCase {"Class11FullWidthRefused", CLASS, "あああああああああああ", false},
        LimitCase {"Place25FullWidth", PLACE, "あああああああああああああああああああああああああ", true},
        LimitCase {
            "Place26FullWidthRefused", PLACE, "ああああああああああああああああああああああああああ", false},
        LimitCase {"NegativeAppraisedRefused", APPRAISED, "-1", false}),
    hrb::test::byCaseName);

// The purchase place's and the appraiser's search: the address typed is
// replaced only by an overwrite.
INSTANTIATE_TEST_SUITE_P(Pa, TelephoneSearch,
    onCard(AddressCard {kPa, {P_TELSEARCH, P_TEL, PLACE, P_ADDRESS}, {J_TELSEARCH, J_TEL, JUDGE, J_ADDRESS}},
        TelCase {"AppraiserOverwritten", 3, J_TELSEARCH, "鑑定所", "03-3211-0001", "丸の内商事", "旧住所"},
        TelCase {"PurchaseFillsOnlyEmpty", 2, P_TELSEARCH, "", "０３－３２１１－０００１", "丸の内商事",
            "旧住所"}),
    hrb::test::byCaseName);

TEST_F(Pa, ScreenshotOfTheCard)
{
    screenshotOfWrittenCard(kPa, QStringLiteral("jewellery"),
        {{CLASS, "絵画"}, {ARTNAME, "富士山図"}, {AUTHOR, "山田一郎"}, {NAME, "山田花子"},
            {PRICE, "1,500,000"}, {PLACE, "銀座画廊"}},
        760);
}

} // namespace

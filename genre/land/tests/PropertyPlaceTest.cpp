/*
 * Exercises the land genre through its card: a record is written, listed, reloaded and selected,
 * and copy and paste, edit formatting, field limits and the address group boxes' layout are
 * checked on the card's controls. Each test opens the genre through the GenreTest fixture's
 * helpers and addresses controls by the numeric ids below. Parameterized suites feed EditCase,
 * LimitCase and TelCase tables through onCard and name each case with byCaseName. Stored rows are
 * compared as '|'-joined column values, so an empty column is nothing between two separators.
 */
#include "genre/tests/CardCases.h"

#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/testing/CaseName.h"

#include <QGroupBox>
#include <QStyleOptionGroupBox>

using namespace genretest;

namespace {

// The path name the land module registers its spec under.
const QString kLand = QStringLiteral("資産$/土地");

// Control ids of the land card, each matching an id in the module's header or rows: for example,
// AREA is the purchase area's control 21002 and LIST is the spec's listGridId 24054.
enum Ids {
    NAME = 18000,
    PRICE = 21011,
    CURRENT = 24042,
    LOC_TEL = 24034,
    LOC_ADDRESS = 24032,
    LOC_TELSEARCH = 24035,
    SELLER_TEL = 24040,
    SELLER_TELSEARCH = 24041,
    SELLER_ADDRESS = 24039,
    SELLER = 24052,
    AREA = 21002,
    CLASSLAND = 21012,
    COVERAGE = 21014,
    FLOORRATIO = 21015,
    ROAD = 21003,
    SPECIAL = 21004,
    TAX = 21009,
    MEMO = 21005,
    LIST = 24054,
};

using Land = GenreTest;

// Writes one filled card and one left unchanged, checks both stored rows and the list, then
// reopens the first record.
TEST_F(Land, RecordIsWrittenListedReloadedAndSelected)
{
    ASSERT_NO_FATAL_FAILURE(openNewCardOn(kLand));
    // The price is typed grouped and stored plain (12345678). In the list pairs that follow, each
    // column maps to the filled card's text and then the empty card's, so an empty price lists as
    // "0" while an empty area lists as nothing.
    fill({{NAME, "山田太郎"}, {PRICE, "12,345,678"}, {AREA, "250.5"}, {CLASSLAND, "宅地"},
        {LOC_ADDRESS, "東京都千代田区"}, {SELLER, "不動産"}, {SPECIAL, "角地"}});
    // A new card saved unchanged keeps only its date and display choice.
    ASSERT_NO_FATAL_FAILURE(writeFilledAndEmptyCard(
        QStringLiteral("SELECT Name, DayDivision, PurchaseDay, PurchaseMoney, CurrentPrice, "
                       "LocationAddress, PurchaseName, ClassLand, Special, MunicipalPropertyTax "
                       "FROM PROPERTY_PLACE ORDER BY ID"),
        QStringList(
            {"山田太郎|1|2024/04/07|12345678||東京都千代田区|不動産|宅地|角地|", "|1|2024/04/07|||||||"}),
        LIST,
        {{1, {"山田太郎", ""}}, {2, {"2024/04/07", "2024/04/07"}}, {3, {"12,345,678", "0"}}, {4, {"0", "0"}},
            {7, {"東京都千代田区", ""}}, {8, {"不動産", ""}}, {12, {"250.5000", ""}}, {13, {"宅地", ""}},
            {22, {"角地", ""}}}));
    // Compares the stored area as a number, so the check does not depend on how the database
    // renders the real; value(0) gives an empty string if no row came back, which cannot equal
    // 250.5.
    EXPECT_EQ(
        HrbAtof(rows(QStringLiteral("SELECT PurchaseArea FROM PROPERTY_PLACE ORDER BY ID")).value(0)), 250.5);

    // Once reopened, the area shows four decimals (250.5 becomes 250.5000), and the current value,
    // never filled, stays empty rather than 0.
    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(kLand));
    expectShown({{NAME, "山田太郎"}, {PRICE, "12,345,678"}, {CURRENT, ""}, {AREA, "250.5000"},
        {CLASSLAND, "宅地"}, {SPECIAL, "角地"}});
}

// A purchase date the record does not hold is no date (it used to show as
// today).
TEST_F(Land, AMissingPurchaseDateShowsAnEmptyCell)
{
    ASSERT_NO_FATAL_FAILURE(openNewCardOn(kLand));
    // Saves first so that the table holds a record whose date can be blanked.
    ASSERT_EQ(agent->CommandWrite(), 0);
    // DayDivision 1 is what a saved card stores, as the first test's rows show; only the date is
    // taken away.
    ASSERT_NO_FATAL_FAILURE(execute("UPDATE PROPERTY_PLACE SET PurchaseDay = NULL, DayDivision = 1"));
    // Reloads the active genre's list so that it reads the altered row; column 2 is the purchase
    // date.
    ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0);
    EXPECT_EQ(listColumn(LIST, 2), QStringList({""}));
}

TEST_F(Land, CopyAndPasteCarryTheCardAndShowAnEmptyAmountAsZero)
{
    // The last pairs expect an unfilled tax to show "0" and an unfilled area to stay empty, the
    // same split the list makes in the first test.
    ASSERT_NO_FATAL_FAILURE(openNewCard(kLand));
    pasteShows({{NAME, "山田"}, {PRICE, "5,000"}, {COVERAGE, "60.0000"}, {MEMO, "一行目\n二行目"}}, PRICE,
        {{TAX, "0"}, {AREA, ""}});
}

TEST_F(Land, TheCalendarNeverShowsALandRecord)
{
    // The land spec sets no calendar queries, unlike the life and loan genres, so a saved card
    // yields no item.
    savedCardIsNoCalendarItem(kLand);
}

// What the card accepted is what it shows after saving: areas and ratios
// used to pass through a 4-byte real (1234.5678 came back as 1234.5680).
INSTANTIATE_TEST_SUITE_P(Land, EditSaved,
    onCard(Card {kLand, SELLER}, EditCase {"AreaCutToFourDecimals", AREA, "1234.56789", "1234.5678"},
        EditCase {"AreaTwelveDigitsAndFourDecimals", AREA, "123456789012.1234", "123456789012.1234"},
        EditCase {"CoverageJustBelowTheTop", COVERAGE, "99.9999", "99.9999"},
        EditCase {"RatioWithSevenDigits", FLOORRATIO, "1234.5678", "1234.5678"},
        EditCase {"RoadSmallestStep", ROAD, "0.0001", "0.0001"}),
    hrb::test::byCaseName);

INSTANTIATE_TEST_SUITE_P(Land, EditLeaving,
    onCard(Card {kLand, SELLER}, EditCase {"PriceGrouped", PRICE, "12345678", "12,345,678"},
        EditCase {"PriceFractionDropped", PRICE, "12.5", "12"},
        EditCase {"PriceNegative", PRICE, "-1234", "-1,234"}, EditCase {"TaxGrouped", TAX, "98765", "98,765"},
        EditCase {"CoverageFourDecimals", COVERAGE, "60", "60.0000"},
        EditCase {"CoverageTooLongKeptAsTyped", COVERAGE, "1000.123456", "1000.123456"},
        EditCase {"AreaCutNotRounded", AREA, "1234.56789", "1234.5678"},
        EditCase {"AreaTwelveDigits", AREA, "123456789012", "123456789012.0000"},
        EditCase {"RoadGroupingRemoved", ROAD, "1,234.5", "1234.5000"},
        EditCase {"ZeroStaysZero", ROAD, "0", "0"}, EditCase {"CommasOnlyBecomeZero", ROAD, ",,", "0.0000"},
        EditCase {"EmptyStaysEmpty", FLOORRATIO, "", ""},
        EditCase {"NotANumberKeptForTheCheck", FLOORRATIO, "12abc", "12abc"}),
    hrb::test::byCaseName);

// A focused money edit shows its number ungrouped, and moving focus elsewhere groups it again.
TEST_F(Land, TheFocusedMoneyEditShowsItsPlainNumber)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kLand));
    // The text is set grouped before focusing, so the plain form seen next comes from gaining
    // focus.
    edit(CURRENT)->setText(QStringLiteral("1,234,567"));
    edit(CURRENT)->setFocus();
    EXPECT_EQ(edit(CURRENT)->text(), QStringLiteral("1234567"));
    edit(SELLER)->setFocus();
    EXPECT_EQ(edit(CURRENT)->text(), QStringLiteral("1,234,567"));
}

// The purchase price accepts a negative amount while the current value and the tax refuse one.
// Coverage is accepted at 100 and refused at 101. The owner takes 25 full-width characters but not
// a longer run, and a telephone number takes 20 digits but not 21.
INSTANTIATE_TEST_SUITE_P(Land, FieldLimit,
    onCard(Card {kLand}, LimitCase {"NegativePriceAccepted", PRICE, "-5,000", true},
        LimitCase {"NegativeCurrentValueRefused", CURRENT, "-5,000", false},
        LimitCase {"NegativeTaxRefused", TAX, "-1", false}, LimitCase {"Coverage100", COVERAGE, "100", true},
        LimitCase {"Coverage101Refused", COVERAGE, "101", false},
        LimitCase {"Owner50Bytes", NAME, "ああああああああああああああああああああああああああ", false},
        LimitCase {"Owner25FullWidth", NAME, "あああああああああああああああああああああああああ", true},
        LimitCase {"Telephone20Digits", LOC_TEL, "12345678901234567890", true},
        LimitCase {"Telephone21Digits", LOC_TEL, "123456789012345678901", false}),
    hrb::test::byCaseName);

TEST_F(Land, ScreenshotOfTheCard)
{
    // Writes a card with sample values and captures its image under the name "land".
    screenshotOfWrittenCard(kLand, QStringLiteral("land"),
        {{NAME, "山田太郎"}, {PRICE, "35,000,000"}, {LOC_ADDRESS, "東京都千代田区千代田1-1"},
            {AREA, "165.2900"}},
        900);
}

// The group boxes drew their top frame line across the first row's edits,
// the caption above the frame.
TEST_F(Land, AddressGroupFramesLieAroundTheirRowsWithTheCaptionOnTheFrame)
{
    // For each address group box, the caption must straddle the top frame line, and the visible
    // sibling controls centred in the frame must lie wholly inside it.
    ASSERT_NO_FATAL_FAILURE(openNewCard(kLand));
    // Lets pending layout and show events run so that the geometries read below are final.
    QCoreApplication::processEvents();
    // 30039 and 30038 are the location and seller group boxes named in the module's header.
    for (int id : {30039, 30038}) {
        auto *box = field<QGroupBox>(id);
        ASSERT_NE(box, nullptr) << id;
        // Builds the style option the way a group box paints itself, title included, because the
        // label's size and the frame's offset depend on it.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // subControlRect answers in the box's own coordinates; translating by pos() moves the rect
        // into the parent's coordinates, where the sibling edits' geometries are.
        const QRect frame = box->style()
                                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box)
                                .translated(box->pos());
        const QRect label = box->style()
                                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box)
                                .translated(box->pos());
        // A caption whose top is above the frame line and whose bottom is below it has the line
        // passing through it.
        EXPECT_LT(label.top(), frame.top()) << id;
        EXPECT_GT(label.bottom(), frame.top()) << id;
        int inside = 0;
        // The rows' edits are siblings of the box, not its children, so the parent's direct
        // children are searched; a child counts only when its centre falls in the frame.
        for (QWidget *child : box->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child == box || !child->isVisible() || !frame.contains(child->geometry().center()))
                continue;
            ++inside;
            // Requiring top > frame.top() + 2 keeps each control at least three pixels below the
            // line, so the line cannot cross the first row.
            EXPECT_GT(child->geometry().top(), frame.top() + 2) << id << " " << hrb::controlId(child);
            EXPECT_LT(child->geometry().bottom(), frame.bottom()) << id << " " << hrb::controlId(child);
        }
        // At least five controls must be found, so an empty or misplaced frame cannot pass.
        EXPECT_GE(inside, 5) << id;
    }
}

// The location's search replaces the typed number also when only empty
// fields are filled; the seller's does not.
INSTANTIATE_TEST_SUITE_P(Land, TelephoneSearch,
    onCard(AddressCard {kLand, {LOC_TELSEARCH, LOC_TEL, NAME, LOC_ADDRESS},
               {SELLER_TELSEARCH, SELLER_TEL, SELLER, SELLER_ADDRESS}},
        TelCase {
            "LocationFillsEmptyOwnerAndReplacesNumber", 2, LOC_TELSEARCH, "", "03-3211-0001", "丸の内商事"},
        TelCase {"LocationKeepsOwner", 2, LOC_TELSEARCH, "山田", "03-3211-0001", "山田"},
        TelCase {"SellerKeepsTypedNumber", 2, SELLER_TELSEARCH, "", "０３－３２１１－０００１", "丸の内商事"},
        TelCase {"OverwriteReplacesEverything", 3, SELLER_TELSEARCH, "不動産", "03-3211-0001", "丸の内商事"},
        TelCase {"NeverWrite", 1, LOC_TELSEARCH, "", "０３－３２１１－０００１", ""}),
    hrb::test::byCaseName);

} // namespace

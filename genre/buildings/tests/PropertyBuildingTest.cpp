/*
 * Tests of the buildings genre, each driven through the genretest fixture. A test opens a card,
 * types or pastes texts into controls found by their ids, and writes the card. It then checks the
 * stored rows, the list grid and what the card shows when reopened. The parameterized suites run
 * edit cases (typed text against the text left after the focus moves), limit cases (whether a text
 * is accepted) and telephone-search cases. The ids below must match those of the module's header
 * and rows, or the lookups find no control.
 */
#include "genre/tests/CardCases.h"

#include "genre/framework/engine/NumberText.h"
#include "platform/testing/CaseName.h"

#include <QLineEdit>

using namespace genretest;

namespace {

const QString kBuildings = QStringLiteral("資産$/建物");

// Control ids of the card's edits, combos, search buttons and list grid. LIST is 22045, the grid
// the module sets as listGridId.
enum Ids {
    NAME = 18000,
    PRICE = 21002,
    CURRENT = 22022,
    LOC_TEL = 22031,
    LOC_TELSEARCH = 22032,
    LOC_ADDRESS = 22029,
    SELLER = 22033,
    SELLER_TEL = 22037,
    SELLER_TELSEARCH = 22038,
    SELLER_ADDRESS = 22036,
    FLOORAREA = 21014,
    ROOMS = 21012,
    YEAR = 21003,
    COVERAGE = 21007,
    FLOORRATIO = 21009,
    STRUCTURE = 21005,
    TAX = 21010,
    MEMO = 21004,
    LIST = 22045,
};

using Buildings = GenreTest;

TEST_F(Buildings, TextsAreStoredAsShownAndReadBackAsAmounts)
{
    ASSERT_NO_FATAL_FAILURE(openNewCardOn(kBuildings));
    // The price and tax are typed with their grouping, and the expected first row holds them as
    // 12345678 and 123400. In the list expectations each entry maps a column number to the texts
    // of the first and the second card. On the unchanged second card the empty price, tax and year
    // list as "0", while the empty texts list as empty.
    fill({{NAME, "山田太郎"}, {PRICE, "12,345,678"}, {FLOORAREA, "85.5000"}, {YEAR, "1998"},
        {STRUCTURE, "木造"}, {SELLER, "工務店"}, {TAX, "123,400"}});
    // A new card saved unchanged keeps only its date and display choice.
    ASSERT_NO_FATAL_FAILURE(writeFilledAndEmptyCard(
        QStringLiteral("SELECT Name, DayDivision, PurchaseDay, PurchaseMoney, CurrentPrice, PurchaseArea, "
                       "RoomArrangement, ConstructionYear, Structure, MunicipalPropertyTax "
                       "FROM PROPERTY_BUILDING ORDER BY ID"),
        QStringList({"山田太郎|1|2024/04/07|12345678||工務店||1998|木造|123400", "|1|2024/04/07|||||||"}),
        LIST,
        {{1, {"山田太郎", ""}}, {2, {"2024/04/07", "2024/04/07"}}, {3, {"12,345,678", "0"}},
            {8, {"工務店", ""}}, {12, {"85.5000", ""}}, {14, {"1998", "0"}}, {17, {"木造", ""}},
            {18, {"123,400", "0"}}}));
    // The floor area is left out of the text select and read on its own. HrbAtof turns it back
    // into a real, so the test compares the number 85.5 and not a text form of it.
    EXPECT_EQ(
        HrbAtof(rows(QStringLiteral("SELECT TotalFloorArea FROM PROPERTY_BUILDING ORDER BY ID")).value(0)),
        85.5);

    // Reopening reads the stored row back into the card. The grouped amounts and the four-decimal
    // floor area return as typed, and the current price, never typed, stays empty.
    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(kBuildings));
    expectShown({{NAME, "山田太郎"}, {PRICE, "12,345,678"}, {CURRENT, ""}, {FLOORAREA, "85.5000"},
        {YEAR, "1998"}, {STRUCTURE, "木造"}, {TAX, "123,400"}});
}

TEST_F(Buildings, PastePutsEveryTextBackAsCopied)
{
    ASSERT_NO_FATAL_FAILURE(openNewCard(kBuildings));
    // The memo carries a line break and the coverage four decimals, so the paste must bring back
    // multi-line and decimal texts unchanged.
    pasteShows(
        {{NAME, "山田"}, {PRICE, "5,000"}, {COVERAGE, "60.0000"}, {ROOMS, "3LDK"}, {MEMO, "一行目\n二行目"}},
        PRICE, {{TAX, ""}});
}

TEST_F(Buildings, TheCalendarNeverShowsABuilding)
{
    // The buildings spec sets no calendar queries, so a saved card is expected to add nothing to
    // the calendar.
    savedCardIsNoCalendarItem(kBuildings);
}

// Each EditCase is traced through the module's yearRule and edit rules. For the year, "01998"
// loses its leading zero and "1,998" its comma, giving "1998", and "000" trims to nothing, which
// becomes "0". "19a8" and "19.98" are not digits only, so they stay as typed for the write check
// to refuse. "120.55555" is cut to four decimals, not rounded, since rounding would give 120.5556.
// "12.5" in the current price drops its fraction.
INSTANTIATE_TEST_SUITE_P(Buildings, EditLeaving,
    onCard(Card {kBuildings, SELLER}, EditCase {"YearLeadingZero", YEAR, "01998", "1998"},
        EditCase {"YearGrouped", YEAR, "1,998", "1998"}, EditCase {"YearKept", YEAR, "1998", "1998"},
        EditCase {"YearNotANumberKept", YEAR, "19a8", "19a8"}, EditCase {"YearZeros", YEAR, "000", "0"},
        EditCase {"YearDecimalKeptForTheCheck", YEAR, "19.98", "19.98"},
        EditCase {"FloorAreaCut", FLOORAREA, "120.55555", "120.5555"},
        EditCase {"FloorAreaTooLongKept", FLOORAREA, "123456789.5", "123456789.5"},
        EditCase {"CoverageFourDecimals", COVERAGE, "60", "60.0000"},
        EditCase {"RatioGroupingRemoved", FLOORRATIO, "1,000", "1000.0000"},
        EditCase {"PriceGrouped", PRICE, "12345678", "12,345,678"},
        EditCase {"CurrentFractionDropped", CURRENT, "12.5", "12"},
        EditCase {"TaxGrouped", TAX, "98765", "98,765"}),
    hrb::test::byCaseName);

// The floor area and the ratios keep every digit the card accepted.
INSTANTIATE_TEST_SUITE_P(Buildings, EditSaved,
    onCard(Card {kBuildings, SELLER},
        EditCase {"FloorAreaEightDigitsFourDecimals", FLOORAREA, "9999999.98765", "9999999.9876"},
        EditCase {"CoverageFourDecimals", COVERAGE, "33.3333", "33.3333"},
        EditCase {"RatioFiveDigitsFourDecimals", FLOORRATIO, "9999.9999", "9999.9999"}),
    hrb::test::byCaseName);

// Each LimitCase states whether the text passes the write's check. The floor area allows 10000000
// and the coverage 100, so 10000001 and 101 fail. For the rooms, 25 full-width characters pass and
// 26 do not.
INSTANTIATE_TEST_SUITE_P(Buildings, FieldLimit,
    onCard(Card {kBuildings}, LimitCase {"NegativePriceRefused", PRICE, "-5,000", false},
        LimitCase {"GroupedPriceAccepted", PRICE, "5,000", true},
        LimitCase {"FloorArea10000000", FLOORAREA, "10000000", true},
        LimitCase {"FloorAreaAboveRangeRefused", FLOORAREA, "10000001", false},
        LimitCase {"FourDecimalCoverageAccepted", COVERAGE, "85.5000", true},
        LimitCase {"Coverage101Refused", COVERAGE, "101", false},
        LimitCase {"YearWithDecimalPointRefused", YEAR, "19.98", false},
        LimitCase {"GroupedYearAccepted", YEAR, "1,998", true},
        LimitCase {"Rooms25FullWidth", ROOMS, "あああああああああああああああああああああああああ", true},
        LimitCase {
            "Rooms26FullWidthRefused", ROOMS, "ああああああああああああああああああああああああああ", false},
        LimitCase {"Telephone21DigitsRefused", SELLER_TEL, "123456789012345678901", false}),
    hrb::test::byCaseName);

// 19.98 used to be saved as 20 without a word.
TEST_F(Buildings, YearWithADecimalPointIsRefusedBeforeAnythingIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(openNewCard(kBuildings));
    QLineEdit *year = edit(YEAR);
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, QStringLiteral("19.98"));
    edit(SELLER)->setFocus();
    // Leaving the year edit already shows the whole-number message. The text is not changed,
    // because yearRule keeps a text with a decimal point.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("整数を入力してください。")}));
    EXPECT_EQ(year->text(), QStringLiteral("19.98"));
    boxes.answer(hrb::IdOk);
    // After the first box is answered, the write shows the same message as a second box and stores
    // no record.
    agent->CommandWrite();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("整数を入力してください。"));
}

// Both searches replace the typed number also when only empty fields are
// filled.
INSTANTIATE_TEST_SUITE_P(Buildings, TelephoneSearch,
    onCard(AddressCard {kBuildings, {LOC_TELSEARCH, LOC_TEL, NAME, LOC_ADDRESS},
               {SELLER_TELSEARCH, SELLER_TEL, SELLER, SELLER_ADDRESS}},
        TelCase {"LocationFillsEmptyOwner", 2, LOC_TELSEARCH, "", "03-3211-0001", "丸の内商事"},
        TelCase {"SellerReplacesNumberKeepsName", 2, SELLER_TELSEARCH, "工務店", "03-3211-0001", "工務店"},
        TelCase {"OverwriteReplacesEverything", 3, SELLER_TELSEARCH, "工務店", "03-3211-0001", "丸の内商事"},
        TelCase {"NeverWrite", 1, LOC_TELSEARCH, "", "０３－３２１１－０００１", ""}),
    hrb::test::byCaseName);

TEST_F(Buildings, ScreenshotOfTheCard)
{
    // The card is written with the address, floor area, year and structure filled before the
    // capture named "buildings".
    screenshotOfWrittenCard(kBuildings, QStringLiteral("buildings"),
        {{NAME, "山田太郎"}, {PRICE, "28,000,000"}, {LOC_ADDRESS, "東京都千代田区千代田1-1"},
            {FLOORAREA, "98.5000"}, {YEAR, "1998"}, {STRUCTURE, "木造"}},
        820);
}

} // namespace

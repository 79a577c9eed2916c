/*
 * Tests the vehicle genre's card through the GenreTest fixture. One test writes a filled and an
 * empty card, checks the stored rows and the list, and after a restart selects, copies and pastes
 * records. Another sets inspection dates in the table and reads the calendar items before and
 * after a notification flag is cleared. The shared edit-leaving and field-limit cases run on the
 * card, and a screenshot of a written card is taken.
 */
#include "genre/tests/CardCases.h"

#include "platform/testing/CaseName.h"

using namespace genretest;

namespace {

// The genre's path: the group's caption, "$/", then the genre's caption, as the genre list
// addresses genres.
const QString kVehicle = QStringLiteral("車・バイク$/車・バイク");

// Field and list identifiers of the vehicle card, passed to fill, edit, expectShown and the shared
// cases.
enum Ids {
    MAKER = 2041,
    CARNAME = 2001,
    DISPLACEMENT = 2003,
    NAME = 2005,
    PRICE = 2007,
    NUMBER = 2008,
    SHOP = 2010,
    MEMO = 2015,
    LIST = 30036,
};

class Vehicle : public GenreTest
{
protected:
    void writeVehicle(const QString &carName, const QString &price = QString())
    {
        // Only the car name and price are filled, so every other field keeps what a new card
        // starts with.
        writeNewCard({{CARNAME, carName}, {PRICE, price}});
    }

    // The calendar items of a period, as "dataID field date comment".
    QStringList items(int notifyOnly, QDate from, QDate to)
    {
        // Reorders the arguments for calendarItems and always passes true as its last one.
        return calendarItems(from, to, notifyOnly, true);
    }
};

TEST_F(Vehicle, VehicleIsWrittenListedSelectedAndPasted)
{
    ASSERT_NO_FATAL_FAILURE(openNewCardOn(kVehicle));
    // The displacement is typed ungrouped, and the expected row stores it grouped ("1,500") but
    // the price without separators.
    fill({{MAKER, "トヨタ"}, {CARNAME, "カローラ"}, {NAME, "山田太郎"}, {DISPLACEMENT, "1500"},
        {PRICE, "1,234,567"}, {NUMBER, "品川500あ1234"}});
    // A new card saved unchanged: today in every date, both notifications on.
    ASSERT_NO_FATAL_FAILURE(writeFilledAndEmptyCard(QStringLiteral("SELECT * FROM VEHICLE ORDER BY ID"),
        QStringList(
            {"1|トヨタ|カローラ||1,500||山田太郎|1|2024/04/07|1234567|品川500あ1234||||||||||1|2024/04/07|"
             "1|2024/04/07|1|1|2024/04/07|1|2024/04/07|1|",
                "2|||||||1|2024/04/07||||||||||||1|2024/04/07|1|2024/04/07|1|1|2024/04/07|1|2024/04/07|1|"}),
        LIST,
        {{1, {"トヨタ", ""}}, {4, {"1,500", "0"}}, {7, {"2024/04/07", "2024/04/07"}}, {8, {"1,234,567", "0"}},
            {21, {"通知する", "通知する"}}, {25, {"", ""}}}));

    // The written rows must survive a restart, so the genre is activated afresh before records are
    // selected.
    restart();
    ASSERT_EQ(activate(kVehicle), 0);
    // Record 1 is the empty card written second, and its empty price is what the copy carries.
    ASSERT_EQ(agent->CommandSelect(1), 0);
    EXPECT_EQ(edit(PRICE)->text(), QString());
    ASSERT_EQ(agent->CommandCopy(), 0);
    ASSERT_EQ(agent->CommandSelect(0), 0);
    // Record 0 shows the displacement grouped though it was typed as "1500".
    expectShown({{MAKER, "トヨタ"}, {NAME, "山田太郎"}, {DISPLACEMENT, "1,500"}, {PRICE, "1,234,567"}});
    // The empty price of the copied card arrives as 0.
    ASSERT_EQ(agent->CommandPaste(), 0);
    // The paste replaces the shown card's fields, so the name and car name of record 0 are
    // cleared.
    expectShown({{PRICE, "0"}, {NAME, ""}, {CARNAME, ""}});
}

TEST_F(Vehicle, InspectionsAreNotifiedUntilTheirFlagIsCleared)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kVehicle));
    writeVehicle(QStringLiteral("カローラ"));
    writeVehicle(QString());
    ASSERT_NO_FATAL_FAILURE(
        execute("UPDATE VEHICLE SET NextCarCheckDate = #2024/05/10#, NextCarSchCheckDate = #2024/05/10#"));
    // Moving record 2's scheduled check to the next month leaves three May items: both records'
    // field 0 and record 1's field 1.
    ASSERT_NO_FATAL_FAILURE(execute("UPDATE VEHICLE SET NextCarSchCheckDate = #2024/06/01# WHERE ID = 2"));
    const QDate from(2024, 5, 1), to(2024, 5, 31);
    EXPECT_EQ(items(0, from, to),
        QStringList({"1 0 2024-05-10 次回車検日（カローラ）", "2 0 2024-05-10 次回車検日（）",
            "1 1 2024-05-10 次回定期点検日（カローラ）"}));

    // Clearing the first flag of record 1 leaves record 2's flags at "1|1".
    EXPECT_EQ(flagsAfterNotifyChange(kVehicle, 1, 0, 0, "VEHICLE", "SettingNotify_Cday, SettingNotify_Sday"),
        QStringList({"0|1", "1|1"}));
    // Notified items only: record 1's field-0 item drops out, and the other two remain.
    EXPECT_EQ(items(1, from, to),
        QStringList({"2 0 2024-05-10 次回車検日（）", "1 1 2024-05-10 次回定期点検日（カローラ）"}));
    // Without the notify filter, all three items are still listed, because clearing the flag
    // removes nothing.
    EXPECT_EQ(items(0, from, to).size(), 3);
    // No date falls in July, and record 2's June date lies outside that range too.
    EXPECT_EQ(items(0, QDate(2024, 7, 1), QDate(2024, 7, 31)), QStringList());
}

// Each case gives the text typed into a field and the text shown after leaving it, e.g. "12.5"
// becomes "12" and sixteen nines stay unchanged.
INSTANTIATE_TEST_SUITE_P(Vehicle, EditLeaving,
    onCard(Card {kVehicle, CARNAME}, EditCase {"DisplacementGrouped", DISPLACEMENT, "1500", "1,500"},
        EditCase {"PriceDecimalsDropped", PRICE, "12.5", "12"},
        EditCase {"PriceBeyondCurrencyKept", PRICE, "9999999999999999", "9999999999999999"}),
    hrb::test::byCaseName);

// true means the value is accepted: displacement takes 32767, the largest 16-bit signed value, but
// not 32768, and the number field takes 15 full-width characters but not 16.
INSTANTIATE_TEST_SUITE_P(Vehicle, FieldLimit,
    onCard(Card {kVehicle}, LimitCase {"Displacement32767", DISPLACEMENT, "32767", true},
        LimitCase {"Displacement32768Refused", DISPLACEMENT, "32768", false},
        LimitCase {"Number15FullWidth", NUMBER, "あああああああああああああああ", true},
        LimitCase {"Number16FullWidthRefused", NUMBER, "ああああああああああああああああ", false},
        LimitCase {"NegativePriceRefused", PRICE, "-1", false}),
    hrb::test::byCaseName);

TEST_F(Vehicle, ScreenshotOfTheCard)
{
    screenshotOfWrittenCard(kVehicle, QStringLiteral("vehicle"),
        {{MAKER, "トヨタ"}, {CARNAME, "カローラ"}, {NAME, "山田太郎"}, {DISPLACEMENT, "1,500"},
            {PRICE, "2,100,000"}, {SHOP, "トヨタ販売店"}},
        900);
}

} // namespace

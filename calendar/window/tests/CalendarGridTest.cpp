/*
 * Checks the calendar grid's layout and date arithmetic, and the duplicate rule of a calendar
 * cell's item list. Month cases drive a parameterised check of all 42 day cells. The week and day
 * views are checked through their first, end and current dates, and navigation cases feed CalcDate
 * directly. The cell tests count what AddCalendarDataInfo accepts and refuses, including in a cell
 * that already holds 600 items.
 */
#include "calendar/window/CalendarGrid.h"
#include "calendar/window/CalendarCellInfo.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"

#include <gtest/gtest.h>

namespace {

// A month, plus the row and column where its first and last days must appear below the title row.
struct MonthCase
{
    const char *name;
    int year;
    int month;
    int firstRow, firstCol; // cell of day 1
    int lastRow, lastCol; // cell of the month's last day
};
HRB_CASE_NAME(MonthCase)

class MonthView : public ::testing::TestWithParam<MonthCase>
{ };

// Every cell of the month view: titles in row 0, the days from day 1's
// cell onward, nothing before or after.
TEST_P(MonthView, LaysOutTheDays)
{
    const MonthCase c = GetParam();
    CCalendarGrid grid;
    grid.resize(490, 300);
    grid.SetType(CALENDAR_MONTH);
    grid.SetDate(c.year, c.month, 15);

    ASSERT_EQ(grid.rows(), 7);
    ASSERT_EQ(grid.cols(), 7);
    EXPECT_EQ(grid.fixedRows(), 1);
    const QStringList titles = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
        QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(grid.textMatrix(0, col), titles[col]);

    const int days = QDate(c.year, c.month, 1).daysInMonth();
    // This is the index of day 1 among the 42 cells below the titles. For February 2026 (row 1,
    // column 0) it is 0, so cell 1,3 must hold day 4.
    const int firstIndex = (c.firstRow - 1) * 7 + c.firstCol;
    for (int index = 0; index < 42; ++index) {
        const int row = 1 + index / 7;
        const int col = index % 7;
        const int day = index - firstIndex + 1;
        // Cells before day 1 or after the last day must be blank: no days of the neighbouring
        // months are shown.
        const QString expected = day >= 1 && day <= days ? QString::number(day) : QString();
        EXPECT_EQ(grid.textMatrix(row, col), expected) << "cell " << row << "," << col;
    }
    int row = -1, col = -1;
    // GetCellPosOfDate returns 1 and fills row and col for a date in the view, and 0 for the days
    // just outside it.
    ASSERT_EQ(grid.GetCellPosOfDate(hrb::DateTime(c.year, c.month, 1), row, col), 1);
    EXPECT_EQ(row, c.firstRow);
    EXPECT_EQ(col, c.firstCol);
    ASSERT_EQ(grid.GetCellPosOfDate(hrb::DateTime(c.year, c.month, days), row, col), 1);
    EXPECT_EQ(row, c.lastRow);
    EXPECT_EQ(col, c.lastCol);
    EXPECT_EQ(grid.GetCellPosOfDate(hrb::DateTime(QDate(c.year, c.month, 1).addDays(-1)), row, col), 0);
    EXPECT_EQ(grid.GetCellPosOfDate(hrb::DateTime(QDate(c.year, c.month, days).addDays(1)), row, col), 0);
    EXPECT_EQ(grid.GetFirstDate().date(), QDate(c.year, c.month, 1));
    EXPECT_EQ(grid.GetEndDate().date(), QDate(c.year, c.month, days));
}

// August 2026 begins on a Saturday, so its 31st is at row 6, column 1. February 2024 begins on a
// Thursday and ends with the 29th at row 5, column 4.
INSTANTIATE_TEST_SUITE_P(Months, MonthView,
    ::testing::Values(MonthCase {"StartsOnSunday_Feb2026", 2026, 2, 1, 0, 4, 6},
        MonthCase {"StartsOnSaturday_Aug2026", 2026, 8, 1, 6, 6, 1},
        MonthCase {"Leap_Feb2024", 2024, 2, 1, 4, 5, 4}),
    hrb::test::byCaseName);

// The Saturday and Sunday columns keep their colours under the labels.
TEST(CalendarGrid, MonthViewColoursWeekendColumns)
{
    CCalendarGrid grid;
    grid.SetType(CALENDAR_MONTH);
    grid.SetDate(2026, 8, 1);
    // Row 3 is a day row, so these check the Sunday and Saturday day colours. Row 0 is the title
    // row, checked by its background.
    EXPECT_EQ(grid.cell(CVSFlexGrid::CellForeColor, 3, 0).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(grid.cell(CVSFlexGrid::CellForeColor, 3, 6).value<QColor>(), QColor(0, 156, 255));
    EXPECT_EQ(grid.cell(CVSFlexGrid::CellBackColor, 0, 3).value<QColor>(), QColor(0, 64, 128));
}

TEST(CalendarGrid, WeekViewRunsSundayToSaturdayWithLabels)
{
    CCalendarGrid grid;
    // 1 January 2025 is a Wednesday, so its week runs from Sunday 29 December 2024 to Saturday 4
    // January 2025.
    grid.SetTypeAndDate(CALENDAR_WEEK, hrb::DateTime(2025, 1, 1));
    EXPECT_EQ(grid.GetFirstDate().date(), QDate(2024, 12, 29));
    EXPECT_EQ(grid.GetEndDate().date(), QDate(2025, 1, 4));
    // Each day takes a row with its padded label in column 0. GetCellPosOfDate points at column 1,
    // so Saturday's cell is at row 6, column 1.
    EXPECT_EQ(grid.textMatrix(3, 0), QStringLiteral(" 1/ 1(水)"));
    EXPECT_EQ(grid.textMatrix(0, 0), QStringLiteral("12/29(日)"));
    int row = -1, col = -1;
    ASSERT_EQ(grid.GetCellPosOfDate(hrb::DateTime(2025, 1, 4), row, col), 1);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(col, 1);
}

// A start date, the years, months and days to add, and the date CalcDate must give.
struct MoveCase
{
    const char *name;
    QDate from;
    int years, months, days;
    QDate expected;
};
HRB_CASE_NAME(MoveCase)

class DateMoves : public ::testing::TestWithParam<MoveCase>
{ };

TEST_P(DateMoves, StayInsideTheDateRange)
{
    const MoveCase c = GetParam();
    int year = 0, month = 0, day = 0;
    CCalendarGrid::CalcDate(hrb::DateTime(c.from), c.years, c.months, c.days, year, month, day);
    EXPECT_EQ(QDate(year, month, day), c.expected);
}

// A month step keeps the day when the target month has it and otherwise takes that month's last
// day. A month step that would leave 100-01-01..9999-12-31 leaves the date as it was, while a day
// step stops at the bound: 3 January 100 minus 7 days gives 1 January 100.
INSTANTIATE_TEST_SUITE_P(Navigation, DateMoves,
    ::testing::Values(MoveCase {"PrevMonthFrom31March", QDate(2023, 3, 31), 0, -1, 0, QDate(2023, 2, 28)},
        MoveCase {"NextMonthFrom31JanLeap", QDate(2024, 1, 31), 0, 1, 0, QDate(2024, 2, 29)},
        MoveCase {"PrevMonthFromJanuary100", QDate(100, 1, 20), 0, -1, 0, QDate(100, 1, 20)},
        MoveCase {"NextMonthFromDecember9999", QDate(9999, 12, 5), 0, 1, 0, QDate(9999, 12, 5)},
        MoveCase {"NextDayFromLastDay", QDate(9999, 12, 31), 0, 0, 1, QDate(9999, 12, 31)},
        MoveCase {"PrevWeekFromFirstDays", QDate(100, 1, 3), 0, 0, -7, QDate(100, 1, 1)},
        MoveCase {"NextWeekAcrossYear", QDate(2025, 12, 29), 0, 0, 7, QDate(2026, 1, 5)}),
    hrb::test::byCaseName);

TEST(CalendarGrid, ImpossibleDateClampsToTheRange)
{
    CCalendarGrid grid;
    grid.SetType(CALENDAR_DAY);
    // 30 February is no date, and the grid ends up on the upper bound. Year 99 is below the range
    // and is raised to 100-01-01.
    grid.SetDate(2026, 2, 30);
    EXPECT_EQ(grid.GetCurrentDate().date(), QDate(9999, 12, 31));
    grid.SetDate(99, 1, 1);
    EXPECT_EQ(grid.GetCurrentDate().date(), QDate(100, 1, 1));
}

TEST(CalendarGrid, OpensOnTodaysMonth)
{
    // The fixed clock pins today, so a grid given only a type opens on May 2026.
    hrb::test::FixedClock clock(QDate(2026, 5, 20));
    CCalendarGrid grid;
    grid.SetType(CALENDAR_MONTH);
    EXPECT_EQ(grid.GetFirstDate().date(), QDate(2026, 5, 1));
    EXPECT_EQ(grid.GetEndDate().date(), QDate(2026, 5, 31));
}

TEST(CalendarCellInfo, RefusesASecondItemWithTheSameIds)
{
    CCalendarCellInfo cell(2026, 5, 1);
    auto *first
        = new CCalendarDataInfo(1, 5, 0, 0, QIcon(), QIcon(), QStringLiteral("a"), hrb::DateTime(2026, 5, 1));
    CCalendarDataInfo other(1, 5, 0, 1, QIcon(), QIcon(), QStringLiteral("c"), hrb::DateTime(2026, 5, 1));
    // Accepted items are left to the cell here; the test never deletes first or copy.
    EXPECT_EQ(cell.AddCalendarDataInfo(first), 1);
    CCalendarDataInfo sameIds(1, 5, 0, 0, QIcon(), QIcon(), QStringLiteral("b"), hrb::DateTime(2026, 5, 2));
    // Genre, data, record and field match first, so this item is refused with 0 although its
    // comment and date differ.
    EXPECT_EQ(cell.AddCalendarDataInfo(&sameIds), 0);
    EXPECT_EQ(cell.ItemCount(), 1);
    auto *copy = new CCalendarDataInfo(other);
    // The copy of other differs from first only in its field (1 instead of 0), so it is accepted.
    EXPECT_EQ(cell.AddCalendarDataInfo(copy), 1);
    EXPECT_EQ(cell.ItemCount(), 2);

    CCalendarCellInfo duplicate;
    // Copy duplicates the items rather than sharing them: the comment matches but the pointer
    // differs.
    duplicate.Copy(cell);
    ASSERT_EQ(duplicate.ItemCount(), 2);
    EXPECT_EQ(duplicate.Items().GetAt(0)->GetComment(), QStringLiteral("a"));
    EXPECT_NE(duplicate.Items().GetAt(0), cell.Items().GetAt(0));
}

struct SameItemCase
{
    const char *name;
    int genre, data, record, field;
    bool refused;
};
HRB_CASE_NAME(SameItemCase)

class BusyCell : public ::testing::TestWithParam<SameItemCase>
{ };

// A day with hundreds of recurring items: an item is refused exactly when
// one with its four IDs is held, wherever that one stands in the cell.
TEST_P(BusyCell, RefusesOnlyAnItemWithTheSameFourIds)
{
    const SameItemCase c = GetParam();
    CCalendarCellInfo cell(2026, 5, 1);
    // The 600 items all have distinct IDs, because the data ID is i. The genre is i % 25, the
    // record i / 25 and the field i % 2.
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(cell.AddCalendarDataInfo(new CCalendarDataInfo(i % 25, i, i / 25, i % 2, QIcon(), QIcon(),
                      QStringLiteral("item"), hrb::DateTime(2026, 5, 1))),
            1);
    auto *item = new CCalendarDataInfo(c.genre, c.data, c.record, c.field, QIcon(), QIcon(),
        QStringLiteral("new"), hrb::DateTime(2026, 5, 1));
    // A new item is refused exactly when an item with the same four IDs is already held, wherever
    // that item stands.
    EXPECT_EQ(cell.AddCalendarDataInfo(item), c.refused ? 0 : 1);
    EXPECT_EQ(cell.ItemCount(), c.refused ? 600 : 601);
    // The cell does not keep a refused item, so the test deletes it. An accepted item is appended
    // at index 600.
    if (c.refused)
        delete item;
    else
        EXPECT_EQ(cell.Items().GetAt(600), item);
}

// The middle and last cases rebuild the IDs of items 300 and 599 with the same formulas. OtherData
// uses data 600, which no held item has. HolidayIds uses -1 for all four IDs.
INSTANTIATE_TEST_SUITE_P(CalendarCellInfo, BusyCell,
    ::testing::Values(SameItemCase {"SameAsTheFirst", 0, 0, 0, 0, true},
        SameItemCase {"SameAsOneInTheMiddle", 300 % 25, 300, 300 / 25, 0, true},
        SameItemCase {"SameAsTheLast", 599 % 25, 599, 599 / 25, 1, true},
        SameItemCase {"OtherGenre", 1, 0, 0, 0, false}, SameItemCase {"OtherData", 0, 600, 0, 0, false},
        SameItemCase {"OtherRecord", 0, 0, 1, 0, false}, SameItemCase {"OtherField", 0, 0, 0, 1, false},
        SameItemCase {"HolidayIds", -1, -1, -1, -1, false}),
    hrb::test::byCaseName);

} // namespace

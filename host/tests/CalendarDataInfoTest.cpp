/*
 * Checks the defaults of CCalendarDataInfo, its equality and assignment rules and its hit test,
 * with the clock fixed so that today is a known day.
 */
#include "host/CalendarDataInfo.h"
#include "platform/testing/FixedClock.h"

#include <gtest/gtest.h>

TEST(CalendarDataInfo, DefaultItemIsTodayAndHitEverywhere)
{
    // A default item has -1 for all four IDs, an empty comment and the fixed clock's day as its
    // date, and its hit test accepts the probe point.
    hrb::test::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(15, 30)));
    const CCalendarDataInfo item;
    EXPECT_EQ(item.GetGenreID(), -1);
    EXPECT_EQ(item.GetDataID(), -1);
    EXPECT_EQ(item.GetRecordID(), -1);
    EXPECT_EQ(item.GetFieldID(), -1);
    EXPECT_TRUE(item.GetComment().isEmpty());
    EXPECT_EQ(item.GetDate(), hrb::DateTime(2026, 12, 14));
    EXPECT_TRUE(item.PointInRect(10, 10));
}

TEST(CalendarDataInfo, EqualityByIdsAndAssignmentKeepsTheTargetDate)
{
    hrb::test::FixedClock clock(QDate(2026, 12, 14));
    // a and b differ only in comment and date yet compare equal, so equality looks at the four IDs
    // alone. Assignment copies the IDs and the comment, but the target keeps its own date, the
    // clock's day.
    const CCalendarDataInfo a(1, 2, 3, 4, QIcon(), QIcon(), QStringLiteral("a"), hrb::DateTime(2001, 5, 5));
    const CCalendarDataInfo b(1, 2, 3, 4, QIcon(), QIcon(), QStringLiteral("b"), hrb::DateTime(2002, 6, 6));
    const CCalendarDataInfo c(1, 2, 3, 5, QIcon(), QIcon(), QStringLiteral("a"), hrb::DateTime(2001, 5, 5));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);

    CCalendarDataInfo target;
    target = a;
    EXPECT_TRUE(target == a);
    EXPECT_EQ(target.GetComment(), QStringLiteral("a"));
    EXPECT_EQ(target.GetDate(), hrb::DateTime(2026, 12, 14));
}

TEST(CalendarDataInfo, PointInRectIncludesLeftTopExcludesRightBottom)
{
    CCalendarDataInfo item;
    // The rect is half-open: points on the left and top edges are inside, and points on the right
    // and bottom edges are outside.
    item.SetRect(QRect(QPoint(10, 20), QSize(30, 40))); // right edge 40, bottom edge 60
    EXPECT_TRUE(item.PointInRect(10, 20));
    EXPECT_TRUE(item.PointInRect(39, 59));
    EXPECT_FALSE(item.PointInRect(40, 30));
    EXPECT_FALSE(item.PointInRect(20, 60));
    EXPECT_FALSE(item.PointInRect(9, 30));
}

/*
 * Tests for the start-up notification dialog and its horizon arithmetic. GetPostTime is checked on
 * its own for days, weeks, months, month ends, leap years, unknown kinds and the last date a
 * DateTime can hold. The fixture loads a diary and an asset genre through an agent fixture, fixes
 * today at 2026-05-10, and drives the dialog's grid with the mouse. The tests check which items
 * are listed and in what order, the grid's headers, texts and check states, that a click never
 * recolours a row, that 確認 sends notify-state changes through the agent only for cleared rows
 * while ｷｬﾝｾﾙ sends none, and that Check opens the dialog only when something is due.
 */
#include "calendar/notify/HrbNotifyDlg.h"
#include "calendar/window/tests/AgentFixture.h"
#include "host/CalendarDataInfo.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/Screenshot.h"

#include <QApplication>
#include <QMap>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// One horizon case: the day taken as today, the settings' kind and amount, and the date
// GetPostTime must reach; name labels the instantiated case.
struct HorizonCase
{
    const char *name;
    QDate today;
    int kind;
    int amount;
    QDate expected;
};
HRB_CASE_NAME(HorizonCase)

class Horizon : public ::testing::TestWithParam<HorizonCase>
{ };

TEST_P(Horizon, CountsDaysWeeksAndMonths)
{
    const HorizonCase c = GetParam();
    // Only the date part of the result is compared, so any time of day it carries does not matter.
    EXPECT_EQ(CHrbNotifyDlg::GetPostTime(hrb::DateTime(c.today), c.kind, c.amount).date(), c.expected);
}

// Months keep the day when they can and otherwise clamp to the month's end, so 31 January plus one
// month gives 28 February in 2026 and 29 February in 2024; an unknown kind or an amount of 0
// leaves today as it is, and 9999-12-20 plus 30 days stops at 9999-12-31.
INSTANTIATE_TEST_SUITE_P(Settings, Horizon,
    ::testing::Values(HorizonCase {"TenDays", QDate(2026, 5, 10), 0, 10, QDate(2026, 5, 20)},
        HorizonCase {"DaysAcrossYear", QDate(2026, 12, 30), 0, 3, QDate(2027, 1, 2)},
        HorizonCase {"TwoWeeks", QDate(2026, 5, 10), 1, 2, QDate(2026, 5, 24)},
        HorizonCase {"OneMonthFrom31January", QDate(2026, 1, 31), 2, 1, QDate(2026, 2, 28)},
        HorizonCase {"OneMonthFrom31JanuaryLeap", QDate(2024, 1, 31), 2, 1, QDate(2024, 2, 29)},
        HorizonCase {"ThirteenMonths", QDate(2002, 11, 15), 2, 13, QDate(2003, 12, 15)},
        HorizonCase {"MonthsAcrossYear", QDate(2026, 2, 15), 2, 11, QDate(2027, 1, 15)},
        HorizonCase {"AmountZero", QDate(2026, 5, 10), 2, 0, QDate(2026, 5, 10)},
        HorizonCase {"UnknownKind", QDate(2026, 5, 10), 7, 3, QDate(2026, 5, 10)},
        HorizonCase {"PastTheLastDate", QDate(9999, 12, 20), 0, 30, QDate(9999, 12, 31)}),
    hrb::test::byCaseName);

// Genre 0 is the asset genre, genre 1 the diary.
class NotifyDialog : public ::testing::Test
{
protected:
    // Both genre modules must load and the agent must report two of them; an ASSERT failing in
    // SetUp stops the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(fx.addGenre(QStringLiteral("HrbCalDiary"), QStringLiteral("HrbCalDiary.so")));
        ASSERT_TRUE(fx.addGenre(QStringLiteral("HrbCalAsset"), QStringLiteral("HrbCalAsset.so")));
        ASSERT_EQ(fx.start(), 0);
        ASSERT_EQ(fx.agent->ModuleCount(), 2);
    }

    // Seven diary records around today: in NotifyHorizon the 5-9 record, before today, and the
    // 5-12 record, whose sixth field is 0, are never listed, and 7-11 lies past every horizon
    // tested.
    void setDiary()
    {
        fx.setRecords(1,
            {{1, 2026, 5, 9, "昨日", 1, 0}, {2, 2026, 5, 10, "今日", 1, 0},
                {3, 2026, 5, 12, "通知しない", 0, 0}, {4, 2026, 5, 13, "三日後", 1, 0},
                {5, 2026, 5, 19, "九日後", 1, 0}, {6, 2026, 6, 10, "来月", 1, 0},
                {7, 2026, 7, 11, "再来月", 1, 0}});
    }

    // The comments in the order the dialog keeps its items, so that the tests check the order as
    // well as the set.
    QStringList listed(const CHrbNotifyDlg &dlg) const
    {
        QStringList texts;
        for (const CCalendarDataInfo *item : dlg.Items())
            texts.append(item->GetComment());
        return texts;
    }

    // Clears the row's "再通知" box with the mouse.
    void untick(CHrbNotifyDlg &dlg, int row)
    {
        // The model index leaves out the header row, so grid row r is model row r - 1.
        CNotifyGrid *grid = dlg.Grid();
        // The boxes stand in the middle of their cells.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    hrb::test::AgentFixture fx;
    hrb::test::FixedClock clock {QDate(2026, 5, 10)};
};

struct ListCase
{
    const char *name;
    int kind;
    int amount;
    QStringList expected;
};
HRB_CASE_FIXTURE(NotifyHorizon, NotifyDialog, ListCase)

TEST_P(NotifyHorizon, ListsNotifyingItemsFromTodayToTheHorizon)
{
    const ListCase c = GetParam();
    setDiary();
    CHrbNotifyDlg dlg(nullptr, HrbNotifySettings {c.kind, c.amount});
    EXPECT_EQ(dlg.CollectItems(), c.expected.size());
    EXPECT_EQ(listed(dlg), c.expected);
    // The grid's row count includes the header row, hence one more than the number of items.
    EXPECT_EQ(dlg.Grid()->rows(), c.expected.size() + 1);
}

// From 2026-05-10 the horizons end on 5-10, 5-13, 5-24 and 6-10, and both ends are included: 今日
// lies on the first day and 来月 exactly on the horizon of one month.
INSTANTIATE_TEST_SUITE_P(Settings, NotifyHorizon,
    ::testing::Values(ListCase {"TodayOnly", 0, 0, {"今日"}},
        ListCase {"ThreeDays", 0, 3, {"今日", "三日後"}},
        ListCase {"TwoWeeks", 1, 2, {"今日", "三日後", "九日後"}},
        ListCase {"OneMonth", 2, 1, {"今日", "三日後", "九日後", "来月"}}),
    hrb::test::byCaseName);

TEST_F(NotifyDialog, RowsShowGenreAndCommentWithCheckedBoxes)
{
    // The first comment holds a CR-LF pair that must show as a single space in the grid; the asset
    // record dated 4-20, before today, is still expected in the first row.
    fx.setRecords(1, {{2, 2026, 5, 12, "通院\r\n午後から", 1, 0}, {3, 2026, 5, 14, "結婚記念日", 1, 0}});
    fx.setRecords(0, {{8, 2026, 4, 20, "固定資産税の引き落とし", 1, 1}});
    CHrbNotifyDlg dlg(nullptr, HrbNotifySettings {1, 2});
    ASSERT_EQ(dlg.CollectItems(), 3);
    CNotifyGrid *grid = dlg.Grid();
    EXPECT_EQ(grid->textMatrix(0, 0), QStringLiteral("再通知"));
    EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral("種別"));
    EXPECT_EQ(grid->textMatrix(0, 2), QStringLiteral("内容"));
    // Each content cell shows the genre's label, a CR-LF, four spaces of indent and then the
    // comment.
    EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("土地\r\n    固定資産税の引き落とし"));
    EXPECT_EQ(grid->textMatrix(2, 2), QStringLiteral("日記\r\n    通院 午後から"));
    // Every box starts checked, which the grid reports as 1.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid->GetCell(CVSFlexGrid::CellChecked, row, 0), 1);
    EXPECT_FALSE(dlg.Items()[0]->GetIcon().isNull());
    EXPECT_EQ(dlg.StatusBar()->currentMessage(), QStringLiteral("通知項目は 3件です"));

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_FALSE(hrb::test::saveScreenshot(&dlg, QStringLiteral("notify_dialog")).isEmpty());

    // Only the check boxes can be changed.
    const QRect text = grid->visualRect(grid->model()->index(1, 2));
    // A double click on a text cell must open no editor and leave the text as it was.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, text.center());
    EXPECT_EQ(grid->editWindow(), nullptr);
    EXPECT_EQ(grid->textMatrix(2, 2), QStringLiteral("日記\r\n    通院 午後から"));
}

// The list never highlights a row: a click leaves the row, its text and its
// box on the grid's own background, as the rows beside it; the selection
// colour is the light grey the list is set up with.
TEST_F(NotifyDialog, ClickedRowKeepsTheColoursOfTheOthers)
{
    fx.setRecords(1, {{2, 2026, 5, 12, "通院", 1, 0}, {3, 2026, 5, 14, "結婚記念日", 1, 0}});
    CHrbNotifyDlg dlg(nullptr, HrbNotifySettings {0, 7});
    ASSERT_EQ(dlg.CollectItems(), 2);
    CNotifyGrid *grid = dlg.Grid();
    // highLight 0 and a light grey selection colour are what keep a clicked row from being drawn
    // differently from the others.
    EXPECT_EQ(grid->highLight(), 0);
    EXPECT_EQ(grid->backColorSel(), QColor(230, 230, 230));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The colours of a row's cells from firstCol on: every pixel, counted.
    auto colours = [&](int row, int firstCol) {
        const QImage image = grid->viewport()->grab().toImage();
        QMap<QRgb, int> counts;
        for (int col = firstCol; col < 3; ++col) {
            const QRect cell = grid->visualRect(grid->model()->index(row - 1, col)).adjusted(1, 1, -1, -1);
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x)
                    ++counts[image.pixel(x, y)];
            }
        }
        return counts;
    };
    const QRgb background = grid->palette().color(QPalette::Base).rgb();
    const QRgb highlight = grid->palette().color(QPalette::Highlight).rgb();
    const QRgb grey = qRgb(230, 230, 230);
    // A click on the text, on the icon, then on the box (which changes the
    // box itself: the other cells are compared).
    for (int col : {2, 1, 0}) {
        // A click on the box column changes the box itself, so only columns 1 and 2 are compared
        // then.
        const int firstCol = col == 0 ? 1 : 0;
        const QMap<QRgb, int> before = colours(1, firstCol);
        // The row must show the background before the click, or the equal counts afterwards would
        // prove nothing.
        ASSERT_GT(before.value(background), 0);
        const QRect cell = grid->visualRect(grid->model()->index(0, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // Lets the click's repaint happen before the viewport is grabbed again.
        QCoreApplication::processEvents();
        const QMap<QRgb, int> after = colours(1, firstCol);
        EXPECT_EQ(after.value(background), before.value(background)) << "column " << col;
        EXPECT_EQ(after.value(highlight), before.value(highlight)) << "column " << col;
        EXPECT_EQ(after.value(grey), before.value(grey)) << "column " << col;
    }
    // Of the three clicks only the last, on the box, changes the check state: from 1 to 2, which
    // is how a cleared box reads.
    EXPECT_EQ(grid->GetCell(CVSFlexGrid::CellChecked, 1, 0), 2);
    EXPECT_FALSE(hrb::test::saveScreenshot(&dlg, QStringLiteral("notify_dialog_clicked")).isEmpty());
}

TEST_F(NotifyDialog, ConfirmSwitchesOffTheClearedItemsThroughTheAgent)
{
    // The asset record of 5-11 takes row 1, ahead of the diary rows of 5-12 and 5-14, so rows 1
    // and 3 belong to different genres.
    fx.setRecords(1, {{2, 2026, 5, 12, "通院", 1, 0}, {3, 2026, 5, 14, "結婚記念日", 1, 0}});
    fx.setRecords(0, {{8, 2026, 5, 11, "車検", 1, 0}});
    CHrbNotifyDlg dlg(nullptr, HrbNotifySettings {0, 7});
    ASSERT_EQ(dlg.CollectItems(), 3);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    untick(dlg, 1); // 車検 (asset)
    untick(dlg, 3); // 結婚記念日 (diary)
    ASSERT_EQ(dlg.Grid()->GetCell(CVSFlexGrid::CellChecked, 1, 0), 2);
    ASSERT_EQ(dlg.Grid()->GetCell(CVSFlexGrid::CellChecked, 2, 0), 1);
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Each genre's log holds one NotifyState command for its cleared record and none for 通院, which
    // stayed ticked; the commands sent are counted as one data-changed notice and two card
    // updates.
    EXPECT_EQ(fx.log(0), QStringLiteral("NotifyState 8 0 0"));
    EXPECT_EQ(fx.log(1), QStringLiteral("NotifyState 3 0 0"));
    EXPECT_EQ(fx.countCommands("HRB2_DATA_CHANGED_NOTIFY"), 1);
    EXPECT_EQ(fx.countCommands("HRB2_UPDATE_CARD_NOTIFY"), 2);

    // The next start announces only what is still to be notified.
    CHrbNotifyDlg next(nullptr, HrbNotifySettings {0, 7});
    EXPECT_EQ(next.CollectItems(), 1);
    EXPECT_EQ(listed(next), QStringList({"通院"}));
}

TEST_F(NotifyDialog, CancelChangesNothing)
{
    fx.setRecords(1, {{2, 2026, 5, 12, "通院", 1, 0}});
    CHrbNotifyDlg dlg(nullptr, HrbNotifySettings {0, 7});
    ASSERT_EQ(dlg.CollectItems(), 1);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    untick(dlg, 1);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // The diary genre's log stays empty, and neither notice is sent.
    EXPECT_EQ(fx.log(1), QString());
    EXPECT_EQ(fx.countCommands("HRB2_DATA_CHANGED_NOTIFY"), 0);
    EXPECT_EQ(fx.countCommands("HRB2_UPDATE_CARD_NOTIFY"), 0);
}

TEST_F(NotifyDialog, CheckShowsTheDialogOnlyWithDueItems)
{
    // The zero-delay timer fires inside the modal loop when the dialog is shown; when it is not,
    // it fires at processEvents, finds no modal widget and leaves shown false.
    bool shown = false;
    auto closeModal = [&shown] {
        if (auto *dlg = qobject_cast<CHrbNotifyDlg *>(QApplication::activeModalWidget())) {
            shown = true;
            dlg->CancelButton()->click();
        }
    };
    {
        CHrbNotifyDlg dlg(nullptr, HrbNotifySettings {0, 7});
        QTimer::singleShot(0, closeModal);
        // No records are set yet, so Check must return without showing anything.
        dlg.Check();
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown);
    }
    fx.setRecords(1, {{2, 2026, 5, 12, "通院", 1, 0}});
    CHrbNotifyDlg dlg(nullptr, HrbNotifySettings {0, 7});
    QTimer::singleShot(0, closeModal);
    // Check blocks until the timer's click on ｷｬﾝｾﾙ closes the modal dialog.
    dlg.Check();
    EXPECT_TRUE(shown);
}

TEST(NotifyWithoutMainWindow, FindsNothing)
{
    // A plain test without the agent fixture: even a twelve-month horizon collects nothing.
    CHrbNotifyDlg dlg(nullptr, HrbNotifySettings {2, 12});
    EXPECT_EQ(dlg.CollectItems(), 0);
}

} // namespace

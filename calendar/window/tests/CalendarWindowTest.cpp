/*
 * Drives the whole calendar window over a real module agent with two dated test genres and a
 * holiday file. It checks what the cells hold and what tool tips, double clicks and the buttons
 * do. It also covers closing, the date field's checks and the print fetch. Most tests pin the date
 * with FixedClock, give a genre its records, then call open(), which shows the frame, refreshes it
 * and paints it once. Mouse points come from the drawn item rectangles. Some tests write the
 * genre's sort table so that DataIDs and record positions differ.
 */
#include "calendar/window/CalendarMainFrame.h"
#include "calendar/window/CalendarTabView.h"
#include "calendar/window/HrbCalendarDlg.h"
#include "calendar/window/HrbCalendarUtil.h"
#include "calendar/window/tests/AgentFixture.h"
#include "datectrl/HrbCalNormCal.h"
#include "gui/controls/ColorTabCtrl.h"
#include "host/CalendarDataInfo.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Holidays 1 to 4 are fixed dates. Holiday 5 is the third Monday of July, which falls on 20 July
// 2026.
const QByteArray kHolidays = "[Holiday]\n"
                             "Holiday1=1/1 元日\n"
                             "Holiday2=5/3 憲法記念日\n"
                             "Holiday3=5/4 みどりの日\n"
                             "Holiday4=5/5 こどもの日\n"
                             "Holiday5=7 第3月曜 海の日\n";

// Genre 0 is the asset genre, genre 1 the diary (the order of the upper-cased
// file names).
class CalendarWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.addGenre(QStringLiteral("HrbCalDiary"), QStringLiteral("HrbCalDiary.so")));
        ASSERT_TRUE(fx.addGenre(QStringLiteral("HrbCalAsset"), QStringLiteral("HrbCalAsset.so")));
        ASSERT_TRUE(fx.writeIni(kHolidays));
        ASSERT_EQ(fx.start(), 0);
        ASSERT_EQ(fx.agent->ModuleCount(), 2);
        ASSERT_EQ(fx.agent->operator[](0).ID(), QStringLiteral("CalAsset"));
    }

    // frame is a QPointer, so it is null if closing has already deleted the frame, and deleting
    // null does nothing.
    void TearDown() override { delete frame; }

    void open(QSize size = QSize(720, 520))
    {
        // The frame is built with the fixture's ini file, so the holidays above are the ones
        // shown.
        frame = new CCalendarMainFrame(fx.folder.iniFile());
        frame->resize(size);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        frame->UpdateAppearance();
        paint();
    }

    // Items learn where they stand when the grid draws them.
    void paint() { dlg()->Grid()->viewport()->grab(); }

    CHrbCalendarDlg *dlg() const { return frame->Dialog(); }
    CCalendarGrid *grid() const { return dlg()->Grid(); }

    CCalendarCellInfo *cellOf(const QDate &date) const
    {
        // The result is nullptr when a date has no items, as for 7 May in the first test.
        return dlg()->GetCalendarCellInfo(hrb::DateTime(date));
    }

    QStringList comments(const QDate &date) const
    {
        QStringList texts;
        if (const CCalendarCellInfo *cell = cellOf(date)) {
            for (const CCalendarDataInfo *item : cell->Items().Items())
                texts.append(item->GetComment());
        }
        return texts;
    }

    // The middle of the item's drawn line, in viewport pixels.
    QPoint pointOf(const QDate &date, int index) const
    {
        int row = 0, col = 0;
        grid()->GetCellPosOfDate(hrb::DateTime(date), row, col);
        const QRect cell = grid()->GetCellRect(row, col);
        const QRect item = cellOf(date)->Items().GetAt(index)->GetRect();
        // Item rectangles are relative to their cell, so the cell's top-left corner is added.
        // Going 20 pixels in keeps the point inside the item's line.
        return cell.topLeft() + QPoint(item.left() + 20, item.center().y());
    }

    hrb::test::AgentFixture fx;
    QPointer<CCalendarMainFrame> frame;
};

TEST_F(CalendarWindow, MonthShowsHolidaysAndItemsOfTwoGenres)
{
    hrb::test::FixedClock clock(QDate(2026, 5, 10));
    fx.setRecords(1,
        {{1, 2026, 5, 3, "日記：家族で公園", 1, 0}, {2, 2026, 5, 12, "日記：通院\r\n午後から", 1, 0},
            {3, 2026, 6, 1, "来月の日記", 1, 0}});
    // Record 7 is dated 25 April but has its last flag set, and the test expects it on 25 May. So
    // that flag repeats the item monthly.
    fx.setRecords(0, {{7, 2026, 4, 25, "固定資産税の引き落とし", 1, 1}, {8, 2026, 5, 6, "登記の確認", 1, 0}});
    open();

    // Within a cell, the holiday comes before the genre's item.
    EXPECT_EQ(comments(QDate(2026, 5, 3)), QStringList({"憲法記念日", "日記：家族で公園"}));
    EXPECT_EQ(comments(QDate(2026, 5, 4)), QStringList({"みどりの日"}));
    EXPECT_EQ(comments(QDate(2026, 5, 5)), QStringList({"こどもの日"}));
    // The Sunday holiday moves to the next day that is not a holiday.
    EXPECT_EQ(comments(QDate(2026, 5, 6)), QStringList({"振替休日", "登記の確認"}));
    EXPECT_EQ(comments(QDate(2026, 5, 25)), QStringList({"固定資産税の引き落とし"}));
    // The cell keeps the comment with its CR LF; only the tool tip turns the break into a blank.
    EXPECT_EQ(comments(QDate(2026, 5, 12)), QStringList({"日記：通院\r\n午後から"}));
    EXPECT_EQ(cellOf(QDate(2026, 5, 7)), nullptr);

    ASSERT_EQ(cellOf(QDate(2026, 5, 3))->ItemCount(), 2);
    const CCalendarDataInfo *holiday = cellOf(QDate(2026, 5, 3))->Items().GetAt(0);
    EXPECT_EQ(holiday->GetGenreID(), -1);
    EXPECT_FALSE(holiday->GetIcon().isNull());
    const CCalendarDataInfo *diary = cellOf(QDate(2026, 5, 3))->Items().GetAt(1);
    EXPECT_EQ(diary->GetGenreID(), 1);
    EXPECT_FALSE(diary->GetIcon().isNull());
    // Tab 2 is the month view. The later tests show that tab 1 is the week view and tab 0 the day
    // view.
    EXPECT_EQ(frame->TabView()->TabCtrl()->currentIndex(), 2);

    EXPECT_FALSE(hrb::test::saveScreenshot(frame, QStringLiteral("calendar_month_view")).isEmpty());
}

TEST_F(CalendarWindow, SameItemTwiceOnOneDateIsShownOnce)
{
    hrb::test::FixedClock clock(QDate(2026, 5, 10));
    fx.setRecords(1, {{4, 2026, 5, 14, "予定", 1, 0}});
    open();
    // These are the same four IDs as record 4's fetched item (genre 1, data 4, record 0, field 0),
    // so the window refuses it. unique_ptr frees it because the cell never takes it.
    auto second = std::make_unique<CCalendarDataInfo>(
        1, 4, 0, 0, QIcon(), QIcon(), QStringLiteral("予定（重複）"), hrb::DateTime(2026, 5, 14));
    EXPECT_EQ(dlg()->AddCalendarDataInfo(second->GetDate(), second.get()), 0);
    EXPECT_EQ(comments(QDate(2026, 5, 14)), QStringList({"予定"}));
}

TEST_F(CalendarWindow, DoubleClickAfterEarlierRecordWasDeletedOpensThatRecord)
{
    hrb::test::FixedClock clock(QDate(2026, 5, 10));
    // Records 1 and 4 were deleted: DataID 5 is the third record (index 2).
    ASSERT_TRUE(fx.writeSortTable(QStringLiteral("CALDIARY"), {2, 3, 5}));
    fx.setRecords(
        1, {{2, 2026, 5, 11, "二", 1, 0}, {3, 2026, 5, 12, "三", 1, 0}, {5, 2026, 5, 20, "五", 1, 0}});
    open();

    // The item carries DataID 5, but the genre must be asked to select position 2, its rank among
    // 2, 3 and 5. ActiveIndex 1 shows that the diary genre became active.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, pointOf(QDate(2026, 5, 20), 0));
    EXPECT_EQ(fx.agent->ActiveIndex(), 1);
    EXPECT_TRUE(fx.log(1).endsWith(QStringLiteral("Select 2"))) << fx.log(1).toStdString();
}

TEST_F(CalendarWindow, DoubleClickOnARecordThatIsGoneOpensNothing)
{
    hrb::test::FixedClock clock(QDate(2026, 5, 10));
    // Only DataID 2 is in the sort table, so DataID 3 has no position. No genre becomes active and
    // nothing is selected.
    ASSERT_TRUE(fx.writeSortTable(QStringLiteral("CALDIARY"), {2}));
    fx.setRecords(1, {{3, 2026, 5, 12, "消えた記録", 1, 0}});
    open();
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, pointOf(QDate(2026, 5, 12), 0));
    EXPECT_EQ(fx.agent->ActiveIndex(), -1);
    EXPECT_FALSE(fx.log(1).contains(QStringLiteral("Select")));
}

TEST_F(CalendarWindow, DoubleClickOnAHolidayOpensNoGenre)
{
    hrb::test::FixedClock clock(QDate(2026, 5, 10));
    open();
    // A holiday item has genre -1, so nothing is activated and the month view stays as it is.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, pointOf(QDate(2026, 5, 4), 0));
    EXPECT_EQ(fx.agent->ActiveIndex(), -1);
    EXPECT_EQ(grid()->GetType(), CALENDAR_MONTH);
}

TEST_F(CalendarWindow, CutOffCellOpensTheDayWithARowPerItem)
{
    hrb::test::FixedClock clock(QDate(2026, 7, 1));
    std::vector<DatedGenreRecord> records;
    static const char *texts[] = {"一", "二", "三", "四", "五", "六"};
    for (int i = 0; i < 6; ++i)
        records.push_back({10 + i, 2026, 7, 20, texts[i], 1, 0});
    fx.setRecords(1, records);
    // At 600x400, the six items plus 海の日 on 20 July do not fit into one cell, so the cell reports
    // that not all of its items are shown.
    open(QSize(600, 400));

    CCalendarCellInfo *cell = cellOf(QDate(2026, 7, 20));
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->ItemCount(), 7); // 海の日 and six items
    EXPECT_EQ(cell->IsAllItemsShown(), 0);
    // The tip over the empty space below the drawn lines names no item.
    int row = 0, col = 0;
    grid()->GetCellPosOfDate(hrb::DateTime(2026, 7, 20), row, col);
    const QRect rect = grid()->GetCellRect(row, col);
    // The bottom-right corner lies below the last drawn line, so the tip there is empty. The first
    // line gives the holiday's name.
    QTest::mouseMove(grid()->viewport(), QPoint(rect.right() - 3, rect.bottom() - 3));
    EXPECT_EQ(dlg()->ToolTipText(), QString());
    QTest::mouseMove(grid()->viewport(), pointOf(QDate(2026, 7, 20), 0));
    EXPECT_EQ(dlg()->ToolTipText(), QStringLiteral("海の日"));

    // A double click on the empty part of the cut-off cell opens that date as a day view and moves
    // the tabs to tab 0.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 3, rect.bottom() - 3));
    ASSERT_EQ(grid()->GetType(), CALENDAR_DAY);
    EXPECT_EQ(frame->TabView()->TabCtrl()->currentIndex(), 0);
    EXPECT_EQ(grid()->GetCurrentDate().date(), QDate(2026, 7, 20));
    // In the day view, row 0 holds the holiday and rows 1 to 6 hold one item each, in record
    // order. Each row is 17 pixels high; rowHeight is in twips, hence the division.
    ASSERT_EQ(grid()->rows(), 7);
    EXPECT_EQ(dlg()->GetCalendarCellInfo(0, 0)->Items().GetAt(0)->GetComment(), QStringLiteral("海の日"));
    for (int r = 1; r < 7; ++r) {
        ASSERT_NE(dlg()->GetCalendarCellInfo(r, 0), nullptr);
        EXPECT_EQ(dlg()->GetCalendarCellInfo(r, 0)->ItemCount(), 1);
        EXPECT_EQ(dlg()->GetCalendarCellInfo(r, 0)->Items().GetAt(0)->GetComment(),
            QString::fromUtf8(texts[r - 1]));
        EXPECT_EQ(grid()->rowHeight(r) / grid()->twipsPerPixelY(), 17);
    }

    EXPECT_FALSE(hrb::test::saveScreenshot(frame, QStringLiteral("calendar_day_view")).isEmpty());

    // In the day view a double click opens the row's item.
    ASSERT_TRUE(fx.writeSortTable(QStringLiteral("CALDIARY"), {10, 11, 12, 13, 14, 15}));
    paint();
    const QRect third = grid()->GetCellRect(3, 0);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_TRUE(fx.log(1).endsWith(QStringLiteral("Select 2"))) << fx.log(1).toStdString();
}

TEST_F(CalendarWindow, ToolTipShowsLineBreaksAsBlanks)
{
    hrb::test::FixedClock clock(QDate(2026, 5, 10));
    fx.setRecords(1, {{2, 2026, 5, 12, "通院\r\n午後から", 1, 0}});
    open();
    QTest::mouseMove(grid()->viewport(), pointOf(QDate(2026, 5, 12), 0));
    // The CR LF pair becomes a single blank in the tip text.
    EXPECT_EQ(dlg()->ToolTipText(), QStringLiteral("通院 午後から"));
}

// The tip is the only way to read a name cut short in the month view. It
// vanished about a second after it appeared: the view answered Qt's
// tool-tip event with its cells' empty tips.
TEST_F(CalendarWindow, ToolTipStaysWhileTheMouseRests)
{
    hrb::test::FixedClock clock(QDate(2026, 5, 10));
    const QString name = QStringLiteral("予定（通院の後で薬局に寄る）");
    fx.setRecords(1, {{2, 2026, 5, 12, name.toUtf8().constData(), 1, 0}});
    open();
    QWidget *viewport = grid()->viewport();
    const QPoint at = pointOf(QDate(2026, 5, 12), 0);
    QTest::mouseMove(viewport, at);
    ASSERT_EQ(dlg()->ToolTipText(), name);

    // What Qt sends once the mouse has rested a moment.
    QHelpEvent rest(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    // Sending the ToolTip help event straight to the viewport does what Qt does after the pause,
    // without waiting for it.
    QApplication::sendEvent(viewport, &rest);
    ASSERT_TRUE(QToolTip::isVisible());
    // Shown all the time for 3 s, not hidden and shown again.
    for (int waited = 0; waited < 3000; waited += 250) {
        QTest::qWait(250);
        ASSERT_TRUE(QToolTip::isVisible()) << "hidden after " << waited + 250 << " ms";
    }
    EXPECT_EQ(QToolTip::text(), name);

    // The tip is a window of its own: put it onto the calendar's picture.
    QPixmap picture = frame->grab();
    // The tip's label is found among the top-level widgets by its class name and painted at its
    // place over the frame.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible()) {
            QPainter painter(&picture);
            painter.drawPixmap(frame->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
        }
    }
    EXPECT_FALSE(
        hrb::test::saveScreenshot(picture, QStringLiteral("calendar_month_view_tool_tip")).isEmpty());
}

TEST_F(CalendarWindow, RefreshFetchesTheItemsAgain)
{
    hrb::test::FixedClock clock(QDate(2026, 5, 10));
    fx.setRecords(1, {{2, 2026, 5, 12, "前", 1, 0}});
    open();
    EXPECT_EQ(comments(QDate(2026, 5, 12)), QStringList({"前"}));
    fx.setRecords(1, {{2, 2026, 5, 13, "後", 1, 0}});
    frame->UpdateAppearance();
    // A refresh rebuilds the cells from a new fetch: the item moved to 13 May leaves 12 May
    // without a cell.
    EXPECT_EQ(cellOf(QDate(2026, 5, 12)), nullptr);
    EXPECT_EQ(comments(QDate(2026, 5, 13)), QStringList({"後"}));

    // OnCalWndEnable with 0 disables the frame, and with 1 enables it again.
    frame->OnCalWndEnable(0);
    EXPECT_FALSE(frame->isEnabled());
    frame->OnCalWndEnable(1);
    EXPECT_TRUE(frame->isEnabled());
}

TEST_F(CalendarWindow, ButtonsMoveThroughThePeriods)
{
    hrb::test::FixedClock clock(QDate(2026, 5, 10));
    open();
    dlg()->PrevButton()->click();
    // One month back from 10 May gives April, and the day 10 is kept. 10 April is a Friday, so the
    // week after it starts on Sunday 12 April. Today, 10 May, is a Sunday and starts its own week.
    EXPECT_EQ(grid()->GetFirstDate().date(), QDate(2026, 4, 1));
    frame->TabView()->TabCtrl()->setCurrentIndex(1);
    EXPECT_EQ(grid()->GetType(), CALENDAR_WEEK);
    dlg()->NextButton()->click();
    EXPECT_EQ(grid()->GetFirstDate().date(), QDate(2026, 4, 12));
    EXPECT_FALSE(hrb::test::saveScreenshot(frame, QStringLiteral("calendar_week_view")).isEmpty());
    dlg()->TodayButton()->click();
    EXPECT_EQ(grid()->GetFirstDate().date(), QDate(2026, 5, 10));

    dlg()->SetCalendarDate(9999, 12, 30);
    // From 9999-12-30 the next step would leave the range, so Next is disabled. At 100-01-01 only
    // Prev is.
    EXPECT_FALSE(dlg()->NextButton()->isEnabled());
    dlg()->SetCalendarDate(100, 1, 1);
    EXPECT_FALSE(dlg()->PrevButton()->isEnabled());
    EXPECT_TRUE(dlg()->NextButton()->isEnabled());

    // Escape and Enter keep the calendar open.
    QTest::keyClick(dlg(), Qt::Key_Escape);
    QTest::keyClick(dlg(), Qt::Key_Return);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(CalendarWindow, ClosingTellsTheMainWindow)
{
    open();
    frame->close();
    // Closing deletes the frame later. Flushing the deferred deletes lets the QPointer show that
    // the frame is gone, and the main window received exactly one HRB2_PCALWND_CLEAR.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(fx.countCommands("HRB2_PCALWND_CLEAR"), 1);
}

TEST_F(CalendarWindow, AnUnfinishedDateKeepsTheWindowOpen)
{
    hrb::test::MessageBoxRecorder boxes;
    open();
    const QList<QLineEdit *> fields = dlg()->DateField()->findChildren<QLineEdit *>();
    ASSERT_FALSE(fields.isEmpty());
    for (QLineEdit *field : fields)
        field->setText(QStringLiteral("99"));
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(fx.countCommands("HRB2_PCALWND_CLEAR"), 0);
    // "移動" with it does nothing either.
    const QDate shown = grid()->GetCurrentDate().date();
    dlg()->MoveButton()->click();
    EXPECT_EQ(grid()->GetCurrentDate().date(), shown);
    // Going away with the window while the answers are still recorded.
    delete frame;
}

// The day edit's message disables the main window, of which the calendar
// window is a child, and that took the keyboard focus away: after OK typing
// reached no field.
TEST_F(CalendarWindow, DayEditKeepsTheFocusAfterItsMessage)
{
    hrb::test::MessageBoxRecorder boxes;
    fx.mainWindow.show();
    frame = new CCalendarMainFrame(fx.folder.iniFile(), &fx.mainWindow);
    frame->resize(720, 520);
    frame->show();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CHrbCalNormCal *field = dlg()->DateField();
    // Day first: every edit left is checked with the others as they stand.
    const std::pair<QLineEdit *, const char *> typed[] = {{field->dayEdit(), "1"}, {field->monthEdit(), "2"},
        {field->yearEdit(), "2024"}, {field->dayEdit(), "30"}};
    for (const auto &[edit, text] : typed) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    // Typing 1, 2, 2024 and then 30 into the day leaves 30 February 2024, yet there is no message
    // while the focus stays in the day edit.
    ASSERT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'/').toStdString();

    // Leaving the day edit raises exactly one message. Afterwards the main window must be enabled
    // again and the day edit must have the focus.
    QTest::keyClick(field->dayEdit(), Qt::Key_Tab);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("日付の入力に誤りがあります。")});
    EXPECT_TRUE(fx.mainWindow.isEnabled());
    QWidget *focused = QApplication::focusWidget();
    ASSERT_EQ(focused, field->dayEdit());

    boxes.clear();
    // Ctrl+A selects the day, so typing 29 replaces 30. 29 February is valid in 2024, and Return
    // raises no message.
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused, QStringLiteral("29"));
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'/').toStdString();
    int era = 0, year = 0, month = 0, day = 0;
    field->GetChoiceData(era, year, month, day);
    // GetChoiceData reports the era first; the test expects 1, followed by the year, month and day
    // as typed.
    EXPECT_EQ(QList<int>({era, year, month, day}), QList<int>({1, 2024, 2, 29}));
}

TEST_F(CalendarWindow, PrintItemsReplaceTheEarlierOnes)
{
    fx.setRecords(1, {{2, 2026, 5, 12, "五月", 1, 0}, {3, 2026, 6, 12, "六月", 0, 0}});
    CHrbCalendarUtil util;
    CalendarItemList items;
    hrb::DateTime from(2026, 5, 1), to(2026, 5, 31);
    // Only the May record falls in May.
    EXPECT_EQ(util.GetPrintDataFromAllGenre(from, to, &items), 1);
    from = hrb::DateTime(2026, 6, 1);
    to = hrb::DateTime(2026, 6, 30);
    // Items without the notify flag are printed too.
    ASSERT_EQ(util.GetPrintDataFromAllGenre(from, to, &items), 1);
    // The June item replaced the May one in the list, so it stands at index 0 with the diary
    // genre's ID.
    EXPECT_EQ(items[0]->GetComment(), QStringLiteral("六月"));
    EXPECT_EQ(items[0]->GetGenreID(), 1);
    from = hrb::DateTime(2027, 1, 1);
    to = hrb::DateTime(2027, 1, 31);
    // A period with no records still empties the list the earlier call filled.
    EXPECT_EQ(util.GetPrintDataFromAllGenre(from, to, &items), 0);
    EXPECT_TRUE(items.isEmpty());
}

TEST(CalendarUtil, NoMainWindowGivesNoItems)
{
    CHrbCalendarUtil util;
    // The list's one item is deleted and removed even though no main window is installed.
    CalendarItemList items {new CCalendarDataInfo};
    hrb::DateTime from(2026, 5, 1), to(2026, 5, 31);
    EXPECT_EQ(util.GetPrintDataFromAllGenre(from, to, &items), 0);
    EXPECT_TRUE(items.isEmpty());
}

} // namespace

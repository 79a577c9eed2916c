/*
 * Tests the menu bar, the edit bar with its record bar, and the information bar using Qt Test and
 * GoogleTest. MainWindowRecorder installs a callback as the main window's command channel, so a
 * test can see which command numbers and parameters reach it. EditBarFixture builds a shown edit
 * bar with a record range of 0 to 9 at position 3. Record-bar tests move the bar by button clicks,
 * direct scroll codes, clicks on style-computed scroll bar parts and a thumb drag. They then
 * compare the positions reported under the record-scroll command. The colour and logo tests write
 * files into a temporary program folder before any bar is built.
 */
#include "gui/controls/BitmapButton.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/IniColor.h"
#include "gui/controls/MenuBar.h"
#include "platform/core/ProgramFolder.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using hrb::LParam;
using hrb::WParam;

namespace {

// The main window's command channel, recording what reaches it.
struct MainWindowRecorder
{
    // The widget registered as the main window. The constructor installs it and the destructor
    // removes the registration again.
    QWidget window;
    // Every (WParam, LParam) pair the callback received, in arrival order.
    QList<QPair<WParam, LParam>> commands;

    MainWindowRecorder()
    {
        // Every command is appended and answered with LParam(1), whatever its number. The lambda
        // captures this, so the registration must end before the recorder dies.
        hrb::MainWindow::install(&window, [this](WParam w, LParam l) {
            commands.append({w, l});
            return LParam(1);
        });
    }
    // Installing a null window with an empty callback means that no later command reaches the
    // lambda of a destroyed recorder.
    ~MainWindowRecorder() { hrb::MainWindow::install(nullptr, {}); }
    // Keeps only the LParams of commands whose WParam equals id, in order. For example, commands
    // (id, 9), (other, 5) and (id, 0) give {9, 0}.
    QList<LParam> positions(WParam id) const
    {
        QList<LParam> out;
        for (const auto &c : commands) {
            if (c.first == id)
                out << c.second;
        }
        return out;
    }
};

// The tests compare a bar's ids with a second registration of the same name, so they rely on a
// repeated name returning the number the bar already got.
unsigned reg(const char *name)
{
    return hrb::registerMessage(QString::fromLatin1(name));
}

// Asks the bar's style where a sub-control lies (an arrow, a page area, the groove or the thumb),
// in the scroll bar's own coordinates. The option is filled from the bar's current range, position
// and steps, and the orientation is forced to horizontal. Call it after any range or position
// change, so the rectangle matches the state being clicked.
QRect scrollPart(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// An edit bar as the right frame shows it, with a record list of ten records.
struct EditBarFixture
{
    // Members are built in declaration order and destroyed in reverse. So the recorder is
    // installed before the bar exists and is removed only after the bar is gone.
    MainWindowRecorder main;
    CHrbEditBar bar;
    st_HrbEditBarIDs ids;
    // The record bar's scroll bar, taken after show; the tests read its value and aim clicks at
    // it.
    QScrollBar *scroll = nullptr;

    EditBarFixture()
    {
        bar.GetEditBarIDs(ids);
        bar.resize(600, bar.GetHeight());
        bar.show();
        scroll = bar.recordBar().scrollBar();
        // A range of 0 to 9 is ten records. Position 3 leaves room to move both ways.
        bar.SetScrollRange(0, 9, false);
        bar.SetScrollPos(3);
    }
};

} // namespace

// The menu bar has a fixed height of 46. Each button's id must equal the registered number for its
// name.
TEST(MenuBar, ButtonsSitWhereTheirPicturesAndGapsPutThem)
{
    CHrbMenuBar bar;
    bar.resize(800, bar.GetHeight());
    EXPECT_EQ(bar.GetHeight(), 46);
    EXPECT_EQ(bar.height(), 46);
    QAbstractButton *exit = bar.FindButton(ID_APP_EXIT);
    ASSERT_NE(exit, nullptr);
    // The exit button starts at x 522 and is 64 wide, so its last pixel column is 522 + 64 - 1 =
    // 585; the logo test relies on that edge.
    EXPECT_EQ(exit->geometry(), QRect(522, 2, 64, 42));
    EXPECT_EQ(bar.CalcFixedLayout(false, true), QSize(32767, 46));

    st_HrbMenuBarIDs ids;
    bar.GetBarIDs(ids);
    EXPECT_EQ(ids.nCalendarID, reg("HRB_ID_CALENDAR"));
    EXPECT_EQ(ids.nBackupID, reg("HRB_ID_BACKUP"));
    EXPECT_EQ(ids.nRestoreID, reg("HRB_ID_RESTORE"));
    EXPECT_EQ(ids.nPrintID, reg("HRB_ID_PRINT"));
    EXPECT_EQ(ids.nSetupID, reg("HRB_ID_SETUP"));
    EXPECT_EQ(ids.nProfitLostID, reg("HRB_ID_PROFITLOST"));
    EXPECT_EQ(ids.nExampleID, reg("HRB_ID_EXAMPLE"));
    EXPECT_EQ(ids.nHelpID, reg("HRB_ID_HELP"));
    EXPECT_EQ(bar.FindButton(ids.nPrintID)->toolTip(), QStringLiteral("一覧表または年表を印刷します。"));
}

// Menu bar clicks go out through the bar's own command signal, in click order, with the button's
// id. This holds for ID_APP_EXIT too. Nothing reaches the main window channel, although a recorder
// is installed.
TEST(MenuBar, ButtonClicksGoToTheOwner)
{
    MainWindowRecorder main;
    CHrbMenuBar bar;
    bar.resize(800, 46);
    bar.show();
    QSignalSpy spy(&bar, &CHrbMenuBar::command);
    st_HrbMenuBarIDs ids;
    bar.GetBarIDs(ids);
    QTest::mouseClick(bar.FindButton(ids.nCalendarID), Qt::LeftButton);
    QTest::mouseClick(bar.FindButton(ID_APP_EXIT), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), ids.nCalendarID);
    EXPECT_EQ(spy.at(1).at(0).toUInt(), ID_APP_EXIT);
    EXPECT_TRUE(main.commands.isEmpty());
}

// The record bar starts 3 pixels after the paste button's last column and leaves 6 pixels of the
// width unused. For a width of 600 that gives x 333, with a width of 600 - 330 - 6 = 264, at y 2
// and 24 high inside the 28-high bar.
TEST(EditBar, RecordBarFollowsTheButtonsAndHidesWhenTooNarrow)
{
    CHrbEditBar bar;
    bar.resize(600, bar.GetHeight());
    bar.show();
    EXPECT_EQ(bar.GetHeight(), 28);
    st_HrbEditBarIDs ids;
    bar.GetEditBarIDs(ids);
    // The value right() + 1 is the first column past the button, here 330.
    EXPECT_EQ(bar.FindButton(ids.nPasteID)->geometry().right() + 1, 330);
    ASSERT_TRUE(bar.HasRecordBar());
    EXPECT_TRUE(bar.recordBar().isVisible());
    EXPECT_EQ(bar.recordBar().geometry(), QRect(333, 2, 600 - 330 - 6, 24));
    EXPECT_TRUE(bar.recordBar().scrollBar()->isVisible());

    // At width 300 the paste button already ends beyond the bar's width, and the record bar hides.
    // At 500 it shows again together with its scroll bar.
    bar.resize(300, 28);
    EXPECT_FALSE(bar.recordBar().isVisible());
    bar.resize(500, 28);
    EXPECT_TRUE(bar.recordBar().isVisible());
    EXPECT_TRUE(bar.recordBar().scrollBar()->isVisible());
    EXPECT_TRUE(bar.recordBar().finishButton()->isEnabled());

    EXPECT_EQ(ids.nNewID, reg("ID_EDIT_NEW"));
    EXPECT_EQ(ids.nRecordScrollID, reg("ID_RECORD_SCROLL"));
    EXPECT_NE(ids.nCopyID, ids.nPasteID);
}

// Unlike menu bar clicks, edit button clicks go to the main window channel. WParam is the button's
// id and LParam is the button's own pointer, cast.
TEST(EditBar, EditButtonsSendTheirNumberAndButtonToTheMainWindow)
{
    EditBarFixture f;
    QAbstractButton *paste = f.bar.FindButton(f.ids.nPasteID);
    QTest::mouseClick(paste, Qt::LeftButton);
    QTest::mouseClick(f.bar.FindButton(f.ids.nNewID), Qt::LeftButton);
    ASSERT_EQ(f.main.commands.size(), 2);
    EXPECT_EQ(f.main.commands.at(0), qMakePair(WParam(f.ids.nPasteID), reinterpret_cast<LParam>(paste)));
    EXPECT_EQ(f.main.commands.at(1).first, f.ids.nNewID);
}

// The finish and first buttons jump to the range's maximum (9) and minimum (0). Each jump is
// reported once, giving {9, 0}.
TEST(RecordBar, EndButtonsMoveToTheEndsAndReportThem)
{
    EditBarFixture f;
    QTest::mouseClick(f.bar.recordBar().finishButton(), Qt::LeftButton);
    EXPECT_EQ(f.scroll->value(), 9);
    QTest::mouseClick(f.bar.recordBar().firstButton(), Qt::LeftButton);
    EXPECT_EQ(f.scroll->value(), 0);
    EXPECT_EQ(f.main.positions(f.ids.nRecordScrollID), QList<LParam>({9, 0}));
}

// One row describes a range, a start position, one scroll code and the position expected after it.
// The name labels the case.
struct ScrollCase
{
    const char *name;
    int min, max, pos;
    CHrbRecordBar::ScrollCode code;
    int expected;
};

HRB_CASE_SUITE(RecordBarArithmetic, ScrollCase)

TEST_P(RecordBarArithmetic, MovesAndReportsTheNewPosition)
{
    const ScrollCase &c = GetParam();
    EditBarFixture f;
    f.bar.SetScrollRange(c.min, c.max);
    f.bar.SetScrollPos(c.pos);
    f.bar.recordBar().OnHScroll(c.code, 0, true);
    EXPECT_EQ(f.scroll->value(), c.expected);
    EXPECT_EQ(f.main.positions(f.ids.nRecordScrollID), QList<LParam>({c.expected}));
}

// A page moves by ten and a line by one, both clamped to the range. For example, 3 + 10 is 13 on 0
// to 30 but stops at 9 on 0 to 9, and 25 - 10 is 15. An empty range of 0 to 0 still reports 0.
INSTANTIATE_TEST_SUITE_P(Codes, RecordBarArithmetic,
    ::testing::Values(ScrollCase {"page_right_stops_at_the_end", 0, 9, 3, CHrbRecordBar::SB_PAGERIGHT, 9},
        ScrollCase {"page_right_by_ten", 0, 30, 3, CHrbRecordBar::SB_PAGERIGHT, 13},
        ScrollCase {"page_left_stops_at_0", 0, 9, 3, CHrbRecordBar::SB_PAGELEFT, 0},
        ScrollCase {"page_left_by_ten", 0, 30, 25, CHrbRecordBar::SB_PAGELEFT, 15},
        ScrollCase {"line_left", 0, 9, 3, CHrbRecordBar::SB_LINELEFT, 2},
        ScrollCase {"line_left_at_0_stays", 0, 9, 0, CHrbRecordBar::SB_LINELEFT, 0},
        ScrollCase {"line_right", 0, 9, 3, CHrbRecordBar::SB_LINERIGHT, 4},
        ScrollCase {"line_right_at_the_end_stays", 0, 9, 9, CHrbRecordBar::SB_LINERIGHT, 9},
        ScrollCase {"line_right_on_an_empty_range", 0, 0, 0, CHrbRecordBar::SB_LINERIGHT, 0},
        ScrollCase {"to_the_left_end", 0, 9, 3, CHrbRecordBar::SB_LEFT, 0},
        ScrollCase {"to_the_right_end", 0, 9, 3, CHrbRecordBar::SB_RIGHT, 9}),
    hrb::test::byCaseName);

// Every click is reported, even one that leaves the value unchanged. From 3, the right arrow gives
// 4, the left arrow gives 3 again, and the page area jumps to the end at 9.
TEST(RecordBar, MouseOnTheScrollBarReportsEveryMove)
{
    EditBarFixture f;
    const WParam id = f.ids.nRecordScrollID;
    // Clicking the centre of the style's rectangle for each part keeps the test independent of the
    // style's arrow and thumb sizes.
    QTest::mouseClick(
        f.scroll, Qt::LeftButton, {}, scrollPart(f.scroll, QStyle::SC_ScrollBarAddLine).center());
    QTest::mouseClick(
        f.scroll, Qt::LeftButton, {}, scrollPart(f.scroll, QStyle::SC_ScrollBarSubLine).center());
    QTest::mouseClick(
        f.scroll, Qt::LeftButton, {}, scrollPart(f.scroll, QStyle::SC_ScrollBarAddPage).center());
    EXPECT_EQ(f.main.positions(id), QList<LParam>({4, 3, 9}));

    // Line left twice from 1: the second click at 0 keeps 0.
    f.main.commands.clear();
    // SetScrollPos reports nothing, so after the clear the list holds only the two clicks'
    // results.
    f.bar.SetScrollPos(1);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(
            f.scroll, Qt::LeftButton, {}, scrollPart(f.scroll, QStyle::SC_ScrollBarSubLine).center());
    EXPECT_EQ(f.main.positions(id), QList<LParam>({0, 0}));

    f.main.commands.clear();
    // scrollPart is called after this range change, so it measures the bar with the empty range.
    f.bar.SetScrollRange(0, 0);
    QTest::mouseClick(
        f.scroll, Qt::LeftButton, {}, scrollPart(f.scroll, QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(f.main.positions(id), QList<LParam>({0})) << "an empty range still reports";
}

TEST(RecordBar, DraggingTheThumbReportsEachPositionEndingWhereItStops)
{
    EditBarFixture f;
    f.bar.SetScrollPos(2);
    const QRect groove = scrollPart(f.scroll, QStyle::SC_ScrollBarGroove);
    const QRect slider = scrollPart(f.scroll, QStyle::SC_ScrollBarSlider);
    // Gives the x of the thumb's centre for a value. This is the groove's left edge plus half the
    // thumb width, plus the style's offset for that value over the free track (groove width minus
    // thumb width). The 0 and 9 match the fixture's range.
    const auto xOf = [&](int value) {
        return groove.left() + slider.width() / 2
            + QStyle::sliderPositionFromValue(0, 9, value, groove.width() - slider.width());
    };
    const int y = slider.center().y();
    // The moves carry LeftButton in their buttons, so the scroll bar treats them as a drag; the
    // release carries NoButton.
    auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, y), f.scroll->mapToGlobal(QPointF(x, y)), Qt::LeftButton, buttons,
            Qt::NoModifier);
        QApplication::sendEvent(f.scroll, &event);
    };
    send(QEvent::MouseButtonPress, xOf(2), Qt::LeftButton);
    for (int v = 3; v <= 7; ++v)
        send(QEvent::MouseMove, xOf(v), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, xOf(7), Qt::NoButton);

    const QList<LParam> reported = f.main.positions(f.ids.nRecordScrollID);
    // Each move from 3 to 7 is reported, and the release reports the thumb's final 7 once more.
    EXPECT_EQ(reported, QList<LParam>({3, 4, 5, 6, 7, 7})) << "each move, then the thumb's final position";
    EXPECT_EQ(f.scroll->value(), 7);
}

// The program folder points at the temporary folder only while the first two bars are built. Their
// colours come from its Hrb.ini: "10 , 20 , 30" parses with blanks around the commas, while 300 is
// out of range and leaves the text colour at its default. The tool bar colour reaches the edit
// bar.
TEST(InfomationBar, ColoursComeFromTheSettingsFile)
{
    hrb::test::TempProgramFolder folder;
    folder.writeFile(QStringLiteral("Hrb.ini"),
        "[Color]\nInformationBarBGColor=10 , 20 , 30\nInformationBarTextColor=300,0,0\n"
        "ToolBarBGColor=1,2,3\n");
    hrb::setProgramFolder(folder.path());
    CHrbInfomationBar info;
    CHrbEditBar edit;
    hrb::setProgramFolder(QString());
    EXPECT_EQ(info.GetBackgroundColor(), QColor(10, 20, 30));
    EXPECT_EQ(info.GetTextColor(), QColor(255, 255, 255)) << "out of range: the default";
    EXPECT_EQ(edit.BarBackColor(), QColor(1, 2, 3));

    // This bar is built after the folder setting is cleared, so it shows the defaults: a
    // background of 51, 51, 153 and text of a single U+3000 character.
    CHrbInfomationBar defaults;
    EXPECT_EQ(defaults.GetBackgroundColor(), QColor(51, 51, 153));
    EXPECT_EQ(defaults.GetText(), QStringLiteral("\u3000"));
}

TEST(InfomationBar, SameTextDoesNotRepaintAndLongTextGrowsTheBar)
{
    // Counts the Paint events that reach the bar. It returns false, so painting still happens.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QWidget frame;
    auto *layout = new QVBoxLayout(&frame);
    auto *info = new CHrbInfomationBar;
    info->installEventFilter(&counter);
    layout->addWidget(info);
    // The stretch below takes the frame's spare height, so the bar keeps its own height instead of
    // filling the 400 pixels.
    layout->addStretch(1);
    frame.resize(260, 400);
    frame.show();
    info->SetText(QStringLiteral("資産"));
    // Lets the pending layout and paint run before the one-line height is measured. The counter is
    // reset afterwards, so only the repeated SetText is counted.
    QApplication::processEvents();
    const int oneLine = info->height();
    counter.paints = 0;
    info->SetText(QStringLiteral("資産"));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    info->SetText(QStringLiteral("とても長いジャンルの名前が二行目に折り返されること"));
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    // Growing by more than the font's point size shows that the bar took at least one more line.
    // CalcFixedLayout must report the same new height.
    EXPECT_GT(info->height(), oneLine + info->GetTextFont().pointSize());
    EXPECT_EQ(info->CalcFixedLayout(false, true).height(), info->height());
}

TEST(MenuBar, LogoSitsAtTheRightEndAndAWideOneShowsItsRightPart)
{
    hrb::test::TempProgramFolder folder;
    const hrb::test::ProgramFolderInUse inUse(folder.path());
    // The logo file is written before each bar is built, and the bar is grabbed at 800 wide.
    const auto barImage = [&](const QImage &logo) {
        logo.save(folder.filePath(QStringLiteral("HrbMenuLogo.bmp")), "BMP");
        CHrbMenuBar bar;
        bar.resize(800, bar.GetHeight());
        return bar.grab().toImage();
    };

    QImage narrow(40, 20, QImage::Format_RGB32);
    narrow.fill(Qt::red);
    const QImage withNarrow = barImage(narrow);
    // A 40-wide logo is right-aligned, covering x 760 to 799. In the bar's 46-pixel height,
    // centring gives (46 - 20) / 2 = 13, so rows 13 to 32 are red. Column 759 and row 12 show the
    // 241 background.
    EXPECT_EQ(QColor(withNarrow.pixel(799, 23)), QColor(Qt::red));
    EXPECT_EQ(QColor(withNarrow.pixel(760, 13)), QColor(Qt::red)) << "centred vertically";
    EXPECT_EQ(QColor(withNarrow.pixel(759, 23)), QColor(241, 241, 241));
    EXPECT_EQ(QColor(withNarrow.pixel(780, 12)), QColor(241, 241, 241));

    QImage wide(400, 20, QImage::Format_RGB32);
    wide.fill(Qt::green);
    for (int y = 0; y < 20; ++y) {
        for (int x = 200; x < 400; ++x)
            wide.setPixel(x, y, qRgb(0, 0, 255));
    }
    const QImage withWide = barImage(wide);
    // Only the part right of the exit button is drawn, from x 586 to 799, which is 214 columns.
    // That is the picture's columns 186 to 399. So x 586 is column 186 (green), and x 600 is
    // column 200, the first blue column.
    EXPECT_EQ(QColor(withWide.pixel(586, 23)), QColor(Qt::green))
        << "from x 586 on: the picture's last 214 pixels";
    EXPECT_EQ(QColor(withWide.pixel(600, 23)), QColor(Qt::blue));
    EXPECT_EQ(QColor(withWide.pixel(585, 23)), QColor(241, 241, 241)) << "the exit button's right edge";

    // The file is removed, so the last bar has no logo and shows the background where the logo
    // was.
    QFile::remove(folder.filePath(QStringLiteral("HrbMenuLogo.bmp")));
    const QImage without = barImage(QImage());
    EXPECT_EQ(QColor(without.pixel(700, 23)), QColor(241, 241, 241));
}

// Picture ids with no picture make AddBitmapButton return false. The left edge then does not
// advance and no button is found under the id.
TEST(MenuBar, AButtonWithoutPicturesIsLeftOut)
{
    CHrbMenuBar bar;
    const int left = bar.LeftEdge();
    EXPECT_FALSE(bar.AddBitmapButton(0xC999, QStringLiteral("無"), 99998, 99999, 0, 0, true));
    EXPECT_EQ(bar.LeftEdge(), left);
    EXPECT_EQ(bar.FindButton(0xC999), nullptr);
}

TEST(RecordBar, StatusTextShowsThePositionOrTheNewCardForm)
{
    // The position is zero-based (2 shows as 3), and each number is right-aligned in five columns.
    // Position -1 and an empty genre show the asterisk form with a trailing space. 99999 + 1 =
    // 100000 is wider than five columns and is kept whole.
    EXPECT_EQ(FormatRecordStatus(2, 12), QStringLiteral("    3/   12"));
    EXPECT_EQ(FormatRecordStatus(-1, 12), QStringLiteral("  *  /   12 "));
    EXPECT_EQ(FormatRecordStatus(0, 0), QStringLiteral("  *  /    0 ")) << "an empty genre";
    EXPECT_EQ(FormatRecordStatus(99999, 100000), QStringLiteral("100000/100000"))
        << "wider than five: not cut";
}

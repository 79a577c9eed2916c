/*
 * Starts CHrbApp over a temporary program folder with a FakeAgent in place of the genre modules.
 * The tests then drive the main frame as a user would: clicks, key presses, genre selection,
 * closing, and registered messages sent through sendCommand. Each test calls start(), which runs
 * InitInstance with the fixture's services; the data-file check and the waits are replaced so
 * nothing blocks. Results are read back from the agent's call log and state, from the recorded
 * message boxes, and from Hrb.ini through ini(). The agent's names and counts line up by index,
 * and agent->active is that index, or -1 when no genre is active.
 */
#include "app/frame/MainFrame.h"
#include "app/HrbApp.h"
#include "app/frame/RightFrame.h"
#include "app/startup/PasswordHash.h"
#include "app/tests/FakeAgent.h"
#include "app/tests/FakeDataFile.h"
#include "app/ui/SplashWindow.h"
#include "gui/controls/ColorTabCtrl.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/TabView.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/winmsg/WindowMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks up a message id by name, so a test can reach the frame's handler for that message through
// sendCommand.
unsigned int msg(const char *name)
{
    return hrb::registerMessage(QString::fromLatin1(name));
}

class App : public ::testing::Test
{
protected:
    hrb::test::TempProgramFolder folder;
    QTemporaryDir lockFolder;
    hrb::test::MessageBoxRecorder boxes;
    // The fixture keeps a raw pointer for inspection while app owns the agent. The pointer is
    // valid only until TearDown resets app.
    FakeAgent *agent = new FakeAgent;
    // The members are built in declaration order, so agent exists before it is handed to app here.
    std::unique_ptr<CHrbApp> app = std::make_unique<CHrbApp>(std::unique_ptr<ModuleAgentPort>(agent));
    CHrbApp::Services services;
    hrb::test::ProgramFolderInUse inUse {folder.path()};

    void SetUp() override
    {
        // The splash screen is turned off so that start() shows only the frame.
        CSplashWindow::EnableSplashScreen(false);
        // The instance lock goes in the test's own temporary folder.
        app->setInstanceFolder(lockFolder.path());
        // The data-file check is answered from the file path alone; the password argument is
        // ignored.
        services.checkDataFile = [](const QString &file, const QString &) { return fakeCheck(file); };
        services.wait = [](int) {};
        // Index 0 has 5 records, index 1 has none and index 2 has 12. These drive the record pane
        // texts checked below.
        agent->names
            = {QStringLiteral("口座$/普通預金"), QStringLiteral("資産$/土地"), QStringLiteral("記録$/日記")};
        agent->counts = {5, 0, 12};
    }
    // app is destroyed before the other members, so the frame and agent are gone before the folder
    // and recorder are.
    void TearDown() override { app.reset(); }

    CHrbApp::Start start(const QStringList &arguments = {QStringLiteral("Hrb")})
    {
        return app->InitInstance(arguments, folder.path(), services);
    }
    CMainFrame &frame() { return *app->mainFrame(); }
    QString ini(const QString &section, const QString &key) const
    {
        // A missing key reads as "<missing>", so a test can check that something was not written.
        return hrb::IniFile::load(folder.iniFile()).value(section, key).value_or(QStringLiteral("<missing>"));
    }
    // Selects a genre as the user does: the tree posts its message and the
    // event loop delivers it.
    void selectGenre(const QString &path)
    {
        frame().genreList().SetSelectItem(path);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(App, FirstStartShowsTheFrameWithTheGenreListAndTheLastGenre)
{
    // LastSelect names the land genre (index 1), which has 0 records, so the pane shows the
    // no-record form.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nLastSelect=資産$/土地\n"));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    QCoreApplication::processEvents();

    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(frame().splitter().sizes().value(0), 170);
    // start() leaves a data file that reads back as "empty".
    EXPECT_EQ(readAll(folder.dataFile()), "empty");
    EXPECT_EQ(agent->active, 1);
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("ドミバ - 土地"));
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("  *  /    0 "));
    EXPECT_NE(app->m_EditBarIDs.nNewID, 0u);
    EXPECT_NE(app->m_MenuBarIDs.nCalendarID, 0u);
}

TEST_F(App, SelectingAGenreAndARecordUpdatesTitleAndStatus)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    selectGenre(QStringLiteral("記録$/日記"));
    EXPECT_EQ(agent->active, 2);
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("ドミバ - 日記"));
    // The diary genre has 12 records, and the pane shows the first.
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("    1/   12"));

    // The record bar reports a move as the scroll command.
    hrb::MainWindow::sendCommand(app->m_EditBarIDs.nRecordScrollID, 2);
    // Scroll position 2 becomes CommandSelect(2) and the pane shows 3: positions count from zero
    // and the pane counts from one.
    EXPECT_EQ(agent->calls.last(), QStringLiteral("CommandSelect(2)"));
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("    3/   12"));

    hrb::test::saveScreenshot(&frame(), QStringLiteral("main-window"));

    // An item that names no module leaves no genre active.
    frame().genreList().InsertItem(new CTreeListItem(QStringLiteral("その他$/メモ")));
    // This path is not among the agent's names, so no genre becomes active and the pane falls back
    // to the no-record form.
    selectGenre(QStringLiteral("その他$/メモ"));
    EXPECT_EQ(agent->active, -1);
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("  *  /    0 "));
}

TEST_F(App, WindowIsNeverSmallerThan640By480)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    frame().resize(300, 200);
    // The 300×200 request is held at the 640×480 minimum.
    EXPECT_EQ(frame().size(), QSize(640, 480));
}

TEST_F(App, ToolBarCommandsRunTheirComponentAfterTheCardCheck)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    int setups = 0, helps = 0;
    QStringList calendar;
    // setups gains 1 only if the calendar was off when setup ran, and 100 otherwise. A count of 1
    // therefore shows the order: disable, run, then enable again.
    app->commands().setup = [&] { setups += calendar == QStringList {QStringLiteral("off")} ? 1 : 100; };
    app->commands().enableCalendar
        = [&](bool on) { calendar << (on ? QStringLiteral("on") : QStringLiteral("off")); };
    app->commands().appHelp = [&] { ++helps; };
    QTest::mouseClick(frame().toolBar().FindButton(app->m_MenuBarIDs.nSetupID), Qt::LeftButton);
    EXPECT_EQ(setups, 1); // with the calendar disabled meanwhile
    EXPECT_EQ(calendar, (QStringList {QStringLiteral("off"), QStringLiteral("on")}));
    // A change check of 0 rejects the card, so the command does not run and setups stays at 1.
    agent->changeCheckResult = 0; // an invalid card ends the command
    QTest::mouseClick(frame().toolBar().FindButton(app->m_MenuBarIDs.nSetupID), Qt::LeftButton);
    EXPECT_EQ(setups, 1);
    frame().activateWindow();
    // The window has to be active before F1 can reach it as a key event.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QTest::keyClick(&frame(), Qt::Key_F1);
    EXPECT_EQ(helps, 1);
    // No print plug-in in the folder: the command does nothing.
    QTest::mouseClick(frame().toolBar().FindButton(app->m_MenuBarIDs.nPrintID), Qt::LeftButton);
    // Pressing print with no print plug-in present leaves the window up and shows nothing.
    EXPECT_TRUE(frame().isVisible());
}

TEST_F(App, EditBarButtonsReachTheHostAndTheRecordBar)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    selectGenre(QStringLiteral("口座$/普通預金"));
    CHrbEditBar &bar = frame().rightFrame().editBar();
    QAbstractButton *newButton = bar.FindButton(app->m_EditBarIDs.nNewID);
    ASSERT_NE(newButton, nullptr);
    QTest::mouseClick(newButton, Qt::LeftButton);
    EXPECT_TRUE(agent->calls.contains(QStringLiteral("CommandNew")));
    // A new card of a genre with 5 records: range 0..5 at 5.
    EXPECT_EQ(bar.recordBar().scrollBar()->maximum(), 5);
    EXPECT_EQ(bar.recordBar().GetScrollPos(), 5);
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("  *  /    5 "));
}

TEST_F(App, RegisteredMessagesAnswerAsTheTableSays)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    void *host = nullptr;
    // The handler writes the agent's address into the pointer passed as lParam and returns 1.
    EXPECT_EQ(
        hrb::MainWindow::sendCommand(msg("HRB2_GET_GENREMODULEAGENT"), reinterpret_cast<hrb::LParam>(&host)),
        1);
    EXPECT_EQ(host, agent);

    // The change notice returns 0 and sets the agent's changed flag.
    EXPECT_EQ(hrb::MainWindow::sendCommand(msg("HRB2_DATA_CHANGED_NOTIFY"), 0), 0);
    EXPECT_TRUE(agent->changed);
    hrb::MainWindow::sendCommand(msg("HRB2_DATA_NOTIFY"), 0);
    hrb::MainWindow::sendCommand(msg("HRB2_DATE_CHANGE"), 0);
    // The data notice and the date change each lead to exactly one ChangeData call.
    EXPECT_EQ(agent->calls.count(QStringLiteral("ChangeData")), 2);

    selectGenre(QStringLiteral("記録$/日記"));
    // Row 4 selects record 3, so grid row 0 is the heading row.
    const int cell[2] = {1, 4}; // column, row
    EXPECT_EQ(hrb::MainWindow::sendCommand(msg("HRB_GRID_SELECTED"), reinterpret_cast<hrb::LParam>(cell)), 1);
    EXPECT_EQ(agent->calls.last(), QStringLiteral("CommandSelect(3)"));

    // The memo limit message, once suppressed, is swallowed once.
    EXPECT_EQ(hrb::MainWindow::sendCommand(msg("HRB_MEMO_ERROR_SET"), 1), 1);
    EXPECT_EQ(hrb::MainWindow::sendCommand(msg("HRB_MEMO_ERROR"), 0), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    hrb::MainWindow::sendCommand(msg("HRB_MEMO_ERROR"), 0);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("1024文字以下で入力してください。")});

    // An unregistered name gets 0.
    EXPECT_EQ(hrb::MainWindow::sendCommand(msg("HRB_SOMETHING_UNKNOWN"), 0), 0);
}

TEST_F(App, ListTabSavesTheCardFirstAndStaysOnAnInvalidCard)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    selectGenre(QStringLiteral("口座$/普通預金"));
    CHrbRightFrame &right = frame().rightFrame();
    QTabBar &tabs = right.tabView().GetTabCtrl();

    // A write result of 0x8000 refuses the tab change. The card stays in front with its edit bar.
    agent->writeResult = 0x8000; // the card does not pass its checks
    tabs.setCurrentIndex(1);
    EXPECT_EQ(right.tabView().GetActiveItem(), 0);
    EXPECT_TRUE(right.editBar().isVisible());

    agent->writeResult = 0;
    // With a write result of 0 the list tab opens and the edit bar hides. skipEmptyNew tells the
    // agent not to save an empty new card.
    tabs.setCurrentIndex(1);
    EXPECT_EQ(right.tabView().GetActiveItem(), 1);
    EXPECT_TRUE(agent->skipEmptyNew);
    EXPECT_FALSE(right.editBar().isVisible());

    tabs.setCurrentIndex(0);
    EXPECT_TRUE(right.editBar().isVisible());
}

struct PlacementCase
{
    const char *name;
    // Holds the Window= value written to the file, or nullptr when the key is left out. The two
    // flags give the state expected after start.
    const char *window; // nullptr: no key
    bool maximized;
    bool minimized;
};

HRB_CASE_FIXTURE(Placement, App, PlacementCase)

TEST_P(Placement, WindowStateFromTheSettingsFile)
{
    // Every case has the same stored rectangle; only the Window key varies.
    QByteArray text = "[WindowLocate]\nLocate_X=30\nLocate_Y=40\nLocate_Width=700\nLocate_Height=500\n";
    if (GetParam().window)
        text += QByteArray("Window=") + GetParam().window + "\n";
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), text));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(frame().isMaximized(), GetParam().maximized);
    EXPECT_EQ(frame().isMinimized(), GetParam().minimized);
    // Position and size are checked only in the normal state, where the stored rectangle applies.
    if (!GetParam().maximized && !GetParam().minimized) {
        // The frame's top-left, title bar included, at the stored place.
        EXPECT_EQ(frame().frameGeometry().topLeft(), QPoint(30, 40));
        EXPECT_EQ(frame().size(), QSize(700, 500));
    }
}

// The stored position was given to the client area, so on a first start
// (1,1) the title bar and its close box lay above the screen. The first size
// is the one the window is made at, not a share of the screen.
TEST_F(App, FirstStartPutsTheWholeFrameOnTheScreen)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    QCoreApplication::processEvents();
    // With no settings file, the frame's outer corner, title bar included, is at (1,1), so the
    // client area starts lower.
    EXPECT_EQ(frame().frameGeometry().topLeft(), QPoint(1, 1));
    EXPECT_GT(frame().geometry().top(), frame().frameGeometry().top());
    EXPECT_EQ(frame().size(), QSize(640, 480));
    ASSERT_TRUE(frame().close());
    // Closing writes the first-start rectangle back unchanged.
    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Locate_X")), QStringLiteral("1"));
    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Locate_Y")), QStringLiteral("1"));
    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Locate_Width")), QStringLiteral("640"));
    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Locate_Height")), QStringLiteral("480"));
}

// A Window value of 1 maximises and 2 minimises. A missing key, 0 or an unknown 7 all show the
// window normally.
INSTANTIATE_TEST_SUITE_P(Cases, Placement,
    ::testing::Values(PlacementCase {"missing", nullptr, false, false},
        PlacementCase {"normal", "0", false, false}, PlacementCase {"maximised", "1", true, false},
        PlacementCase {"minimised", "2", false, true},
        PlacementCase {"unknown_value_shown_normally", "7", false, false}),
    hrb::test::byCaseName);

TEST_F(App, ClosingWritesPlacementSettingsAndTheSelectedGenre)
{
    ASSERT_TRUE(
        folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nNotifyDayKind=1\nNotifyDayAmount=14\n"));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    selectGenre(QStringLiteral("資産$/土地"));
    frame().move(20, 30);
    frame().resize(800, 600);
    QCoreApplication::processEvents();
    // Maximising after the move and resize is what lets close save the last normal rectangle
    // together with Window=1.
    frame().showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame().close());

    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Window")), QStringLiteral("1"));
    // The last normal rectangle, not the maximised one.
    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Locate_X")), QStringLiteral("20"));
    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Locate_Width")), QStringLiteral("800"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("NotifyDayAmount")), QStringLiteral("14"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("DoNotNotify")), QStringLiteral("0"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("LastSelect")), QStringLiteral("資産$/土地"));
    // Closing deactivates the genre, and the database password is never written into the file.
    EXPECT_EQ(agent->active, -1);
    EXPECT_EQ(
        ini(QStringLiteral("Setting"), QStringLiteral("DatabasePassword")), QStringLiteral("<missing>"));
}

TEST_F(App, StartedMaximisedAndClosedKeepsTheRectangleOfTheFile)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"),
        "[WindowLocate]\nLocate_X=30\nLocate_Y=40\nLocate_Width=700\nLocate_Height=500\nWindow=1\n"));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    QCoreApplication::processEvents();
    // The window never had a normal rectangle of its own, so the file's rectangle is written back
    // as it was.
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Window")), QStringLiteral("1"));
    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Locate_X")), QStringLiteral("30"));
    EXPECT_EQ(ini(QStringLiteral("WindowLocate"), QStringLiteral("Locate_Height")), QStringLiteral("500"));
}

namespace {
// A date field that reports an impossible year when it loses the focus, as
// the date controls do.
class BadDateField final : public QLineEdit
{
protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // Sends the date-error message as focus leaves, before the base class handles the event.
        hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB_DATE_ERROR_MESSAGE")), 0);
        QLineEdit::focusOutEvent(event);
    }
};
} // namespace

TEST_F(App, CloseStopsWhenADateFieldReportsAnInvalidYearOnLeaving)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    selectGenre(QStringLiteral("口座$/普通預金"));
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    auto *field = new BadDateField;
    // The field is parented to the agent's card so that it sits inside the frame.
    field->setParent(agent->card);
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // Closing takes the focus from the field, which then reports the error. The close is refused
    // before the database is closed.
    EXPECT_FALSE(frame().close());
    EXPECT_TRUE(frame().isVisible());
    EXPECT_FALSE(agent->calls.contains(QStringLiteral("DatabaseClose")));
}

TEST_F(App, ExitWithChangesAskedNoReturnsToTheStartState)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "records"));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    selectGenre(QStringLiteral("口座$/普通預金"));
    // This write makes the file differ from the copy taken at start.
    ASSERT_TRUE(hrb::files::replaceAtomically(folder.dataFile(), "records+new").ok());
    agent->changed = true;

    // Cancel keeps the window and the changed file. No then closes and puts back the start-up
    // copy, so each close asks once.
    boxes.answer(hrb::IdCancel);
    EXPECT_FALSE(frame().close());
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(readAll(folder.dataFile()), "records+new");

    boxes.answer(hrb::IdNo);
    EXPECT_TRUE(frame().close());
    EXPECT_EQ(readAll(folder.dataFile()), "records");
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("変更を保存しますか？")));
    // The module let go of the file before it was swapped.
    const qsizetype released = agent->calls.lastIndexOf(QStringLiteral("ChangeActiveModule(-1)"));
    EXPECT_GE(released, 0);
    EXPECT_GT(released, agent->calls.lastIndexOf(QStringLiteral("DatabaseClose")));
}

TEST_F(App, ExitWithoutChangesPutsTheStartupCopyBackUnasked)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "records"));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(frame().close());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(readAll(folder.dataFile()), "records");
    // An unchanged file is put back silently and no .BAK is left behind.
    EXPECT_FALSE(hrb::files::exists(folder.filePath(QStringLiteral("data/default.BAK"))));
}

TEST_F(App, FailedSwapAtExitIsReportedAndTheWindowStays)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "records"));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    selectGenre(QStringLiteral("記録$/日記"));
    // The hook fails every rename, so the swap at exit cannot complete.
    hrb::files::setFaultHook(
        [](const QString &step, const QString &) { return step == QLatin1String("rename"); });
    EXPECT_FALSE(frame().close());
    hrb::files::setFaultHook(nullptr);
    EXPECT_TRUE(frame().isVisible());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    // The error box carries the program's own text, not the system's failure text.
    EXPECT_FALSE(boxes.texts()[0].contains(QLatin1String("failed"))) << "no system text in the box";
    EXPECT_EQ(agent->active, 2); // the genre is back
    // After the failed swap the start-up copy remains as default.BAK, and the genre is active
    // again.
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("data/default.BAK"))), "records");
}

TEST_F(App, ExitStopsOnADateErrorOrAnInvalidCard)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    // A check result of 0 stops the exit and 1 lets it proceed.
    agent->changeCheckResult = 0;
    EXPECT_FALSE(frame().close());
    agent->changeCheckResult = 1;
    EXPECT_TRUE(frame().close());
}

TEST_F(App, ClearTextLoginRowIsWrittenAgainAfterTheRightPassword)
{
    QString written;
    int asked = 0;
    services.readLoginPassword = [](const QString &, const QString &password) {
        // The row is read with the built-in database password, and it comes back in clear text.
        EXPECT_EQ(password, QStringLiteral("kopfet-7.3"));
        return QStringLiteral("MyPass");
    };
    services.writeLoginPassword = [&](const QString &, const QString &, const QString &text) {
        written = text;
        return true;
    };
    services.askPassword = [&]() -> std::optional<QString> {
        // The first answer differs only in case, so it is refused with one box; the second
        // matches.
        return ++asked == 1 ? QStringLiteral("mypass") : QStringLiteral("MyPass");
    };
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("パスワードが違います。")});
    // Written again through the password table, which stores the hash.
    EXPECT_EQ(written, QStringLiteral("MyPass"));
}

TEST_F(App, CancelledLoginEndsWithoutAWindow)
{
    bool written = false;
    // The stored row is hashed, and a cancelled prompt gives Exit with no frame and nothing
    // written.
    services.readLoginPassword
        = [](const QString &, const QString &) { return hrb::login::hashPassword(QStringLiteral("pw")); };
    services.writeLoginPassword
        = [&](const QString &, const QString &, const QString &) { return written = true; };
    services.askPassword = []() -> std::optional<QString> { return std::nullopt; };
    EXPECT_EQ(start(), CHrbApp::Start::Exit);
    EXPECT_EQ(app->mainFrame(), nullptr);
    EXPECT_FALSE(written);
}

TEST_F(App, DatabasePasswordIsASettingWithTheBuiltInDefault)
{
    // Without a settings file the built-in default applies, and a DatabasePassword key overrides
    // it.
    EXPECT_EQ(hrb::app::AppSettings::forProgramFolder(folder.path()).password, QStringLiteral("kopfet-7.3"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nDatabasePassword=other-key\n"));
    EXPECT_EQ(hrb::app::AppSettings::forProgramFolder(folder.path()).password, QStringLiteral("other-key"));
}

TEST_F(App, AutomationStartReturnsAtOnce)
{
    // Both the - and / prefixes count, and /automation counts in lower case too.
    for (const char *flag : {"-Embedding", "/Embedding", "-Automation", "/automation"})
        EXPECT_TRUE(isAutomationStart({QStringLiteral("Hrb"), QString::fromLatin1(flag)})) << flag;
    EXPECT_FALSE(isAutomationStart({QStringLiteral("Hrb"), QStringLiteral("file.hrb")}));
    // An automation start returns Exit at once: there is no frame and no data file is made.
    EXPECT_EQ(start({QStringLiteral("Hrb"), QStringLiteral("-Embedding")}), CHrbApp::Start::Exit);
    EXPECT_EQ(app->mainFrame(), nullptr);
    EXPECT_FALSE(hrb::files::exists(folder.dataFile()));
}

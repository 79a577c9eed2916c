/*
 * Starts the real program over a test folder and checks, through its main window, which genre
 * module the host makes active and what the record bar reports. The fixture adds the host's test
 * genres and skips the test when one is missing; start runs InitInstance with the database
 * services but no notification. One test follows the genre named by LastSelect in Hrb.ini through
 * record moves and a new card. The other switches genre from the list, looks up the host through a
 * main-window message and closes the window.
 */
#include "app/HrbApp.h"
#include "app/frame/HostAgent.h"
#include "app/frame/RightFrame.h"
#include "app/tests/ProgramFolderTest.h"
#include "app/ui/SplashWindow.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/TabView.h"
#include "platform/core/ProgramFolder.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The program over a folder holding three of the host's test genres and a
// real data file.
class HostStartup : public ProgramFolderTest<>
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        const QString missing = addHostTestGenres();
        if (!missing.isEmpty())
            GTEST_SKIP() << "test genre missing: " << missing.toStdString();
    }
    CHrbApp::Start start()
    {
        CHrbApp::Services services = CHrbApp::databaseServices();
        // The test genres' items are due today; the notification has its own tests.
        services.notify = nullptr;
        return app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services);
    }
};

} // namespace

TEST_F(HostStartup, LastGenreIsActiveWithItsCardTitleAndRecordPosition)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nLastSelect=記録$/日記\n"));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    QCoreApplication::processEvents();

    // The host agent wrapped by the app's agent is the object whose modules and active index are
    // checked.
    auto &host = static_cast<HostAgent &>(app->agent()).agent();
    EXPECT_EQ(host.ModuleCount(), 3);
    ASSERT_GE(host.ActiveIndex(), 0);
    EXPECT_EQ(host[host.ActiveIndex()].Name(), QStringLiteral("記録$/日記"));
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("ドミバ - 日記"));
    EXPECT_EQ(frame().rightFrame().infomationBar().GetText(), QStringLiteral("日記"));
    EXPECT_NE(frame().rightFrame().tabView().GetCardForm(), nullptr);
    // The record pane reads position over count: record 1 of the genre's 2.
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("    1/    2"));

    // The record bar's last-record button moves to record 2.
    hrb::MainWindow::sendCommand(app->m_EditBarIDs.nRecordScrollID, 1);
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("    2/    2"));
    hrb::test::saveScreenshot(&frame(), QStringLiteral("main-window-genres"));

    // A new card.
    QTest::mouseClick(frame().rightFrame().editBar().FindButton(app->m_EditBarIDs.nNewID), Qt::LeftButton);
    // A new card shows * in place of its position while the count stays at 2.
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("  *  /    2 "));
}

TEST_F(HostStartup, SwitchingGenresAndClosingLeaveNoModuleActive)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    frame().genreList().SetSelectItem(QStringLiteral("資産$/土地"));
    // Lets posted events run before the window title and record pane are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("ドミバ - 土地"));
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("    1/    1"));

    void *host = nullptr;
    // The lookup message writes the host's address into the variable its parameter points at.
    hrb::MainWindow::sendCommand(
        CHrbGenreModuleAgent::LookupMessageID(), reinterpret_cast<hrb::LParam>(&host));
    EXPECT_EQ(host, &static_cast<HostAgent &>(app->agent()).agent());
    EXPECT_EQ(CHrbGenreModuleAgent::FromMainWindow(), host);

    ASSERT_TRUE(frame().close());
    // Closing the main window deactivates the module, leaving index -1.
    EXPECT_EQ(static_cast<HostAgent &>(app->agent()).agent().ActiveIndex(), -1);
}

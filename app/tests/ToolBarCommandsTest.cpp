/*
 * Drives the started program through its tool bar and checks what each command leaves behind: the
 * data file's rows, the ini file, message boxes, each test genre's call log and the print request
 * file. ProgramWithGenres prepares a program folder with three test genres, an ini file that
 * selects the diary genre, and a data file of two rows. It also replaces the backup, restore and
 * help dialogs with lambdas that answer from its fields. ToolBarCommands starts the program with
 * the start-up notification switched off, so its tests begin at the main window. The notification
 * tests use ProgramWithGenres directly and call start() themselves. A test sets the field a dialog
 * reads before it clicks the button that opens the dialog.
 */
#include "app/HrbApp.h"
#include "app/backup/tests/BackupTestData.h"
#include "app/frame/FrameCommandSet.h"
#include "app/frame/HostAgent.h"
#include "app/settings/HrbSettingSheet.h"
#include "app/tests/ProgramFolderTest.h"
#include "app/ui/LoginDlg.h"
#include "app/ui/SplashWindow.h"
#include "calendar/notify/HrbNotifyDlg.h"
#include "calendar/window/CalendarMainFrame.h"
#include "gui/controls/ColorTabCtrl.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/MenuBar.h"
#include "host/tests/AgentHarness.h"
#include "lookup/comdlg/HrbProfitLostDlg.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/Controls.h"
#include "platform/testing/CraftedPages.h"
#include "platform/testing/IniText.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/testing/WhenModal.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace hrb::test;

namespace {

// The program over a folder holding three test genres and a data file of
// two rows, with the tool bar's dialogs answered by the test.
class ProgramWithGenres : public ProgramFolderTest<>
{
protected:
    // The lambdas set in SetUp read target and source only when a dialog is asked for, so a test
    // can set those after start().
    CHrbApp::Services services = CHrbApp::databaseServices();
    // An empty optional acts as a cancelled dialog: the last step of the backup test resets it and
    // expects no message box.
    std::optional<QString> target; // the backup's save dialog answers this
    std::optional<QString> source; // the restore's open dialog
    // Both dialog lambdas append the folder they were offered, in call order, so one backup leaves
    // exactly one entry.
    QStringList offeredFolders;
    // openHelp records the URL and reports success, so no viewer is started.
    QList<QUrl> opened; // help files handed to the viewer

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // addHostTestGenres names the first genre it could not add, or returns an empty text; a
        // missing genre skips the test rather than failing it.
        const QString missing = addHostTestGenres();
        if (!missing.isEmpty())
            GTEST_SKIP() << "test genre missing: " << missing.toStdString();
        // LastSelect makes the diary genre active at start, and DatabasePassword is the key that
        // addRows and the record set use for the data file.
        ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"),
            "[Setting]\nLastSelect=記録$/日記\nDatabasePassword=" + kKey.toUtf8() + "\n"));
        ASSERT_TRUE(QDir().mkpath(folder.dataFolder()));
        // The two rows are the ones the tests later expect by the names r0 and r1.
        ASSERT_TRUE(addRows(folder.dataFile(), 2));

        services.dialogs.backup.chooseTarget = [this](QWidget *, const QString &start, const QString &) {
            offeredFolders << start;
            return target;
        };
        services.dialogs.backup.chooseSource = [this](QWidget *, const QString &start, const QString &) {
            offeredFolders << start;
            return source;
        };
        // The backup's wait does nothing, so a test does not pause inside the command.
        services.dialogs.backup.wait = [](int) {};
        services.dialogs.openHelp = [this](const QUrl &url) {
            opened << url;
            return true;
        };
    }
    void start()
    {
        // Anything other than Start::Run fails the test here; processEvents then lets the events
        // posted during start-up run before the test acts.
        ASSERT_EQ(app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services), CHrbApp::Start::Run);
        QCoreApplication::processEvents();
    }
    // The static_cast assumes the application's agent is a HostAgent.
    CHrbGenreModuleAgent &host() { return static_cast<HostAgent &>(app->agent()).agent(); }
    void click(unsigned int id)
    {
        // FindButton gives null for an id with no button, which the assertion turns into a failure
        // instead of a crash.
        QAbstractButton *button = frame().toolBar().FindButton(id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The calls a test genre took, oldest first.
    QStringList genreLog(int module)
    {
        // A genre without the FakeGenre_Log export yields an empty list; otherwise its
        // comma-separated log is split into one entry per call.
        auto log = hrb::test::genreExport<const char *(*)()>(host(), module, "FakeGenre_Log");
        return log ? QString::fromUtf8(log()).split(u',') : QStringList();
    }
    // The print request the stand-in plug-in wrote, line by line.
    QStringList printRequest() const
    {
        // A missing request file reads as an empty list, which is how the print test tells that no
        // plug-in ran.
        QFile file(folder.filePath(QStringLiteral("data/print-request.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n');
    }
    bool installPrintPlugIn() const
    {
        // QFile::copy does not overwrite, so a second install into the same folder returns false.
        return QFile::copy(QDir(hrb::test::buildPath(QStringLiteral("tests/fakeprint")))
                               .filePath(QStringLiteral("HrbPrn.so")),
            folder.filePath(QStringLiteral("HrbPrn.so")));
    }
};

// The program started; the notification at start-up is tested on its own.
class ToolBarCommands : public ProgramWithGenres
{
protected:
    void SetUp() override
    {
        ProgramWithGenres::SetUp();
        // A skipped or failed base setup leaves the folder half made; starting the program over it
        // is not attempted.
        if (IsSkipped() || HasFatalFailure())
            return;
        // With notify null, no notification dialog appears during start().
        services.notify = nullptr;
        start();
    }
};

} // namespace

TEST_F(ToolBarCommands, BackupWritesTheFileAndRestoreBringsItsRecordsBack)
{
    const QString backup = folder.filePath(QStringLiteral("backup.hrb"));
    target = backup;
    click(app->m_MenuBarIDs.nBackupID);
    EXPECT_EQ(names(backup), (QStringList {QStringLiteral("r0"), QStringLiteral("r1")}));
    // Only the save dialog was asked, and it was offered the data folder.
    EXPECT_EQ(offeredFolders, QStringList {folder.dataFolder()});
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_FALSE(host().m_bDataChanged) << "a backup leaves the data file as it was";

    // Records added after the backup; the genre shows its second record.
    ASSERT_TRUE(addRows(folder.dataFile(), 1, QStringLiteral("x")));
    // Scrolls the record pane to index 1; the pane still counts two because the row added from
    // outside has not been read by the genre.
    hrb::MainWindow::sendCommand(app->m_EditBarIDs.nRecordScrollID, 1);
    ASSERT_EQ(frame().recordPane().text(), QStringLiteral("    2/    2"));

    // An open calendar fetches the restored items.
    click(app->m_MenuBarIDs.nCalendarID);
    // The diary genre is active, and its log before the restore is the baseline that the counts
    // below are compared against.
    const int diary = host().ActiveIndex();
    const QStringList before = genreLog(diary);
    ASSERT_GT(before.count(QStringLiteral("GetNotifyData 0")), 0);

    source = backup;
    click(app->m_MenuBarIDs.nRestoreID);
    EXPECT_EQ(names(folder.dataFile()), (QStringList {QStringLiteral("r0"), QStringLiteral("r1")}));
    const QStringList after = genreLog(diary);
    // A restore makes the genre reload its list exactly once.
    EXPECT_EQ(after.count(QStringLiteral("ReloadList")), before.count(QStringLiteral("ReloadList")) + 1);
    EXPECT_GT(
        after.count(QStringLiteral("GetNotifyData 0")), before.count(QStringLiteral("GetNotifyData 0")));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(host().m_bDataChanged) << "a restore is a change asked about at exit";
    // The genre read its list again and shows its first record.
    EXPECT_EQ(frame().recordPane().text(), QStringLiteral("    1/    2"));

    // A cancelled dialog does nothing.
    target.reset();
    // With target reset, the save dialog answers as cancelled.
    click(app->m_MenuBarIDs.nBackupID);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A restore renames another file over the data file: a read of the old
// file's pages still to come would have answered about the file that left,
// and the restored file is the program's own at exit, not one put there
// from outside.
TEST_F(ToolBarCommands, RestoreStopsTheReadOfTheOldFilesPagesAndItsFileIsKeptAtExit)
{
    const QString backup = folder.filePath(QStringLiteral("backup.hrb"));
    ASSERT_TRUE(addRows(backup, 3, QStringLiteral("b")));
    // The read check of the data file's pages was started at start and has not answered yet; the
    // restore must stop it.
    hrb::app::DataFileReadCheck *read = app->readCheck();
    ASSERT_NE(read, nullptr);
    ASSERT_FALSE(read->answered());

    source = backup;
    click(app->m_MenuBarIDs.nRestoreID);
    EXPECT_TRUE(read->stopped());
    EXPECT_EQ(app->dataFileLife()->step(), hrb::app::DataFileLife::Step::InUse);

    // Answers Yes to the save question at close; the data file then holds the three restored rows
    // and no .BAK file is left behind.
    boxes.answer(hrb::IdYes);
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("変更を保存しますか？")});
    EXPECT_EQ(names(folder.dataFile()),
        (QStringList {QStringLiteral("b0"), QStringLiteral("b1"), QStringLiteral("b2")}));
    EXPECT_FALSE(hrb::files::exists(folder.filePath(QStringLiteral("data/default.BAK"))));
}

// A backup whose damage reads without an error (a memo's overflow pages
// looping) was restored: its memo came in with its last 4 KB repeated, as
// data every later check called sound.
TEST_F(ToolBarCommands, RestoreRefusesABackupThatDoesNotReadWholeAndTheRecordsStay)
{
    const QString backup = folder.filePath(QStringLiteral("looping.hrb"));
    ASSERT_TRUE(addRows(backup, 3, QStringLiteral("b")));
    QString why;
    // Adds pages whose memo overflow chain loops back on itself, written with the same key as the
    // rows.
    ASSERT_TRUE(hrb::test::addCraftedPages(backup, utf8(kKey), hrb::test::CraftedPages::LoopingMemo, &why))
        << why.toStdString();
    auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The data file's bytes and the pane's text are captured before the restore, so the refusal
    // can be checked to leave both exactly as they were.
    const QByteArray data = bytes(folder.dataFile());
    const QString shown = frame().recordPane().text();

    source = backup;
    click(app->m_MenuBarIDs.nRestoreID);
    // The refusal is reported by one message box and nothing else.
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("バージョンが異なるかデータファイルが壊れている可能性があります。")});
    EXPECT_EQ(bytes(folder.dataFile()), data);
    EXPECT_EQ(names(folder.dataFile()), (QStringList {QStringLiteral("r0"), QStringLiteral("r1")}));
    EXPECT_FALSE(host().m_bDataChanged);
    EXPECT_EQ(frame().recordPane().text(), shown);
}

TEST_F(ToolBarCommands, RestoreAsksTheFilesPasswordWithTheLoginDialogsConfirmation)
{
    const QString backup = folder.filePath(QStringLiteral("locked.hrb"));
    ASSERT_TRUE(addRows(backup, 3, QStringLiteral("b")));
    // Gives the backup a password of its own, distinct from the database key.
    ASSERT_TRUE(hrb::app::passwordTableAccess().write(backup, kKey, QStringLiteral("secret")));

    QStringList seen;
    // Checks that the modal dialog is the login dialog, records its mode and title, then types the
    // password and presses Return.
    const auto answer = [&seen](QWidget *dialog, const QString &typed) {
        auto *login = qobject_cast<CLoginDlg *>(dialog);
        ASSERT_NE(login, nullptr);
        seen << QStringLiteral("%1 %2").arg(login->mode()).arg(login->windowTitle());
        login->passwordEdit()->setText(typed);
        QTest::keyClick(login->passwordEdit(), Qt::Key_Return);
    };
    // The first dialog is answered with a wrongly cased password; the handler registered inside it
    // answers the dialog that follows with the right one. The result is two dialogs, one mismatch
    // box, and then the restore goes ahead.
    whenModal([&](QWidget *dialog) {
        whenModal([&](QWidget *again) { answer(again, QStringLiteral("secret")); });
        answer(dialog, QStringLiteral("Secret"));
    });
    source = backup;
    click(app->m_MenuBarIDs.nRestoreID);

    // Both dialogs show mode 0 with the same title.
    EXPECT_EQ(seen, QStringList(2, QStringLiteral("0 ドミバ - パスワード確認画面")));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("パスワードが違います。")});
    EXPECT_EQ(names(folder.dataFile()),
        (QStringList {QStringLiteral("b0"), QStringLiteral("b1"), QStringLiteral("b2")}));
}

TEST_F(ToolBarCommands, SettingsSheetStoresIntoTheIniFileTheGenreListAndTheApplication)
{
    bool shown = false;
    // The handler runs while the settings sheet is modal, changes one setting on each of its three
    // pages, then presses OK.
    whenModal([&](QWidget *dialog) {
        auto *sheet = dynamic_cast<CHrbSettingSheet *>(dialog);
        ASSERT_NE(sheet, nullptr);
        shown = true;
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("設定"));
        EXPECT_EQ(sheet->parentWidget(), &frame());
        saveScreenshot(sheet, QStringLiteral("main-window-settings-sheet"));
        // The folder field, on a row of its own but for 参照..., was left so
        // narrow at the sheet's own size that a usual path scrolled.
        QLineEdit *folderField = control<QLineEdit>(&sheet->generalPage(), 1001);
        ASSERT_NE(folderField, nullptr);
        const QString usual = QStringLiteral("/home/yamada/household/data");
        // The field must fit the usual path with 12 pixels to spare.
        EXPECT_GT(folderField->width(), folderField->fontMetrics().horizontalAdvance(usual) + 12);

        QLineEdit *file = control<QLineEdit>(&sheet->generalPage(), 1002);
        ASSERT_NE(file, nullptr);
        file->setFocus();
        file->selectAll();
        // Replaces the whole file field with "household", the value expected under BkupFile.
        QTest::keyClicks(file, QStringLiteral("household"));

        CColorTabCtrl &tabs = sheet->GetTabControl();
        // Tab 1 is the genre page, where Space on the account group unchecks it and is stored as 0
        // under Genre.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
        QListWidget *groups = control<QListWidget>(&sheet->genrePage(), 1007);
        ASSERT_NE(groups, nullptr);
        const QList<QListWidgetItem *> account = groups->findItems(QStringLiteral("口座"), Qt::MatchExactly);
        ASSERT_EQ(account.size(), 1);
        groups->setFocus();
        groups->setCurrentItem(account[0]);
        QTest::keyClick(groups, Qt::Key_Space);

        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
        QRadioButton *noNotify = control<QRadioButton>(&sheet->notifyPage(), 1003);
        ASSERT_NE(noNotify, nullptr);
        // Clicks six pixels from the left edge at half the button's height.
        QTest::mouseClick(noNotify, Qt::LeftButton, {}, QPoint(6, noNotify->height() / 2));

        QTest::mouseClick(sheet->GetButton(CColorPropertySheet::IDOK), Qt::LeftButton);
    });
    // The click returns only after the handler has pressed OK; shown proves the handler ran at
    // all.
    click(app->m_MenuBarIDs.nSetupID);
    ASSERT_TRUE(shown);

    EXPECT_EQ(iniText(folder.iniFile(), "Setting", "BkupFile"), QStringLiteral("household"));
    EXPECT_EQ(iniText(folder.iniFile(), "Genre", "口座"), QStringLiteral("0"));
    // The genre list was built again without the hidden group.
    EXPECT_EQ(frame().genreList().FindItem(QStringLiteral("口座")), nullptr);
    EXPECT_NE(frame().genreList().FindItem(QStringLiteral("資産")), nullptr);
    // The notification settings went to the application, which writes them
    // at exit.
    EXPECT_TRUE(app->m_settings.doNotNotify);
    // DoNotNotify reaches the ini file only at close, not when OK is pressed.
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(iniText(folder.iniFile(), "Setting", "DoNotNotify"), QStringLiteral("1"));
}

TEST_F(ToolBarCommands, PrintHandsTheModulesToThePlugInAndWithoutOneDoesNothing)
{
    // With no HrbPrn.so in the folder, printing writes no request, shows no box and leaves no
    // modal dialog.
    click(app->m_MenuBarIDs.nPrintID);
    EXPECT_TRUE(printRequest().isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The plug-in is looked for again on the next request.
    ASSERT_TRUE(installPrintPlugIn());
    click(app->m_MenuBarIDs.nPrintID);
    const QStringList lines = printRequest();
    // At least ten lines are needed because indices up to 9 are read below.
    ASSERT_GE(lines.size(), 10);
    // Module order is the order of the plug-ins' names.
    EXPECT_EQ(lines[0], QStringLiteral("口座$/普通預金,資産$/土地,記録$/日記"));
    EXPECT_EQ(lines[1], QStringLiteral("FakeAccount,FakeAsset,FakeDiary"));
    // With the modules ordered account, asset, diary and LastSelect naming the diary, 2 is the
    // diary's zero-based index.
    EXPECT_EQ(lines[5], QStringLiteral("2")); // the selected genre
    EXPECT_EQ(lines[6], QStringLiteral("3"));
    EXPECT_EQ(lines[7], kKey);
    // The calendar was never opened in this test.
    EXPECT_EQ(lines[9], QStringLiteral("no calendar"));
}

TEST_F(ToolBarCommands, ProfitAndLossReadsTheDataFile)
{
    {
        // An account genre's table holding one balance.
        CHrbDaoRecordSet rs;
        // The record set is scoped so that it is closed before the program reads the account
        // table.
        ASSERT_TRUE(rs.OpenDB(utf8(folder.dataFile()).constData(), utf8(kKey).constData()));
        ASSERT_TRUE(rs.CreateTable("ACCOUNT") && rs.CreateField("ID", 4, 0, 0x10)
            && rs.CreateField("Balance", 5, 0, 0) && rs.AddTable() && rs.CloseTable());
        ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM ACCOUNT")));
        QStringList row {QStringLiteral("1234")};
        ASSERT_TRUE(rs.AddRecValue(&row, 0));
    }
    QString total;
    whenModal([&](QWidget *dialog) {
        ASSERT_NE(qobject_cast<CHrbProfitLostDlg *>(dialog), nullptr);
        EXPECT_EQ(dialog->parentWidget(), &frame());
        // The dialog's control 1001 shows the total; clicking control 1 closes the dialog.
        total = qobject_cast<QLineEdit *>(hrb::controlById(dialog, 1001))->text();
        QTest::mouseClick(qobject_cast<QPushButton *>(hrb::controlById(dialog, 1)), Qt::LeftButton);
    });
    click(app->m_MenuBarIDs.nProfitLostID);
    // The stored 1234 comes back with a thousands separator.
    EXPECT_EQ(total, QStringLiteral("1,234"));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(ToolBarCommands, HelpOpensTheFilesOfTheHelpFolderAndTellsOfAMissingOne)
{
    // No help file exists yet, so a box naming HRB20.CHM under Help is the only result.
    click(app->m_MenuBarIDs.nHelpID);
    const QString appHelp = QDir(folder.path()).filePath(QStringLiteral("Help/HRB20.CHM"));
    EXPECT_EQ(
        boxes.texts(), QStringList {QStringLiteral("ヘルプファイル %1 を開けませんでした。").arg(appHelp)});
    EXPECT_TRUE(opened.isEmpty());

    // The active genre's help.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Help/HrbFakeDiary.chm"), "help"));
    // The box from the previous step is cleared so that the check below sees only new boxes.
    boxes.clear();
    click(app->m_MenuBarIDs.nExampleID);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).fileName(), QStringLiteral("HrbFakeDiary.chm"));
}

TEST_F(ToolBarCommands, CalendarButtonOpensAndClosesTheWindowWhichDialogsDisable)
{
    click(app->m_MenuBarIDs.nCalendarID);
    // The QPointer turns null once the window is deleted, which is how closing is checked below.
    QPointer<CCalendarMainFrame> calendar = frame().findChild<CCalendarMainFrame *>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_TRUE(calendar->isWindow());
    EXPECT_EQ(calendar->windowTitle(), QStringLiteral("カレンダー"));
    saveScreenshot(calendar, QStringLiteral("main-window-calendar"));

    // Disabled while a tool-bar dialog is up: the print request says so.
    ASSERT_TRUE(installPrintPlugIn());
    click(app->m_MenuBarIDs.nPrintID);
    // While the print dialog is up the plug-in finds the calendar disabled; afterwards it is
    // enabled again.
    EXPECT_EQ(printRequest().value(9), QStringLiteral("calendar disabled"));
    EXPECT_TRUE(calendar->isEnabled());
    // And when a component asks.
    hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_CALWND_ENABLE")), 0);
    EXPECT_FALSE(calendar->isEnabled());
    hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_CALWND_ENABLE")), 1);
    EXPECT_TRUE(calendar->isEnabled());

    // A second click closes the window and deletes it.
    click(app->m_MenuBarIDs.nCalendarID);
    EXPECT_TRUE(calendar.isNull());

    // A window the user closed is opened anew by the next click.
    click(app->m_MenuBarIDs.nCalendarID);
    calendar = frame().findChild<CCalendarMainFrame *>();
    ASSERT_NE(calendar, nullptr);
    // After the user closes the window, the next click makes a new one; flushing deferred deletes
    // removes the old object, so the find below must return a different window.
    ASSERT_TRUE(calendar->close());
    click(app->m_MenuBarIDs.nCalendarID);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calendar.isNull());
    calendar = frame().findChild<CCalendarMainFrame *>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());

    // The shut-down closes it first.
    ASSERT_TRUE(frame().close());
    EXPECT_TRUE(calendar.isNull());
}

TEST_F(ProgramWithGenres, StartupNotificationShowsTheDueItemsOverTheMainWindow)
{
    // A value of -1 here means the notification dialog never appeared.
    int rows = -1;
    whenModal([&](QWidget *dialog) {
        auto *notify = qobject_cast<CHrbNotifyDlg *>(dialog);
        ASSERT_NE(notify, nullptr);
        // The notification is parented to the main frame, which is already visible.
        EXPECT_EQ(notify->parentWidget(), app->mainFrame());
        EXPECT_TRUE(app->mainFrame()->isVisible());
        rows = int(notify->Items().size());
        saveScreenshot(notify, QStringLiteral("main-window-startup-notification"));
        QTest::mouseClick(notify->CancelButton(), Qt::LeftButton);
    });
    start();
    // Each test genre's records are due today.
    EXPECT_EQ(rows, 4);
}

TEST_F(ProgramWithGenres, StartupNotificationSwitchedOffIsNotAsked)
{
    // The ini file is rewritten without LastSelect and with DoNotNotify set; the notify lambda
    // counts calls, and none is expected.
    ASSERT_TRUE(folder.writeFile(
        QStringLiteral("Hrb.ini"), "[Setting]\nDoNotNotify=1\nDatabasePassword=" + kKey.toUtf8() + "\n"));
    int asked = 0;
    services.notify = [&](QWidget *, const hrb::app::AppSettings &) { ++asked; };
    start();
    EXPECT_EQ(asked, 0);
}

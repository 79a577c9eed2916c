// The user's main road through the real program: records typed into two
// real genres, the exit question, and what the next start shows.

#include "app/HrbApp.h"
#include "app/frame/HostAgent.h"
#include "app/frame/RightFrame.h"
#include "app/startup/DataFileLife.h"
#include "app/startup/DataFileReadCheck.h"
#include "app/tests/FakeDataFile.h"
#include "app/tests/ProgramFolderTest.h"
#include "app/ui/SplashWindow.h"
#include "calendar/notify/HrbNotifyDlg.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/MenuBar.h"
#include "gui/controls/TabView.h"
#include "host/CalendarDataInfo.h"
#include "platform/core/ProgramFolder.h"
#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/dao/TableDef.h"
#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/EncryptedPage.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/LogCapture.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PageSize.h"
#include "platform/testing/PrintText.h"
#include "platform/testing/QueryRows.h"
#include "platform/testing/SaveCuts.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/testing/WhenModal.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <mutex>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include <unistd.h>

using hrb::test::whenModal;

namespace {

const QString kDiary = QStringLiteral("記録$/日記・予定");
const QString kHealth = QStringLiteral("健康$/健康状態");
const QDate kToday(2026, 12, 14);

// The diary card's contents memo; the health card's name combo and weight.
constexpr int kDiaryContents = 29003;
constexpr int kHealthName = 28024;
constexpr int kHealthWeight = 26005;

// The program over a folder holding the real diary and health genres.
class RealGenres : public ProgramFolderTest<>
{
protected:
    hrb::test::FixedClock clock {kToday};

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        const QString missing = addPlugins(
            hrb::test::buildPath(QStringLiteral("bin")), {"HrbDialy.so", "HrbHealth.so"}, Put::Link);
        if (!missing.isEmpty())
            GTEST_SKIP() << "genre missing: " << missing.toStdString();
    }

    void start(const CHrbApp::Services &services)
    {
        renewApp();
        ASSERT_EQ(app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services), CHrbApp::Start::Run);
        QCoreApplication::processEvents();
    }
    CHrbGenreModuleAgent &host() { return static_cast<HostAgent &>(app->agent()).agent(); }

    void select(const QString &genre)
    {
        frame().genreList().SetSelectItem(genre);
        QCoreApplication::processEvents();
        ASSERT_GE(host().ActiveIndex(), 0);
        ASSERT_EQ(host()[host().ActiveIndex()].Name(), genre);
    }
    int count(const QString &genre)
    {
        int n = -1;
        host()[host().IndexOfName(genre)].DataCount(n);
        return n;
    }
    template<class T> T *field(int id)
    {
        auto *area = qobject_cast<QScrollArea *>(frame().rightFrame().tabView().GetCardForm());
        QWidget *card = area ? area->widget() : nullptr;
        return card ? qobject_cast<T *>(hrb::controlById(card, id)) : nullptr;
    }
    void type(QWidget *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Japanese arrives from the input method as a committed string.
        QString ascii;
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                ascii += c;
                continue;
            }
            QTest::keyClicks(edit, ascii);
            ascii.clear();
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(edit, &commit);
        }
        QTest::keyClicks(edit, ascii);
    }
    void clickEditBar(unsigned int id)
    {
        QAbstractButton *button = frame().rightFrame().editBar().FindButton(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The comments of the items dated in this week (notify-flagged only).
    QStringList notifyComments()
    {
        hrb::DateTime from(QDateTime(kToday.addDays(-3), QTime(0, 0)));
        hrb::DateTime to(QDateTime(kToday.addDays(3), QTime(23, 59)));
        CalendarItemList items;
        EXPECT_EQ(host().GetNotifyData(from, to, &items, 1), 1);
        QStringList comments;
        for (CCalendarDataInfo *item : std::as_const(items)) {
            comments << item->GetComment();
            delete item;
        }
        return comments;
    }
};

class MainRoad : public RealGenres, public ::testing::WithParamInterface<bool>
{ };

} // namespace

TEST_P(MainRoad, RecordsTypedAndSavedAreThereAfterTheRestartOnlyWhenKeptAtExit)
{
    const bool keep = GetParam();
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr; // nothing is due in a new data file
    start(services);
    ASSERT_FALSE(HasFatalFailure());

    // A diary entry for today, notified (a new diary card's default).
    select(kDiary);
    ASSERT_EQ(count(kDiary), 0);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("歯医者の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_EQ(count(kDiary), 1);

    // A health record.
    select(kHealth);
    ASSERT_EQ(count(kHealth), 0);
    auto *name = field<QComboBox>(kHealthName);
    ASSERT_NE(name, nullptr);
    type(name->lineEdit(), QStringLiteral("太郎"));
    type(field<QLineEdit>(kHealthWeight), QStringLiteral("62.5"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_EQ(count(kHealth), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();

    boxes.answer(keep ? hrb::IdYes : hrb::IdNo);
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("変更を保存しますか？")});
    boxes.clear();
    app.reset();

    // The next start, with the real start-up notification.
    QStringList listed;
    bool notified = false;
    if (keep) {
        whenModal([&](QWidget *dialog) {
            auto *notify = qobject_cast<CHrbNotifyDlg *>(dialog);
            ASSERT_NE(notify, nullptr);
            notified = true;
            for (CCalendarDataInfo *item : notify->Items())
                listed << item->GetComment();
            hrb::test::saveScreenshot(notify, QStringLiteral("main-road-startup-notification"));
            QTest::mouseClick(notify->CancelButton(), Qt::LeftButton);
        });
    }
    start(keep ? CHrbApp::databaseServices() : services);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();

    if (!keep) {
        EXPECT_TRUE(notifyComments().isEmpty());
    } else {
        ASSERT_TRUE(notified) << "the start-up notification did not come up";
        EXPECT_EQ(listed.size(), 1) << listed.join(u'\n').toStdString();
        EXPECT_TRUE(listed.value(0).contains(QStringLiteral("歯医者の予約")))
            << listed.value(0).toStdString();
        const QStringList comments = notifyComments();
        ASSERT_EQ(comments.size(), 1);
        EXPECT_TRUE(comments[0].contains(QStringLiteral("歯医者の予約"))) << comments[0].toStdString();
    }

    // The cards show what was typed, or the empty start-up state.
    select(kDiary);
    EXPECT_EQ(count(kDiary), keep ? 1 : 0);
    auto *contents = field<QPlainTextEdit>(kDiaryContents);
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->toPlainText(), keep ? QStringLiteral("歯医者の予約") : QString());
    select(kHealth);
    EXPECT_EQ(count(kHealth), keep ? 1 : 0);
    ASSERT_NE(field<QComboBox>(kHealthName), nullptr);
    EXPECT_EQ(field<QComboBox>(kHealthName)->currentText(), keep ? QStringLiteral("太郎") : QString());
    ASSERT_NE(field<QLineEdit>(kHealthWeight), nullptr);
    // The genre shows weights with two decimals.
    EXPECT_EQ(field<QLineEdit>(kHealthWeight)->text(), keep ? QStringLiteral("62.50") : QString());
    hrb::test::saveScreenshot(
        &frame(), keep ? QStringLiteral("main-road-kept") : QStringLiteral("main-road-discarded"));
    if (!keep)
        return;

    // Only looking at records is no change to ask about at exit.
    ASSERT_TRUE(frame().close());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    app.reset();

    // The day before, the entry is not yet due (the notification looks at
    // the day itself by default).
    hrb::Clock::setFixed(QDateTime(kToday.addDays(-1), QTime(9, 0)));
    int due = -1;
    services.notify = [&due](QWidget *mainWindow, const hrb::app::AppSettings &settings) {
        CHrbNotifyDlg dialog(
            mainWindow, HrbNotifySettings {settings.notifyDayKind, settings.notifyDayAmount});
        due = dialog.CollectItems();
    };
    start(services);
    hrb::Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    EXPECT_EQ(due, 0);
}

INSTANTIATE_TEST_SUITE_P(ExitAnswer, MainRoad, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Yes" : "No"; });

namespace {

const char *const kRoadKey = "kopfet-7.3";

// The real genres over a data file that goes wrong while the program runs.
class DataFileRoad : public RealGenres
{
protected:
    QString copy() const { return folder.filePath(QStringLiteral("data/default.BAK")); }

    // A first session that keeps a diary entry due today.
    void keepADiaryEntry()
    {
        CHrbApp::Services services = CHrbApp::databaseServices();
        services.notify = nullptr;
        start(services);
        ASSERT_FALSE(HasFatalFailure());
        select(kDiary);
        type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("歯医者の予約"));
        clickEditBar(app->m_EditBarIDs.nWriteID);
        ASSERT_EQ(count(kDiary), 1);
        boxes.answer(hrb::IdYes);
        ASSERT_TRUE(frame().close());
        boxes.clear();
        app.reset();
    }
    enum class Where { Rows, Index };
    // A table of the program's form that no genre reads, its last page
    // (the last of the file) overwritten: the start sees nothing wrong. The
    // page holds some of its rows, or, when the table has an index made
    // after its rows, part of that index only.
    void damageAPageNoGenreReads(Where where = Where::Rows)
    {
        {
            hrb::dao::Connection c;
            ASSERT_TRUE(c.open(folder.dataFile(), kRoadKey).ok());
            ASSERT_EQ(sqlite3_exec(c.handle(),
                          "CREATE TABLE \"T\" (\"Name\" LONGTEXT COLLATE NOCASE);"
                          "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300)"
                          " INSERT INTO T SELECT hex(randomblob(100)) FROM n",
                          nullptr, nullptr, nullptr),
                SQLITE_OK);
            if (where == Where::Index) {
                ASSERT_EQ(sqlite3_exec(c.handle(), "CREATE INDEX \"T_Name\" ON \"T\" (\"Name\")", nullptr,
                              nullptr, nullptr),
                    SQLITE_OK);
            }
        }
        ASSERT_TRUE(hrb::test::overwritePage(folder.dataFile(), hrb::test::pageCount(folder.dataFile())));
    }
    // A start on a household of one diary entry with a page no genre reads
    // damaged (found only by the read of every page); *sound: the file
    // before the damage.
    void startOnADamagedFile(const CHrbApp::Services &services, QByteArray *sound = nullptr)
    {
        keepADiaryEntry();
        ASSERT_FALSE(HasFatalFailure());
        if (sound)
            *sound = readAll(folder.dataFile());
        damageAPageNoGenreReads(Where::Index);
        ASSERT_FALSE(HasFatalFailure());
        start(services);
    }
    // A run that saved a card into a file whose damage the read of every
    // page then found: the file stays in use, as one box says. soundCopy:
    // the start-up copy is the file as it was before the damage came.
    void keepADamagedFileInUse(const CHrbApp::Services &services, bool soundCopy = false)
    {
        QByteArray sound;
        startOnADamagedFile(services, &sound);
        ASSERT_FALSE(HasFatalFailure());
        if (soundCopy) {
            QFile f(copy());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(sound), sound.size());
        }
        select(kDiary);
        clickEditBar(app->m_EditBarIDs.nNewID);
        type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
        clickEditBar(app->m_EditBarIDs.nWriteID);
        ASSERT_EQ(count(kDiary), 2);
        ASSERT_NE(app->readCheck(), nullptr);
        app->readCheck()->finish();
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
        ASSERT_TRUE(
            boxes.texts()[0].contains(QStringLiteral("終了するまでこのデータファイルを使い続けます。")));
    }
    // Rows of table T of a data file; -1 when it does not read whole.
    int rowsOfT(const QString &file)
    {
        hrb::dao::Connection c;
        if (!c.open(file, kRoadKey))
            return -1;
        sqlite3_stmt *stmt = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(c.handle(), "SELECT count(*) FROM T", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return n;
    }
    // 復元 from the tool bar through the real open dialog: the file is
    // picked from the dialog's list once it shows there. False when it
    // never did (the dialog is then cancelled).
    bool restoreFromTheList(const QString &file)
    {
        bool listed = false;
        bool accepted = false;
        int waited = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            waited += 20;
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *view = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
            auto *model = view ? qobject_cast<QFileSystemModel *>(view->model()) : nullptr;
            // However the dialog went, it never stays open: a failing test ends.
            if (waited >= 20000) {
                poll.stop();
                ADD_FAILURE() << "the file dialog is still open, showing "
                              << (dialog ? dialog->directory().path().toStdString() : "no dialog")
                              << (accepted ? ", after the open button" : "");
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            if (accepted || !model)
                return;
            // The list fills in the background; a file its filter leaves
            // out is not shown, or shown greyed out.
            const QModelIndex entry = model->index(file);
            listed = entry.isValid() && (model->flags(entry) & Qt::ItemIsEnabled)
                && !view->isRowHidden(entry.row(), entry.parent());
            if (!listed && waited < 10000)
                return;
            if (!listed) {
                poll.stop();
                dialog->reject();
                return;
            }
            // A box of the dialog's own refusing the file goes, so that a
            // failing test ends.
            QTimer::singleShot(2000, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    ADD_FAILURE() << "the file dialog said: " << box->text().toStdString();
                    box->reject();
                }
            });
            accepted = true;
            dialog->selectFile(file);
            // The name field keeps the name it had while it has the focus
            // (on a busy machine the dialog has it by now): the name is
            // typed there, as a user would.
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(file).fileName());
            static_cast<QDialog *>(dialog)->accept(); // the open button
        });
        poll.start(20);
        QAbstractButton *restore = frame().toolBar().FindButton(app->m_MenuBarIDs.nRestoreID);
        EXPECT_NE(restore, nullptr);
        if (restore)
            QTest::mouseClick(restore, Qt::LeftButton);
        QCoreApplication::processEvents();
        return listed;
    }
    QStringList setAside() const
    {
        return QDir(folder.dataFolder())
            .entryList({QStringLiteral("default.hrb.[0-9]*")}, QDir::Files, QDir::Name);
    }
    // What a run that did not end leaves beside a kept file of an earlier
    // exit that lacks this household's diary entry.
    struct OlderExit
    {
        QString file;
        QByteArray bytes;
        QByteArray note; // the session note the run left
    };
    void leaveARunBesideAnOlderExitFile(const CHrbApp::Services &services, OlderExit *older)
    {
        keepADiaryEntry();
        ASSERT_FALSE(HasFatalFailure());
        start(services);
        ASSERT_FALSE(HasFatalFailure());
        app.reset();
        older->file = folder.filePath(QStringLiteral("data/default.exit-20261201-080000.hrb"));
        ASSERT_TRUE(QFile::copy(folder.dataFile(), older->file));
        {
            hrb::dao::Connection c;
            ASSERT_TRUE(c.open(older->file, kRoadKey).ok());
            ASSERT_EQ(sqlite3_exec(
                          c.handle(), "DELETE FROM DIALY; DELETE FROM DIALY_SORT", nullptr, nullptr, nullptr),
                SQLITE_OK);
        }
        older->bytes = readAll(older->file);
        older->note = readAll(folder.filePath(QStringLiteral("data/default.session")));
        ASSERT_FALSE(older->note.isEmpty());
    }
};

} // namespace

// The read of every page found the damage after every genre was loaded,
// under the start-up notification. The new file had no table at all: the
// lists failed to read, every save ended in 「新規登録に失敗しました。」, a typed
// card kept the window from closing, and the notification stayed open on
// the records of the file set aside.
TEST_F(DataFileRoad, DamageFoundUnderTheNotificationGoesOnAsAStartOnANewFile)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    damageAPageNoGenreReads();
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray damaged = readAll(folder.dataFile());

    // The notification comes up listing the entry; the damage is found
    // while it is up and closes it.
    int listed = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *notify = qobject_cast<CHrbNotifyDlg *>(QApplication::activeModalWidget());
            notify && listed < 0)
            listed = int(notify->Items().size());
    });
    watch.start(10);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the damage was not found while the notification was up";
            dialog->reject();
        }
    });
    giveUp.start(60000);
    CHrbApp::Services services = CHrbApp::databaseServices();
    QString restoreFrom;
    services.dialogs.backup.chooseSource
        = [&](QWidget *, const QString &, const QString &) { return std::optional<QString>(restoreFrom); };
    start(services);
    watch.stop();
    giveUp.stop();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The box says where the damaged file is, and what of it came over
    // into the new one (the diary entry; not the rows of the table no
    // genre reads).
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    ASSERT_EQ(setAside().size(), 1);
    const QString aside = folder.dataFolder() + u'/' + setAside()[0];
    EXPECT_EQ(readAll(aside), damaged);
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral("データファイルの一部が読み込めないことがわかったため、このファイルを\n\"%1\"\n"
                       "というファイル名で残し、新しいデータファイルを作成しました。\n"
                       "データファイルの一部が壊れていたため、読み込めたデータ（1件）を新しいファイルに"
                       "移しました。\n"
                       "一部のデータは読み込めなかったため、移せませんでした。\n"
                       "残したファイルは壊れているため「復元」では読み込めません。\n"
                       "バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
                       "バックアップした時点のデータに戻せます。")
            .arg(aside));
    EXPECT_EQ(boxes.boxes()[0].buttons, hrb::MsgButtons::Ok);
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);

    // The new file holds the entry, and the genres read it.
    select(kHealth);
    EXPECT_EQ(count(kHealth), 0);
    select(kDiary);
    EXPECT_EQ(count(kDiary), 1);
    EXPECT_EQ(frame().recordPane().text(), CHrbGenreModuleAgent::RecordPositionText(1, 0));

    // As the box says, 復元 does not take the file set aside.
    restoreFrom = aside;
    QAbstractButton *restore = frame().toolBar().FindButton(app->m_MenuBarIDs.nRestoreID);
    ASSERT_NE(restore, nullptr);
    QTest::mouseClick(restore, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.boxes()[1].icon, hrb::MsgIcon::Error);
    EXPECT_EQ(count(kDiary), 1);
    EXPECT_EQ(readAll(aside), damaged);

    // A card saves, and a typed card is saved at 終了, which ends.
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_EQ(count(kDiary), 1);
    select(kHealth);
    type(field<QLineEdit>(kHealthWeight), QStringLiteral("62.5"));
    EXPECT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
    boxes.answer(hrb::IdYes);
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(boxes.texts().mid(2), QStringList {QStringLiteral("変更を保存しますか？")});
    app.reset();

    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    select(kDiary);
    EXPECT_EQ(count(kDiary), 1);
    select(kHealth);
    EXPECT_EQ(count(kHealth), 1);
}

enum class Gone { Moved, Replaced, FolderNotWritable };

struct UnsavableCase
{
    const char *name;
    Gone gone;
    const char *cause; // the second line of the save's failure
    const char *why; // the second line of the box at 終了
};

HRB_CASE_FIXTURE(CardThatCannotBeSaved, DataFileRoad, UnsavableCase)

// With the data file moved or replaced from outside, 保存 said the data
// folder could not be written though it could; and with a typed card the
// window could not be closed at all (also on a really read-only folder).
// Then 終了 showed the save's failure again, and a last box with only OK
// ended without the card: the typed text could not be copied first.
TEST_P(CardThatCannotBeSaved, SaveGivesTheTrueCauseAndExitAsksToGoBackOrEndWithoutTheCard)
{
    const UnsavableCase &c = GetParam();
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    select(kDiary);
    const QString dataFolder = folder.dataFolder();
    switch (c.gone) {
    case Gone::Moved:
        ASSERT_TRUE(
            hrb::files::renameNoReplace(folder.dataFile(), folder.filePath(QStringLiteral("moved.hrb")))
                .ok());
        break;
    case Gone::Replaced: {
        const QString other = folder.filePath(QStringLiteral("other.hrb"));
        ASSERT_TRUE(QFile::copy(folder.dataFile(), other));
        ASSERT_TRUE(hrb::files::renameReplace(other, folder.dataFile()).ok());
        break;
    }
    case Gone::FolderNotWritable:
        // As a read-only mount: no file can be made there (the journal of
        // a save neither).
        hrb::files::setFaultHook([dataFolder](const QString &step, const QString &path) {
            return (step == QLatin1String("create") || step == QLatin1String("writable"))
                && path.startsWith(dataFolder);
        });
        break;
    }
    const auto unhook = qScopeGuard([] { hrb::files::setFaultHook(nullptr); });

    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("歯医者の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("新規登録に失敗しました。\n") + QString::fromUtf8(c.cause));

    // One box names the card; いいえ (the default) goes back to it as typed.
    const QString question = QStringLiteral("「日記・予定」のカードに入力した内容は保存されていません。\n")
        + QString::fromUtf8(c.why)
        + QStringLiteral("\n\n保存せずに終了しますか？\n"
                         "「いいえ」を選ぶとカードに戻ります。入力した内容を書き留めるかコピーしてから、"
                         "もう一度終了してください。");
    boxes.clear();
    boxes.answer(hrb::IdNo);
    EXPECT_FALSE(frame().close());
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0], question);
    EXPECT_EQ(boxes.boxes()[0].buttons, hrb::MsgButtons::YesNo);
    EXPECT_EQ(boxes.boxes()[0].defaultButton, 1);
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
    EXPECT_TRUE(frame().isVisible());
    ASSERT_NE(field<QPlainTextEdit>(kDiaryContents), nullptr);
    EXPECT_EQ(field<QPlainTextEdit>(kDiaryContents)->toPlainText(), QStringLiteral("歯医者の予約"));
    EXPECT_TRUE(host().IsCardChanged());

    // はい ends without it; nothing was saved, so nothing more is asked.
    boxes.clear();
    boxes.answer(hrb::IdYes);
    ASSERT_TRUE(frame().close()) << boxes.texts().join(u'\n').toStdString();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts()[0], question);
    // A replaced file is told of after it, as at every exit.
    EXPECT_EQ(boxes.boxes().size(), c.gone == Gone::Replaced ? 2 : 1)
        << boxes.texts().join(u'\n').toStdString();
    if (c.gone == Gone::Replaced && boxes.boxes().size() == 2) {
        EXPECT_EQ(boxes.texts()[1],
            QStringLiteral(
                "データファイル\n\"%1\"\nが、ドミバの起動中に別のファイルに置き換えられました。\n"
                "今その名前にあるファイルには手を付けず、そのまま残してあります。\n\n"
                "ドミバが使っていたデータ（この起動中の変更はありません）は\n\"%2\"\nに残しました。\n"
                "このデータを使うには、次回の起動後にツールバーの「復元」でこのファイルを"
                "読み込んでください。\n"
                "「復元」すると、そのときデータファイルの名前にあるファイルは、読み込んだデータで"
                "置き換えられ、残りません。そのファイルも残す場合は、先に別の場所へコピーしてください。")
                .arg(folder.dataFile(),
                    folder.filePath(QStringLiteral("data/default.start-20261214-090000.hrb"))));
    }
    for (const QString &text : boxes.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("に失敗しました"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CardThatCannotBeSaved,
    ::testing::Values(UnsavableCase {"DataFileMoved", Gone::Moved,
                          "データファイルが起動後に移動されたか置き換えられたため、書き込めませんでした。",
                          "データファイルが起動後に移動されたか置き換えられたため、保存できません。"},
        UnsavableCase {"DataFileReplaced", Gone::Replaced,
            "データファイルが起動後に移動されたか置き換えられたため、書き込めませんでした。",
            "データファイルが起動後に移動されたか置き換えられたため、保存できません。"},
        UnsavableCase {"FolderNotWritable", Gone::FolderNotWritable,
            "データフォルダに書き込めないため、書き込めませんでした。",
            "データフォルダに書き込めないため、保存できません。"}),
    hrb::test::byCaseName);

enum class FromOutside { Replaced, Deleted, Moved };

struct OutsideCase
{
    const char *name;
    FromOutside what;
    int answer; // to 「変更を保存しますか？」
    bool noRoomFirst = false; // the first 終了 finds the disk full
};

namespace {
const QString kHowToRestore = QStringLiteral(
    "このデータを使うには、次回の起動後にツールバーの「復元」でこのファイルを読み込んでください。");
const QString kRestoreReplaces = QStringLiteral(
    "「復元」すると、そのときデータファイルの名前にあるファイルは、読み込んだデータで置き換えられ、"
    "残りません。そのファイルも残す場合は、先に別の場所へコピーしてください。");
} // namespace

HRB_CASE_FIXTURE(SavedThenChangedFromOutside, DataFileRoad, OutsideCase)

// After 保存 of a card another file was moved over the data file, or the
// file was deleted; at 終了 the card was in neither the other file nor the
// start-up copy, though the program still held the file it was saved in,
// and the box said both files were kept. The start-up copy was kept under a
// name the 復元 dialog did not list.
TEST_P(SavedThenChangedFromOutside, ExitKeepsEverySaveAndSaysWhereAndHowToGetItBack)
{
    const OutsideCase &c = GetParam();
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray atStart = readAll(copy());
    // Another household file: this one as it was at start, kept elsewhere.
    const QString other = folder.filePath(QStringLiteral("other.hrb"));
    ASSERT_TRUE(QFile::copy(folder.dataFile(), other));

    select(kDiary);
    ASSERT_EQ(count(kDiary), 1);
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(count(kDiary), 2);
    ASSERT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();

    const QString moved = folder.filePath(QStringLiteral("moved.hrb"));
    switch (c.what) {
    case FromOutside::Replaced:
        ASSERT_TRUE(hrb::files::renameReplace(other, folder.dataFile()).ok());
        break;
    case FromOutside::Deleted:
        ASSERT_TRUE(hrb::files::remove(folder.dataFile()).ok());
        break;
    case FromOutside::Moved:
        ASSERT_TRUE(hrb::files::renameNoReplace(folder.dataFile(), moved).ok());
        break;
    }
    const bool replaced = c.what == FromOutside::Replaced;
    const QByteArray underTheName = readAll(folder.dataFile());
    const QByteArray movedAway = readAll(moved);
    const QString exitFile = folder.filePath(QStringLiteral("data/default.exit-20261214-090000.hrb"));
    const QString startFile = folder.filePath(QStringLiteral("data/default.start-20261214-090000.hrb"));
    const QString happened = replaced
        ? QStringLiteral("データファイル\n\"%1\"\nが、ドミバの起動中に別のファイルに置き換えられました。\n"
                         "今その名前にあるファイルには手を付けず、そのまま残してあります。")
              .arg(folder.dataFile())
        : QStringLiteral(
            "データファイル\n\"%1\"\nが、ドミバの起動中に削除されたか、別の場所に移動されました。")
              .arg(folder.dataFile());

    if (c.noRoomFirst) {
        // Nothing can be written out: the program stays, as the box says.
        hrb::files::setFaultHook([&](const QString &step, const QString &path) {
            return step == QLatin1String("write") && path.startsWith(exitFile);
        });
        boxes.answer(hrb::IdYes);
        EXPECT_FALSE(frame().close());
        hrb::files::setFaultHook(nullptr);
        ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(boxes.texts()[1],
            happened
                + QStringLiteral(
                    "\n\nドミバが使っていたデータ（この起動中に保存した内容を含みます）を\n\"%1\"\n"
                    "に書き出せませんでした。\nディスクの空き容量が不足しています。\n"
                    "空き容量やデータフォルダを確かめてから、もう一度終了してください。\n"
                    "書き出さずに終了するには、「変更を保存しますか？」で「いいえ」を選んでください"
                    "（起動時のデータを残して終了します）。")
                      .arg(exitFile));
        EXPECT_EQ(boxes.boxes()[1].icon, hrb::MsgIcon::Error);
        EXPECT_EQ(boxes.boxes()[1].buttons, hrb::MsgButtons::Ok);
        EXPECT_TRUE(frame().isVisible());
        EXPECT_EQ(count(kDiary), 2);
        EXPECT_TRUE(hrb::files::exists(copy()));
        EXPECT_EQ(QDir(folder.dataFolder()).entryList({QStringLiteral("default.exit*")}, QDir::Files),
            QStringList());
        boxes.clear();
    }

    boxes.answer(c.answer);
    ASSERT_TRUE(frame().close());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("変更を保存しますか？"));
    QStringList told;
    if (replaced && c.answer == hrb::IdYes)
        told << happened
                + QStringLiteral("\n\nドミバが使っていたデータは、この起動中に保存した内容も含めて\n\"%1\"\n"
                                 "に書き出しました。\n")
                      .arg(exitFile)
                + kHowToRestore + u'\n' + kRestoreReplaces;
    else if (replaced)
        told << happened
                + QStringLiteral(
                    "\n\n起動時のデータ（この起動中の変更は含みません）は\n\"%1\"\nに残しました。\n")
                      .arg(startFile)
                + kHowToRestore + u'\n' + kRestoreReplaces;
    else if (c.answer == hrb::IdYes)
        told << happened
                + QStringLiteral("\n\nドミバが使っていたデータを、この起動中に保存した内容も含めて、"
                                 "データファイルとして同じ名前で書き出しました。");
    EXPECT_EQ(boxes.texts().mid(1), told) << boxes.texts().join(u'\n').toStdString();
    for (const hrb::MessageBoxRequest &box : boxes.boxes().mid(1)) {
        EXPECT_EQ(box.icon, hrb::MsgIcon::Warning);
        EXPECT_EQ(box.buttons, hrb::MsgButtons::Ok);
    }
    // The file someone put there, or moved away, is left alone; the
    // start-up copy is never left where the next start takes it for its own.
    if (replaced) {
        EXPECT_EQ(readAll(folder.dataFile()), underTheName);
    }
    if (c.what == FromOutside::Moved) {
        EXPECT_EQ(readAll(moved), movedAway);
    }
    EXPECT_FALSE(hrb::files::exists(copy()));
    if (replaced && c.answer == hrb::IdNo) {
        EXPECT_EQ(readAll(startFile), atStart);
    }
    if (!replaced && c.answer == hrb::IdNo) {
        EXPECT_EQ(readAll(folder.dataFile()), atStart);
    }
    app.reset();

    // The next start: what the box said is where it said, and 復元 lists it.
    boxes.clear();
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    select(kDiary);
    const int kept = c.answer == hrb::IdYes ? 2 : 1;
    if (replaced) {
        EXPECT_EQ(count(kDiary), 1) << "the other file is the data file now";
        ASSERT_TRUE(restoreFromTheList(c.answer == hrb::IdYes ? exitFile : startFile));
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    }
    EXPECT_EQ(count(kDiary), kept);
    if (kept == 2) {
        frame().recordPane();
        const QStringList comments = [&] {
            QStringList all;
            for (int i = 0; i < 2; ++i) {
                host().CommandSelect(i);
                if (auto *contents = field<QPlainTextEdit>(kDiaryContents))
                    all << contents->toPlainText();
            }
            return all;
        }();
        EXPECT_TRUE(comments.contains(QStringLiteral("眼科の予約"))) << comments.join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedThenChangedFromOutside,
    ::testing::Values(OutsideCase {"ReplacedThenYes", FromOutside::Replaced, hrb::IdYes},
        OutsideCase {"ReplacedThenNo", FromOutside::Replaced, hrb::IdNo},
        OutsideCase {"DeletedThenYes", FromOutside::Deleted, hrb::IdYes},
        OutsideCase {"DeletedThenNo", FromOutside::Deleted, hrb::IdNo},
        OutsideCase {"MovedAwayThenYes", FromOutside::Moved, hrb::IdYes},
        OutsideCase {"ReplacedNoRoomFirstThenYes", FromOutside::Replaced, hrb::IdYes, true}),
    hrb::test::byCaseName);

namespace {

// The data folder as a kill at one moment leaves it: the files themselves
// (hard links, so that each keeps its inode, by which the session note
// knows a file), and the bytes written so far of a temporary still being
// written. Every other file is synced before the steps the tests cut at.
struct FolderState
{
    QString keep; // holds the links
    std::map<QString, QByteArray> written;
};

FolderState folderState(const QString &dataFolder, const QString &keep)
{
    FolderState state {keep, {}};
    EXPECT_TRUE(QDir().mkpath(keep));
    const QDir dir(dataFolder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        if (name.contains(QLatin1String(hrb::files::TemporaryMarker))) {
            QFile f(path);
            state.written[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
        EXPECT_EQ(::link(QFile::encodeName(path).constData(),
                      QFile::encodeName(QDir(keep).filePath(name)).constData()),
            0);
    }
    return state;
}

void putBack(const QString &dataFolder, const FolderState &state)
{
    const QDir dir(dataFolder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::remove(dir.filePath(name)));
    const QDir keep(state.keep);
    for (const QString &name : keep.entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::rename(keep.filePath(name), dir.filePath(name)));
    // Written in place: the file keeps its inode.
    for (const auto &[name, bytes] : state.written) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
}

// Takes the folder's state the first time a file step matches.
class KillAt
{
public:
    KillAt(QString dataFolder, QString keep, std::function<bool(const QString &step, const QString &path)> at)
        : m_folder(std::move(dataFolder))
        , m_keep(std::move(keep))
    {
        hrb::files::setFaultHook([this, at](const QString &step, const QString &path) {
            if (!m_state && at(step, path))
                m_state = folderState(m_folder, m_keep);
            return false;
        });
    }
    ~KillAt() { hrb::files::setFaultHook(nullptr); }
    const std::optional<FolderState> &state() const { return m_state; }

private:
    QString m_folder;
    QString m_keep;
    std::optional<FolderState> m_state;
};

const QString kLastRunStopped = QStringLiteral("ドミバは前回、終了の途中で止まりました。\n");

} // namespace

enum class Replacement {
    RenamedOver, // a sync tool's new file under the name
    CopiedOverInPlace, // a copy by hand into the same file
};

struct ReplacedCase
{
    const char *name;
    Replacement how;
};

HRB_CASE_FIXTURE(KilledAfterTheFileWasReplaced, DataFileRoad, ReplacedCase)

// After 保存, another data file was put under the data file's name and the
// program was killed before 終了. The next start took that file for its own
// and the start-up copy (the household as it was at start) for an older
// copy of it: it compacted the other file over the copy, with no box.
TEST_P(KilledAfterTheFileWasReplaced, TheNextStartKeepsTheStartupCopyAndSaysWhere)
{
    const ReplacedCase &c = GetParam();
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray atStart = readAll(copy());
    select(kDiary);
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(count(kDiary), 2);
    const QString other = folder.filePath(QStringLiteral("other.hrb"));
    if (c.how == Replacement::RenamedOver) {
        // This household with its saves, under a new file.
        ASSERT_TRUE(QFile::copy(folder.dataFile(), other));
        ASSERT_TRUE(hrb::files::renameReplace(other, folder.dataFile()).ok());
    } else {
        // Another household's file (a salt of its own), written into the
        // same file.
        {
            hrb::dao::Connection c;
            ASSERT_TRUE(c.create(other, kRoadKey, hrb::dao::GeneralOrder).ok());
            hrb::dao::TableDef def;
            def.start(QStringLiteral("VERSIONMANAGE"));
            hrb::dao::FieldInfo version;
            version.name = QStringLiteral("Version");
            version.type = short(hrb::dao::FieldType::Long);
            ASSERT_TRUE(def.addField(version).ok());
            ASSERT_TRUE(def.append(c).ok());
        }
        QFile into(folder.dataFile());
        ASSERT_TRUE(into.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = readAll(other);
        ASSERT_EQ(into.write(bytes), bytes.size());
    }
    app.reset();

    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    const QString startFile = folder.filePath(QStringLiteral("data/default.start-20261214-090000.hrb"));
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral(
            "前回、ドミバは起動時のコピーを片付けられないまま終わりました（途中で止まったか、"
            "終了時にデータフォルダに書き込めなかったため）。\n"
            "データファイル\n\"%1\"\nは、前回ドミバが使っていたファイルとは別のファイルに"
            "置き換えられているため、前回の起動時のデータ（起動時のコピー）を\n\"%2\"\n"
            "に残しました。データファイルはそのまま使います。\n"
            "前回の起動時のデータを使うには、ツールバーの「復元」でこのファイルを読み込んでください。\n")
                .arg(folder.dataFile(), startFile)
            + kRestoreReplaces);
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
    EXPECT_EQ(readAll(startFile), atStart);
    if (app->readCheck())
        app->readCheck()->finish();
    select(kDiary);
    EXPECT_EQ(count(kDiary), c.how == Replacement::RenamedOver ? 2 : 0)
        << "the other file is the data file now";
    boxes.clear();
    ASSERT_TRUE(restoreFromTheList(startFile));
    EXPECT_EQ(count(kDiary), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledAfterTheFileWasReplaced,
    ::testing::Values(ReplacedCase {"RenamedOver", Replacement::RenamedOver},
        ReplacedCase {"CopiedOverInPlace", Replacement::CopiedOverInPlace}),
    hrb::test::byCaseName);

// The same after the program's own advice: in a data folder that went
// read-only the file held open could not be written out, and 終了 › いいえ
// left the data file and the start-up copy as they were; the next start,
// in the writable folder again, compacted the other file over the copy.
TEST_F(DataFileRoad, AfterAnExitInAReadOnlyFolderTheNextStartKeepsTheStartupCopy)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray atStart = readAll(copy());
    select(kDiary);
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(count(kDiary), 2);
    const QString other = folder.filePath(QStringLiteral("other.hrb"));
    ASSERT_TRUE(QFile::copy(folder.dataFile(), other));
    ASSERT_TRUE(hrb::files::renameReplace(other, folder.dataFile()).ok());

    const QString dataFolder = folder.dataFolder();
    hrb::files::setFaultHook([dataFolder](const QString &step, const QString &path) {
        return step != QLatin1String("read") && path.startsWith(dataFolder);
    });
    auto unhook = qScopeGuard([] { hrb::files::setFaultHook(nullptr); });
    boxes.answer(hrb::IdYes);
    EXPECT_FALSE(frame().close());
    boxes.clear();
    boxes.answer(hrb::IdNo);
    ASSERT_TRUE(frame().close());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().contains(
        QStringLiteral("データファイルと起動時のコピーはそのまま残してあります。")))
        << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(readAll(copy()), atStart);
    app.reset();
    hrb::files::setFaultHook(nullptr);
    unhook.dismiss();

    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    const QString startFile = folder.filePath(QStringLiteral("data/default.start-20261214-090000.hrb"));
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains(startFile)) << boxes.texts()[0].toStdString();
    EXPECT_EQ(readAll(startFile), atStart);
}

// 終了 with nothing changed, in a data folder that went read-only: the
// Error box said the start-up state could not be brought back, though the
// file was as it was at start.
TEST_F(DataFileRoad, ExitWithoutChangesInAReadOnlyFolderRaisesNoAlarm)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    select(kDiary);
    const QByteArray atStart = readAll(folder.dataFile());
    const QString dataFolder = folder.dataFolder();
    hrb::files::setFaultHook([dataFolder](const QString &step, const QString &path) {
        return step != QLatin1String("read") && step != QLatin1String("write") && path.startsWith(dataFolder);
    });
    auto unhook = qScopeGuard([] { hrb::files::setFaultHook(nullptr); });
    ASSERT_TRUE(frame().close());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(readAll(folder.dataFile()), atStart);
    EXPECT_TRUE(hrb::files::exists(copy()));
    app.reset();
    hrb::files::setFaultHook(nullptr);
    unhook.dismiss();

    // The next start in the writable folder goes on as after any run.
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    select(kDiary);
    EXPECT_EQ(count(kDiary), 1);
}

// A note that names files of other forms (the data file itself, a path
// elsewhere) is not followed: the start-up copy stays as after any run that
// did not end.
TEST_F(DataFileRoad, ANoteNamingOtherFilesIsNotFollowed)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    const QString note = folder.filePath(QStringLiteral("data/default.session"));
    for (const QByteArray &exit : {QByteArray("exit=write-out\nwritten=default.hrb\n"),
             QByteArray("exit=write-out\nwritten=default.BAK\n"),
             QByteArray("exit=write-out-in-place\nwritten=../default.exit-20261214-090000.hrb\n"),
             QByteArray("exit=carry\nwritten=default.exit-20261214-090000.hrb\naside=default.BAK\n")}) {
        SCOPED_TRACE(exit.toStdString());
        // A run that did not end.
        start(quiet);
        ASSERT_FALSE(HasFatalFailure());
        app.reset();
        const QByteArray owner = readAll(note);
        ASSERT_FALSE(owner.isEmpty());
        ASSERT_TRUE(hrb::files::exists(copy()));
        QFile f(note);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(owner + exit), owner.size() + exit.size());
        f.close();
        boxes.clear();
        start(quiet);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(hrb::files::exists(copy()));
        EXPECT_TRUE(
            QDir(folder.dataFolder())
                .entryList({QStringLiteral("default.start-*"), QStringLiteral("default.hrb.*")}, QDir::Files)
                .filter(QRegularExpression(QStringLiteral("^default\\.(start-|hrb\\.[0-9])")))
                .isEmpty());
        select(kDiary);
        EXPECT_EQ(count(kDiary), 1);
        app.reset();
    }
}

namespace {

// Diary entries of a data file; -1 when it does not open or has no diary.
int diaryRows(const QString &file)
{
    if (!hrb::files::exists(file))
        return -1;
    hrb::dao::Connection c;
    if (!c.open(file, kRoadKey))
        return -1;
    sqlite3_stmt *stmt = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(c.handle(), "SELECT count(*) FROM DIALY", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

} // namespace

// A note that named an older exit file as the one written in place, with
// the data file gone, put that file in place and deleted the start-up copy.
TEST_F(DataFileRoad, ANoteNamingAnOlderExitFileLeavesItAndTheStartupCopy)
{
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    OlderExit olderExit;
    leaveARunBesideAnOlderExitFile(quiet, &olderExit);
    ASSERT_FALSE(HasFatalFailure());
    const QString &older = olderExit.file;
    const QByteArray &olderBytes = olderExit.bytes;
    const QByteArray &owner = olderExit.note;
    const QString note = folder.filePath(QStringLiteral("data/default.session"));
    // Its form with a mark of another file, and without one.
    for (const QByteArray &mark : {QByteArray(),
             QByteArray("finished=default.exit-20261201-080000.hrb.hrbtmp-"
                        "0a1b2c3d\nfinished-device=1\nfinished-inode=2\n"
                        "finished-head=00\nfinished-size=4096\n"
                        "finished-whole=1\n")}) {
        SCOPED_TRACE(mark.toStdString());
        ASSERT_TRUE(hrb::files::exists(copy()));
        if (hrb::files::exists(folder.dataFile())) {
            ASSERT_TRUE(QFile::remove(folder.dataFile()));
        }
        const QByteArray text
            = owner + "exit=write-out-in-place\nwritten=default.exit-20261201-080000.hrb\n" + mark;
        ASSERT_TRUE(hrb::files::replaceAtomically(note, text).ok());
        boxes.clear();
        start(quiet);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(readAll(older), olderBytes) << "the older file stays as it is";
        select(kDiary);
        EXPECT_EQ(count(kDiary), 1) << "the start-up copy took the data file's place";
        app.reset();
    }
}

// A pipe under the session note's or the era file's name held the start in
// its open for ever, before any window; a note cut short in its write was
// never swept.
TEST_F(DataFileRoad, ANoteOrEraFileThatIsAPipeDoesNotHoldTheStart)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    const QString note = folder.filePath(QStringLiteral("data/default.session"));
    const QString era = folder.filePath(QStringLiteral("data/era.dat"));
    const QString cutNote = note + QStringLiteral(".hrbtmp-4f3e2d1c");
    for (const QString &pipe : {note, era}) {
        if (hrb::files::exists(pipe)) {
            ASSERT_TRUE(QFile::remove(pipe));
        }
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    }
    ASSERT_TRUE(hrb::files::replaceAtomically(cutNote, "device=1\n").ok());
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    select(kDiary);
    EXPECT_EQ(count(kDiary), 1);
    EXPECT_FALSE(hrb::files::exists(cutNote));
    app.reset();
}

// The file held open did not read whole when it was written out at 終了
// (damage that arose while the program ran), and the start-up copy was
// removed all the same: records that were only in it were in no file.
TEST_F(DataFileRoad, AWriteOutInPartKeepsTheStartupCopyAndSaysWhere)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    damageAPageNoGenreReads(Where::Rows);
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray atStart = readAll(copy());
    select(kDiary);
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(count(kDiary), 2);
    ASSERT_TRUE(hrb::files::remove(folder.dataFile()).ok());
    boxes.clear();
    boxes.answer(hrb::IdYes);
    ASSERT_TRUE(frame().close());
    const QString startFile = folder.filePath(QStringLiteral("data/default.start-20261214-090000.hrb"));
    EXPECT_FALSE(hrb::files::exists(copy()));
    EXPECT_EQ(readAll(startFile), atStart) << "the start-up copy is kept whole";
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.texts()[1].endsWith(
        QStringLiteral("\nただし、一部のデータは読み込めなかったため、書き出せませんでした。\n"
                       "起動時のデータ（起動時のコピー）は\n\"%1\"\nに残しました。"
                       "書き出せなかったデータのうち起動時からあったものは、このファイルに入っています。")
            .arg(startFile)))
        << boxes.texts()[1].toStdString();
    EXPECT_EQ(diaryRows(folder.dataFile()), 2) << "every save of the run";
    EXPECT_EQ(diaryRows(startFile), 1);
    app.reset();
}

enum class ExitCut {
    ExitFileUnnamed, // the written file finished, its name not yet made
    CopyNotRemoved, // the written file named, the start-up copy still there
    NotInPlace, // the written file named, not yet under the free data file's name
};

struct CutExitCase
{
    const char *name;
    FromOutside what;
    ExitCut cut;
};

HRB_CASE_FIXTURE(ExitCutShort, DataFileRoad, CutExitCase)

// 終了 › はい wrote out the file held open (another file took its name, or
// it was deleted) and was killed at one of its steps: the whole file was
// left under a temporary name no box named and 復元 did not list, or the
// next start deleted it as a leftover and put the start-up copy in place
// without a word.
TEST_P(ExitCutShort, NextStartFinishesTheStepOrKeepsTheFileAndSaysSo)
{
    const CutExitCase &c = GetParam();
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    const QString other = folder.filePath(QStringLiteral("other.hrb"));
    ASSERT_TRUE(QFile::copy(folder.dataFile(), other));
    select(kDiary);
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(count(kDiary), 2);
    if (c.what == FromOutside::Replaced)
        ASSERT_TRUE(hrb::files::renameReplace(other, folder.dataFile()).ok());
    else
        ASSERT_TRUE(hrb::files::remove(folder.dataFile()).ok());

    const QString exitFile = folder.filePath(QStringLiteral("data/default.exit-20261214-090000.hrb"));
    std::optional<FolderState> killed;
    {
        KillAt kill(folder.dataFolder(), folder.filePath(QStringLiteral("killed")),
            [&](const QString &step, const QString &path) {
                switch (c.cut) {
                case ExitCut::ExitFileUnnamed:
                    // The finished file's own rename, not the engine's
                    // inside the write.
                    return step == QLatin1String("rename")
                        && path.startsWith(exitFile + QStringLiteral(".hrbtmp-"))
                        && path.count(QLatin1String(hrb::files::TemporaryMarker)) == 1;
                case ExitCut::CopyNotRemoved:
                    return step == QLatin1String("remove") && path == copy();
                case ExitCut::NotInPlace:
                    return step == QLatin1String("rename") && path == exitFile;
                }
                return false;
            });
        boxes.answer(hrb::IdYes);
        ASSERT_TRUE(frame().close());
        killed = kill.state();
    }
    ASSERT_TRUE(killed.has_value()) << "the step was never reached";
    app.reset();
    putBack(folder.dataFolder(), *killed);
    ASSERT_FALSE(HasFatalFailure());

    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    // Only the start-up copy of this start is left: the older one went, as
    // the exit would have removed it.
    EXPECT_TRUE(
        QDir(folder.dataFolder()).entryList({QStringLiteral("default.start-*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(folder.dataFolder()).entryList({QStringLiteral("*.hrbtmp-*")}, QDir::Files).isEmpty());
    select(kDiary);
    if (c.what == FromOutside::Replaced) {
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(boxes.texts()[0],
            kLastRunStopped
                + QStringLiteral(
                    "終了時に書き出したデータ（前回の起動中に保存した内容を含みます）は\n\"%1\"\n"
                    "に残してあります。\n"
                    "このデータを使うには、ツールバーの「復元」でこのファイルを読み込んでください。\n")
                      .arg(exitFile)
                + kRestoreReplaces);
        EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
        EXPECT_EQ(count(kDiary), 1) << "the other file is the data file now";
        boxes.clear();
        ASSERT_TRUE(restoreFromTheList(exitFile));
    } else {
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(boxes.texts()[0],
            kLastRunStopped
                + QStringLiteral("終了時に書き出したデータ（前回の起動中に保存した内容を含みます）を、"
                                 "データファイル\n\"%1\"\nとして使います。")
                      .arg(folder.dataFile()));
        EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Information);
        EXPECT_FALSE(hrb::files::exists(exitFile));
    }
    EXPECT_EQ(count(kDiary), 2) << "every save of the run that was cut short";
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitCutShort,
    ::testing::Values(
        CutExitCase {"ReplacedExitFileUnnamed", FromOutside::Replaced, ExitCut::ExitFileUnnamed},
        CutExitCase {"ReplacedCopyNotRemoved", FromOutside::Replaced, ExitCut::CopyNotRemoved},
        CutExitCase {"DeletedExitFileUnnamed", FromOutside::Deleted, ExitCut::ExitFileUnnamed},
        CutExitCase {"DeletedNotInPlace", FromOutside::Deleted, ExitCut::NotInPlace},
        CutExitCase {"DeletedCopyNotRemoved", FromOutside::Deleted, ExitCut::CopyNotRemoved}),
    hrb::test::byCaseName);

enum class DamagedPart { Rows, Index };

struct DamagedExitCase
{
    const char *name;
    DamagedPart part;
    int answer; // to 「変更を保存しますか？」
    bool noRoom = false; // for the new file
};

HRB_CASE_FIXTURE(DamageFoundAfterAChange, DataFileRoad, DamagedExitCase)

// Damage found after a change kept the file in use, with a box that said
// so; but the next start set the whole file aside for an empty one, and
// 復元 refused the file set aside: the records of this run and of before
// were out of reach.
TEST_P(DamageFoundAfterAChange, ExitCarriesWhatStillReadsIntoANewDataFile)
{
    const DamagedExitCase &c = GetParam();
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    damageAPageNoGenreReads(c.part == DamagedPart::Rows ? Where::Rows : Where::Index);
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    select(kDiary);
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(count(kDiary), 2);
    ASSERT_NE(app->readCheck(), nullptr);
    app->readCheck()->finish();

    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral(
            "データファイルの一部が読み込めません。ファイルが壊れている可能性があります。\n"
            "この起動中に変更したデータがあるため、終了するまでこのデータファイルを使い続けます。\n"
            "終了するときに、読み込めるデータを新しいデータファイルに移し、"
            "壊れたファイルは別の名前で残します。\n"
            "壊れたファイルはバックアップできない場合があります。"
            "大切な内容は、表示できるうちに印刷するか書き留めてください。\n"
            "一覧を表示できないジャンルも、次回の起動時には読み込めるデータを表示します。"));
    EXPECT_EQ(boxes.boxes()[0].buttons, hrb::MsgButtons::Ok);
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
    EXPECT_EQ(count(kDiary), 2) << "the records stay on the screen";
    EXPECT_TRUE(setAside().isEmpty());

    // What stays under the name at exit: the file with the changes, or
    // the start-up state.
    const QByteArray stays = c.answer == hrb::IdYes ? readAll(folder.dataFile()) : readAll(copy());
    if (c.noRoom) {
        hrb::files::setFaultHook([](const QString &step, const QString &path) {
            return step == QLatin1String("write")
                && path.contains(QLatin1String(hrb::files::TemporaryMarker));
        });
    }
    const auto unhook = qScopeGuard([] { hrb::files::setFaultHook(nullptr); });
    boxes.clear();
    boxes.answer(c.answer);
    ASSERT_TRUE(frame().close());
    hrb::files::setFaultHook(nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("変更を保存しますか？"));
    EXPECT_EQ(boxes.boxes()[1].buttons, hrb::MsgButtons::Ok);
    EXPECT_FALSE(hrb::files::exists(copy()));
    EXPECT_TRUE(QDir(folder.dataFolder()).entryList({QStringLiteral("*.hrbtmp-*")}, QDir::Files).isEmpty());
    const QString backupAdvice
        = QStringLiteral("バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
                         "バックアップした時点のデータに戻せます。");
    if (c.noRoom) {
        EXPECT_EQ(boxes.texts()[1],
            QStringLiteral("データファイルの一部が読み込めないため、読み込めるデータを新しいデータファイルに"
                           "移そうとしましたが、できませんでした。\n"
                           "ディスクの空き容量が不足しています。\n"
                           "データファイルはそのまま残してあります。次回の起動時に、このファイルは別の名前で"
                           "残され、新しいデータファイルが作成されます。\n")
                + backupAdvice);
        EXPECT_EQ(boxes.boxes()[1].icon, hrb::MsgIcon::Error);
        EXPECT_TRUE(setAside().isEmpty());
        EXPECT_EQ(readAll(folder.dataFile()), stays);
    } else {
        ASSERT_EQ(setAside().size(), 1);
        const QString aside = folder.dataFolder() + u'/' + setAside()[0];
        EXPECT_EQ(readAll(aside), stays) << "the damaged file is kept as it was";
        const bool whole = c.part == DamagedPart::Index;
        // The diary's entries that stay: with this run's, or as at start.
        const int entries = c.answer == hrb::IdYes ? 2 : 1;
        EXPECT_EQ(boxes.texts()[1],
            (whole ? QStringLiteral(
                 "データファイルの一部が読み込めなかったため、データをすべて（%1件）新しいデータファイルに"
                 "移しました。次回からは新しいデータファイルを使います。\n")
                         .arg(entries)
                   : QStringLiteral(
                         "データファイルの一部が読み込めなかったため、読み込めたデータ（%1件）を新しいデータ"
                         "ファイルに移しました。次回からは新しいデータファイルを使います。\n"
                         "一部のデータは読み込めなかったため、移せませんでした。\n")
                            .arg(entries)
                        + backupAdvice + u'\n')
                + QStringLiteral("壊れたファイルは\n\"%1\"\nというファイル名で残してあります。").arg(aside));
        EXPECT_EQ(boxes.boxes()[1].icon, whole ? hrb::MsgIcon::Information : hrb::MsgIcon::Warning);
        hrb::dao::Connection carried;
        ASSERT_TRUE(carried.open(folder.dataFile(), kRoadKey).ok());
        EXPECT_TRUE(carried.passesQuickCheck());
        carried.close();
        // The table no genre reads lost the rows of its damaged page only.
        const int rows = rowsOfT(folder.dataFile());
        if (whole)
            EXPECT_EQ(rows, 300);
        else
            EXPECT_TRUE(rows > 250 && rows < 300) << rows;
    }
    app.reset();

    // The next start finds a sound file with every diary entry kept, or,
    // as the box said, sets the damaged one aside, with what of it reads
    // in the new one.
    boxes.clear();
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(app->readCheck(), nullptr);
    app->readCheck()->finish();
    select(kDiary);
    if (c.noRoom) {
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith(
            QStringLiteral("データファイルの一部が読み込めないことがわかったため")));
        EXPECT_EQ(count(kDiary), 2);
    } else {
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(count(kDiary), c.answer == hrb::IdYes ? 2 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageFoundAfterAChange,
    ::testing::Values(DamagedExitCase {"RowsDamagedThenYes", DamagedPart::Rows, hrb::IdYes},
        DamagedExitCase {"RowsDamagedThenNo", DamagedPart::Rows, hrb::IdNo},
        DamagedExitCase {"IndexDamagedThenYes", DamagedPart::Index, hrb::IdYes},
        DamagedExitCase {"NoRoomForTheNewFileThenYes", DamagedPart::Rows, hrb::IdYes, true}),
    hrb::test::byCaseName);

enum class CarryCut {
    CarriedCutShort, // the new file not yet written whole
    CarriedUnmarked, // its rows written, its lists not yet completed
    DamagedNotAside, // finished, the damaged file not yet under its second name
    NotInPlace, // the damaged file aside, the new one not yet under the name
    AfterTheLastRename, // the new file under the name, the note not yet cleared
};

struct CarryCutCase
{
    const char *name;
    CarryCut cut;
};

HRB_CASE_FIXTURE(CarryOverCutShort, DataFileRoad, CarryCutCase)

// The carry-over of a damaged file at 終了 was killed at one of its steps:
// the next start deleted the finished new file as a leftover, set the
// damaged file aside and started on an empty one.
TEST_P(CarryOverCutShort, NextStartFinishesTheCarryOver)
{
    const CarryCutCase &c = GetParam();
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    startOnADamagedFile(quiet);
    ASSERT_FALSE(HasFatalFailure());
    select(kDiary);
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(count(kDiary), 2);
    ASSERT_NE(app->readCheck(), nullptr);
    app->readCheck()->finish();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    const QByteArray damaged = readAll(folder.dataFile());

    const QString exitFile = folder.filePath(QStringLiteral("data/default.exit-20261214-090000.hrb"));
    const QString temporary = exitFile + QStringLiteral(".hrbtmp-");
    const QString note = folder.filePath(QStringLiteral("data/default.session"));
    std::optional<FolderState> killed;
    {
        bool renamedOver = false;
        KillAt kill(folder.dataFolder(), folder.filePath(QStringLiteral("killed")),
            [&](const QString &step, const QString &path) {
                // The new file's own name, not the engine's temporary of it.
                const bool newFile = path.startsWith(temporary)
                    && path.count(QLatin1String(hrb::files::TemporaryMarker)) == 1;
                switch (c.cut) {
                case CarryCut::CarriedCutShort:
                    return step == QLatin1String("write") && path.startsWith(temporary);
                case CarryCut::CarriedUnmarked:
                    return step == QLatin1String("write") && newFile;
                case CarryCut::DamagedNotAside:
                    return step == QLatin1String("copy") && path == folder.dataFile();
                case CarryCut::NotInPlace:
                    return step == QLatin1String("rename") && newFile;
                case CarryCut::AfterTheLastRename:
                    if (step == QLatin1String("rename") && newFile)
                        renamedOver = true;
                    return renamedOver && step == QLatin1String("write") && path == note;
                }
                return false;
            });
        boxes.clear();
        boxes.answer(hrb::IdYes);
        ASSERT_TRUE(frame().close());
        killed = kill.state();
    }
    ASSERT_TRUE(killed.has_value()) << "the step was never reached";
    app.reset();
    putBack(folder.dataFolder(), *killed);
    ASSERT_FALSE(HasFatalFailure());

    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    ASSERT_EQ(setAside().size(), 1);
    const QString aside = folder.dataFolder() + u'/' + setAside()[0];
    EXPECT_EQ(readAll(aside), damaged) << "the damaged file is kept as it was";
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    const QString moved = QStringLiteral(
        "データファイルの一部が読み込めなかったため、データをすべて（2件）新しいデータファイルに"
        "移しました。新しいデータファイルを使います。\n");
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral("前回の終了が途中で中断されたため、その続きを行いました。\n") + moved
            + QStringLiteral("壊れたファイルは\n\"%1\"\nというファイル名で残してあります。").arg(aside));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Information);
    EXPECT_FALSE(hrb::files::exists(exitFile));
    EXPECT_TRUE(QDir(folder.dataFolder()).entryList({QStringLiteral("*.hrbtmp-*")}, QDir::Files).isEmpty());
    EXPECT_EQ(rowsOfT(folder.dataFile()), 300);
    select(kDiary);
    EXPECT_EQ(count(kDiary), 2) << "every save of the run that was cut short";
}

INSTANTIATE_TEST_SUITE_P(Cases, CarryOverCutShort,
    ::testing::Values(CarryCutCase {"CarriedCutShort", CarryCut::CarriedCutShort},
        CarryCutCase {"CarriedUnmarked", CarryCut::CarriedUnmarked},
        CarryCutCase {"DamagedNotAside", CarryCut::DamagedNotAside},
        CarryCutCase {"NotInPlace", CarryCut::NotInPlace},
        CarryCutCase {"AfterTheLastRename", CarryCut::AfterTheLastRename}),
    hrb::test::byCaseName);

namespace {

// A file of the data folder as a cut left it: the inode it had, by which
// the session note names it, and its bytes.
struct FolderFile
{
    ino_t inode;
    QByteArray bytes;
};
using FolderFiles = std::map<QString, FolderFile>; // name -> file

FolderFiles takeFiles(const QString &dataFolder)
{
    FolderFiles files;
    const QDir dir(dataFolder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        struct stat st = {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        files[name] = FolderFile {st.st_ino, readAll(path)};
    }
    return files;
}

// Puts files back: each under its name holding the bytes it held at the
// cut, names of one file then as one file; the session note, which names
// files by their inodes, names the files put back.
void putBackFiles(const QString &dataFolder, const FolderFiles &files)
{
    const QDir dir(dataFolder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::remove(dir.filePath(name)));
    std::map<ino_t, QString> made; // at the cut -> its first name now
    std::map<QByteArray, QByteArray> inodes; // at the cut -> now
    for (const auto &[name, file] : files) {
        const QString path = dir.filePath(name);
        if (const auto it = made.find(file.inode); it != made.end()) {
            ASSERT_EQ(
                ::link(QFile::encodeName(it->second).constData(), QFile::encodeName(path).constData()), 0);
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(file.bytes), file.bytes.size());
        f.close();
        made[file.inode] = path;
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        inodes[QByteArray::number(quint64(file.inode))] = QByteArray::number(quint64(st.st_ino));
    }
    const QString notePath = dir.filePath(QStringLiteral("default.session"));
    if (!hrb::files::exists(notePath))
        return;
    QByteArrayList lines = readAll(notePath).split('\n');
    for (QByteArray &line : lines) {
        for (const QByteArray &key : {QByteArray("inode="), QByteArray("finished-inode=")}) {
            if (!line.startsWith(key))
                continue;
            if (const auto it = inodes.find(line.mid(key.size())); it != inodes.end())
                line = key + it->second;
        }
    }
    QFile note(notePath);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray text = lines.join('\n');
    ASSERT_EQ(note.write(text), text.size());
}

// Takes the folder's state at every file step that matches, as kills there
// would leave it; says of each whether the session note held the mark of a
// finished file by then. The states are copies: a link kept of a file would
// be a second name of it, which no step's file has.
class KillAtEach
{
public:
    KillAtEach(QString dataFolder, std::function<bool(const QString &step, const QString &path)> at)
    {
        hrb::files::setFaultHook([this, dataFolder, at](const QString &step, const QString &path) {
            // The carry runs on a thread of its own.
            const std::lock_guard lock(m_mutex);
            if (!at(step, path))
                return false;
            QFile note(dataFolder + QStringLiteral("/default.session"));
            m_notes.push_back(note.open(QIODevice::ReadOnly) ? note.readAll() : QByteArray());
            m_states.push_back(takeFiles(dataFolder));
            return false;
        });
    }
    ~KillAtEach() { hrb::files::setFaultHook(nullptr); }
    // The note held the mark of a finished file.
    bool marked(std::size_t i) const { return m_notes[i].contains("finished="); }
    // The note named a carry-over under way.
    bool carrying(std::size_t i) const { return m_notes[i].contains("exit=carry"); }
    std::size_t size() const { return m_states.size(); }
    void putBack(const QString &dataFolder, std::size_t i) const { putBackFiles(dataFolder, m_states[i]); }

private:
    std::mutex m_mutex;
    std::vector<FolderFiles> m_states;
    std::vector<QByteArray> m_notes;
};

enum class KilledStep {
    WriteOutOfAReplacedFile, // (終了 › はい, another file under the name)
    WriteOutOfADeletedFile,
    CarryAtExit, // a damaged file with changes
    CarryAfterTheWindow, // a damaged file with nothing changed
};

struct KilledStepCase
{
    const char *name;
    KilledStep step;
};

} // namespace

HRB_CASE_FIXTURE(KilledAtEachWrite, DataFileRoad, KilledStepCase)

// The program killed at each page write of a step that writes a household's
// file (and at each name it changes), then a real start of the file's life.
// A half-written file read without an error and lacked the tables written
// last: the next start took it for the data file and removed the start-up
// copy, or a carry-over cut short left neither a data file nor a copy.
TEST_P(KilledAtEachWrite, TheNextStartUsesOnlyAFinishedFileAndKeepsEveryRecordThatRead)
{
    const KilledStepCase &c = GetParam();
    const bool carry = c.step == KilledStep::CarryAtExit || c.step == KilledStep::CarryAfterTheWindow;
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    if (carry)
        damageAPageNoGenreReads(Where::Index);
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    const QString other = folder.filePath(QStringLiteral("other.hrb"));
    ASSERT_TRUE(QFile::copy(folder.dataFile(), other));
    // The entries the step must keep: this run's save as well, unless
    // nothing changes.
    int entries = 1;
    if (c.step != KilledStep::CarryAfterTheWindow) {
        select(kDiary);
        clickEditBar(app->m_EditBarIDs.nNewID);
        type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
        clickEditBar(app->m_EditBarIDs.nWriteID);
        ASSERT_EQ(count(kDiary), 2);
        entries = 2;
    }
    if (c.step == KilledStep::WriteOutOfAReplacedFile) {
        ASSERT_TRUE(hrb::files::renameReplace(other, folder.dataFile()).ok());
    } else if (c.step == KilledStep::WriteOutOfADeletedFile) {
        ASSERT_TRUE(hrb::files::remove(folder.dataFile()).ok());
    }
    if (c.step == KilledStep::CarryAtExit) {
        ASSERT_NE(app->readCheck(), nullptr);
        app->readCheck()->finish();
    }

    const QByteArray damaged = readAll(folder.dataFile());
    const QString dataFolder = folder.dataFolder();
    KillAtEach kill(dataFolder, [&](const QString &step, const QString &path) {
        return step != QLatin1String("read") && step != QLatin1String("create")
            && path.startsWith(dataFolder);
    });
    {
        boxes.clear();
        if (c.step == KilledStep::CarryAfterTheWindow) {
            ASSERT_NE(app->readCheck(), nullptr);
            app->readCheck()->finish();
        } else {
            boxes.answer(hrb::IdYes);
            ASSERT_TRUE(frame().close());
        }
    }
    hrb::files::setFaultHook(nullptr);
    app.reset();
    ASSERT_GT(kill.size(), 20u) << "a page write of the step was never reached";
    std::size_t marked = 0;
    for (std::size_t i = 0; i < kill.size(); ++i)
        marked += kill.marked(i) ? 1 : 0;
    // The figures the closing note gives.
    std::cout << c.name << ": killed at " << kill.size() << " file steps, " << marked
              << " after the mark of the finished file" << std::endl;

    for (std::size_t i = 0; i < kill.size(); ++i) {
        SCOPED_TRACE("killed at file step " + std::to_string(i) + " of " + std::to_string(kill.size()));
        kill.putBack(dataFolder, i);
        ASSERT_FALSE(HasFatalFailure());
        boxes.clear();
        hrb::app::DataFileLife life(folder.path(), folder.dataFile(), QString::fromUtf8(kRoadKey),
            CHrbApp::databaseServices().checkDataFile);
        ASSERT_EQ(life.check(), hrb::app::StartupFiles::Ready) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(QDir(dataFolder).entryList({QStringLiteral("*.hrbtmp-*")}, QDir::Files).isEmpty());
        // Never a file cut short under the name, nor one a box names.
        const int inData = diaryRows(folder.dataFile());
        EXPECT_GE(inData, 1) << boxes.texts().join(u'\n').toStdString();
        int best = inData;
        for (const QString &name :
            QDir(dataFolder).entryList({QStringLiteral("default.*.hrb")}, QDir::Files)) {
            const QString file = dataFolder + u'/' + name;
            if (!boxes.texts().join(u'\n').contains(file))
                continue;
            const int rows = diaryRows(file);
            EXPECT_GE(rows, 1) << name.toStdString() << " named in a box";
            best = std::max(best, rows);
        }
        if (!carry) {
            // Before the mark the saves of the run were only in the file the
            // kill took away; the start-up state stays.
            EXPECT_GE(best, kill.marked(i) ? entries : 1) << boxes.texts().join(u'\n').toStdString();
            continue;
        }
        // Before the carry-over began, the file in use was as a kill in the
        // session leaves it.
        if (!kill.carrying(i))
            continue;
        EXPECT_EQ(inData, entries) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(rowsOfT(folder.dataFile()), 300);
        ASSERT_EQ(setAside().size(), 1u);
        const QString aside = dataFolder + u'/' + setAside()[0];
        EXPECT_EQ(readAll(aside), damaged) << "the damaged file is kept as it was";
        EXPECT_TRUE(boxes.texts().join(u'\n').contains(aside)) << boxes.texts().join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledAtEachWrite,
    ::testing::Values(KilledStepCase {"WriteOutOfAReplacedFile", KilledStep::WriteOutOfAReplacedFile},
        KilledStepCase {"WriteOutOfADeletedFile", KilledStep::WriteOutOfADeletedFile},
        KilledStepCase {"CarryAtExit", KilledStep::CarryAtExit},
        KilledStepCase {"CarryAfterTheWindow", KilledStep::CarryAfterTheWindow}),
    hrb::test::byCaseName);

// Damage found with nothing changed, when the start-up copy (a plain copy
// of the same damaged file) cannot be removed: the file stays in use, and
// at exit what of it reads becomes the data file.
TEST_F(DataFileRoad, DamageFoundWhenTheCopyCannotGoKeepsTheFileAndCarriesItOverAtExit)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    damageAPageNoGenreReads();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray atStart = readAll(copy());
    const QString startupCopy = copy();
    hrb::files::setFaultHook([startupCopy](const QString &step, const QString &path) {
        return step == QLatin1String("remove") && path == startupCopy;
    });
    const auto unhook = qScopeGuard([] { hrb::files::setFaultHook(nullptr); });
    ASSERT_NE(app->readCheck(), nullptr);
    app->readCheck()->finish();
    hrb::files::setFaultHook(nullptr);

    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral("データファイルの一部が読み込めません。ファイルが壊れている可能性があります。\n"
                       "終了するまでこのデータファイルを使い続けます。\n"
                       "終了するときに、読み込めるデータを新しいデータファイルに移し、"
                       "壊れたファイルは別の名前で残します。\n"
                       "壊れたファイルはバックアップできない場合があります。"
                       "大切な内容は、表示できるうちに印刷するか書き留めてください。\n"
                       "一覧を表示できないジャンルも、次回の起動時には読み込めるデータを表示します。"));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
    select(kDiary);
    EXPECT_EQ(count(kDiary), 1);

    // Nothing changed: no question, and the start-up state is carried over.
    boxes.clear();
    ASSERT_TRUE(frame().close());
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(
        boxes.texts()[0].startsWith(QStringLiteral("データファイルの一部が読み込めなかったため、読み込めたデ"
                                                   "ータ（1件）を新しいデータファイルに移しました。")))
        << boxes.texts()[0].toStdString();
    ASSERT_EQ(setAside().size(), 1);
    EXPECT_EQ(readAll(folder.dataFolder() + u'/' + setAside()[0]), atStart);
    app.reset();

    boxes.clear();
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(app->readCheck(), nullptr);
    app->readCheck()->finish();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    select(kDiary);
    EXPECT_EQ(count(kDiary), 1);
}

enum class KilledWhen {
    BeforeExit, // while the window was open
    AtExitBeforeTheCopyWent, // 終了 › はい, before the start-up copy's removal
    AtExitAfterTheCopyWent, // ... after it, before the carry-over began
};

struct KeptInUseCase
{
    const char *name;
    bool soundCopy; // the start-up copy reads whole: the damage came later
    KilledWhen when;
};

HRB_CASE_FIXTURE(KilledWhileADamagedFileWasKeptInUse, DataFileRoad, KeptInUseCase)

// Damage found after a save kept the file in use until 終了, and the program
// was killed before 終了 › はい removed the start-up copy: the next start took
// the copy, and the card saved meanwhile stayed only in the damaged file set
// aside, which no box named and 復元 refused.
TEST_P(KilledWhileADamagedFileWasKeptInUse, TheNextStartCarriesTheCardAndSaysSo)
{
    const KeptInUseCase &c = GetParam();
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    keepADamagedFileInUse(quiet, c.soundCopy);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray atStart = readAll(copy());
    const QByteArray damaged = readAll(folder.dataFile());

    if (c.when == KilledWhen::BeforeExit) {
        app.reset();
    } else {
        std::optional<FolderState> killed;
        {
            bool copyGone = false;
            KillAt kill(folder.dataFolder(), folder.filePath(QStringLiteral("killed")),
                [&](const QString &step, const QString &path) {
                    if (step == QLatin1String("remove") && path == copy()) {
                        copyGone = true;
                        return c.when == KilledWhen::AtExitBeforeTheCopyWent;
                    }
                    return copyGone && step != QLatin1String("read") && path.startsWith(folder.dataFolder());
                });
            boxes.clear();
            boxes.answer(hrb::IdYes);
            ASSERT_TRUE(frame().close());
            killed = kill.state();
        }
        ASSERT_TRUE(killed.has_value()) << "the step was never reached";
        app.reset();
        putBack(folder.dataFolder(), *killed);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(readAll(folder.dataFile()), damaged);
    ASSERT_EQ(hrb::files::exists(copy()), c.when != KilledWhen::AtExitAfterTheCopyWent);

    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    ASSERT_EQ(setAside().size(), 1);
    const QString aside = folder.dataFolder() + u'/' + setAside()[0];
    EXPECT_EQ(readAll(aside), damaged) << "the damaged file is kept as it was";
    const QString startFile = folder.filePath(QStringLiteral("data/default.start-20261214-090000.hrb"));
    if (c.when == KilledWhen::AtExitAfterTheCopyWent) {
        // はい had removed the copy: the start goes on as after any exit
        // cut short before its carry-over.
        EXPECT_FALSE(hrb::files::exists(startFile));
    } else {
        ASSERT_GE(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(boxes.texts()[0],
            QStringLiteral(
                "ドミバは前回、終了しないまま止まりました。\n"
                "前回の起動中に、データファイル\n\"%1\"\nの一部が読み込めないことがわかりましたが、"
                "そのあともこのファイルを使い続けていたため、"
                "その間に保存した内容はこのファイルにだけ入っています。\n"
                "そのため、前回の起動時のデータ（起動時のコピー）には戻さず、"
                "このファイルを確認してから使います。"
                "読み込めない部分があれば、読み込めるデータを新しいデータファイルに移し、"
                "壊れたファイルは別の名前で残します。\n"
                "前回の起動時のデータ（起動時のコピー）は\n\"%2\"\nに残しました。"
                "このデータを使うには、ツールバーの「復元」でこのファイルを読み込んでください"
                "（このファイルも壊れている場合は読み込めません）。\n")
                    .arg(folder.dataFile(), startFile)
                + kRestoreReplaces);
        EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
        EXPECT_EQ(readAll(startFile), atStart) << "the start-up copy is kept as it was";
    }
    // The box of the carry-over says where the damaged file went.
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().contains(u'"' + aside + u'"'))
        << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(rowsOfT(folder.dataFile()), 300);
    EXPECT_EQ(diaryRows(folder.dataFile()), 2);
    select(kDiary);
    ASSERT_EQ(count(kDiary), 2) << "the card saved into the damaged file";
    QStringList contents;
    for (int i = 0; i < 2; ++i) {
        host().CommandSelect(i);
        if (auto *memo = field<QPlainTextEdit>(kDiaryContents))
            contents << memo->toPlainText();
    }
    EXPECT_TRUE(contents.contains(QStringLiteral("眼科の予約"))) << contents.join(u'|').toStdString();

    // Told once: the next start finds a sound file.
    app.reset();
    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    select(kDiary);
    EXPECT_EQ(count(kDiary), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledWhileADamagedFileWasKeptInUse,
    ::testing::Values(KeptInUseCase {"DamagedCopyKilledBeforeExit", false, KilledWhen::BeforeExit},
        KeptInUseCase {"SoundCopyKilledBeforeExit", true, KilledWhen::BeforeExit},
        KeptInUseCase {
            "DamagedCopyKilledAtExitBeforeTheCopyWent", false, KilledWhen::AtExitBeforeTheCopyWent},
        KeptInUseCase {"SoundCopyKilledAtExitAfterTheCopyWent", true, KilledWhen::AtExitAfterTheCopyWent}),
    hrb::test::byCaseName);

struct UnplayedCase
{
    const char *name;
    int answer; // to "set the journal aside?"
};

HRB_CASE_FIXTURE(ChangeThatCannotBeRolledBackBesideAFileKeptInUse, DataFileRoad, UnplayedCase)

// A run that kept a damaged file in use with its saves did not end, and
// beside the file lies a change that cannot be rolled back into it. The
// start-up copy went aside before anything was known of the carry. Now it
// stays until the journal is set aside at the user's word (はい): then it goes
// aside, and what reads of the file, the card saved into it, is carried.
// いいえ moves nothing.
TEST_P(ChangeThatCannotBeRolledBackBesideAFileKeptInUse, TheStartupCopyGoesAsideOnlyOnceTheCarryCanRun)
{
    const UnplayedCase &c = GetParam();
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    keepADamagedFileInUse(quiet);
    ASSERT_FALSE(HasFatalFailure());
    app.reset();
    // A header of the engine's form whose sizes no engine takes.
    QByteArray journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    journal.append(504, '\0');
    const QString journalPath = hrb::dao::journalOf(folder.dataFile());
    {
        QFile f(journalPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(journal), journal.size());
    }
    const QByteArray damaged = readAll(folder.dataFile());
    const QByteArray atStart = readAll(copy());

    boxes.clear();
    boxes.answer(c.answer);
    renewApp();
    const CHrbApp::Start started = app->InitInstance({QStringLiteral("Hrb")}, folder.path(), quiet);
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("変更の記録を\n")))
        << boxes.texts()[0].toStdString();
    if (c.answer == hrb::IdNo) {
        EXPECT_TRUE(
            QDir(folder.dataFolder()).entryList({QStringLiteral("default.start-*")}, QDir::Files).isEmpty());
        EXPECT_EQ(started, CHrbApp::Start::Exit);
        EXPECT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(readAll(folder.dataFile()), damaged);
        EXPECT_EQ(readAll(journalPath), journal);
        EXPECT_EQ(readAll(copy()), atStart);
        return;
    }
    ASSERT_EQ(started, CHrbApp::Start::Run);
    ASSERT_EQ(setAside().size(), 1);
    const QString aside = folder.dataFolder() + u'/' + setAside()[0];
    const QString startFile = folder.filePath(QStringLiteral("data/default.start-20261214-090000.hrb"));
    ASSERT_EQ(boxes.boxes().size(), 3) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.texts()[1].startsWith(QStringLiteral("ドミバは前回、終了しないまま止まりました。")));
    EXPECT_TRUE(boxes.texts()[1].contains(u'"' + startFile + u'"')) << boxes.texts()[1].toStdString();
    EXPECT_TRUE(boxes.texts()[2].contains(u'"' + aside + u'"')) << boxes.texts()[2].toStdString();
    EXPECT_EQ(readAll(startFile), atStart);
    EXPECT_EQ(readAll(aside), damaged);
    EXPECT_EQ(QDir(folder.dataFolder())
                  .entryList({QStringLiteral("default.hrb-journal.kept-*")}, QDir::Files)
                  .size(),
        1);
    EXPECT_EQ(diaryRows(folder.dataFile()), 2) << "the card saved into the damaged file";
    EXPECT_EQ(rowsOfT(folder.dataFile()), 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeThatCannotBeRolledBackBesideAFileKeptInUse,
    ::testing::Values(UnplayedCase {"SetAside", hrb::IdYes}, UnplayedCase {"LeftAsItIs", hrb::IdNo}),
    hrb::test::byCaseName);

enum class KeptWith {
    NothingTheCopyCouldNotGo, // nothing changed, but the start-up copy could not be removed
    CardTyped, // typing on the card, not saved
    CardSavedAfterward, // ... then saved
    ChangeToldAfterward, // the copy could not go; then another part of the program saved and said so
};

struct KeptWithCase
{
    const char *name;
    KeptWith with;
};

HRB_CASE_FIXTURE(DamagedFileKeptInUseThenKilled, DataFileRoad, KeptWithCase)

// A damaged file kept in use with nothing saved into it was noted as
// holding saves: after a kill the next start said so, and kept a duplicate
// of the damaged start-up copy. Only a save makes the note say so.
TEST_P(DamagedFileKeptInUseThenKilled, TheNextStartSpeaksOfSavesOnlyAfterOne)
{
    const KeptWithCase &c = GetParam();
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    startOnADamagedFile(quiet);
    ASSERT_FALSE(HasFatalFailure());
    select(kDiary);
    const QString startupCopy = copy();
    if (c.with == KeptWith::NothingTheCopyCouldNotGo || c.with == KeptWith::ChangeToldAfterward) {
        hrb::files::setFaultHook([startupCopy](const QString &step, const QString &path) {
            return step == QLatin1String("remove") && path == startupCopy;
        });
    } else {
        clickEditBar(app->m_EditBarIDs.nNewID);
        type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    }
    ASSERT_NE(app->readCheck(), nullptr);
    app->readCheck()->finish();
    hrb::files::setFaultHook(nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    ASSERT_TRUE(boxes.texts()[0].contains(QStringLiteral("終了するまでこのデータファイルを使い続けます。")));
    const bool saved = c.with == KeptWith::CardSavedAfterward || c.with == KeptWith::ChangeToldAfterward;
    if (c.with == KeptWith::CardSavedAfterward) {
        clickEditBar(app->m_EditBarIDs.nWriteID);
        ASSERT_EQ(count(kDiary), 2);
    }
    if (c.with == KeptWith::ChangeToldAfterward) {
        // As the notification window saves a diary entry, and tells the main
        // window.
        {
            hrb::dao::Connection c;
            ASSERT_TRUE(c.open(folder.dataFile(), kRoadKey).ok());
            ASSERT_EQ(sqlite3_exec(c.handle(),
                          "INSERT INTO DIALY (Date, DayDivision, SettingNotify, Contents)"
                          " SELECT Date, DayDivision, 0, '眼科の予約' FROM DIALY LIMIT 1",
                          nullptr, nullptr, nullptr),
                SQLITE_OK);
        }
        hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_DATA_CHANGED_NOTIFY")), 0);
    }
    // Killed: the card typed is not saved on the way out.
    const FolderFiles killed = takeFiles(folder.dataFolder());
    app.reset();
    putBackFiles(folder.dataFolder(), killed);
    ASSERT_FALSE(HasFatalFailure());

    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    const QString told = boxes.texts().join(u'\n');
    EXPECT_EQ(told.contains(QStringLiteral("保存した内容")), saved) << told.toStdString();
    EXPECT_EQ(QDir(folder.dataFolder()).entryList({QStringLiteral("default.start-*")}, QDir::Files).size(),
        saved ? 1 : 0);
    EXPECT_EQ(diaryRows(folder.dataFile()), saved ? 2 : 1);
    EXPECT_EQ(rowsOfT(folder.dataFile()), 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileKeptInUseThenKilled,
    ::testing::Values(KeptWithCase {"NothingTheCopyCouldNotGo", KeptWith::NothingTheCopyCouldNotGo},
        KeptWithCase {"CardTyped", KeptWith::CardTyped},
        KeptWithCase {"CardSavedAfterward", KeptWith::CardSavedAfterward},
        KeptWithCase {"ChangeToldAfterward", KeptWith::ChangeToldAfterward}),
    hrb::test::byCaseName);

struct UnmarkedKillCase
{
    const char *name;
    FromOutside what;
};

HRB_CASE_FIXTURE(WriteOutKilledBeforeItsMark, DataFileRoad, UnmarkedKillCase)

// 終了 › はい wrote out the file held open (deleted, or another file under its
// name) and was killed once that file was written whole and synced, before
// the note marked it: the next start removed it as a leftover, and for a
// deleted file showed the start-up state without a word.
TEST_P(WriteOutKilledBeforeItsMark, TheNextStartKeepsTheFileForTheRestoreAndSaysWhere)
{
    const UnmarkedKillCase &c = GetParam();
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    const QString other = folder.filePath(QStringLiteral("other.hrb"));
    ASSERT_TRUE(QFile::copy(folder.dataFile(), other));
    select(kDiary);
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(count(kDiary), 2);
    if (c.what == FromOutside::Replaced)
        ASSERT_TRUE(hrb::files::renameReplace(other, folder.dataFile()).ok());
    else
        ASSERT_TRUE(hrb::files::remove(folder.dataFile()).ok());

    const QString exitFile = folder.filePath(QStringLiteral("data/default.exit-20261214-090000.hrb"));
    const QString note = folder.filePath(QStringLiteral("data/default.session"));
    // The written file under its own temporary name (not the engine's
    // temporary of it): it is there once written whole and synced.
    const QRegularExpression written(u'^' + QRegularExpression::escape(QFileInfo(exitFile).fileName())
        + QStringLiteral("\\.hrbtmp-[0-9A-Za-z]+$"));
    std::optional<FolderState> killed;
    {
        const QString dataFolder = folder.dataFolder();
        KillAt kill(dataFolder, folder.filePath(QStringLiteral("killed")),
            [&](const QString &step, const QString &path) {
                return step == QLatin1String("write") && path == note
                    && !QDir(dataFolder).entryList(QDir::Files).filter(written).isEmpty();
            });
        boxes.answer(hrb::IdYes);
        ASSERT_TRUE(frame().close());
        killed = kill.state();
    }
    ASSERT_TRUE(killed.has_value()) << "the mark was never written";
    app.reset();
    putBack(folder.dataFolder(), *killed);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(readAll(note).contains("finished=")) << "killed before the mark";

    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    EXPECT_TRUE(QDir(folder.dataFolder()).entryList({QStringLiteral("*.hrbtmp-*")}, QDir::Files).isEmpty());
    EXPECT_EQ(diaryRows(exitFile), 2) << "every save of the run";
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts()[0].contains(u'"' + exitFile + u'"')) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
    select(kDiary);
    EXPECT_EQ(count(kDiary), 1) << "the other file, or the start-up state, is the data file";
    boxes.clear();
    ASSERT_TRUE(restoreFromTheList(exitFile));
    EXPECT_EQ(count(kDiary), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteOutKilledBeforeItsMark,
    ::testing::Values(UnmarkedKillCase {"Replaced", FromOutside::Replaced},
        UnmarkedKillCase {"Deleted", FromOutside::Deleted}),
    hrb::test::byCaseName);

namespace {

enum class Cut {
    Kill, // every write made so far stays
    PowerCut, // each file keeps what it held at its last sync
};

// The states a cut at each step of a save leaves in the data folder, and
// whether the save's commit had reached the disk by then (its journal was
// there and is gone). A kill comes on entering a step of the file layer or
// the engine: each write, sync and removal. A power cut comes after each
// step: every file holds the bytes it held at its last sync, under the
// names the steps left.
class CutsOfASave
{
public:
    CutsOfASave(QString dataFolder, Cut cut)
        : m_folder(std::move(dataFolder))
        , m_journal(hrb::dao::journalOf(m_folder + QStringLiteral("/default.hrb")))
    {
        if (cut == Cut::Kill) {
            hrb::files::setFaultHook([this](const QString &step, const QString &path) {
                if (step != QLatin1String("read") && path.startsWith(m_folder))
                    add(takeFiles(m_folder));
                return false;
            });
            return;
        }
        for (const auto &[name, file] : takeFiles(m_folder))
            m_disk[name] = {file.inode, file.bytes, file.bytes};
        hrb::files::setOpRecorder([this](const hrb::files::FileOp &op) {
            if (!op.path.startsWith(m_folder + u'/'))
                return;
            apply(op);
            FolderFiles files;
            for (const auto &[name, file] : m_disk)
                files[name] = FolderFile {file.inode, file.synced};
            add(files);
        });
    }
    ~CutsOfASave() { stop(); }
    void stop()
    {
        hrb::files::setFaultHook(nullptr);
        hrb::files::setOpRecorder(nullptr);
    }

    struct State
    {
        FolderFiles files;
        bool committed;
    };
    const std::vector<State> &states() const { return m_states; }

private:
    struct DiskFile
    {
        ino_t inode;
        QByteArray cached;
        QByteArray synced;
    };

    void add(const FolderFiles &files)
    {
        const bool journal = files.count(QFileInfo(m_journal).fileName()) > 0;
        m_journalSeen = m_journalSeen || journal;
        m_states.push_back({files, m_journalSeen && !journal});
    }
    void apply(const hrb::files::FileOp &op)
    {
        using Op = hrb::files::FileOp;
        const QString name = QFileInfo(op.path).fileName();
        switch (op.kind) {
        case Op::Create: {
            struct stat st = {};
            ::stat(QFile::encodeName(op.path).constData(), &st);
            m_disk[name] = {st.st_ino, {}, {}};
            break;
        }
        case Op::Write:
        case Op::Truncate:
            if (const auto it = m_disk.find(name); it != m_disk.end()) {
                QByteArray &bytes = it->second.cached;
                if (op.kind == Op::Truncate)
                    bytes.resize(op.offset, '\0');
                else {
                    if (bytes.size() < op.offset + op.bytes.size())
                        bytes.resize(op.offset + op.bytes.size(), '\0');
                    bytes.replace(op.offset, op.bytes.size(), op.bytes);
                }
            }
            break;
        case Op::Sync:
            if (const auto it = m_disk.find(name); it != m_disk.end())
                it->second.synced = it->second.cached;
            break;
        case Op::Rename:
        case Op::Link:
            if (const auto it = m_disk.find(name); it != m_disk.end()) {
                const DiskFile file = it->second;
                if (op.kind == Op::Rename)
                    m_disk.erase(it);
                m_disk[QFileInfo(op.to).fileName()] = file;
            }
            break;
        case Op::Unlink:
            m_disk.erase(name);
            break;
        case Op::SyncFolder:
            break;
        }
    }

    QString m_folder;
    QString m_journal;
    std::map<QString, DiskFile> m_disk;
    bool m_journalSeen = false;
    std::vector<State> m_states;
};

struct SaveCutCase
{
    const char *name;
    bool soundCopy; // the start-up copy reads whole: the damage came later
    Cut cut;
};

} // namespace

HRB_CASE_FIXTURE(SaveCutInADamagedFileKeptInUse, DataFileRoad, SaveCutCase)

// A second card saved into a damaged file kept in use, cut at each step of
// that save. A cut before the journal's header was finished left a journal
// that holds no change; it stopped the carry, and the start made an empty
// data file. The next start, through the window and the read of every
// page, keeps every record that reads, the cut card once its commit is on
// the disk, and says where the start-up copy went.
TEST_P(SaveCutInADamagedFileKeptInUse, TheNextStartKeepsEveryRecordThatReads)
{
    const SaveCutCase &c = GetParam();
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    keepADamagedFileInUse(quiet, c.soundCopy);
    ASSERT_FALSE(HasFatalFailure());

    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("車検の予約"));
    const QString dataFolder = folder.dataFolder();
    std::vector<CutsOfASave::State> states;
    {
        CutsOfASave cuts(dataFolder, c.cut);
        clickEditBar(app->m_EditBarIDs.nWriteID);
        cuts.stop();
        ASSERT_EQ(count(kDiary), 3);
        states = cuts.states();
    }
    // Killed once the save was done, before 終了.
    states.push_back({takeFiles(dataFolder), true});
    app.reset();
    const auto journal = std::find_if(states.begin(), states.end(), [](const CutsOfASave::State &s) {
        const auto it = s.files.find(QStringLiteral("default.hrb-journal"));
        return it != s.files.end() && !it->second.bytes.isEmpty() && it->second.bytes[0] == 0;
    });
    ASSERT_NE(journal, states.end()) << "no cut left a journal whose header was not finished";

    const QString startFile = dataFolder + QStringLiteral("/default.start-20261214-090000.hrb");
    int committed = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE("cut at file step " + std::to_string(i) + " of " + std::to_string(states.size()));
        putBackFiles(dataFolder, states[i].files);
        ASSERT_FALSE(HasFatalFailure());
        boxes.clear();
        start(quiet);
        ASSERT_FALSE(HasFatalFailure()) << boxes.texts().join(u'\n').toStdString();
        if (app->readCheck())
            app->readCheck()->finish();
        const QString told = boxes.texts().join(u'\n');
        EXPECT_EQ(rowsOfT(folder.dataFile()), 300) << told.toStdString();
        EXPECT_EQ(diaryRows(folder.dataFile()), states[i].committed ? 3 : 2) << told.toStdString();
        committed += states[i].committed ? 1 : 0;
        EXPECT_EQ(diaryRows(startFile), 1);
        EXPECT_TRUE(told.contains(u'"' + startFile + u'"')) << told.toStdString();
        EXPECT_FALSE(hrb::files::exists(hrb::dao::journalOf(folder.dataFile())));
        app.reset();
    }
    // The figures the closing note gives.
    std::cout << c.name << ": cut at " << states.size() << " file steps, " << committed << " after the commit"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveCutInADamagedFileKeptInUse,
    ::testing::Values(SaveCutCase {"DamagedCopyKilled", false, Cut::Kill},
        SaveCutCase {"SoundCopyKilled", true, Cut::Kill},
        SaveCutCase {"DamagedCopyPowerCut", false, Cut::PowerCut},
        SaveCutCase {"SoundCopyPowerCut", true, Cut::PowerCut}),
    hrb::test::byCaseName);

namespace {

// Which page of a diary of many entries does not read.
// (SortLeaf: a leaf of its sort table, which lists the entries.)
enum class DiaryPage { Leaf, SortLeaf, Index, Overflow };
// When the damage comes to light: the start reads every page (the file has
// many free pages, so it is compacted), or the read after the window does.
enum class Found { AtStart, AfterTheWindow };

struct DiaryDamageCase
{
    const char *name;
    DiaryPage page;
    Found found;
    // Beside the file lies the journal of a save cut before its header was
    // finished.
    bool unfinishedJournal = false;
};

// A diary of many entries, one page of it overwritten.
class DamagedDiary : public DataFileRoad
{
protected:
    static constexpr int kEntries = 2000;

    QByteArray plainPage(qint64 page)
    {
        QByteArray plain;
        EXPECT_TRUE(hrb::test::rewritePage(folder.dataFile(), kRoadKey, 4096, page, {}, &plain));
        return plain;
    }
    static quint32 bigEndian(const QByteArray &b, int at, int size)
    {
        quint32 n = 0;
        for (int i = 0; i < size; ++i)
            n = n << 8 | quint8(b[at + i]);
        return n;
    }
    void run(hrb::dao::Connection &c, const QByteArray &sql)
    {
        ASSERT_EQ(sqlite3_exec(c.handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql.constData() << ": " << c.lastError().toStdString();
    }
    qint64 number(hrb::dao::Connection &c, const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        qint64 n = -1;
        if (sqlite3_prepare_v2(c.handle(), sql, -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return n;
    }

    // The page to overwrite: a leaf in the middle of the diary's table, the
    // root of one of its indexes, or a page in the middle of a long memo's
    // chain (added last, so that its pages are the file's last).
    qint64 writeTheDiary(DiaryPage page, Found found, bool damageNow = true)
    {
        keepADiaryEntry();
        if (HasFatalFailure())
            return 0;
        qint64 target = 0;
        {
            hrb::dao::Connection c;
            EXPECT_TRUE(c.open(folder.dataFile(), kRoadKey).ok());
            run(c,
                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                    + QByteArray::number(kEntries - 1)
                    + ") INSERT INTO DIALY (Date, DayDivision, SettingNotify, Contents)"
                      " SELECT d.Date, d.DayDivision, 0, '日記 ' || n.x || ' ' || hex(randomblob(60))"
                      " FROM n, (SELECT * FROM DIALY LIMIT 1) d;"
                      "INSERT INTO DIALY_SORT (SortIndex) SELECT ID FROM DIALY WHERE ID > 1 ORDER BY ID");
            if (page == DiaryPage::Overflow) {
                EXPECT_EQ(number(c, "PRAGMA freelist_count"), 0);
                const qint64 before = number(c, "PRAGMA page_count");
                run(c,
                    "INSERT INTO DIALY (Date, DayDivision, SettingNotify, Memo)"
                    " SELECT Date, DayDivision, 0, hex(randomblob(8000)) FROM DIALY LIMIT 1;"
                    "INSERT INTO DIALY_SORT (SortIndex) SELECT max(ID) FROM DIALY");
                const qint64 last = number(c, "PRAGMA page_count");
                c.close();
                // The chain's pages come first, each pointing to the next.
                for (qint64 p = before + 1; p < last && target == 0; ++p) {
                    if (bigEndian(plainPage(p), 0, 4) == quint32(p + 1))
                        target = p + 1;
                }
                EXPECT_NE(target, 0) << "no overflow chain among pages " << before + 1 << " to " << last;
            } else {
                const bool leaf = page == DiaryPage::Leaf || page == DiaryPage::SortLeaf;
                const QByteArray type = leaf ? "table" : "index";
                const QByteArray table = page == DiaryPage::SortLeaf ? "DIALY_SORT" : "DIALY";
                sqlite3_stmt *stmt = nullptr;
                const QByteArray sql = "SELECT rootpage FROM sqlite_master WHERE type = '" + type
                    + "' AND tbl_name = '" + table + "' ORDER BY name";
                qint64 root = 0;
                if (sqlite3_prepare_v2(c.handle(), sql.constData(), -1, &stmt, nullptr) == SQLITE_OK
                    && sqlite3_step(stmt) == SQLITE_ROW)
                    root = sqlite3_column_int64(stmt, 0);
                sqlite3_finalize(stmt);
                c.close();
                EXPECT_GT(root, 1);
                target = root;
                if (leaf) {
                    // An interior page of the table: a child from the middle.
                    const QByteArray plain = plainPage(root);
                    EXPECT_EQ(quint8(plain[0]), 0x05) << "the diary's table fits one page";
                    const int cells = int(bigEndian(plain, 3, 2));
                    const int cell = int(bigEndian(plain, 12 + 2 * (cells / 2), 2));
                    target = bigEndian(plain, cell, 4);
                    EXPECT_EQ(quint8(plainPage(target)[0]), 0x0d) << "not a leaf of the table";
                }
            }
        }
        if (found == Found::AtStart) {
            // Pages set free make the start compact the file, reading it whole.
            hrb::dao::Connection c;
            EXPECT_TRUE(c.open(folder.dataFile(), kRoadKey).ok());
            run(c,
                "CREATE TABLE \"Z\" (\"Name\" LONGTEXT COLLATE NOCASE);"
                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000)"
                " INSERT INTO Z SELECT hex(randomblob(100)) FROM n; DROP TABLE Z");
        }
        if (damageNow) {
            EXPECT_TRUE(hrb::test::overwritePage(folder.dataFile(), target));
        }
        return target;
    }

    // Entries of the diary's list whose rows read, each on its own.
    int entriesThatRead(const QString &file)
    {
        hrb::dao::Connection c;
        if (!c.open(file, kRoadKey))
            return -1;
        QList<qint64> ids;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(c.handle(), "SELECT SortIndex FROM DIALY_SORT", -1, &stmt, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                ids << sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
        int read = 0;
        for (const qint64 id : std::as_const(ids)) {
            stmt = nullptr;
            if (sqlite3_prepare_v2(c.handle(), "SELECT * FROM DIALY WHERE ID = ?1", -1, &stmt, nullptr)
                == SQLITE_OK) {
                sqlite3_bind_int64(stmt, 1, id);
                int rc = SQLITE_ROW;
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) { }
                if (rc == SQLITE_DONE)
                    ++read;
            }
            sqlite3_finalize(stmt);
        }
        return read;
    }
    int listedEntries(const QString &file)
    {
        const QStringList rows = hrb::test::queryRows(
            file, kRoadKey, "SELECT count(*) FROM DIALY_SORT JOIN DIALY ON DIALY_SORT.SortIndex = DIALY.ID");
        return rows.size() == 1 ? rows[0].toInt() : -1;
    }
    // The line a carry box gives for what did not come over whole: lost
    // entries, or the entry whose memo is left empty; none for a sort row
    // made again.
    static QString lossLine(DiaryPage page, int lost)
    {
        if (page == DiaryPage::Overflow)
            return QStringLiteral(
                "\n一部の項目を読み込めなかったデータ（1件）は、その項目を空にして移しました。");
        if (lost > 0)
            return QStringLiteral("\n読み込めなかったデータ（%1件）は移せませんでした。").arg(lost);
        return QString();
    }
    static QString countText(int n) { return QLocale(QLocale::English).toString(n); }
    // The entries of a damaged file that come over: those whose rows are
    // found (a sort row that does not read is made again; a memo that does
    // not read leaves the rest of its entry).
    int entriesFound(const QString &file, DiaryPage page)
    {
        return page == DiaryPage::SortLeaf || page == DiaryPage::Overflow
            ? hrb::test::queryRows(file, kRoadKey, "SELECT count(*) FROM DIALY").value(0).toInt()
            : entriesThatRead(file);
    }
};

HRB_CASE_FIXTURE(DiaryDamagedWithNothingChanged, DamagedDiary, DiaryDamageCase)

struct DamagedWhileRunningCase
{
    const char *name;
    bool changedBefore; // a diary entry saved before the genre is chosen
    DiaryPage page = DiaryPage::Leaf;
};

HRB_CASE_FIXTURE(DiaryDamagedWhileRunning, DamagedDiary, DamagedWhileRunningCase)

} // namespace

// Damage found with nothing changed set the whole file aside for an empty
// one, and 復元 could not read the file set aside: a diary of thousands of
// entries was out of reach for one page. What reads is the new file.
TEST_P(DiaryDamagedWithNothingChanged, EveryEntryThatReadsIsInTheNewFile)
{
    const DiaryDamageCase &c = GetParam();
    hrb::test::FixedClock at(QDateTime(kToday, QTime(9, 30, 15, 7)));
    const qint64 target = writeTheDiary(c.page, c.found, !c.unfinishedJournal);
    ASSERT_FALSE(HasFatalFailure());
    if (c.unfinishedJournal) {
        // Nothing of the save is in the file yet; its journal holds pages
        // under a header still cleared.
        const std::vector<hrb::test::SaveCut> cuts = hrb::test::cutsOfSave(folder.dataFile(), kRoadKey,
            "INSERT INTO DIALY (Date, DayDivision, SettingNotify, Contents)"
            " SELECT Date, DayDivision, 0, '眼科の予約' FROM DIALY LIMIT 1");
        const auto cut = std::find_if(cuts.rbegin(), cuts.rend(), [](const hrb::test::SaveCut &cut) {
            return cut.journal && !cut.journal->isEmpty() && cut.journal->at(0) == 0;
        });
        ASSERT_NE(cut, cuts.rend());
        ASSERT_TRUE(hrb::test::putCut(folder.dataFile(), *cut));
        ASSERT_TRUE(hrb::test::overwritePage(folder.dataFile(), target));
    }
    const QByteArray damaged = readAll(folder.dataFile());
    const int entries = kEntries + (c.page == DiaryPage::Overflow ? 1 : 0);

    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    // The selections the start posts come in while a box is up, as under
    // a real modal box: the list that does not read says so once.
    boxes.runEventsWhileShown(true);
    start(services);
    boxes.runEventsWhileShown(false);
    ASSERT_FALSE(HasFatalFailure());
    if (c.found == Found::AfterTheWindow) {
        // The diary, chosen at the last exit, is listed first: a page of
        // its rows does not read, and the box says so.
        if (c.page == DiaryPage::Index) {
            EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
        } else {
            EXPECT_EQ(boxes.texts(),
                QStringList {QStringLiteral("データ取得に失敗しました。\nデータファイルの一部が壊れているため"
                                            "、読み込めませんでした。")});
        }
        boxes.clear();
        ASSERT_NE(app->readCheck(), nullptr);
        app->readCheck()->finish();
    }

    // The damaged file is kept as it was; the new file holds what of it reads.
    ASSERT_EQ(setAside().size(), 1);
    const QString aside = folder.dataFolder() + u'/' + setAside()[0];
    EXPECT_EQ(readAll(aside), damaged);
    EXPECT_FALSE(hrb::files::exists(hrb::dao::journalOf(folder.dataFile())));
    // An entry whose row reads is carried over even when its sort row does
    // not: it is listed again, at the end.
    // A memo over the page that does not read leaves its entry, with the
    // memo empty.
    const int read = entriesFound(aside, c.page);
    if (c.page == DiaryPage::Leaf) {
        EXPECT_TRUE(read > entries - 200 && read < entries) << read;
    } else {
        EXPECT_EQ(read, entries);
    }
    EXPECT_EQ(listedEntries(folder.dataFile()), read);
    if (c.page == DiaryPage::Overflow) {
        // The entry whose memo does not read keeps its other fields.
        EXPECT_EQ(entriesThatRead(aside), entries - 1);
        const char *fields = "SELECT ID, Date, DayDivision, SettingNotify, Contents FROM DIALY ORDER BY ID";
        const QStringList before = hrb::test::queryRows(aside, kRoadKey, fields);
        EXPECT_EQ(before.size(), entries);
        EXPECT_EQ(hrb::test::queryRows(folder.dataFile(), kRoadKey, fields), before);
        const char *memo = "SELECT Memo IS NULL FROM DIALY WHERE ID = (SELECT max(ID) FROM DIALY)";
        EXPECT_EQ(hrb::test::queryRows(aside, kRoadKey, memo), QStringList());
        EXPECT_EQ(hrb::test::queryRows(folder.dataFile(), kRoadKey, memo), QStringList {"1"});
    }
    select(kDiary);
    EXPECT_EQ(count(kDiary), read);

    // A sort row that did not read is made again: no entry is lost.
    const bool whole = read == entries && c.page != DiaryPage::Overflow;
    const QString carried
        = (whole ? QStringLiteral(
               "データファイルの一部が壊れていたため、データをすべて（%1件）新しいファイルに"
               "移しました。")
                 : QStringLiteral(
                     "データファイルの一部が壊れていたため、読み込めたデータ（%1件）を新しいファイルに"
                     "移しました。"))
              .arg(countText(read))
        + lossLine(c.page, entries - read);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    const QString lead = c.found == Found::AtStart
        ? QStringLiteral("データファイルの読み込みに失敗したので新しいファイルを作成しました。\n")
        : QStringLiteral("データファイルの一部が読み込めないことがわかったため、このファイルを\n\"%1\"\n"
                         "というファイル名で残し、新しいデータファイルを作成しました。\n")
              .arg(aside);
    const QString where = c.found == Found::AtStart
        ? QStringLiteral("\n読み込めなかったファイルは\n\"%1\"\nというファイル名で残してあります。")
              .arg(aside)
        : QString();
    EXPECT_EQ(boxes.texts()[0],
        lead + carried + where
            + QStringLiteral("\n残したファイルは壊れているため「復元」では読み込めません。")
            + (whole ? QString()
                     : QStringLiteral("\nバックアップしたファイルがあれば、ツールバーの「復元」で"
                                      "そのファイルを読み込むと、バックアップした時点のデータに戻せます。")));
    EXPECT_EQ(boxes.boxes()[0].icon, whole ? hrb::MsgIcon::Information : hrb::MsgIcon::Warning);

    // The new file is sound and stays: an exit without changes and the next
    // start keep every entry it holds.
    boxes.clear();
    ASSERT_TRUE(frame().close());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    app.reset();
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(app->readCheck(), nullptr);
    app->readCheck()->finish();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    select(kDiary);
    EXPECT_EQ(count(kDiary), read);
    EXPECT_EQ(setAside().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiaryDamagedWithNothingChanged,
    ::testing::Values(DiaryDamageCase {"LeafFoundAtStart", DiaryPage::Leaf, Found::AtStart},
        DiaryDamageCase {"LeafFoundAfterTheWindow", DiaryPage::Leaf, Found::AfterTheWindow},
        DiaryDamageCase {"SortLeafFoundAtStart", DiaryPage::SortLeaf, Found::AtStart},
        DiaryDamageCase {"SortLeafFoundAfterTheWindow", DiaryPage::SortLeaf, Found::AfterTheWindow},
        DiaryDamageCase {"IndexFoundAtStart", DiaryPage::Index, Found::AtStart},
        DiaryDamageCase {"IndexFoundAfterTheWindow", DiaryPage::Index, Found::AfterTheWindow},
        DiaryDamageCase {"OverflowFoundAtStart", DiaryPage::Overflow, Found::AtStart},
        DiaryDamageCase {"OverflowFoundAfterTheWindow", DiaryPage::Overflow, Found::AfterTheWindow},
        DiaryDamageCase {"LeafFoundAtStartBesideAnUnfinishedJournal", DiaryPage::Leaf, Found::AtStart, true},
        DiaryDamageCase {"IndexFoundAfterTheWindowBesideAnUnfinishedJournal", DiaryPage::Index,
            Found::AfterTheWindow, true}),
    hrb::test::byCaseName);

// A page of the diary that stopped reading while the program ran showed as
// an empty genre ("* / 0"), without a word; a card saved then was kept in a
// file the next start set aside whole.
TEST_P(DiaryDamagedWhileRunning, ChoosingTheGenreSaysSoAndWhatReadsIsKept)
{
    const DamagedWhileRunningCase &c = GetParam();
    const qint64 page = writeTheDiary(c.page, Found::AfterTheWindow, false);
    ASSERT_FALSE(HasFatalFailure());
    const int entries = kEntries + (c.page == DiaryPage::Overflow ? 1 : 0);
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(app->readCheck(), nullptr);
    app->readCheck()->finish();
    select(kHealth);
    if (c.changedBefore) {
        auto *name = field<QComboBox>(kHealthName);
        ASSERT_NE(name, nullptr);
        type(name->lineEdit(), QStringLiteral("太郎"));
        clickEditBar(app->m_EditBarIDs.nWriteID);
        ASSERT_EQ(count(kHealth), 1);
    }
    ASSERT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();

    // Another program's write: the page and the file's change counter.
    ASSERT_TRUE(hrb::test::overwritePage(folder.dataFile(), page));
    ASSERT_TRUE(hrb::test::rewritePage(folder.dataFile(), kRoadKey, 4096, 1, [](QByteArray &plain) {
        // The counter is bytes 24 to 27 of the header; the page's plain
        // text begins after the 16 bytes of salt.
        plain[11] = char(plain[11] + 1);
    }));
    hrb::test::LogCapture log({"hrb.genre.engine"});
    select(kDiary);
    QCoreApplication::processEvents();
    ASSERT_GE(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral(
            "データ取得に失敗しました。\nデータファイルの一部が壊れているため、読み込めませんでした。"));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_TRUE(log.text().contains(
        QStringLiteral("reading the list of DIALY failed: database disk image is malformed")))
        << log.text().toStdString();
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
    // A sort row that does not read is made again: nothing is lost.
    const bool whole = c.page == DiaryPage::SortLeaf;
    if (!c.changedBefore) {
        // As the read of every page: the file goes aside, what reads is the new file.
        ASSERT_EQ(setAside().size(), 1);
        const QString aside = folder.dataFolder() + u'/' + setAside()[0];
        const int read = entriesFound(aside, c.page);
        if (c.page == DiaryPage::Leaf) {
            EXPECT_TRUE(read > kEntries - 200 && read < kEntries) << read;
        } else {
            EXPECT_EQ(read, entries);
        }
        EXPECT_EQ(boxes.texts()[1],
            QStringLiteral("データファイルの一部が読み込めないことがわかったため、このファイルを\n\"%1\"\n"
                           "というファイル名で残し、新しいデータファイルを作成しました。\n")
                    .arg(aside)
                + (whole ? QStringLiteral("データファイルの一部が壊れていたため、データをすべて（%1件）"
                                          "新しいファイルに移しました。")
                         : QStringLiteral("データファイルの一部が壊れていたため、読み込めたデータ（%1件）を"
                                          "新しいファイルに移しました。"))
                      .arg(countText(read))
                + lossLine(c.page, entries - read)
                + QStringLiteral("\n残したファイルは壊れているため「復元」では読み込めません。")
                + (whole ? QString()
                         : QStringLiteral(
                             "\nバックアップしたファイルがあれば、ツールバーの「復元」で"
                             "そのファイルを読み込むと、バックアップした時点のデータに戻せます。")));
        EXPECT_EQ(boxes.boxes()[1].icon, whole ? hrb::MsgIcon::Information : hrb::MsgIcon::Warning);
        EXPECT_EQ(listedEntries(folder.dataFile()), read);
        EXPECT_EQ(count(kDiary), read);
        return;
    }
    EXPECT_EQ(boxes.texts()[1],
        QStringLiteral(
            "データファイルの一部が読み込めません。ファイルが壊れている可能性があります。\n"
            "この起動中に変更したデータがあるため、終了するまでこのデータファイルを使い続けます。\n"
            "終了するときに、読み込めるデータを新しいデータファイルに移し、"
            "壊れたファイルは別の名前で残します。\n"
            "壊れたファイルはバックアップできない場合があります。"
            "大切な内容は、表示できるうちに印刷するか書き留めてください。\n"
            "一覧を表示できないジャンルも、次回の起動時には読み込めるデータを表示します。"));
    EXPECT_TRUE(setAside().isEmpty());
    const int read = entriesFound(folder.dataFile(), c.page);

    // Chosen again: the read fails again, and the file's fate is not told twice.
    boxes.clear();
    select(kHealth);
    select(kDiary);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();

    // At exit, what reads is carried over with the health record saved;
    // the box counts the records as the others do.
    boxes.clear();
    boxes.answer(hrb::IdYes);
    ASSERT_TRUE(frame().close());
    ASSERT_EQ(setAside().size(), 1);
    const QString aside = folder.dataFolder() + u'/' + setAside()[0];
    EXPECT_EQ(listedEntries(folder.dataFile()), read);
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[1],
        (whole ? QStringLiteral(
             "データファイルの一部が読み込めなかったため、データをすべて（%1件）"
             "新しいデータファイルに移しました。次回からは新しいデータファイルを使います。\n")
                     .arg(countText(read + 1))
               : QStringLiteral(
                     "データファイルの一部が読み込めなかったため、読み込めたデータ（%1件）を"
                     "新しいデータファイルに移しました。次回からは新しいデータファイルを使います。")
                        .arg(countText(read + 1))
                    + lossLine(c.page, entries - read)
                    + QStringLiteral("\nバックアップしたファイルがあれば、ツールバーの「復元」で"
                                     "そのファイルを読み込むと、バックアップした時点のデータに戻せます。\n"))
            + QStringLiteral("壊れたファイルは\n\"%1\"\nというファイル名で残してあります。").arg(aside));
    EXPECT_EQ(boxes.boxes()[1].icon, whole ? hrb::MsgIcon::Information : hrb::MsgIcon::Warning);
    app.reset();
    boxes.clear();
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(app->readCheck(), nullptr);
    app->readCheck()->finish();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    select(kDiary);
    EXPECT_EQ(count(kDiary), read);
    select(kHealth);
    EXPECT_EQ(count(kHealth), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiaryDamagedWhileRunning,
    ::testing::Values(DamagedWhileRunningCase {"NothingChangedBefore", false},
        DamagedWhileRunningCase {"AHealthRecordSavedBefore", true},
        DamagedWhileRunningCase {"SortLeafNothingChangedBefore", false, DiaryPage::SortLeaf},
        DamagedWhileRunningCase {"SortLeafAHealthRecordSavedBefore", true, DiaryPage::SortLeaf},
        DamagedWhileRunningCase {"OverflowNothingChangedBefore", false, DiaryPage::Overflow},
        DamagedWhileRunningCase {"OverflowAHealthRecordSavedBefore", true, DiaryPage::Overflow}),
    hrb::test::byCaseName);

namespace {

// Which carry of a damaged diary a kill cut short.
enum class DiaryCarry {
    AtStart, // the start found the damage
    AfterTheWindow, // the read of every page found it, nothing changed
    AtExit, // found after a change: 終了 › はい carries
};
// Where the kill came.
enum class DiaryCut {
    NotAside, // the new file marked finished, the damaged file not yet under its second name
    NotInPlace, // the damaged file aside, the new file not yet under the name
    AtTheLastNote, // the new file under the name, the note not yet cleared
    NotInPlaceDataFileGone, // ... and the data file then deleted from outside
};

struct DiaryCarryCutCase
{
    const char *name;
    DiaryCarry carry;
    DiaryCut cut;
};

HRB_CASE_FIXTURE(DiaryCarryCutShort, DamagedDiary, DiaryCarryCutCase)

} // namespace

// A carry whose memo did not read whole was cut short after its new file
// was finished. The next start finished it from that file and said all
// came over (an Information box without the loss lines). After a cut at
// the last note it also said the data file had been replaced by another
// file, and kept the carried file's own start-up copy under a name 復元
// lists.
TEST_P(DiaryCarryCutShort, TheNextStartGivesTheBoxOfTheSameCarryUninterrupted)
{
    const DiaryCarryCutCase &c = GetParam();
    const qint64 page = writeTheDiary(DiaryPage::Overflow,
        c.carry == DiaryCarry::AtStart ? Found::AtStart : Found::AfterTheWindow,
        c.carry != DiaryCarry::AtExit);
    ASSERT_FALSE(HasFatalFailure());
    const int entries = kEntries + 1;
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    const QString dataFolder = folder.dataFolder();
    const QString note = dataFolder + QStringLiteral("/default.session");
    bool renamedOver = false;
    auto at = [&](const QString &step, const QString &path) {
        // The new file's own name, not the engine's temporary of it.
        const bool newFile = path.startsWith(dataFolder + QStringLiteral("/default.exit-"))
            && path.count(QLatin1String(hrb::files::TemporaryMarker)) == 1;
        switch (c.cut) {
        case DiaryCut::NotAside:
            return step == QLatin1String("copy") && path == folder.dataFile();
        case DiaryCut::NotInPlace:
        case DiaryCut::NotInPlaceDataFileGone:
            return step == QLatin1String("rename") && newFile;
        case DiaryCut::AtTheLastNote:
            if (step == QLatin1String("rename") && newFile)
                renamedOver = true;
            return renamedOver && step == QLatin1String("write") && path == note;
        }
        return false;
    };
    const QString keep = folder.filePath(QStringLiteral("killed"));
    std::optional<FolderState> killed;
    QByteArray damaged;
    // The records the carry lists: the diary's, and a health record saved
    // before an exit's carry.
    int records = entries;
    if (c.carry == DiaryCarry::AtStart) {
        damaged = readAll(folder.dataFile());
        KillAt kill(dataFolder, keep, at);
        start(quiet);
        killed = kill.state();
    } else if (c.carry == DiaryCarry::AfterTheWindow) {
        damaged = readAll(folder.dataFile());
        start(quiet);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(app->readCheck(), nullptr);
        KillAt kill(dataFolder, keep, at);
        app->readCheck()->finish();
        killed = kill.state();
    } else {
        start(quiet);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(app->readCheck(), nullptr);
        app->readCheck()->finish();
        select(kHealth);
        auto *name = field<QComboBox>(kHealthName);
        ASSERT_NE(name, nullptr);
        type(name->lineEdit(), QStringLiteral("太郎"));
        clickEditBar(app->m_EditBarIDs.nWriteID);
        ASSERT_EQ(count(kHealth), 1);
        records = entries + 1;
        // The page stops reading while the program runs, as another
        // program's write would leave it; choosing the diary finds it.
        ASSERT_TRUE(hrb::test::overwritePage(folder.dataFile(), page));
        ASSERT_TRUE(hrb::test::rewritePage(folder.dataFile(), kRoadKey, 4096, 1,
            [](QByteArray &plain) { plain[11] = char(plain[11] + 1); }));
        select(kDiary);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'\n').toStdString();
        ASSERT_TRUE(setAside().isEmpty()) << "the file stays in use until 終了";
        damaged = readAll(folder.dataFile());
        KillAt kill(dataFolder, keep, at);
        boxes.answer(hrb::IdYes);
        ASSERT_TRUE(frame().close());
        killed = kill.state();
    }
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(killed.has_value()) << "the step was never reached";
    app.reset();
    putBack(dataFolder, *killed);
    ASSERT_FALSE(HasFatalFailure());
    if (c.cut == DiaryCut::NotInPlaceDataFileGone) {
        ASSERT_TRUE(QFile::remove(folder.dataFile()));
    }

    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    ASSERT_EQ(setAside().size(), 1);
    const QString aside = dataFolder + u'/' + setAside()[0];
    EXPECT_EQ(readAll(aside), damaged) << "the damaged file is kept as it was";
    // The box of the same carry uninterrupted, with what was not carried
    // whole and what may bring it back.
    const QString lead = c.carry == DiaryCarry::AtExit
        ? QStringLiteral("前回の終了が途中で中断されたため、その続きを行いました。\n")
        : QStringLiteral("前回、読み込めるデータを新しいデータファイルに移す途中で中断されたため、"
                         "その続きを行いました。\n");
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        lead
            + QStringLiteral(
                "データファイルの一部が読み込めなかったため、読み込めたデータ（%1件）を"
                "新しいデータファイルに移しました。新しいデータファイルを使います。\n"
                "一部の項目を読み込めなかったデータ（1件）は、その項目を空にして移しました。\n"
                "バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
                "バックアップした時点のデータに戻せます。\n"
                "壊れたファイルは\n\"%2\"\nというファイル名で残してあります。")
                  .arg(countText(records), aside));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
    // Nothing was replaced: no copy kept for 復元, no file left behind.
    EXPECT_TRUE(QDir(dataFolder).entryList({QStringLiteral("default.start-*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(dataFolder).entryList({QStringLiteral("default.exit-*")}, QDir::Files).isEmpty());
    EXPECT_EQ(listedEntries(folder.dataFile()), entries);
    select(kDiary);
    EXPECT_EQ(count(kDiary), entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiaryCarryCutShort,
    ::testing::Values(DiaryCarryCutCase {"AtStartNotAside", DiaryCarry::AtStart, DiaryCut::NotAside},
        DiaryCarryCutCase {"AtStartAtTheLastNote", DiaryCarry::AtStart, DiaryCut::AtTheLastNote},
        DiaryCarryCutCase {"AfterTheWindowNotInPlace", DiaryCarry::AfterTheWindow, DiaryCut::NotInPlace},
        DiaryCarryCutCase {
            "AfterTheWindowAtTheLastNote", DiaryCarry::AfterTheWindow, DiaryCut::AtTheLastNote},
        DiaryCarryCutCase {"AtExitNotAside", DiaryCarry::AtExit, DiaryCut::NotAside},
        DiaryCarryCutCase {"AtExitNotInPlace", DiaryCarry::AtExit, DiaryCut::NotInPlace},
        DiaryCarryCutCase {"AtExitAtTheLastNote", DiaryCarry::AtExit, DiaryCut::AtTheLastNote},
        DiaryCarryCutCase {
            "AtExitNotInPlaceDataFileGone", DiaryCarry::AtExit, DiaryCut::NotInPlaceDataFileGone}),
    hrb::test::byCaseName);

// A run that did not end left its start-up copy, and the data file was
// damaged before the next start, which took the copy. Its box called the
// damaged file set aside a backup, though 復元 refuses it.
TEST_F(DataFileRoad, ADamagedFileBesideItsStartupCopyIsNotCalledABackup)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    QString restoreFrom;
    services.dialogs.backup.chooseSource
        = [&](QWidget *, const QString &, const QString &) { return std::optional<QString>(restoreFrom); };
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    app.reset();
    ASSERT_TRUE(hrb::files::exists(copy()));
    damageAPageNoGenreReads(Where::Rows);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray damaged = readAll(folder.dataFile());

    boxes.clear();
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    ASSERT_EQ(setAside().size(), 1);
    const QString aside = folder.dataFolder() + u'/' + setAside()[0];
    EXPECT_EQ(readAll(aside), damaged);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral(
            "データファイルの読み込みに失敗したので、前回起動時のデータ（起動時のコピー）を"
            "読み込みました。\n読み込めなかったファイルは\n\"%1\"\nというファイル名で残してあります。\n"
            "残したファイルは壊れているため「復元」では読み込めません。")
            .arg(aside));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Information);
    select(kDiary);
    EXPECT_EQ(count(kDiary), 1);

    // As the box says, 復元 does not take the file set aside.
    boxes.clear();
    restoreFrom = aside;
    QAbstractButton *restore = frame().toolBar().FindButton(app->m_MenuBarIDs.nRestoreID);
    ASSERT_NE(restore, nullptr);
    QTest::mouseClick(restore, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_EQ(readAll(aside), damaged);
}

namespace {

struct StaleNoteCase
{
    const char *name;
    FromOutside what; // became of the data file after the run
    QByteArray mark; // the note's mark of a finished file
};

HRB_CASE_FIXTURE(StaleExitNote, DataFileRoad, StaleNoteCase)

} // namespace

// A note naming an exit file it does not mark (left by a run long before,
// or a file of an earlier exit under the name) got a box that sent the
// household to 復元 that old file over its data.
TEST_P(StaleExitNote, SaysNothingOfAFileTheNoteDoesNotMark)
{
    const StaleNoteCase &c = GetParam();
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    OlderExit olderExit;
    leaveARunBesideAnOlderExitFile(quiet, &olderExit);
    ASSERT_FALSE(HasFatalFailure());
    const QString &older = olderExit.file;
    const QByteArray &olderBytes = olderExit.bytes;
    const QByteArray &owner = olderExit.note;
    const QString note = folder.filePath(QStringLiteral("data/default.session"));
    QByteArray exit;
    if (c.what == FromOutside::Replaced) {
        // This household's file under a new inode: another file to the note.
        const QString other = folder.filePath(QStringLiteral("other.hrb"));
        ASSERT_TRUE(QFile::copy(folder.dataFile(), other));
        ASSERT_TRUE(hrb::files::renameReplace(other, folder.dataFile()).ok());
        exit = "exit=write-out\n";
    } else {
        ASSERT_TRUE(QFile::remove(folder.dataFile()));
        exit = "exit=write-out-in-place\n";
    }
    ASSERT_TRUE(hrb::files::replaceAtomically(
        note, owner + exit + "written=default.exit-20261201-080000.hrb\n" + c.mark)
                    .ok());

    boxes.clear();
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    for (const QString &text : boxes.texts())
        EXPECT_FALSE(text.contains(older)) << text.toStdString();
    if (c.what == FromOutside::Replaced) {
        // Only the start-up copy left beside another file is told of.
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(boxes.texts()[0].startsWith(
            QStringLiteral("前回、ドミバは起動時のコピーを片付けられないまま終わりました")))
            << boxes.texts()[0].toStdString();
    } else {
        // The start-up copy takes the free name, as after any run cut short.
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    }
    EXPECT_EQ(readAll(older), olderBytes) << "the older file stays as it is";
    select(kDiary);
    EXPECT_EQ(count(kDiary), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleExitNote,
    ::testing::Values(StaleNoteCase {"ReplacedWithoutAMark", FromOutside::Replaced, QByteArray()},
        StaleNoteCase {"ReplacedWithTheMarkOfAnotherFile", FromOutside::Replaced,
            QByteArray("finished=default.exit-20261201-080000.hrb.hrbtmp-0a1b2c3d\nfinished-device=1\n"
                       "finished-inode=2\nfinished-head=00\nfinished-size=4096\nfinished-whole=1\n")},
        StaleNoteCase {"DeletedWithoutAMark", FromOutside::Deleted, QByteArray()}),
    hrb::test::byCaseName);

namespace {

struct EarlierFileCase
{
    const char *name;
    int pageSize; // of the file as the earlier build left it
};

HRB_CASE_FIXTURE(FileOfAnEarlierBuild, DataFileRoad, EarlierFileCase)

} // namespace

// A file from before the calendar's indexes: the first start makes them,
// an exit without changes keeps them (the start-up copy has them too) and
// the records are those the file had; the next start finds them there. A
// change thrown away at the exit after takes nothing else with it.
TEST_P(FileOfAnEarlierBuild, StartedTwiceMakesTheCalendarIndexesOnce)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    const QString data = folder.dataFile();
    auto query = [&](const char *sql) { return hrb::test::queryRows(data, kRoadKey, sql); };
    auto indexes = [&] {
        return query("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
    };
    auto records = [&] {
        return query("SELECT * FROM DIALY") + query("SELECT * FROM DIALY_SORT")
            + query("SELECT * FROM HEALTH") + query("SELECT * FROM HEALTH_SORT")
            + query("SELECT * FROM VERSIONMANAGE");
    };
    const QStringList calendarIndexes = indexes();
    ASSERT_EQ(calendarIndexes, QStringList({"DIALY_Date", "DIALY_SORT_SortIndex", "HEALTH_SORT_SortIndex"}));
    {
        hrb::dao::Connection c;
        ASSERT_TRUE(c.open(data, kRoadKey).ok());
        for (const QString &name : calendarIndexes)
            ASSERT_TRUE(c.execute(QStringLiteral("DROP INDEX [%1]").arg(name)).ok());
    }
    if (GetParam().pageSize != hrb::dao::CipherPageSize) {
        ASSERT_TRUE(hrb::test::rewriteInPageSize(data, kRoadKey, GetParam().pageSize));
    }
    const QStringList stored = records();
    ASSERT_TRUE(stored.join(u'\n').contains(QStringLiteral("歯医者の予約")));
    ASSERT_EQ(indexes(), QStringList());

    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(indexes(), calendarIndexes);
    const QStringList shown = notifyComments();
    EXPECT_EQ(shown.size(), 1);
    ASSERT_TRUE(frame().close());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    app.reset();
    EXPECT_FALSE(QFile::exists(copy()));
    EXPECT_EQ(indexes(), calendarIndexes);
    EXPECT_EQ(records(), stored);
    EXPECT_EQ(hrb::test::readWithKey(data, kRoadKey, "PRAGMA page_size;", GetParam().pageSize),
        QByteArray::number(GetParam().pageSize));
    const QByteArray afterFirst = readAll(data);

    // The second start takes its copy with the indexes in it; a diary entry
    // typed and thrown away at the exit leaves the file as it was.
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(readAll(copy()), afterFirst);
    EXPECT_EQ(notifyComments(), shown);
    select(kDiary);
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_EQ(count(kDiary), 2);
    boxes.answer(hrb::IdNo);
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("変更を保存しますか？")});
    app.reset();
    EXPECT_EQ(readAll(data), afterFirst);
    EXPECT_EQ(records(), stored);
    EXPECT_EQ(indexes(), calendarIndexes);
}

INSTANTIATE_TEST_SUITE_P(Pages, FileOfAnEarlierBuild,
    ::testing::Values(
        EarlierFileCase {"FourKilobytePages", 4096}, EarlierFileCase {"OneKilobytePages", 1024}),
    hrb::test::byCaseName);

namespace {

// Runs the program's event loop until done() holds, 30 s at most.
bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The sqlcipher tool, started on file with the key, runs sql and stays there
// with its transaction open. True once it has.
bool toolHoldsTheFile(QProcess &tool, const QString &file, const QByteArray &key, const QByteArray &sql)
{
    tool.start(QStringLiteral("sqlcipher"), {file});
    if (!tool.waitForStarted())
        return false;
    tool.write("PRAGMA key='" + key + "';\nPRAGMA cipher_page_size=4096;\n" + sql + "\nSELECT 'held';\n");
    QByteArray out;
    while (!out.contains("held") && tool.waitForReadyRead(30000))
        out += tool.readAllStandardOutput();
    return out.contains("held");
}

} // namespace

// The read of every page after the window shows held one read transaction
// for as long as it lasted (about 10 s on a 1 GB file): a save in that time
// waited the 2 s the engine waits for a lock and failed with
// 「更新登録に失敗しました。」. Here the read holds its transaction until it is
// asked to step aside, as a file that takes that long to read would.
TEST_F(DataFileRoad, SavesWhileThePagesAreReadGoThroughAndTheReadStillAnswers)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    std::atomic<bool> inside {false}; // the read holds the file
    std::atomic<bool> release {false};
    hrb::app::DataFileReadCheck::setReadSeam([&](const std::function<bool()> &stepAside) {
        inside = true;
        QElapsedTimer held;
        held.start();
        while (!release && !stepAside() && held.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (stepAside())
            inside = false;
    });
    const auto unseam = qScopeGuard([] { hrb::app::DataFileReadCheck::setReadSeam(nullptr); });
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    hrb::app::DataFileReadCheck *read = app->readCheck();
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(runUntil([&] { return inside.load(); })) << "the read did not begin";

    // The entry changed (an update), then a new entry (an insert), each
    // while the read holds the file.
    select(kDiary);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("・再診"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_FALSE(inside) << "the read stepped aside for the save";
    ASSERT_TRUE(runUntil([&] { return inside.load(); })) << "the read did not start again";
    clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(count(kDiary), 2);
    EXPECT_GE(read->timesSteppedAside(), 2);

    // Left alone, the read goes to the end and finds the file sound.
    release = true;
    ASSERT_TRUE(runUntil([&] { return read->answered(); }));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(app->dataFileLife()->step(), hrb::app::DataFileLife::Step::InUse);

    boxes.answer(hrb::IdYes);
    ASSERT_TRUE(frame().close());
    boxes.clear();
    CHrbApp::Services quiet = CHrbApp::databaseServices();
    quiet.notify = nullptr;
    start(quiet);
    ASSERT_FALSE(HasFatalFailure());
    select(kDiary);
    EXPECT_EQ(count(kDiary), 2);
}

namespace {

class SaveKeptOut : public DataFileRoad, public ::testing::WithParamInterface<bool>
{ };

} // namespace

// A save another program kept out of the file failed after the 2-second
// wait, and nothing reached the log: the log names what held the file. The
// box said only that the save failed; it says why, and what to do.
TEST_P(SaveKeptOut, ASaveAnotherProgramKeepsOutLogsWhatHeldTheFileAndSaysSo)
{
    const bool newCard = GetParam();
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    if (app->readCheck())
        app->readCheck()->finish();
    select(kDiary);

    QProcess tool;
    ASSERT_TRUE(
        toolHoldsTheFile(tool, folder.dataFile(), kRoadKey, "BEGIN; SELECT count(*) FROM sqlite_master;"));
    const auto endTool = qScopeGuard([&tool] {
        tool.kill();
        tool.waitForFinished();
    });
    hrb::test::LogCapture log({"hrb.dao.lock", "hrb.genre.engine"});
    if (newCard)
        clickEditBar(app->m_EditBarIDs.nNewID);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("・再診"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.texts()[0],
        (newCard ? QStringLiteral("新規登録に失敗しました。") : QStringLiteral("更新登録に失敗しました。"))
            + QStringLiteral("\n他のプログラムがデータファイルを使用しているため、書き込めませんでした。\n"
                             "そのプログラムを終了してから、もう一度やり直してください。"));
    EXPECT_TRUE(log.text().contains(QStringLiteral("(sqlcipher)"))) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(folder.dataFile())) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("saving a record of DIALY failed: database is locked")))
        << log.text().toStdString();

    // Once the other program lets go, the card the box left saves.
    tool.kill();
    tool.waitForFinished();
    boxes.clear();
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(count(kDiary), newCard ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Card, SaveKeptOut, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "New" : "Shown"; });

// The read of every page found the file held by another program (the tool
// in a change) and took it for damaged: the household's file went aside and
// the program went on with an empty one. Busy is not damage: the read waits
// for the file and then answers.
TEST_F(DataFileRoad, TheReadOfThePagesWaitsForAFileAnotherProgramHolds)
{
    keepADiaryEntry();
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray kept = readAll(folder.dataFile());
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    hrb::app::DataFileReadCheck *read = app->readCheck();
    ASSERT_NE(read, nullptr);
    ASSERT_FALSE(read->begun()) << "the read begins a moment after the window shows";

    QProcess tool;
    ASSERT_TRUE(toolHoldsTheFile(tool, folder.dataFile(), kRoadKey, "BEGIN EXCLUSIVE;"));
    const auto endTool = qScopeGuard([&tool] {
        tool.kill();
        tool.waitForFinished();
    });
    // The read tries, finds the file held, and waits.
    ASSERT_TRUE(runUntil([&] { return read->timesSteppedAside() > 0 || !boxes.boxes().isEmpty(); }));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_FALSE(read->answered());

    tool.kill();
    tool.waitForFinished();
    ASSERT_TRUE(runUntil([&] { return read->answered(); }));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(app->dataFileLife()->step(), hrb::app::DataFileLife::Step::InUse);
    EXPECT_EQ(readAll(folder.dataFile()), kept);
    EXPECT_TRUE(setAside().isEmpty());
}

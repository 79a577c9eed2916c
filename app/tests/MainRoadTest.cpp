// The user's main road through the real program: records typed into two
// real genres, the exit question, and what the next start shows.

#include "app/HrbApp.h"
#include "app/frame/HostAgent.h"
#include "app/frame/RightFrame.h"
#include "app/startup/DataFileReadCheck.h"
#include "app/tests/FakeDataFile.h"
#include "app/tests/ProgramFolderTest.h"
#include "app/ui/SplashWindow.h"
#include "calendar/notify/HrbNotifyDlg.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/TabView.h"
#include "host/CalendarDataInfo.h"
#include "platform/core/ProgramFolder.h"
#include "platform/dao/Connection.h"
#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/LogCapture.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PageSize.h"
#include "platform/testing/PrintText.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/testing/WhenModal.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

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
    // A table of the program's form that no genre reads, its last page
    // (the last of the file) overwritten: the start sees nothing wrong.
    void damageAPageNoGenreReads()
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
        }
        ASSERT_TRUE(hrb::test::overwritePage(folder.dataFile(), hrb::test::pageCount(folder.dataFile())));
    }
    QStringList setAside() const
    {
        return QDir(folder.dataFolder())
            .entryList({QStringLiteral("default.hrb.[0-9]*")}, QDir::Files, QDir::Name);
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
    start(CHrbApp::databaseServices());
    watch.stop();
    giveUp.stop();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.texts()[0].startsWith(
        QStringLiteral("データファイルの読み込みに失敗したので新しいファイルを作成しました。")));
    ASSERT_EQ(setAside().size(), 1);
    EXPECT_EQ(readAll(folder.dataFolder() + u'/' + setAside()[0]), damaged);

    // Every genre's lists are empty, as on a new file.
    select(kHealth);
    EXPECT_EQ(count(kHealth), 0);
    select(kDiary);
    EXPECT_EQ(count(kDiary), 0);
    EXPECT_EQ(frame().recordPane().text(), CHrbGenreModuleAgent::RecordPositionText(0, -1));

    // A card saves, and a typed card is saved at 終了, which ends.
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("眼科の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_EQ(count(kDiary), 1);
    select(kHealth);
    type(field<QLineEdit>(kHealthWeight), QStringLiteral("62.5"));
    EXPECT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    boxes.answer(hrb::IdYes);
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(boxes.texts().mid(1), QStringList {QStringLiteral("変更を保存しますか？")});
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
};

HRB_CASE_FIXTURE(CardThatCannotBeSaved, DataFileRoad, UnsavableCase)

// With the data file moved or replaced from outside, 保存 said the data
// folder could not be written though it could; and with a typed card the
// window could not be closed at all (also on a really read-only folder).
TEST_P(CardThatCannotBeSaved, SaveGivesTheTrueCauseAndExitEndsAfterNamingTheCard)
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

    boxes.clear();
    ASSERT_TRUE(frame().close()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.texts().contains(
        QStringLiteral("「日記・予定」のカードを保存できなかったため、入力した内容を保存せずに終了します。")))
        << boxes.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CardThatCannotBeSaved,
    ::testing::Values(UnsavableCase {"DataFileMoved", Gone::Moved,
                          "データファイルが起動後に移動されたか置き換えられたため、書き込めませんでした。"},
        UnsavableCase {"DataFileReplaced", Gone::Replaced,
            "データファイルが起動後に移動されたか置き換えられたため、書き込めませんでした。"},
        UnsavableCase {"FolderNotWritable", Gone::FolderNotWritable,
            "データフォルダに書き込めないため、書き込めませんでした。"}),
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
    auto query = [&](const char *sql) {
        hrb::dao::Connection c;
        QStringList rows;
        if (!c.open(data, kRoadKey))
            return QStringList({QStringLiteral("<failed>")});
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(c.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK)
            return QStringList({QStringLiteral("<failed>")});
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int k = 0; k < sqlite3_column_count(stmt); ++k)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, k)));
            rows << row.join(u'|');
        }
        sqlite3_finalize(stmt);
        return rows;
    };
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
bool toolHolds(QProcess &tool, const QString &file, const QByteArray &key, const QByteArray &sql)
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

// A save another program kept out of the file failed after the 2-second
// wait, and nothing reached the log: the log names what held the file.
TEST_F(DataFileRoad, ASaveAnotherProgramKeepsOutLogsWhatHeldTheFile)
{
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
    ASSERT_TRUE(toolHolds(tool, folder.dataFile(), kRoadKey, "BEGIN; SELECT count(*) FROM sqlite_master;"));
    const auto endTool = qScopeGuard([&tool] {
        tool.kill();
        tool.waitForFinished();
    });
    hrb::test::LogCapture log({"hrb.dao.lock", "hrb.genre.engine"});
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("・再診"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("更新登録に失敗しました。")))
        << boxes.texts()[0].toStdString();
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
    EXPECT_EQ(count(kDiary), 1);
}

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
    ASSERT_TRUE(toolHolds(tool, folder.dataFile(), kRoadKey, "BEGIN EXCLUSIVE;"));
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

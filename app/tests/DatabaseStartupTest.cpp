#include "app/HrbApp.h"
#include "app/backup/HrbBackupRestore.h"
#include "app/db/PasswordRecordSet.h"
#include "app/startup/PasswordHash.h"
#include "app/tests/FakeDataFile.h"
#include "app/tests/ProgramFolderTest.h"
#include "app/ui/SplashWindow.h"
#include "db/KeptConnection.h"
#include "platform/core/ProgramFolder.h"
#include "platform/dao/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CraftedPages.h"
#include "platform/testing/CraftedSchema.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/LogCapture.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PageSize.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

const char *const kStartKey = "kopfet-7.3";

// The start-up over a real data file: the database library's check and the
// password table, a program folder of the test's own.
class DatabaseStartup : public ProgramFolderTest<>
{
protected:
    CHrbApp::Services services = CHrbApp::databaseServices();
    QString copy() const { return folder.filePath(QStringLiteral("data/default.BAK")); }

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        services.wait = [](int) {};
    }
    CHrbApp::Start start() { return app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services); }

    // A data file as an older release left it: the password row in clear.
    void makeFileWithClearPassword(const char *clear)
    {
        CHrbDaoRecordSet init(folder.dataFile().toUtf8().constData(), kStartKey);
        ASSERT_EQ(init.InitDB(), 1);
        CHrbPasswordRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kStartKey));
        ASSERT_EQ(rs.CreatePasswordTable(), 1);
        ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM PASSWORD")));
        QStringList row {QString::fromUtf8(clear)};
        ASSERT_TRUE(rs.AddRecValue(&row, 1));
        rs.CloseRS();
        rs.CloseDB();
        QFile::remove(copy());
    }
    QString storedPassword()
    {
        CHrbPasswordRecordSet rs;
        EXPECT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kStartKey));
        const QString stored = rs.ReadPassword();
        rs.CloseDB();
        return stored;
    }
};

} // namespace

TEST_F(DatabaseStartup, FirstStartCreatesAnEncryptedFileAndExitWithoutChangesKeepsItsContent)
{
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    const QByteArray atStart = readAll(folder.dataFile());
    ASSERT_FALSE(atStart.startsWith("<missing>"));
    EXPECT_FALSE(atStart.startsWith("SQLite format 3")); // encrypted
    EXPECT_TRUE(hrb::files::exists(copy()));

    ASSERT_TRUE(app->mainFrame()->close());
    EXPECT_FALSE(hrb::files::exists(copy()));
    EXPECT_TRUE(hrb::files::exists(folder.iniFile()));
    // The file is the start-up state again and still opens.
    CHrbDaoRecordSet reopen(folder.dataFile().toUtf8().constData(), kStartKey);
    EXPECT_TRUE(reopen.OpenDB());
}

TEST_F(DatabaseStartup, ExitWithoutChangesLeavesTheFileAsItWasBeforeTheStart)
{
    makeFileWithClearPassword("");
    const QByteArray before = readAll(folder.dataFile());
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_EQ(readAll(copy()), before); // a byte copy, the file left as it is
    ASSERT_TRUE(app->mainFrame()->close());
    EXPECT_EQ(readAll(folder.dataFile()), before);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A file of an earlier build's 1 KB pages: the program starts on it in 4 KB
// pages without a word, and an exit without changes puts the old file back.
TEST_F(DatabaseStartup, FileOfAnEarlierBuildsPageSizeStartsAndIsMovedForTheSession)
{
    makeFileWithClearPassword("");
    ASSERT_TRUE(hrb::test::rewriteInPageSize(folder.dataFile(), kStartKey, 1024));
    const QByteArray before = readAll(folder.dataFile());
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(hrb::test::readWithKey(folder.dataFile(), kStartKey, "PRAGMA page_size;"), "4096");
    EXPECT_EQ(hrb::test::readWithKey(folder.dataFile(), kStartKey, "SELECT count(*) FROM PASSWORD;"), "1");
    EXPECT_EQ(readAll(copy()), before);
    ASSERT_TRUE(app->mainFrame()->close());
    EXPECT_EQ(readAll(folder.dataFile()), before);
}

TEST_F(DatabaseStartup, ClearPasswordOfAnOlderFileIsAcceptedOnceAndReplacedByItsHash)
{
    makeFileWithClearPassword("OldPw");
    QStringList typed {QStringLiteral("oldpw"), QStringLiteral("OldPw")};
    services.askPassword = [&]() -> std::optional<QString> { return typed.takeFirst(); };
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("パスワードが違います。")});

    const QString stored = storedPassword();
    EXPECT_TRUE(hrb::login::isHashed(stored)) << stored.toStdString();
    EXPECT_TRUE(hrb::login::matches(QStringLiteral("OldPw"), stored));

    // A run without changes puts the start-up copy back: the hash stays.
    ASSERT_TRUE(app->mainFrame()->close());
    EXPECT_TRUE(hrb::login::isHashed(storedPassword()));
}

TEST_F(DatabaseStartup, UnreadableFileIsKeptAsideAndANewOneCreated)
{
    hrb::test::FixedClock clock(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), QByteArray(4096, 'x')));
    // Random bytes do not open with the key: without a start-up copy the
    // user is asked first, and Yes sets the file aside for a new one.
    boxes.answer(hrb::IdYes);
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    const QString aside = folder.path() + QStringLiteral("/data/default.hrb.202501020304056");
    EXPECT_EQ(readAll(aside), QByteArray(4096, 'x'));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Question);
    EXPECT_TRUE(boxes.texts()[1].contains(aside));
    CHrbDaoRecordSet reopen(folder.dataFile().toUtf8().constData(), kStartKey);
    EXPECT_TRUE(reopen.OpenDB());
}

TEST_F(DatabaseStartup, PasswordTableAddsRowZeroThenUpdatesItAndNeverHoldsTheText)
{
    CHrbDaoRecordSet init(folder.dataFile().toUtf8().constData(), kStartKey);
    ASSERT_EQ(init.InitDB(), 1);
    CHrbPasswordRecordSet rs;
    ASSERT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kStartKey));
    EXPECT_TRUE(rs.ReadPassword().isEmpty()); // no table: no login
    ASSERT_EQ(rs.CreatePasswordTable(), 1);
    EXPECT_EQ(rs.CreatePasswordTable(), 1);
    ASSERT_EQ(rs.WritePassword("First1"), 1);
    ASSERT_EQ(rs.WritePassword("Second2"), 1);
    long rows = 0;
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM PASSWORD")));
    ASSERT_TRUE(rs.GetRecCount(&rows));
    EXPECT_EQ(rows, 1);
    const QString stored = rs.ReadPassword();
    EXPECT_FALSE(stored.contains(QStringLiteral("Second2")));
    EXPECT_TRUE(hrb::login::matches(QStringLiteral("Second2"), stored));
    EXPECT_FALSE(hrb::login::matches(QStringLiteral("First1"), stored));
    // An empty password means no login again.
    ASSERT_EQ(rs.WritePassword(""), 1);
    EXPECT_TRUE(rs.ReadPassword().isEmpty());
    rs.CloseDB();
}

TEST_F(DatabaseStartup, OnlyTheStartupCopyLeftIsTheDataNotReplacedByAnEmptyFile)
{
    // A session cut short between its two file steps leaves the data only in
    // the start-up copy.
    makeFileWithClearPassword("");
    {
        CHrbPasswordRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kStartKey));
        ASSERT_EQ(rs.WritePassword("Keep1"), 1);
        rs.CloseDB();
    }
    ASSERT_TRUE(hrb::files::renameNoReplace(folder.dataFile(), copy()).ok());
    services.askPassword = []() -> std::optional<QString> { return QStringLiteral("Keep1"); };
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(hrb::login::matches(QStringLiteral("Keep1"), storedPassword()));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

namespace {

// A data file of the test's own: table T with rows, made with the key.
void makeRows(const QString &file, int rows, const QByteArray &key = kStartKey)
{
    hrb::dao::Connection c;
    ASSERT_TRUE(c.create(file, key, hrb::dao::GeneralOrder).ok());
    // In the form the program writes its tables: no other passes the start.
    ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE [T] ([Name] LONGTEXT COLLATE NOCASE)")).ok());
    for (int i = 0; i < rows; ++i)
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO T VALUES ('r%1')").arg(i)).ok());
}

// Rows in T; -1 when the file does not open, 0 without table T.
int rowsIn(const QString &file)
{
    hrb::dao::Connection c;
    if (!hrb::files::exists(file) || !c.open(file, kStartKey))
        return -1;
    bool exists = false;
    if (!c.tableExists(QStringLiteral("T"), &exists) || !exists)
        return 0;
    sqlite3_stmt *stmt = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(c.handle(), "SELECT count(*) FROM T", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

void damage(const QString &file)
{
    ASSERT_TRUE(hrb::test::damageAfterFirstPage(file));
}

QStringList dataFolderEntries(const hrb::test::TempProgramFolder &folder)
{
    return QDir(folder.dataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A file of rows in T, a fifth of its pages free (so the start compacts
// it), with damage that reads without an error.
void makeFileWithCraftedPages(const QString &file, hrb::test::CraftedPages kind)
{
    makeRows(file, 3);
    hrb::dao::Connection c;
    auto run = [&](const char *sql) {
        ASSERT_TRUE(c.open(file, kStartKey).ok());
        ASSERT_EQ(sqlite3_exec(c.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        c.close();
    };
    run("CREATE TABLE \"Z\" (\"Name\" LONGTEXT COLLATE NOCASE);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300)"
        " INSERT INTO Z SELECT hex(randomblob(100)) FROM n");
    QString why;
    ASSERT_TRUE(hrb::test::addCraftedPages(file, kStartKey, kind, &why)) << why.toStdString();
    run("DROP TABLE Z");
    ASSERT_TRUE(c.open(file, kStartKey).ok());
    qint64 pages = 0, free = 0;
    ASSERT_TRUE(c.pragmaNumber("page_count", &pages) && c.pragmaNumber("freelist_count", &free));
    ASSERT_GE(free * 5, pages) << "the start compacts the file";
}

enum class Bad { ZeroBytes, PlainSqlite, Damaged, Crafted, CraftedPages };

struct BadFileCase
{
    const char *name;
    Bad kind;
    bool withCopy;
    hrb::test::CraftedSchema crafted = hrb::test::CraftedSchema::Trigger;
    hrb::test::CraftedPages pages = hrb::test::CraftedPages::LoopingMemo;
};

HRB_CASE_FIXTURE(BadDataFile, DatabaseStartup, BadFileCase)

// A zero-byte or plain file used to compact as an empty database: the good
// start-up copy was deleted and the program opened empty without a word.
TEST_P(BadDataFile, IsSetAsideTheStartupCopySurvivesAndTheUserIsTold)
{
    const BadFileCase &c = GetParam();
    hrb::test::FixedClock clock(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)));
    switch (c.kind) {
    case Bad::ZeroBytes:
        ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), QByteArray()));
        break;
    case Bad::PlainSqlite:
        makeRows(folder.dataFile(), 1, QByteArray());
        break;
    case Bad::Damaged:
        makeRows(folder.dataFile(), 300);
        damage(folder.dataFile());
        break;
    // A crafted schema made the engine divide by zero at every start, after
    // the file had been compacted over the start-up copy; others killed the
    // program inside the engine before any check ran, at every start.
    case Bad::Crafted:
        makeRows(folder.dataFile(), 1);
        ASSERT_TRUE(hrb::test::addCraftedSchema(folder.dataFile(), kStartKey, c.crafted));
        break;
    // Damage that reads without an error was compacted into a file every
    // later check called sound (a memo's last 4 KB repeated, another
    // table's rows), unless an older start-up copy was there.
    case Bad::CraftedPages:
        makeFileWithCraftedPages(folder.dataFile(), c.pages);
        ASSERT_FALSE(HasFatalFailure());
        break;
    }
    if (c.withCopy)
        makeRows(copy(), 2);
    const QByteArray badBytes = readAll(folder.dataFile());
    const QByteArray copyBytes = readAll(copy());

    ASSERT_EQ(start(), CHrbApp::Start::Run);
    // A file that opens is copied as it is; its pages are read after the start.
    if (app->readCheck())
        app->readCheck()->finish();
    const QString aside = folder.filePath(QStringLiteral("data/default.hrb.202501020304056"));
    EXPECT_EQ(readAll(aside), badBytes) << "the unreadable file is kept";
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(aside));
    if (c.withCopy) {
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("起動時のコピー")));
        EXPECT_FALSE(boxes.texts()[0].contains(QStringLiteral("新しいファイルを作成しました")));
        EXPECT_EQ(readAll(copy()), copyBytes) << "the start-up copy survives";
        EXPECT_EQ(rowsIn(folder.dataFile()), 2);
    } else {
        // A damaged file opens and is copied as it is: the read of its pages
        // finds the damage once the window shows, and that box says so.
        EXPECT_TRUE(boxes.texts()[0].startsWith(c.kind == Bad::Damaged
                ? QStringLiteral("データファイルの一部が読み込めないことがわかったため")
                : QStringLiteral("データファイルの読み込みに失敗したので新しいファイルを作成しました。")))
            << boxes.texts()[0].toStdString();
        // What of a file that opens still reads is the new file: nothing
        // of the damaged one, the rows damage reads as of the crafted ones.
        const int carried = c.kind == Bad::CraftedPages ? rowsIn(aside) : 0;
        if (c.kind == Bad::CraftedPages) {
            EXPECT_GT(carried, 0);
        }
        EXPECT_EQ(rowsIn(folder.dataFile()), carried);
        EXPECT_EQ(rowsIn(copy()), carried) << "a new file has its start-up copy";
    }
    // The lock is the running program's own.
    EXPECT_EQ(dataFolderEntries(folder),
        (QStringList {QStringLiteral("default.BAK"), QStringLiteral("default.hrb"),
            QStringLiteral("default.hrb.202501020304056"), QStringLiteral("default.hrb.lock"),
            QStringLiteral("default.session")}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadDataFile,
    ::testing::Values(BadFileCase {"ZeroBytesWithCopy", Bad::ZeroBytes, true},
        BadFileCase {"ZeroBytesWithoutCopy", Bad::ZeroBytes, false},
        BadFileCase {"PlainSqliteWithCopy", Bad::PlainSqlite, true},
        BadFileCase {"PlainSqliteWithoutCopy", Bad::PlainSqlite, false},
        BadFileCase {"DamagedWithCopy", Bad::Damaged, true},
        BadFileCase {"DamagedWithoutCopy", Bad::Damaged, false},
        BadFileCase {
            "PlannerStatisticsWithCopy", Bad::Crafted, true, hrb::test::CraftedSchema::PlannerStatistics},
        BadFileCase {
            "PlannerStatisticsWithoutCopy", Bad::Crafted, false, hrb::test::CraftedSchema::PlannerStatistics},
        BadFileCase {"TriggerWithCopy", Bad::Crafted, true, hrb::test::CraftedSchema::Trigger},
        BadFileCase {"TableFromQueryWithCopy", Bad::Crafted, true, hrb::test::CraftedSchema::TableFromQuery},
        BadFileCase {
            "TableFromQueryWithoutCopy", Bad::Crafted, false, hrb::test::CraftedSchema::TableFromQuery},
        BadFileCase {"HeaderPageSizeWithCopy", Bad::Crafted, true, hrb::test::CraftedSchema::HeaderPageSize},
        BadFileCase {
            "HeaderPageSizeWithoutCopy", Bad::Crafted, false, hrb::test::CraftedSchema::HeaderPageSize},
        BadFileCase {
            "VersionStatisticsWithCopy", Bad::Crafted, true, hrb::test::CraftedSchema::VersionStatistics},
        BadFileCase {"VersionViewWithCopy", Bad::Crafted, true, hrb::test::CraftedSchema::VersionView},
        BadFileCase {
            "LoopingMemoWithCopy", Bad::CraftedPages, true, {}, hrb::test::CraftedPages::LoopingMemo},
        BadFileCase {
            "LoopingMemoWithoutCopy", Bad::CraftedPages, false, {}, hrb::test::CraftedPages::LoopingMemo},
        BadFileCase {"SharedRootWithCopy", Bad::CraftedPages, true, {}, hrb::test::CraftedPages::SharedRoot},
        BadFileCase {
            "SharedRootWithoutCopy", Bad::CraftedPages, false, {}, hrb::test::CraftedPages::SharedRoot}),
    hrb::test::byCaseName);

// Changes made before the read found the damage would go with the file.
TEST_F(DatabaseStartup, DamageFoundAfterAChangeLeavesTheFileInUseAndSaysSo)
{
    makeRows(folder.dataFile(), 300);
    damage(folder.dataFile());
    const QByteArray badBytes = readAll(folder.dataFile());
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    ASSERT_NE(app->readCheck(), nullptr);
    app->agent().setDataChanged(true);
    app->readCheck()->finish();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("データファイルの一部が読み込めません。")));
    EXPECT_EQ(readAll(folder.dataFile()), badBytes);
    EXPECT_TRUE(dataFolderEntries(folder)
                    .filter(QRegularExpression(QStringLiteral("^default\\.hrb\\.[0-9]")))
                    .isEmpty())
        << "nothing was set aside";
}

// The read waits until the window has been up a moment, then runs by
// itself: the damage is found and the file set aside with nothing changed.
TEST_F(DatabaseStartup, DamageIsFoundAMomentAfterTheWindowShows)
{
    hrb::test::FixedClock clock(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)));
    makeRows(folder.dataFile(), 300);
    damage(folder.dataFile());
    const QByteArray badBytes = readAll(folder.dataFile());
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    ASSERT_NE(app->readCheck(), nullptr);
    EXPECT_FALSE(app->readCheck()->begun()) << "the window comes first";
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // The program's own event loop.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (app->readCheck()->answered())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(app->readCheck()->answered());
    EXPECT_TRUE(app->readCheck()->begun());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("data/default.hrb.202501020304056"))), badBytes);
}

// After a recovery there was no start-up copy, so "No" at exit kept what the
// session had written.
TEST_F(DatabaseStartup, NoAtExitAfterARecoveryReturnsToTheNewEmptyFile)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), QByteArray()));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    ASSERT_EQ(boxes.boxes().size(), 1);
    {
        hrb::dao::Connection c;
        ASSERT_TRUE(c.open(folder.dataFile(), kStartKey).ok());
        ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE [T] ([Name] LONGTEXT COLLATE NOCASE)")).ok());
    }
    app->agent().setDataChanged(true);
    boxes.answer(hrb::IdNo);
    ASSERT_TRUE(app->mainFrame()->close());
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("変更を保存しますか？"));
    EXPECT_EQ(rowsIn(folder.dataFile()), 0) << "table T made in the session is gone";
    EXPECT_FALSE(hrb::files::exists(copy()));
}

struct NoKeyCase
{
    const char *name;
    bool copyPresent;
    bool copyOpens;
    int answer; // to the question asked when there is no copy; 0 none asked
    CHrbApp::Start expected;
};

HRB_CASE_FIXTURE(DataFileWithoutKey, DatabaseStartup, NoKeyCase)

// A mistyped [Setting] DatabasePassword made every start move files aside
// until the records sat in time-stamped files nobody looks for.
TEST_P(DataFileWithoutKey, NeverScattersTheFiles)
{
    const NoKeyCase &c = GetParam();
    hrb::test::FixedClock clock(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)));
    makeRows(folder.dataFile(), 3, "another-key"); // as a wrong key sees it
    if (c.copyPresent)
        makeRows(copy(), 2, c.copyOpens ? kStartKey : "another-key");
    if (c.answer)
        boxes.answer(c.answer);
    const QStringList before = dataFolderEntries(folder);
    const QByteArray dataBytes = readAll(folder.dataFile());

    EXPECT_EQ(start(), c.expected);
    ASSERT_FALSE(boxes.boxes().isEmpty());
    const hrb::MessageBoxRequest &first = boxes.boxes().first();
    if (c.expected == CHrbApp::Start::Exit) {
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(first.text.contains(QStringLiteral("設定されたパスワードで開けません")));
        EXPECT_TRUE(first.text.contains(QStringLiteral("DatabasePassword")));
        EXPECT_EQ(dataFolderEntries(folder), before) << "nothing moved";
        EXPECT_EQ(readAll(folder.dataFile()), dataBytes);
        return;
    }
    const QString aside = folder.filePath(QStringLiteral("data/default.hrb.202501020304056"));
    EXPECT_EQ(readAll(aside), dataBytes);
    EXPECT_EQ(rowsIn(folder.dataFile()), c.copyPresent ? 2 : 0);
    EXPECT_TRUE(hrb::files::exists(copy()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileWithoutKey,
    ::testing::Values(NoKeyCase {"CopyOpensSoTheFileWasDamaged", true, true, 0, CHrbApp::Start::Run},
        NoKeyCase {"NeitherOpensNothingMoves", true, false, 0, CHrbApp::Start::Exit},
        NoKeyCase {"NoCopyAndTheUserSaysNo", false, false, hrb::IdNo, CHrbApp::Start::Exit},
        NoKeyCase {"NoCopyAndTheUserWantsANewFile", false, false, hrb::IdYes, CHrbApp::Start::Run}),
    hrb::test::byCaseName);

TEST_F(DatabaseStartup, QuestionForAFileWithoutKeyDefaultsToMovingNothing)
{
    makeRows(folder.dataFile(), 1, "another-key");
    boxes.answer(hrb::IdNo);
    EXPECT_EQ(start(), CHrbApp::Start::Exit);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].buttons, hrb::MsgButtons::YesNo);
    EXPECT_EQ(boxes.boxes()[0].defaultButton, 1);
}

struct KeptInPlaceCase
{
    const char *name;
    const char *step;
    const char *file; // pattern of the file name the step fails on
    const char *message;
};

HRB_CASE_FIXTURE(NotTheFilesFault, DatabaseStartup, KeptInPlaceCase)

// With no room for the compacted copy the sound file was called unreadable,
// moved aside and replaced by an empty one.
TEST_P(NotTheFilesFault, KeepsTheDataFileInPlaceAndSaysWhyInJapanese)
{
    const KeptInPlaceCase &c = GetParam();
    makeRows(folder.dataFile(), 3);
    makeRows(copy(), 2);
    const QStringList before = dataFolderEntries(folder);
    const QByteArray dataBytes = readAll(folder.dataFile());
    const QByteArray copyBytes = readAll(copy());
    {
        const QString step = QString::fromUtf8(c.step);
        const QRegularExpression file(QString::fromUtf8(c.file));
        hrb::files::setFaultHook([=](const QString &s, const QString &path) {
            return s == step && file.match(path.section(u'/', -1)).hasMatch();
        });
        EXPECT_EQ(start(), CHrbApp::Start::Exit);
        hrb::files::setFaultHook(nullptr);
    }
    EXPECT_EQ(readAll(folder.dataFile()), dataBytes);
    EXPECT_EQ(readAll(copy()), copyBytes);
    EXPECT_EQ(dataFolderEntries(folder), before) << "nothing moved, no copy left behind";
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QString::fromUtf8(c.message))) << boxes.texts()[0].toStdString();
    // Paths aside, the text is Japanese: no system text in English.
    const QString words = QString(boxes.texts()[0]).remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
    EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
        << boxes.texts()[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, NotTheFilesFault,
    ::testing::Values(KeptInPlaceCase {"DiskFullDuringTheCompaction", "write", "^default\\.hrb\\.hrbtmp-",
                          "空き容量が不足"},
        KeptInPlaceCase {"FolderRefusesTheRename", "rename", "^default\\.hrb$", "書き込めない"}),
    hrb::test::byCaseName);

struct RefusedReadCase
{
    const char *name;
    bool fromTheStart; // else from the moment the compacted copy is made
};

HRB_CASE_FIXTURE(RefusedReadAtStart, DatabaseStartup, RefusedReadCase)

// A read the system refused while the start read the file was taken for
// damage: the sound file was set aside and the box called it damaged.
TEST_P(RefusedReadAtStart, MovesNothingAndSaysTheDiskFailedToRead)
{
    makeRows(folder.dataFile(), 300);
    makeRows(copy(), 2);
    const QStringList before = dataFolderEntries(folder);
    const QByteArray dataBytes = readAll(folder.dataFile());
    const QByteArray copyBytes = readAll(copy());
    {
        bool refusing = GetParam().fromTheStart;
        const QString dataFile = folder.dataFile();
        hrb::files::setFaultHook([&](const QString &step, const QString &path) {
            if (step == QLatin1String("create") && path.startsWith(dataFile + QLatin1String(".hrbtmp-")))
                refusing = true;
            return refusing && step == QLatin1String("read") && path == dataFile;
        });
        const auto unhook = qScopeGuard([] { hrb::files::setFaultHook(nullptr); });
        EXPECT_EQ(start(), CHrbApp::Start::Exit);
    }
    EXPECT_EQ(readAll(folder.dataFile()), dataBytes);
    EXPECT_EQ(readAll(copy()), copyBytes);
    EXPECT_EQ(dataFolderEntries(folder), before) << "nothing moved, no copy left behind";
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral("データファイル\n\"%1\"\nを読み込む途中でディスクの読み込みエラーが起きたため、"
                       "確認できませんでした。\nデータファイルはそのまま残してあります。\n"
                       "ディスクとその接続を確認してから、もう一度起動してください。")
            .arg(folder.dataFile()));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedReadAtStart,
    ::testing::Values(RefusedReadCase {"FromTheStart", true}, RefusedReadCase {"DuringTheCompaction", false}),
    hrb::test::byCaseName);

// Files holding the household's data were created 0644 and the data folder
// 0755, readable by every local user.
TEST_F(DatabaseStartup, FilesAndTheDataFolderAreTheOwnersOnlyWhateverTheUmask)
{
    const mode_t previous = ::umask(0);
    ASSERT_TRUE(QDir(folder.dataFolder()).removeRecursively());
    QFileDevice::Permissions temporary;
    hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        static const QRegularExpression temp(QStringLiteral("\\.hrbtmp-[0-9a-f]{8}"));
        if (step == QLatin1String("rename") && temp.match(path).hasMatch())
            temporary = QFileInfo(path).permissions();
        return false;
    });
    const CHrbApp::Start started = start();
    hrb::files::setFaultHook(nullptr);
    ASSERT_EQ(started, CHrbApp::Start::Run);

    hrb::app::BackupHost host;
    host.iniFile = folder.iniFile();
    host.dataFile = folder.dataFile();
    host.password = QString::fromUtf8(kStartKey);
    hrb::app::BackupDialogs dialogs;
    const QString backup = folder.filePath(QStringLiteral("b.hrb"));
    dialogs.chooseTarget
        = [&](QWidget *, const QString &, const QString &) -> std::optional<QString> { return backup; };
    EXPECT_TRUE(hrb::app::CHrbBackupRestore(host, dialogs).OnBackup());
    hrb::ini::writeText(
        folder.iniFile(), QStringLiteral("Setting"), QStringLiteral("BkupFile"), QStringLiteral("b"));
    ::umask(previous);

    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const struct
    {
        const char *name;
        QFileDevice::Permissions permissions;
        QFileDevice::Permissions expected;
    } cases[] = {
        {"data file", QFileInfo(folder.dataFile()).permissions(), owner},
        {"start-up copy", QFileInfo(copy()).permissions(), owner},
        {"temporary copy", temporary, owner},
        {"backup", QFileInfo(backup).permissions(), owner},
        {"Hrb.ini", QFileInfo(folder.iniFile()).permissions(), owner},
        {"data folder", QFileInfo(folder.dataFolder()).permissions(), owner | QFileDevice::ExeOwner},
    };
    for (const auto &c : cases) {
        // The user's and the owner's bits are the same on Linux.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(c.permissions & (owner | QFileDevice::ExeOwner | others), c.expected) << c.name;
    }
}

// The settings file as the build installed it and a data folder from before
// folders were made owner-only stayed open to every local user at every
// start, the settings file holding the data file's key.
TEST_F(DatabaseStartup, SettingsFileAndDataFolderLeftOpenToOthersAreTheOwnersOnlyAfterAStart)
{
    const mode_t previous = ::umask(022);
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nDatabasePassword=kopfet-7.3\n"));
    const QByteArray ini = QFile::encodeName(folder.iniFile());
    const QByteArray data = QFile::encodeName(folder.dataFolder());
    ASSERT_EQ(::chmod(ini.constData(), 0644), 0);
    ASSERT_EQ(::chmod(data.constData(), 0755), 0);
    const CHrbApp::Start started = start();
    ::umask(previous);
    ASSERT_EQ(started, CHrbApp::Start::Run);
    struct stat st = {};
    ASSERT_EQ(::stat(ini.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(data.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(InstalledSettingsFile, IsTheOwnersOnly)
{
    struct stat st = {};
    ASSERT_EQ(
        ::stat(QFile::encodeName(hrb::test::buildPath(QStringLiteral("bin/Hrb.ini"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace

namespace {

// What a write of the file layer leaves when it is cut short after its
// bytes went to the temporary file: the write is made for real, the name and
// bytes of its temporary file are noted, the target is put back as it was
// and the temporary file is written again under its name. Returns that
// name, relative to folder.
QString leftoverOfAWrite(const hrb::test::TempProgramFolder &folder, const QString &target,
    const std::function<hrb::Status()> &write)
{
    const bool existed = hrb::files::exists(target);
    const QByteArray before = readAll(target);
    QString temporary;
    QByteArray written;
    const auto previous = hrb::files::setOpRecorder([&](const hrb::files::FileOp &op) {
        if (op.kind == hrb::files::FileOp::Create && temporary.isEmpty())
            temporary = op.path;
        else if (op.kind == hrb::files::FileOp::Write && op.path == temporary)
            written.append(op.bytes);
    });
    const hrb::Status done = write();
    hrb::files::setOpRecorder(previous);
    EXPECT_TRUE(done.ok()) << done.error().toStdString();
    EXPECT_FALSE(temporary.isEmpty());
    if (existed)
        EXPECT_TRUE(folder.writeFile(QDir(folder.path()).relativeFilePath(target), before));
    else
        EXPECT_TRUE(QFile::remove(target));
    const QString name = QDir(folder.path()).relativeFilePath(temporary);
    EXPECT_TRUE(folder.writeFile(name, written));
    return name;
}

// Names a user gives copies of the files beside the program's own, some
// the earlier builds' temporaries looked like.
const QStringList kUsersOwnSettingsFiles {QStringLiteral("Hrb.ini.backup"), QStringLiteral("Hrb.ini.202612"),
    QStringLiteral("Hrb.ini.a1B2c3"), QStringLiteral("Hrb.ini.bak"), QStringLiteral("Hrb.ini.hrbtmp-"),
    QStringLiteral("Other.ini.hrbtmp-a1B2c3")};
const QStringList kUsersOwnDataFolderFiles {QStringLiteral("data/default.BAK.202612"),
    QStringLiteral("data/default.BAK.a1B2c3"), QStringLiteral("data/default.BAK.old"),
    QStringLiteral("data/era.dat.backup"), QStringLiteral("data/era.dat.ZZ9yy8"),
    QStringLiteral("data/Company1.dat.backup"), QStringLiteral("data/CompanyLoan.dat.q1W2e3"),
    QStringLiteral("data/default.hrb.backup"), QStringLiteral("data/default.hrb.tmp"),
    QStringLiteral("data/notes.txt.hrbtmp-a1B2c3"), QStringLiteral("data/era.dat.hrbtmp-a1B2c3.txt")};

} // namespace

// A settings write cut short leaves its temporary file, holding the
// database password, for good: a successful start removes exactly that.
// The sweep once took any Hrb.ini.<six letters or digits>: the user's
// Hrb.ini.backup went without a word.
TEST_F(DatabaseStartup, ASuccessfulStartRemovesWhatASettingsWriteLeftAndNothingOfTheUsers)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nDoNotNotify=1\n"));
    const QString leftover = leftoverOfAWrite(folder, folder.iniFile(), [&] {
        return hrb::files::writeTextAtomically(
            folder.iniFile(), QStringLiteral("[Setting]\nDatabasePassword=x\n"));
    });
    ASSERT_FALSE(HasFailure());
    for (const QString &name : kUsersOwnSettingsFiles)
        ASSERT_TRUE(folder.writeFile(name, "[Setting]\nDatabasePassword=x\n"));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_FALSE(hrb::files::exists(folder.filePath(leftover))) << leftover.toStdString();
    for (const QString &name : kUsersOwnSettingsFiles)
        EXPECT_TRUE(hrb::files::exists(folder.filePath(name))) << name.toStdString();
}

// A kill during the start-up copy leaves a whole or partial copy of the
// household's file, a power cut during the era file's or a company list's
// write its temporary file: a successful start removes exactly those. The
// sweep once took any default.BAK., era.dat. or Company*.dat. followed by six
// letters or digits: default.BAK.202612 and era.dat.backup went without a
// word.
TEST_F(DatabaseStartup, ASuccessfulStartRemovesWhatACopyCutShortLeftInTheDataFolderAndNothingOfTheUsers)
{
    makeRows(folder.dataFile(), 1);
    const QString era = folder.filePath(QStringLiteral("data/era.dat"));
    const QString companies = folder.filePath(QStringLiteral("data/CompanyLoan.dat"));
    const QStringList leftovers {
        leftoverOfAWrite(folder, copy(), [&] { return hrb::files::copyReplace(folder.dataFile(), copy()); }),
        leftoverOfAWrite(
            folder, era, [&] { return hrb::files::writeTextAtomically(era, QStringLiteral("x")); }),
        leftoverOfAWrite(folder, companies,
            [&] { return hrb::files::writeTextAtomically(companies, QStringLiteral("1,a")); })};
    ASSERT_FALSE(HasFailure());
    for (const QString &name : kUsersOwnDataFolderFiles)
        ASSERT_TRUE(folder.writeFile(name, "x"));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    for (const QString &name : leftovers)
        EXPECT_FALSE(hrb::files::exists(folder.filePath(name))) << name.toStdString();
    for (const QString &name : kUsersOwnDataFolderFiles)
        EXPECT_TRUE(hrb::files::exists(folder.filePath(name))) << name.toStdString();
}

namespace {

// A data file whose free list is damaged: table T filled and dropped again
// (its pages 2 to n go to the free list), a table U kept, then the freed
// pages overwritten. The file opens and a compaction copies U whole, since
// it never reads free pages; only the read of every page finds the damage.
void makeFileWithDamagedFreeList(const QString &file)
{
    makeRows(file, 0);
    auto run = [&](const char *sql) {
        hrb::dao::Connection c;
        ASSERT_TRUE(c.open(file, kStartKey).ok());
        ASSERT_EQ(sqlite3_exec(c.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    run("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300)"
        " INSERT INTO T SELECT hex(randomblob(100)) FROM n");
    const qint64 lastOfT = hrb::test::pageCount(file);
    run("CREATE TABLE \"U\" (\"Name\" LONGTEXT COLLATE NOCASE);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20)"
        " INSERT INTO U SELECT hex(randomblob(100)) FROM n;"
        "DROP TABLE T");
    for (qint64 page = 2; page <= lastOfT; ++page)
        ASSERT_TRUE(hrb::test::overwritePage(file, page));
}

// Table T with rows of 200 characters: a file the read of every page takes
// a while over.
void makeLargeFile(const QString &file, int rows)
{
    makeRows(file, 0);
    hrb::dao::Connection c;
    ASSERT_TRUE(c.open(file, kStartKey).ok());
    const QByteArray sql = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
        + QByteArray::number(rows) + ") INSERT INTO T SELECT hex(randomblob(100)) FROM n";
    ASSERT_EQ(sqlite3_exec(c.handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
}

void damageLastPage(const QString &file)
{
    ASSERT_TRUE(hrb::test::overwritePage(file, hrb::test::pageCount(file)));
}

using hrb::test::LogCapture;

} // namespace

// A session cut short leaves a sound start-up copy. A damaged file beside it
// whose damage the compaction never reads was compacted and renamed over
// that copy, and an exit without changes put the damaged file back: the
// only sound copy was gone.
TEST_F(DatabaseStartup, DamagedFileBesideACutShortSessionsCopyNeverPushesTheCopyOut)
{
    hrb::test::FixedClock clock(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)));
    makeFileWithDamagedFreeList(folder.dataFile());
    makeRows(copy(), 2);
    const QByteArray damagedBytes = readAll(folder.dataFile());
    const QByteArray soundBytes = readAll(copy());

    ASSERT_EQ(start(), CHrbApp::Start::Run);
    if (app->readCheck())
        app->readCheck()->finish();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("起動時のコピー")));
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("data/default.hrb.202501020304056"))), damagedBytes);
    EXPECT_EQ(rowsIn(folder.dataFile()), 2);
    EXPECT_EQ(readAll(copy()), soundBytes);

    ASSERT_TRUE(app->mainFrame()->close());
    EXPECT_EQ(readAll(folder.dataFile()), soundBytes) << "the sound copy is the data file again";
}

struct ForeignFileCase
{
    const char *name;
    bool replaced; // another file renamed over the data file; else moved away
    int answer; // to "変更を保存しますか？"
};

HRB_CASE_FIXTURE(DataFileChangedFromOutside, DatabaseStartup, ForeignFileCase)

// The file under the data file's name was moved or replaced from outside
// while the program ran: Yes deleted the start-up copy and kept a foreign
// file, No overwrote the foreign file, both without a word. Here nothing
// held the file open any more (no genre read it), so only the start-up
// copy is left to keep.
TEST_P(DataFileChangedFromOutside, AtExitNoFileIsLostAndAReplacementIsToldOf)
{
    const ForeignFileCase &c = GetParam();
    hrb::test::FixedClock clock(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)));
    makeRows(folder.dataFile(), 3);
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    if (app->readCheck())
        app->readCheck()->finish();
    const QByteArray atStart = readAll(copy());
    const QByteArray inUse = readAll(folder.dataFile());
    app->agent().setDataChanged(true);
    // Nothing holds the file any more, so there is nothing to write out.
    hrb::db::KeptConnection::forget();

    const QString elsewhere = folder.filePath(QStringLiteral("moved.hrb"));
    ASSERT_TRUE(hrb::files::renameNoReplace(folder.dataFile(), elsewhere).ok());
    QByteArray foreign;
    if (c.replaced) {
        const QString other = folder.filePath(QStringLiteral("other.hrb"));
        makeRows(other, 5);
        foreign = readAll(other);
        ASSERT_TRUE(hrb::files::renameNoReplace(other, folder.dataFile()).ok());
    }
    boxes.answer(c.answer);
    ASSERT_TRUE(app->mainFrame()->close());

    EXPECT_EQ(readAll(elsewhere), inUse) << "the moved file is left alone";
    EXPECT_EQ(boxes.texts().first(), QStringLiteral("変更を保存しますか？"));
    if (c.replaced) {
        EXPECT_EQ(readAll(folder.dataFile()), foreign) << "the replacement stays";
        // A name the restore dialog lists.
        const QString aside = folder.filePath(QStringLiteral("data/default.start-20250102-030405.hrb"));
        EXPECT_EQ(readAll(aside), atStart) << "the start-up copy stays, under a name of its own";
        EXPECT_FALSE(hrb::files::exists(copy()));
        ASSERT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(boxes.boxes()[1].icon, hrb::MsgIcon::Warning);
        EXPECT_EQ(boxes.boxes()[1].buttons, hrb::MsgButtons::Ok);
        EXPECT_EQ(boxes.texts()[1],
            QStringLiteral("データファイル\n\"%1\"\nが、ドミバの起動中に別のファイルに置き換えられました。\n"
                           "今その名前にあるファイルには手を付けず、そのまま残してあります。\n\n")
                    .arg(folder.dataFile())
                + (c.answer == hrb::IdYes
                        ? QStringLiteral(
                            "この起動中に保存した内容は、書き出せませんでした。\n起動時のデータは")
                        : QStringLiteral("起動時のデータ（この起動中の変更は含みません）は"))
                + QStringLiteral("\n\"%1\"\nに残しました。\n"
                                 "このデータを使うには、次回の起動後にツールバーの「復元」でこのファイルを"
                                 "読み込んでください。\n"
                                 "「復元」すると、そのときデータファイルの名前にあるファイルは、読み込んだ"
                                 "データで置き換えられ、残りません。そのファイルも残す場合は、先に別の場所へ"
                                 "コピーしてください。")
                      .arg(aside));
    } else {
        // The start-up state goes under the name; the moved file keeps the
        // changes where it was put.
        EXPECT_EQ(readAll(folder.dataFile()), atStart);
        EXPECT_FALSE(hrb::files::exists(copy()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileChangedFromOutside,
    ::testing::Values(ForeignFileCase {"MovedAndYes", false, hrb::IdYes},
        ForeignFileCase {"MovedAndNo", false, hrb::IdNo},
        ForeignFileCase {"ReplacedAndYes", true, hrb::IdYes},
        ForeignFileCase {"ReplacedAndNo", true, hrb::IdNo}),
    hrb::test::byCaseName);

struct ExitDuringReadCase
{
    const char *name;
    bool readBegun; // else the exit comes before the read begins
};

HRB_CASE_FIXTURE(ExitWhileThePagesAreRead, DatabaseStartup, ExitDuringReadCase)

// 終了 soon after the window showed swapped the start-up copy over the data
// file while the read still held it open, and a late "damaged" answer then
// set aside the file just put back.
TEST_P(ExitWhileThePagesAreRead, StopsTheReadBeforeTheSwapAndNoAnswerFollows)
{
    const ExitDuringReadCase &c = GetParam();
    // A busy machine can hold this thread longer than the read takes, so
    // that its answer comes before the close: such a round shows nothing and
    // runs again on a new file.
    for (int round = 0; round < 5; ++round) {
        if (round > 0) {
            renewApp();
            boxes.clear();
            ASSERT_TRUE(QDir(folder.dataFolder()).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(folder.dataFolder()));
        }
        // About 22 MB, as a household's file grows: the read takes a while.
        makeLargeFile(folder.dataFile(), 100000);
        damageLastPage(folder.dataFile());
        const QByteArray before = readAll(folder.dataFile());
        ASSERT_EQ(start(), CHrbApp::Start::Run);
        hrb::app::DataFileReadCheck *read = app->readCheck();
        ASSERT_NE(read, nullptr);

        bool closed = false;
        bool answeredFirst = false;
        if (c.readBegun) {
            // Closed from the program's own event loop the moment the read
            // has begun, while its thread reads.
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                if (!read->begun())
                    return;
                answeredFirst = read->answered();
                closed = app->mainFrame()->close();
                loop.quit();
            });
            poll.start(0);
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            closed = app->mainFrame()->close();
        }
        ASSERT_TRUE(closed);
        if (answeredFirst)
            continue;
        EXPECT_TRUE(read->stopped());
        // Any answer still queued is dropped.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(read->answered());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(readAll(folder.dataFile()), before);
        EXPECT_EQ(dataFolderEntries(folder),
            (QStringList {QStringLiteral("default.hrb"), QStringLiteral("default.hrb.lock"),
                QStringLiteral("default.session")}));
        return;
    }
    FAIL() << "the read answered before every close";
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitWhileThePagesAreRead,
    ::testing::Values(
        ExitDuringReadCase {"BeforeTheReadBegins", false}, ExitDuringReadCase {"WhileTheReadRuns", true}),
    hrb::test::byCaseName);

// The start-up check wrote its cause into its error text, but only the
// result was kept: a start on a damaged file left the log empty.
TEST_F(DatabaseStartup, TheCauseOfAFailedStartupCheckReachesTheLog)
{
    makeFileWithDamagedFreeList(folder.dataFile());
    makeRows(copy(), 2);
    LogCapture log({"hrb.app.datafile"});
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(log.text().contains(QStringLiteral("damaged"))) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("データファイルの一部が読み込めません")))
        << log.text().toStdString();
    // The box stays the Part's own.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(boxes.texts()[0].contains(QStringLiteral("damaged")));
}

// A start that cannot make the start-up copy in the data folder moves
// nothing and names the folder, in the one word every box uses for it.
TEST_F(DatabaseStartup, AStartThatCannotWriteTheDataFolderMovesNothingAndSaysWhichFolder)
{
    makeRows(folder.dataFile(), 2);
    const QByteArray before = readAll(folder.dataFile());
    const QString dataFolder = folder.dataFolder();
    hrb::files::setFaultHook([dataFolder](const QString &step, const QString &path) {
        return (step == QLatin1String("copy") || step == QLatin1String("create"))
            && path.startsWith(dataFolder);
    });
    const auto unhook = qScopeGuard([] { hrb::files::setFaultHook(nullptr); });
    EXPECT_EQ(start(), CHrbApp::Start::Exit);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral("データフォルダ\n\"%1\"\nに書き込めないため、データファイルを確認できませんでした。\n"
                       "データファイルはそのまま残してあります。\n"
                       "データフォルダに書き込めるか確認してから、もう一度起動してください。")
            .arg(dataFolder));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_EQ(boxes.boxes()[0].buttons, hrb::MsgButtons::Ok);
    EXPECT_EQ(readAll(folder.dataFile()), before);
    EXPECT_EQ(dataFolderEntries(folder), QStringList {QStringLiteral("default.hrb")});
}

#include "app/HrbApp.h"
#include "app/db/PasswordRecordSet.h"
#include "app/startup/PasswordHash.h"
#include "app/tests/FakeDataFile.h"
#include "app/ui/SplashWindow.h"
#include "platform/core/ProgramFolder.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char *const kKey = "kopfet-7.3";

// The start-up over a real data file: the database library's check and the
// password table, a program folder of the test's own.
class DatabaseStartup : public ::testing::Test
{
protected:
    hrb::test::TempProgramFolder folder;
    QTemporaryDir lockFolder;
    hrb::test::MessageBoxRecorder boxes;
    std::unique_ptr<CHrbApp> app = std::make_unique<CHrbApp>();
    CHrbApp::Services services = CHrbApp::databaseServices();
    QString copy() const { return folder.filePath(QStringLiteral("data/default.BAK")); }

    void SetUp() override
    {
        CSplashWindow::EnableSplashScreen(false);
        hrb::setProgramFolder(folder.path());
        app->setInstanceFolder(lockFolder.path());
        services.wait = [](int) {};
    }
    void TearDown() override
    {
        app.reset();
        hrb::setProgramFolder(QString());
    }
    CHrbApp::Start start() { return app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services); }

    // A data file as an older release left it: the password row in clear.
    void makeFileWithClearPassword(const char *clear)
    {
        CHrbDaoRecordSet init(folder.dataFile().toUtf8().constData(), kKey);
        ASSERT_EQ(init.InitDB(), 1);
        CHrbPasswordRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kKey));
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
        EXPECT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kKey));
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
    CHrbDaoRecordSet reopen(folder.dataFile().toUtf8().constData(), kKey);
    EXPECT_TRUE(reopen.OpenDB());
}

TEST_F(DatabaseStartup, ExitWithoutChangesLeavesTheFileAsItWasBeforeTheStart)
{
    makeFileWithClearPassword("");
    const QByteArray before = readAll(folder.dataFile());
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_NE(readAll(folder.dataFile()), before); // compacted at start
    ASSERT_TRUE(app->mainFrame()->close());
    EXPECT_EQ(readAll(folder.dataFile()), before);
    EXPECT_TRUE(boxes.boxes().isEmpty());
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
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    const QString aside = folder.path() + QStringLiteral("/data/default.hrb.202501020304056");
    EXPECT_EQ(readAll(aside), QByteArray(4096, 'x'));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(aside));
    CHrbDaoRecordSet reopen(folder.dataFile().toUtf8().constData(), kKey);
    EXPECT_TRUE(reopen.OpenDB());
}

TEST_F(DatabaseStartup, PasswordTableAddsRowZeroThenUpdatesItAndNeverHoldsTheText)
{
    CHrbDaoRecordSet init(folder.dataFile().toUtf8().constData(), kKey);
    ASSERT_EQ(init.InitDB(), 1);
    CHrbPasswordRecordSet rs;
    ASSERT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kKey));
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
        ASSERT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kKey));
        ASSERT_EQ(rs.WritePassword("Keep1"), 1);
        rs.CloseDB();
    }
    ASSERT_TRUE(hrb::files::renameNoReplace(folder.dataFile(), copy()).ok());
    services.askPassword = []() -> std::optional<QString> { return QStringLiteral("Keep1"); };
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(hrb::login::matches(QStringLiteral("Keep1"), storedPassword()));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

#include "app/HrbApp.h"
#include "app/startup/SingleInstance.h"
#include "app/tests/FakeDataFile.h"
#include "app/ui/SplashWindow.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char *const kLockEnv = "HRB_TEST_SECOND_START_LOCK";
// The data folder the second start's own data folder is a link to.
const char *const kDataEnv = "HRB_TEST_SECOND_START_DATA";

CHrbApp::Services fakeServices()
{
    CHrbApp::Services services;
    services.checkDataFile = [](const QString &file, const QString &) { return fakeCheck(file); };
    return services;
}

// Starts this test program again as a second start of the program; returns
// the texts of the boxes it showed.
QString runSecondStart(const QString &lockFolder, const QString &sharedDataFolder = QString())
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLockEnv), lockFolder);
    if (!sharedDataFolder.isEmpty())
        env.insert(QString::fromLatin1(kDataEnv), sharedDataFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SecondStart.ChildProcess")});
    // The first instance answers from this event loop while the child waits.
    // A child that never started or hangs must not hold the whole run.
    QDeadlineTimer limit(std::chrono::minutes(2));
    while (child.state() != QProcess::NotRunning && !limit.hasExpired()) {
        child.waitForFinished(10);
        QCoreApplication::processEvents();
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("<timed out>");
    }
    // A child that failed (a sanitizer's report ends it too) says why.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringLiteral("<child failed with %1: %2>")
            .arg(child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1)
            .arg(QString::fromUtf8(child.readAllStandardError()));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const qsizetype begin = out.indexOf(QStringLiteral("<<")), end = out.indexOf(QStringLiteral(">>"));
    return begin >= 0 && end > begin ? out.mid(begin + 2, end - begin - 2) : QStringLiteral("<no report>");
}

} // namespace

// The second process's side: starts over its own folder and reports the
// boxes it showed and whether it went on.
TEST(SecondStart, ChildProcess)
{
    const QByteArray lock = qgetenv(kLockEnv);
    if (lock.isEmpty())
        GTEST_SKIP() << "runs only as the second start of another test";
    hrb::test::TempProgramFolder folder;
    const QString shared = qEnvironmentVariable(kDataEnv);
    if (!shared.isEmpty()) {
        ASSERT_TRUE(QDir(folder.dataFolder()).removeRecursively());
        ASSERT_TRUE(QFile::link(shared, folder.dataFolder()));
    }
    hrb::test::MessageBoxRecorder boxes;
    CSplashWindow::EnableSplashScreen(false);
    CHrbApp app;
    app.setInstanceFolder(QString::fromUtf8(lock));
    const bool runs
        = app.InitInstance({QStringLiteral("Hrb")}, folder.path(), fakeServices()) == CHrbApp::Start::Run;
    std::printf("<<%s%s>>\n", boxes.texts().join(u'|').toUtf8().constData(), runs ? "|runs" : "");
    if (shared.isEmpty()) {
        EXPECT_FALSE(hrb::files::exists(folder.dataFile())); // a second start never touches the data
    }
}

TEST(SecondStart, FindsTheFirstBusyThenBringsItsWindowForward)
{
    QTemporaryDir lockFolder;
    hrb::test::TempProgramFolder folder;
    CSplashWindow::EnableSplashScreen(false);
    const hrb::test::ProgramFolderInUse inUse(folder.path());
    {
        // The first start holds the lock but shows no window yet (its login).
        SingleInstance starting(QStringLiteral("Hrb"), lockFolder.path());
        ASSERT_EQ(starting.claim(), SingleInstance::Outcome::First);
        EXPECT_EQ(runSecondStart(lockFolder.path()), QStringLiteral("ドミバは動作中です。"));
    }
    CHrbApp first;
    first.setInstanceFolder(lockFolder.path());
    ASSERT_EQ(
        first.InitInstance({QStringLiteral("Hrb")}, folder.path(), fakeServices()), CHrbApp::Start::Run);
    first.mainFrame()->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(runSecondStart(lockFolder.path()), QStringLiteral("ドミバはすでに起動しています。"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(first.mainFrame()->isMinimized());
}

// Two program folders whose data folders are one folder by a link (two
// users, or one user with two copies of the program): each has its own
// single-instance lock, so only the lock beside the data file keeps the
// second away from the file the first is working in.
TEST(SecondStart, RefusedOnADataFolderAnotherProgramFolderWorksIn)
{
    QTemporaryDir firstUser, secondUser;
    hrb::test::TempProgramFolder folder;
    CSplashWindow::EnableSplashScreen(false);
    const hrb::test::ProgramFolderInUse inUse(folder.path());
    QByteArray working;
    {
        CHrbApp first;
        first.setInstanceFolder(firstUser.path());
        ASSERT_EQ(
            first.InitInstance({QStringLiteral("Hrb")}, folder.path(), fakeServices()), CHrbApp::Start::Run);
        working = readAll(folder.dataFile());
        // Nothing of this user's runs there: the box says whose the file is.
        const QString refused = runSecondStart(secondUser.path(), folder.dataFolder());
        // The one box, in the words every other box uses.
        EXPECT_TRUE(refused.startsWith(QStringLiteral("データファイル\n\"")) && refused.count(u'|') == 0
            && refused.endsWith(QStringLiteral("/data/default.hrb\"\nは、別の場所から起動したドミバか、"
                                               "別のユーザーのドミバが使用中です。\n"
                                               "そのドミバを終了してから、もう一度起動してください。")))
            << refused.toStdString();
        EXPECT_FALSE(refused.contains(QStringLiteral("フォルダー")));
        EXPECT_NE(refused, QStringLiteral("ドミバはすでに起動しています。"));
        EXPECT_EQ(readAll(folder.dataFile()), working);
    }
    // Once the first has ended, the second works on the file; no lock is left.
    EXPECT_EQ(runSecondStart(secondUser.path(), folder.dataFolder()), QStringLiteral("|runs"));
    EXPECT_EQ(QDir(folder.dataFolder()).entryList({QStringLiteral("*.lock")}, QDir::Files), QStringList());
}

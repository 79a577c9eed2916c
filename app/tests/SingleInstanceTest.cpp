/*
 * Tests the single-instance guard and the data-file lock. SingleInstance::claim gives First to the
 * holder of the lock, Busy to a later start before the first has called listen(), and AlreadyShown
 * after it, when the first also emits raiseRequested. Its lock and socket stay in a folder only
 * the user can write, or else in one under the user's cache folder. DataFileLock::claim takes over
 * a lock file that nobody holds, refuses one that is held, gives Unavailable without a data
 * folder, and leaves no file once the objects are gone.
 */
#include "app/startup/SingleInstance.h"
#include "app/startup/DataFileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

#include <unistd.h>

namespace {
// A later start runs in another process in real life; a thread with its own
// object stands in for it, while this thread's event loop answers.
SingleInstance::Outcome claimFromElsewhere(const QString &folder)
{
    // A claim made on this thread would leave nobody to run the events that carry the first
    // instance's answer, so the loop below keeps them moving until the other thread is done.
    auto result = std::async(std::launch::async, [folder] {
        SingleInstance second(QStringLiteral("HrbTest"), folder);
        return second.claim();
    });
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return result.get();
}
} // namespace

TEST(SingleInstance, SecondStartIsBusyUntilTheWindowIsShownThenRaisesIt)
{
    QTemporaryDir folder;
    SingleInstance first(QStringLiteral("HrbTest"), folder.path());
    ASSERT_EQ(first.claim(), SingleInstance::Outcome::First);

    // Before listen() the first holds the lock but has no socket to answer on, so a later start is
    // told Busy.
    EXPECT_EQ(claimFromElsewhere(folder.path()), SingleInstance::Outcome::Busy);

    int raised = 0;
    // Connected before listen(), so the request sent by the next claim cannot arrive unheard.
    QObject::connect(&first, &SingleInstance::raiseRequested, [&] { ++raised; });
    ASSERT_TRUE(first.listen());
    EXPECT_EQ(claimFromElsewhere(folder.path()), SingleInstance::Outcome::AlreadyShown);
    // The raise request reaches the first object as an event, so it is counted only after this
    // pass of the loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, LockIsFreedWithTheFirstInstance)
{
    QTemporaryDir folder;
    {
        SingleInstance first(QStringLiteral("HrbTest"), folder.path());
        // Leaving this scope destroys the first object, which frees the lock, so the next object
        // over the same folder gets First again.
        ASSERT_EQ(first.claim(), SingleInstance::Outcome::First);
    }
    SingleInstance again(QStringLiteral("HrbTest"), folder.path());
    EXPECT_EQ(again.claim(), SingleInstance::Outcome::First);
}

TEST(DataFileLock, TakesOverALockLeftByACrashRefusesAHeldOneAndLeavesNothing)
{
    QTemporaryDir folder;
    const QString dataFile = folder.filePath(QStringLiteral("default.hrb"));
    {
        DataFileLock first(dataFile);
        // A crash leaves the file without a holder.
        QFile left(first.path());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.close();
        ASSERT_EQ(first.claim(), DataFileLock::Outcome::Held);
        DataFileLock second(dataFile);
        // A second object over the same data file finds the lock held and gets InUse.
        EXPECT_EQ(second.claim(), DataFileLock::Outcome::InUse);
    }
    // Once both objects are gone the folder holds no file at all, not even the lock.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
    DataFileLock again(dataFile);
    EXPECT_EQ(again.claim(), DataFileLock::Outcome::Held);
}

TEST(DataFileLock, NoDataFolderGivesNoLock)
{
    QTemporaryDir folder;
    DataFileLock lock(folder.filePath(QStringLiteral("missing/default.hrb")));
    // The lock lies beside the data file, so a missing folder leaves nowhere to put it.
    EXPECT_EQ(lock.claim(), DataFileLock::Outcome::Unavailable);
}

namespace {
const uid_t kAnotherUser = 65534; // nobody

// Gives a file or folder to another user; only root may, so elsewhere the
// test is skipped.
bool giveAway(const QString &path)
{
    // chown fails for an ordinary user, and the false result makes the callers skip instead of
    // failing.
    return ::chown(QFile::encodeName(path).constData(), kAnotherUser, kAnotherUser) == 0;
}
} // namespace

// The socket lay in /tmp, where another local user could listen first.
TEST(SingleInstance, SocketAndLockLieInThePrivateFolder)
{
    QTemporaryDir folder;
    SingleInstance first(QStringLiteral("HrbTest"), folder.path());
    ASSERT_EQ(first.claim(), SingleInstance::Outcome::First);
    ASSERT_TRUE(first.listen());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        QStringList({QStringLiteral("HrbTest.lock"), QStringLiteral("HrbTest.socket")}));
}

// Another user's lock, naming a process that runs, kept every start of this
// user's away with "ドミバは動作中です。".
TEST(SingleInstance, ALockOfAnotherUsersIsNotHonoured)
{
    QTemporaryDir folder;
    const QString lock = QDir(folder.path()).filePath(QStringLiteral("HrbTest.lock"));
    QFile planted(lock);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("1\ninit\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    planted.close();
    // If the file cannot be given away it stays this user's own lock, and the test would prove
    // nothing.
    if (!giveAway(lock))
        GTEST_SKIP() << "only root can give a file to another user";
    SingleInstance first(QStringLiteral("HrbTest"), folder.path());
    EXPECT_EQ(first.claim(), SingleInstance::Outcome::First);
}

TEST(SingleInstance, AFolderOfAnotherUsersGivesWayToTheUsersOwn)
{
    // The user's own cache folder, here a temporary one.
    QTemporaryDir cache;
    // The variable is saved here and restored at the end of the test.
    const bool hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QTemporaryDir shared;
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777)));
    if (!giveAway(shared.path()))
        GTEST_SKIP() << "only root can give a folder to another user";
    SingleInstance first(QStringLiteral("HrbTest"), shared.path());
    // The folder passed in belongs to another user, so the object uses one under the user's cache
    // folder, and the shared folder is left empty.
    EXPECT_TRUE(first.folder().startsWith(cache.path())) << qPrintable(first.folder());
    EXPECT_EQ(first.claim(), SingleInstance::Outcome::First);
    EXPECT_EQ(
        QDir(shared.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
    if (hadCache)
        qputenv("XDG_CACHE_HOME", previousCache);
    else
        qunsetenv("XDG_CACHE_HOME");
}

TEST(SingleInstance, AFolderOfTheUsersOwnThatOthersCanWriteIsTightened)
{
    QTemporaryDir folder;
    // The folder is made writable by others; because it is the user's own, the object keeps it and
    // clears the group and other write bits.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777)));
    SingleInstance first(QStringLiteral("HrbTest"), folder.path());
    EXPECT_EQ(first.folder(), folder.path());
    EXPECT_FALSE(
        QFileInfo(folder.path()).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

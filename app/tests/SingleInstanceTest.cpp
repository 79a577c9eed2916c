#include "app/startup/SingleInstance.h"
#include "app/startup/DataFileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

namespace {
// A later start runs in another process in real life; a thread with its own
// object stands in for it, while this thread's event loop answers.
SingleInstance::Outcome claimFromElsewhere(const QString &folder)
{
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

    EXPECT_EQ(claimFromElsewhere(folder.path()), SingleInstance::Outcome::Busy);

    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&] { ++raised; });
    ASSERT_TRUE(first.listen());
    EXPECT_EQ(claimFromElsewhere(folder.path()), SingleInstance::Outcome::AlreadyShown);
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, LockIsFreedWithTheFirstInstance)
{
    QTemporaryDir folder;
    {
        SingleInstance first(QStringLiteral("HrbTest"), folder.path());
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
        EXPECT_EQ(second.claim(), DataFileLock::Outcome::InUse);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
    DataFileLock again(dataFile);
    EXPECT_EQ(again.claim(), DataFileLock::Outcome::Held);
}

TEST(DataFileLock, NoDataFolderGivesNoLock)
{
    QTemporaryDir folder;
    DataFileLock lock(folder.filePath(QStringLiteral("missing/default.hrb")));
    EXPECT_EQ(lock.claim(), DataFileLock::Outcome::Unavailable);
}

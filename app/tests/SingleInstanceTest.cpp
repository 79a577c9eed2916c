#include "app/startup/SingleInstance.h"

#include <QCoreApplication>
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

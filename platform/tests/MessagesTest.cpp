#include "platform/msgbox/MessageBox.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/winmsg/Messages.h"
#include "platform/winmsg/NamedGuard.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace hrb;

TEST(Messages, SameNameSameNumberOtherNameOtherNumber)
{
    const unsigned a = registerMessage(QStringLiteral("HRB2_DATA_NOTIFY"));
    const unsigned b = registerMessage(QStringLiteral("HRB2_DATE_CHANGE"));
    EXPECT_EQ(a, registerMessage(QStringLiteral("HRB2_DATA_NOTIFY")));
    EXPECT_EQ(a, registerMessage(QStringLiteral("hrb2_data_notify")));
    EXPECT_NE(a, b);
    EXPECT_GE(a, 0xC000u);
    EXPECT_GE(b, 0xC000u);
}

TEST(Messages, SentCommandArrivesAtOncePostedOnlyFromTheEventLoop)
{
    QWidget window;
    QList<QPair<WParam, LParam>> received;
    MainWindow::install(&window, [&](WParam w, LParam l) {
        received.append({w, l});
        return LResult(42);
    });

    EXPECT_EQ(MainWindow::sendCommand(7, 1), 42);
    ASSERT_EQ(received.size(), 1);

    MainWindow::postCommand(8, 2);
    EXPECT_EQ(received.size(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received.at(1).first, 8u);
    EXPECT_EQ(received.at(1).second, 2);

    MainWindow::install(nullptr, {});
    EXPECT_EQ(MainWindow::sendCommand(7, 1), 0);
}

TEST(Messages, PostedCommandToADestroyedWindowIsDropped)
{
    int calls = 0;
    {
        QWidget window;
        MainWindow::install(&window, [&](WParam, LParam) { return ++calls; });
        MainWindow::postCommand(1, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(MainWindow::window(), nullptr);
}

TEST(NamedGuard, HeldGuardRefusesASecondHolderUntilReleased)
{
    const QString name = QStringLiteral("HRB2_CHECKVALUE_STAGE");
    {
        std::optional<NamedGuard> first = NamedGuard::acquire(name);
        ASSERT_TRUE(first.has_value());
        EXPECT_TRUE(NamedGuard::isHeld(name));
        EXPECT_FALSE(NamedGuard::acquire(name).has_value());
        EXPECT_TRUE(NamedGuard::acquire(QStringLiteral("HRB_GRID_SELECTED_MESSAGE_MUTEX")).has_value());
        std::optional<NamedGuard> moved = std::move(first);
        EXPECT_TRUE(NamedGuard::isHeld(name));
    }
    EXPECT_FALSE(NamedGuard::isHeld(name));
    EXPECT_TRUE(NamedGuard::acquire(name).has_value());
}

TEST(MessageBox, RecorderAnswersInOrderThenWithTheFirstButton)
{
    test::MessageBoxRecorder recorder;
    recorder.answer(IdNo);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("変更を保存しますか？"), MsgButtons::YesNoCancel), IdNo);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("二つ目"), MsgButtons::YesNo), IdYes);
    ASSERT_EQ(recorder.boxes().size(), 2);
    EXPECT_EQ(recorder.boxes().front().caption, QStringLiteral("ドミバ"));
    EXPECT_EQ(recorder.texts().back(), QStringLiteral("二つ目"));
}

/*
 * Tests four process-wide services: the message-number registry, the main window's command
 * channel, named guards and the message-box recorder. MainWindow::install stores one window and
 * one handler for the whole process. sendCommand calls the handler at once and returns its result,
 * while postCommand waits for the event loop. The UnloadedPlugin fixture loads a shared plug-in,
 * lets it register a name or take a guard, and unloads it. Its tests then check that the
 * registries still answer for that name.
 */
#include "platform/winmsg/Messages.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TestFolders.h"
#include "platform/winmsg/NamedGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

using namespace hrb;

TEST(Messages, SameNameSameNumberOtherNameOtherNumber)
{
    const unsigned a = registerMessage(QStringLiteral("HRB2_DATA_NOTIFY"));
    const unsigned b = registerMessage(QStringLiteral("HRB2_DATE_CHANGE"));
    EXPECT_EQ(a, registerMessage(QStringLiteral("HRB2_DATA_NOTIFY")));
    // Look-up ignores letter case: the lower-case spelling gets the same number.
    EXPECT_EQ(a, registerMessage(QStringLiteral("hrb2_data_notify")));
    EXPECT_NE(a, b);
    EXPECT_GE(a, 0xC000u);
    EXPECT_GE(b, 0xC000u);
}

TEST(Messages, SentCommandArrivesAtOncePostedOnlyFromTheEventLoop)
{
    QWidget window;
    QList<QPair<WParam, LParam>> received;
    // The handler records each pair and returns 42, so sendCommand's result shows that the
    // handler's return value reaches the caller.
    MainWindow::install(&window, [&](WParam w, LParam l) {
        received.append({w, l});
        return LResult(42);
    });

    EXPECT_EQ(MainWindow::sendCommand(7, 1), 42);
    ASSERT_EQ(received.size(), 1);

    MainWindow::postCommand(8, 2);
    // A posted command stays queued; only processEvents delivers it.
    EXPECT_EQ(received.size(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received.at(1).first, 8u);
    EXPECT_EQ(received.at(1).second, 2);

    // With no window installed, sendCommand returns 0.
    MainWindow::install(nullptr, {});
    EXPECT_EQ(MainWindow::sendCommand(7, 1), 0);
}

TEST(Messages, PostedCommandToADestroyedWindowIsDropped)
{
    int calls = 0;
    {
        QWidget window;
        // The window is destroyed at the end of this scope, before the event loop runs. The queued
        // command is therefore never handled, and the installed window reads back as null.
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
        // A second acquire of a held name gives an empty optional. A different name can still be
        // acquired.
        EXPECT_FALSE(NamedGuard::acquire(name).has_value());
        EXPECT_TRUE(NamedGuard::acquire(QStringLiteral("HRB_GRID_SELECTED_MESSAGE_MUTEX")).has_value());
        // Moving the optional carries the hold along, so the name stays held until the end of the
        // scope.
        std::optional<NamedGuard> moved = std::move(first);
        EXPECT_TRUE(NamedGuard::isHeld(name));
    }
    EXPECT_FALSE(NamedGuard::isHeld(name));
    EXPECT_TRUE(NamedGuard::acquire(name).has_value());
}

// A plug-in handed the registries its literal names and was unloaded; the
// registries kept the names' characters in the plug-in's unmapped memory, and
// the next look-up of the same name crashed.
class UnloadedPlugin : public ::testing::Test
{
protected:
    static QByteArray plugin()
    {
        return QFile::encodeName(hrb::test::buildPath(QStringLiteral("tests/plugins/HrbTestNaming.so")));
    }

    template<typename Entry> Entry loadEntry(const char *name)
    {
        // RTLD_LOCAL keeps the plug-in's symbols out of the global namespace. If dlopen fails, the
        // expectation fails and the entry is null.
        handle = dlopen(plugin().constData(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        return handle ? reinterpret_cast<Entry>(dlsym(handle, name)) : nullptr;
    }

    // Only a plug-in that is really gone shows the fault.
    void unload()
    {
        ASSERT_EQ(dlclose(handle), 0) << dlerror();
        // With RTLD_NOLOAD, dlopen returns a handle only if the library is still mapped, so null
        // proves the unload really happened.
        ASSERT_EQ(dlopen(plugin().constData(), RTLD_NOW | RTLD_NOLOAD), nullptr)
            << "the plug-in stayed loaded";
    }

    // Set by loadEntry and consumed by unload.
    void *handle = nullptr;
};

TEST_F(UnloadedPlugin, RegisteredMessageNameIsStillFound)
{
    const auto registerName = loadEntry<unsigned int (*)()>("hrbTestRegisterMessage");
    ASSERT_NE(registerName, nullptr);
    // The name is registered from the plug-in's own literal. After the unload, the test's copy of
    // the same name must find that entry.
    const unsigned int number = registerName();
    ASSERT_NO_FATAL_FAILURE(unload());
    EXPECT_EQ(registerMessage(QStringLiteral("HRB_TEST_PLUGIN_MESSAGE")), number);
}

TEST_F(UnloadedPlugin, GuardHeldOnIsStillHeldThenReleased)
{
    const auto acquire = loadEntry<NamedGuard *(*)()>("hrbTestAcquireGuard");
    ASSERT_NE(acquire, nullptr);
    // The plug-in allocates the guard; the test owns it, so resetting it after the unload releases
    // the name.
    std::unique_ptr<NamedGuard> guard(acquire());
    ASSERT_NE(guard, nullptr);
    ASSERT_NO_FATAL_FAILURE(unload());
    EXPECT_TRUE(NamedGuard::isHeld(QStringLiteral("HRB_TEST_PLUGIN_GUARD")));
    guard.reset();
    EXPECT_FALSE(NamedGuard::isHeld(QStringLiteral("HRB_TEST_PLUGIN_GUARD")));
}

TEST(MessageBox, RecorderAnswersInOrderThenWithTheFirstButton)
{
    test::MessageBoxRecorder recorder;
    // Only one answer is queued. The second box has none and gets its first button, IdYes.
    recorder.answer(IdNo);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("変更を保存しますか？"), MsgButtons::YesNoCancel), IdNo);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("二つ目"), MsgButtons::YesNo), IdYes);
    ASSERT_EQ(recorder.boxes().size(), 2);
    EXPECT_EQ(recorder.boxes().front().caption, QStringLiteral("ドミバ"));
    EXPECT_EQ(recorder.texts().back(), QStringLiteral("二つ目"));
}

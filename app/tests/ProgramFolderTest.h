#pragma once

#include "app/HrbApp.h"
#include "app/frame/MainFrame.h"
#include "app/ui/SplashWindow.h"
#include "platform/core/ProgramFolder.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// The program over a temporary program folder of the test's own: no splash
// window, an instance lock of its own and message boxes the test answers.
template<class Base = ::testing::Test> class ProgramFolderTest : public Base
{
protected:
    hrb::test::TempProgramFolder folder;
    QTemporaryDir lockFolder;
    hrb::test::MessageBoxRecorder boxes;
    std::unique_ptr<CHrbApp> app = std::make_unique<CHrbApp>();
    hrb::test::ProgramFolderInUse inUse {folder.path()};

    void SetUp() override
    {
        CSplashWindow::EnableSplashScreen(false);
        app->setInstanceFolder(lockFolder.path());
    }
    void TearDown() override { app.reset(); }
    CMainFrame &frame() { return *app->mainFrame(); }

    // A new program over the same folder, as the next start of it.
    void renewApp()
    {
        app.reset();
        app = std::make_unique<CHrbApp>();
        app->setInstanceFolder(lockFolder.path());
    }

    enum class Put { Copy, Link };
    // Puts the named plug-ins of a built folder into the program folder; the
    // path of the first one that is not there, or an empty string.
    QString addPlugins(const QString &from, std::initializer_list<const char *> names, Put put = Put::Copy)
    {
        for (const char *name : names) {
            const QString source = QDir(from).filePath(QString::fromLatin1(name));
            const QString target = folder.filePath(QString::fromLatin1(name));
            if (!(put == Put::Copy ? QFile::copy(source, target) : QFile::link(source, target)))
                return source;
        }
        return {};
    }
    // Three of the host's test genres (a diary, land and an account), as
    // addPlugins.
    QString addHostTestGenres()
    {
        return addPlugins(hrb::test::buildPath(QStringLiteral("tests/plugins")),
            {"HrbFakeDiary.so", "HrbFakeAsset.so", "HrbFakeAccount.so"});
    }
};

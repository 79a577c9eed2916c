#pragma once

#include "datectrl/HrbCalCtrlCom.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PrintText.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/WhenModal.h"
#include "platform/winmsg/Messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QTest>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

using hrb::test::whenModal;

// A card with the controls under test, shown and active, a main window that
// records the commands it gets, a fixed "today" (2024/03/15) and recorded
// message boxes. The era file lives in a temporary program folder.
class ControlFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hrb::MainWindow::install(&mainWindow, [this](hrb::WParam w, hrb::LParam l) {
            commands.append({w, l});
            return hrb::LResult(0);
        });
        card.resize(520, 260);
        card.show();
        QApplication::setActiveWindow(&card);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    }
    void TearDown() override { hrb::MainWindow::install(nullptr, nullptr); }

    int count(const char *message) const
    {
        const unsigned int number = hrb::registerMessage(QString::fromLatin1(message));
        int n = 0;
        for (const auto &c : commands)
            n += c.first == number ? 1 : 0;
        return n;
    }
    QList<hrb::LParam> params(const char *message) const
    {
        const unsigned int number = hrb::registerMessage(QString::fromLatin1(message));
        QList<hrb::LParam> out;
        for (const auto &c : commands) {
            if (c.first == number)
                out.append(c.second);
        }
        return out;
    }

    hrb::test::TempProgramFolder folder;
    hrb::test::ProgramFolderInUse inUse {folder.path()};
    hrb::test::FixedClock clock {QDate(2024, 3, 15)};
    hrb::test::MessageBoxRecorder boxes;
    QWidget mainWindow;
    QWidget card;
    QList<QPair<hrb::WParam, hrb::LParam>> commands;
};

// A control of the given class created on the card and shown, and a line
// edit below it to take the focus next; what the control reported while it
// was built is forgotten.
template<class Control> class ShownControl : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        control = new Control;
        control->Create(&card);
        control->show();
        next = new QLineEdit(&card);
        next->move(10, 100);
        next->show();
        commands.clear();
    }

    Control *control = nullptr;
    QLineEdit *next = nullptr;
};

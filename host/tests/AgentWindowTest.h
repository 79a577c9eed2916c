#pragma once

// The main window that tests of the genre host and of the genres drive: laid
// out as the program's, with the agent that serves it, in a temporary
// program folder.

#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/TabView.h"
#include "host/GenreModuleAgent.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/winmsg/Messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QList>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace hrb::test {

class AgentWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        agent.reset();
        MainWindow::install(nullptr, nullptr);
    }

    // The genre list on the left; on the right the information bar, the tab
    // view and the edit bar. What goes below them (a status bar) is added to
    // the layout returned.
    QVBoxLayout *layOutWindow()
    {
        auto *outer = new QVBoxLayout(&window);
        auto *layout = new QHBoxLayout;
        outer->addLayout(layout, 1);
        list = new CHrbGenreListView(&window);
        list->setFixedWidth(170);
        right = new QWidget(&window);
        auto *rightLayout = new QVBoxLayout(right);
        infoBar = new CHrbInfomationBar(right);
        tabView = new CHrbTabView(right);
        editBar = new CHrbEditBar(right);
        rightLayout->addWidget(infoBar);
        rightLayout->addWidget(tabView, 1);
        rightLayout->addWidget(editBar);
        layout->addWidget(list);
        layout->addWidget(right, 1);
        return outer;
    }

    // A new agent that knows the main window's parts, as the program's does.
    void makeAgent()
    {
        agent.reset();
        agent = std::make_unique<CHrbGenreModuleAgent>();
        agent->m_pGenreListView = list;
        agent->m_pInfomationBar = infoBar;
        agent->m_pTabView = tabView;
        agent->m_pEditBar = editBar;
        agent->m_pRightFrame = right;
    }

    void showWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The active genre's card, null when none is shown.
    QWidget *card() const
    {
        auto *area = qobject_cast<QScrollArea *>(tabView->GetCardForm());
        return area ? area->widget() : nullptr;
    }

    TempProgramFolder folder;
    MessageBoxRecorder boxes;
    QWidget window;
    CHrbGenreListView *list = nullptr;
    QWidget *right = nullptr;
    CHrbInfomationBar *infoBar = nullptr;
    CHrbTabView *tabView = nullptr;
    CHrbEditBar *editBar = nullptr;
    QList<WParam> commands;
    std::unique_ptr<CHrbGenreModuleAgent> agent;
};

} // namespace hrb::test

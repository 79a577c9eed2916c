/*
 * Lays out the right side of the main window: information bar on top, the tab view taking the
 * spare height, the edit bar below. Tab changes go through OnSelChange, which saves the card
 * before the second tab shows. OnDestroy runs once, from the destructor or from the main frame's
 * own shut-down, whichever comes first.
 */
#include "app/frame/RightFrame.h"

#include "app/frame/ModuleAgentPort.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/TabView.h"
#include "platform/winmsg/Messages.h"

#include <QVBoxLayout>

CHrbRightFrame::CHrbRightFrame(ModuleAgentPort &agent, QWidget *parent)
    : QWidget(parent)
    , m_agent(agent)
    , m_wndTabView(new CHrbTabView(this))
    , m_wndInfomationBar(new CHrbInfomationBar(this))
    , m_wndEditBar(new CHrbEditBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_wndInfomationBar);
    layout->addWidget(m_wndTabView, 1);
    layout->addWidget(m_wndEditBar);
    connect(m_wndTabView, &CHrbTabView::selChange, this, &CHrbRightFrame::OnSelChange);
}

CHrbRightFrame::~CHrbRightFrame()
{
    OnDestroy();
}

void CHrbRightFrame::OnSelChange(bool *handled)
{
    const unsigned int memoErrorSet = hrb::registerMessage(QStringLiteral("HRB_MEMO_ERROR_SET"));
    // Tab 1: the card is written first, with empty new cards skipped.
    if (m_wndTabView->GetActiveItem() == 1) {
        m_agent.setSkipEmptyNew(true);
        if (m_agent.CommandWrite() == 0) {
            m_wndEditBar->hide();
            // 0 clears the main frame's memo-error suppression; 1 below makes it skip the next
            // HRB_MEMO_ERROR box once.
            hrb::MainWindow::sendCommand(memoErrorSet, 0);
        } else {
            // The card could not be saved: stay on it.
            hrb::MainWindow::sendCommand(memoErrorSet, 1);
            m_wndTabView->SetActiveItem(0);
            *handled = true;
        }
        return;
    }
    m_wndEditBar->show();
}

void CHrbRightFrame::OnDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_wndTabView->RemoveAll();
    // Leaves no module active; the m_destroyed guard keeps a second call from doing it again.
    m_agent.ChangeActiveModule(-1);
}

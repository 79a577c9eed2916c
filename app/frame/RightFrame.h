#pragma once

#include <QWidget>

class CHrbEditBar;
class CHrbInfomationBar;
class CHrbTabView;
class ModuleAgentPort;

// The right pane of the main window: the genre's name on top, the card and
// list tabs in the middle and the edit bar under the card. Leaving the card
// for the list saves the card first; the edit bar shows only with the card.
class CHrbRightFrame final : public QWidget
{
    Q_OBJECT

public:
    CHrbRightFrame(ModuleAgentPort &agent, QWidget *parent = nullptr);
    ~CHrbRightFrame() override;

    CHrbTabView &tabView() { return *m_wndTabView; }
    CHrbInfomationBar &infomationBar() { return *m_wndInfomationBar; }
    CHrbEditBar &editBar() { return *m_wndEditBar; }

    // Takes the active genre down; the main frame calls it before its own
    // window goes, while the module's windows still exist.
    void OnDestroy();

private:
    void OnSelChange(bool *handled);

    ModuleAgentPort &m_agent;
    CHrbTabView *m_wndTabView;
    CHrbInfomationBar *m_wndInfomationBar;
    CHrbEditBar *m_wndEditBar;
    bool m_destroyed = false;
};

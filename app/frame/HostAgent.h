/*
 * Presents the genre module agent to the frames through ModuleAgentPort. The agent is a member
 * held by value, so it lives exactly as long as this object; most port calls forward one-to-one to
 * it, and the rest are in the .cpp. agent() gives code that needs the concrete type direct access,
 * and hostObject() hands out the same object's address to components that ask the main window for
 * it.
 */
#pragma once

#include "app/frame/ModuleAgentPort.h"
#include "host/GenreModuleAgent.h"

#include <QByteArray>

// The genre module host as the frames see it: the real agent, which loads
// the genre plug-ins of the program folder.
class HostAgent final : public ModuleAgentPort
{
public:
    HostAgent() = default;
    ~HostAgent() override;

    CHrbGenreModuleAgent &agent() { return m_agent; }

    void attachWindows(CHrbGenreListView *genreList, CHrbInfomationBar *infoBar, CHrbTabView *tabView,
        CHrbEditBar *editBar, QWidget *rightFrame, QStatusBar *statusBar) override;
    void start(const QString &iniFile, const QString &dataFile, const QString &password,
        const QString &programFolder) override;
    void refreshGenreSettings(
        const QString &iniFile, const QString &dataFile, const QString &password) override;

    QList<ModuleInfo> Modules() const override;
    bool IsSelected(const QString &group) const override { return m_agent.IsSelected(group); }
    int ChangeActiveModule(int index) override { return m_agent.ChangeActiveModule(index); }
    int ActiveIndex() const override { return m_agent.ActiveIndex(); }
    // The port's caption lookup maps to the agent's lookup by name.
    int FindModuleIndex(const QString &caption) const override { return m_agent.IndexOfName(caption); }
    int ChangeCheck() override { return m_agent.ChangeCheck(); }
    void ChangeData() override { m_agent.ChangeData(); }
    void ClearChange() override { m_agent.ClearChange(); }
    int CommandNew() override { return m_agent.CommandNew(); }
    int CommandWrite() override { return m_agent.CommandWrite(); }
    int CommandErase() override { return m_agent.CommandErase(); }
    int CommandCopy() override { return m_agent.CommandCopy(); }
    int CommandPaste() override { return m_agent.CommandPaste(); }
    int CommandSelect(int index) override { return m_agent.CommandSelect(index); }
    int ActiveDataCount() override;
    int ActiveNowIndex() override;
    void ActiveDatabaseClose() override;
    void ActiveReloadList() override;
    int CommandNewWithoutPrompt() override;
    bool cardChanged() const override { return m_agent.IsCardChanged(); }
    void createTables() override;
    bool dataChanged() const override { return m_agent.m_bDataChanged; }
    // true goes through the agent's dataSaved, which per the port's contract also fires the saved
    // handler; false only clears the flag, with no handler call.
    void setDataChanged(bool changed) override
    {
        if (changed)
            m_agent.dataSaved();
        else
            m_agent.m_bDataChanged = false;
    }
    // The handler is stored in the agent and replaces any earlier one.
    void setSavedHandler(std::function<void()> saved) override { m_agent.m_onSaved = std::move(saved); }
    void setSkipEmptyNew(bool skip) override { m_agent.m_bSkipEmptyNew = skip; }
    // The pointer stays valid only while this HostAgent lives, since the agent is its member.
    void *hostObject() override { return &m_agent; }

private:
    void setInitializeData(const QString &iniFile, const QString &dataFile, const QString &password);

    CHrbGenreModuleAgent m_agent;
};

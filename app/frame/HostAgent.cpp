/*
 * Adapts the genre module agent it owns to the port the frames use. start hands the INI file, data
 * file and password to the agent, loads the modules from the program folder and sorts them;
 * refreshGenreSettings repeats the handover and the sort without loading again. The Active*
 * methods act on the module at the agent's active index and give 0, or do nothing, when that index
 * is negative. createTables relies on the initialize data stored by one of those two calls.
 */
#include "app/frame/HostAgent.h"

#include <QFile>

HostAgent::~HostAgent() = default;

void HostAgent::attachWindows(CHrbGenreListView *genreList, CHrbInfomationBar *infoBar, CHrbTabView *tabView,
    CHrbEditBar *editBar, QWidget *rightFrame, QStatusBar *statusBar)
{
    m_agent.m_pGenreListView = genreList;
    m_agent.m_pInfomationBar = infoBar;
    m_agent.m_pTabView = tabView;
    m_agent.m_pEditBar = editBar;
    m_agent.m_pRightFrame = rightFrame;
    m_agent.m_pStatusBar = statusBar;
}

void HostAgent::setInitializeData(const QString &iniFile, const QString &dataFile, const QString &password)
{
    // The agent copies the texts; these copies live only for the call.
    QByteArray ini = QFile::encodeName(iniFile);
    QByteArray data = QFile::encodeName(dataFile);
    QByteArray key = password.toUtf8();
    // The fields are ini, data and password, in that order, each pointing into the local arrays
    // above.
    st_HrbGenreModuleInitializeData init {ini.data(), data.data(), key.data()};
    m_agent.SetInitializeData(&init);
    // Overwrites the password bytes once the agent has its copy, so the plain text does not stay
    // in this buffer's memory.
    key.fill('\0');
}

void HostAgent::start(
    const QString &iniFile, const QString &dataFile, const QString &password, const QString &programFolder)
{
    setInitializeData(iniFile, dataFile, password);
    m_agent.Search(programFolder);
    m_agent.Sort();
}

void HostAgent::refreshGenreSettings(const QString &iniFile, const QString &dataFile, const QString &password)
{
    setInitializeData(iniFile, dataFile, password);
    m_agent.Sort();
}

int HostAgent::ActiveDataCount()
{
    int count = 0;
    // With no active module (index -1) the count stays 0 instead of indexing the agent with a
    // negative number.
    if (m_agent.ActiveIndex() >= 0)
        m_agent[m_agent.ActiveIndex()].DataCount(count);
    return count;
}

int HostAgent::ActiveNowIndex()
{
    int index = 0;
    if (m_agent.ActiveIndex() >= 0)
        m_agent[m_agent.ActiveIndex()].NowIndex(index);
    return index;
}

void HostAgent::ActiveDatabaseClose()
{
    if (m_agent.ActiveIndex() >= 0)
        m_agent[m_agent.ActiveIndex()].DatabaseClose();
}

QList<ModuleAgentPort::ModuleInfo> HostAgent::Modules() const
{
    QList<ModuleInfo> modules;
    // The list is built in module order, so Modules()[i] describes the same module as m_agent[i].
    for (int i = 0; i < m_agent.ModuleCount(); ++i) {
        const CHrbGenreModuleObject &m = m_agent[i];
        modules.append({m.Name(), m.ID(), m.CatalogSQL(), m.ChronologySQL(), m.ChronologyPrintControlSQL()});
    }
    return modules;
}

void HostAgent::ActiveReloadList()
{
    if (m_agent.ActiveIndex() >= 0)
        m_agent[m_agent.ActiveIndex()].ReloadList();
}

int HostAgent::CommandNewWithoutPrompt()
{
    m_agent.m_bNewWithoutPrompt = true;
    const int result = m_agent.CommandNew();
    // One-shot: a path that did not take it must not leave it for the next.
    m_agent.m_bNewWithoutPrompt = false;
    return result;
}

void HostAgent::createTables()
{
    st_HrbGenreModuleInitializeData *data = m_agent.InitializeData();
    // Does nothing when the agent holds no initialize data.
    if (!data)
        return;
    // Every module gets the same data file and password, those from the last start or
    // refreshGenreSettings.
    for (int i = 0; i < m_agent.ModuleCount(); ++i)
        m_agent[i].SafeDB(data->dataFile, data->password);
}

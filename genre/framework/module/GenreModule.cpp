/*
 * Provides the default behaviour of a genre module. A file-level pointer names the registered
 * object: Reset sets it, and that object's destructor clears it. Information text is copied into
 * the host's fixed-size buffers, and the host's initialization strings are kept as owned copies.
 * SetDataCount and SetNowIndex keep the record count and current index consistent. The operations
 * on a genre's own records and windows return HRBGM_FAILED until a subclass overrides them.
 */
#include "genre/framework/module/GenreModule.h"

#include "db/HrbDaoRecordSet.h"
#include "host/GenreModuleAgent.h"

#include <cstring>

namespace {
// One per plug-in: the framework is linked into each plug-in privately.
CHrbGenreModule *g_module = nullptr;

// Zero-fills the whole slot, then copies at most size - 1 bytes, so the result is always
// NUL-terminated. A longer text is cut, nullptr gives an empty string, and size must be at least
// 1.
void copyText(char *slot, std::size_t size, const char *text)
{
    std::memset(slot, 0, size);
    if (text)
        std::strncpy(slot, text, size - 1);
}
} // namespace

CHrbGenreModule::CHrbGenreModule()
{
    m_changed = false;
    Reset();
}

CHrbGenreModule::~CHrbGenreModule()
{
    FreeInitializeData();
    // Clears the registration only while it still points here, so destroying an object that was
    // not the last to register leaves the other registered.
    if (g_module == this)
        g_module = nullptr;
}

CHrbGenreModule *CHrbGenreModule::Registered()
{
    return g_module;
}

void CHrbGenreModule::Reset()
{
    m_version = 0;
    m_pszName = nullptr;
    m_pszID = nullptr;
    m_pszDescription = nullptr;
    m_nIcon = 0;
    m_nSmallIcon = 0;
    // Each call makes this object the registered one.
    g_module = this;
}

void CHrbGenreModule::FreeInitializeData()
{
    m_iniFile.reset();
    m_dataFile.reset();
    m_password.reset();
}

int CHrbGenreModule::Infomation(st_HrbGenreModuleInfomation *info)
{
    if (!info)
        return HRBGM_NULL_RECORD;
    copyText(info->name, sizeof info->name, m_pszName);
    copyText(info->id, sizeof info->id, m_pszID);
    copyText(info->description, sizeof info->description, m_pszDescription);
    info->version = m_version;
    info->iconId = m_nIcon;
    info->smallIconId = m_nSmallIcon;
    copyText(info->catalogSql, sizeof info->catalogSql, m_pszCatalogSQL);
    copyText(info->chronologySql, sizeof info->chronologySql, m_pszChronologySQL);
    copyText(info->chronologyPrintControlSql, sizeof info->chronologyPrintControlSql,
        m_pszChronologyPrintControlSQL);
    return HRBGM_OK;
}

int CHrbGenreModule::Initialize(st_HrbGenreModuleInitializeData *data)
{
    // Earlier copies are dropped first, so a second call never mixes old and new strings. Null
    // data leaves all three accessors returning nullptr and still reports success.
    FreeInitializeData();
    if (!data)
        return HRBGM_OK;
    // QByteArray copies the text, so the host's buffers need not outlive this call; a null field
    // stays empty.
    auto copy
        = [](const char *text) { return text ? std::optional<QByteArray>(QByteArray(text)) : std::nullopt; };
    m_iniFile = copy(data->iniPath);
    m_dataFile = copy(data->dataFile);
    m_password = copy(data->password);
    return HRBGM_OK;
}

int CHrbGenreModule::SafeDB(char *dataFile, char *password)
{
    // Without a record set these do nothing and still report success.
    if (m_pRecordSet)
        m_pRecordSet->CreateGenreTable(dataFile, password);
    return HRBGM_OK;
}

int CHrbGenreModule::DatabaseClose()
{
    if (m_pRecordSet)
        m_pRecordSet->CloseDB();
    return HRBGM_OK;
}

int CHrbGenreModule::GetCtrlIDList(st_CtrlWalk_Infomation **table, unsigned int *firstId)
{
    if (!table || !firstId)
        return HRBGM_ARG_ERROR;
    // The host copies the table and never writes it.
    *table = const_cast<st_CtrlWalk_Infomation *>(m_pCtrlWalk);
    *firstId = m_pCtrlWalk ? unsigned(m_pCtrlWalk[0].nCtrlID) : 0;
    return HRBGM_OK;
}

int CHrbGenreModule::GetDataCount(int *count)
{
    if (!count)
        return HRBGM_ARG_ERROR;
    *count = m_recordCount;
    return HRBGM_OK;
}

int CHrbGenreModule::GetNowIndex(int *index)
{
    if (!index)
        return HRBGM_ARG_ERROR;
    *index = m_nowIndex;
    return HRBGM_OK;
}

int CHrbGenreModule::Startup(QWidget *, QWidget **, QWidget **)
{
    // Failing here keeps the entry points from touching the count or the index.
    return HRBGM_FAILED;
}

int CHrbGenreModule::Shutdown()
{
    return HRBGM_FAILED;
}

int CHrbGenreModule::ReloadList(int *)
{
    return HRBGM_FAILED;
}

int CHrbGenreModule::CommandNew()
{
    return HRBGM_FAILED;
}

int CHrbGenreModule::CommandWrite(int)
{
    return HRBGM_FAILED;
}

int CHrbGenreModule::CommandErase(int)
{
    return HRBGM_FAILED;
}

int CHrbGenreModule::CommandCopy()
{
    return HRBGM_FAILED;
}

int CHrbGenreModule::CommandPaste()
{
    return HRBGM_FAILED;
}

int CHrbGenreModule::CommandSelect(int)
{
    return HRBGM_FAILED;
}

int CHrbGenreModule::GetNotifyData(hrb::DateTime *, hrb::DateTime *, CalendarItemList *, int)
{
    return HRBGM_FAILED;
}

int CHrbGenreModule::ChangeNotifyState(int, int, int)
{
    return HRBGM_FAILED;
}

void CHrbGenreModule::SaveSortOrder() { }

int CHrbGenreModule::IsChange(int *changed) const
{
    if (!changed)
        return HRBGM_ARG_ERROR;
    *changed = m_changed ? 1 : 0;
    return HRBGM_OK;
}

void CHrbGenreModule::SetDataCount(int count)
{
    // Example: with index 4, a new count of 4 moves the index to 3, and a count of 0 moves it to
    // -1.
    if (count < 0)
        return;
    m_recordCount = count;
    if (m_nowIndex >= count)
        m_nowIndex = count - 1;
}

void CHrbGenreModule::SetNowIndex(int index)
{
    // -1 always passes because the count is never negative; an index at or past the count is
    // dropped.
    if (index < m_recordCount)
        m_nowIndex = index;
}

void CHrbGenreModule::ChangeCardRecord(int index)
{
    // Nothing happens when the main window has no agent.
    if (CHrbGenreModuleAgent *agent = CHrbGenreModuleAgent::FromMainWindow())
        agent->ChangeCardRecord(index);
}

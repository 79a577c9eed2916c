/*
 * Wraps one genre plug-in library so the host can drive it through calls that return host result
 * codes, with any exception thrown by plug-in code turned into a failure. LoadModule loads the
 * library with all symbols resolved and binds the entry points by their exported names. It
 * requires the information, initialize, startup and shutdown entries, then reads the information
 * record that Name, ID and the SQL getters decode. Startup runs initialize and then startup and
 * sets the started flag; most command calls do nothing until that flag is set, while SafeDB,
 * DatabaseClose, GetCtrlIDList and the notify calls only need their entry bound. ReleaseModule
 * shuts the module down and unloads the library only when no copy still shares it.
 */
#include "host/GenreModuleObject.h"

#include "host/CalendarDataInfo.h"

#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>

#include <cstring>
#include <type_traits>

namespace {
// The category under which load failures are logged, as hrb.host.
Q_LOGGING_CATEGORY(lcHost, "hrb.host")
} // namespace

namespace {

// Decodes a fixed-size char slot of the information record as UTF-8. It stops at the first NUL or
// after size bytes, whichever comes first, so a slot filled to the end with no terminator is still
// read within its bounds.
QString recordText(const char *slot, std::size_t size)
{
    return QString::fromUtf8(slot, qsizetype(strnlen(slot, size)));
}

// Runs one module call and turns any exception it throws into HRBGM_FAILED, so an exception from
// plug-in code never unwinds into the host.
template<typename Fn> int guarded(Fn call)
{
    try {
        return call();
    } catch (...) {
        return HRBGM_FAILED;
    }
}

} // namespace

CHrbGenreModuleObject::CHrbGenreModuleObject()
{
    InitializeInstance();
}

// Copies member by member, flags included; through the shared_ptr both objects hold the same
// QLibrary.
CHrbGenreModuleObject::CHrbGenreModuleObject(const CHrbGenreModuleObject &other) = default;

// Unlike the copy constructor, this leaves the target's m_started and m_enabled as they were.
CHrbGenreModuleObject &CHrbGenreModuleObject::operator=(const CHrbGenreModuleObject &other)
{
    if (this != &other) {
        m_path = other.m_path;
        m_library = other.m_library;
        m_info = other.m_info;
        m_entry = other.m_entry;
        m_loadError = other.m_loadError;
    }
    return *this;
}

CHrbGenreModuleObject::~CHrbGenreModuleObject() = default;

// Returns the object to the unloaded state: no path, no library share, no bound entries, a zeroed
// information record, and neither started nor enabled. It calls neither Shutdown nor unload(), and
// it leaves m_loadError as it was.
void CHrbGenreModuleObject::InitializeInstance()
{
    m_path.clear();
    m_library.reset();
    m_started = false;
    m_enabled = false;
    m_entry = EntryPoints();
    std::memset(&m_info, 0, sizeof m_info);
}

// Every module code not listed, whatever its value, collapses to HRBGM_FAILED. The host's
// HRBGM_ARG_ERROR means that the module reported a null record, not an argument error.
int CHrbGenreModuleObject::Translate(int moduleResult)
{
    switch (moduleResult) {
    case HRBGM_OK:
        return HRBGM_OK;
    case HRBGM_ARG_ERROR:
        return HRBGM_ARG_ERROR_2;
    case HRBGM_NULL_RECORD:
        return HRBGM_ARG_ERROR;
    default:
        return HRBGM_FAILED;
    }
}

// True only while this object holds a library and Qt reports that library as loaded; a library
// unloaded through another copy reads as not loaded here too.
bool CHrbGenreModuleObject::IsLoaded() const
{
    return m_library && m_library->isLoaded();
}

int CHrbGenreModuleObject::LoadModule(const QString &path)
{
    // The path is stored before the load is tried, so ReloadModule retries the same file after a
    // failure.
    m_path = path;
    auto library = std::make_shared<QLibrary>(path);
    // Resolve everything now, so a plug-in with a missing dependency fails
    // here and not in the middle of a command.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    // On failure any earlier m_library stays in place, and the reason is kept for LoadError.
    if (!library->load()) {
        m_loadError = library->errorString();
        qCWarning(lcHost) << "cannot load genre module" << path << m_loadError;
        return HRBGM_ARG_ERROR;
    }
    m_library = library;

    // Casts each resolved symbol to the type of its slot; a missing export leaves the slot null,
    // and the call wrappers check for that before each use.
    auto bind = [&](auto &slot, const char *name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(m_library->resolve(name));
    };
    // The binding order of the original, kept so that logs read the same.
    bind(m_entry.infomation, "HrbGM_Infomation");
    bind(m_entry.initialize, "HrbGM_Initialize");
    bind(m_entry.reloadList, "HrbGM_ReloadList");
    bind(m_entry.startup, "HrbGM_Startup");
    bind(m_entry.shutdown, "HrbGM_Shutdown");
    bind(m_entry.getDataCount, "HrbGM_GetDataCount");
    bind(m_entry.getNowIndex, "HrbGM_GetNowIndex");
    bind(m_entry.isChange, "HrbGM_IsChange");
    bind(m_entry.safeDB, "HrbGM_SafeDB");
    bind(m_entry.databaseClose, "HrbGM_DatabaseClose");
    bind(m_entry.getCtrlIDList, "HrbGM_GetCtrlIDList");
    bind(m_entry.commandNew, "HrbGM_CommandNew");
    bind(m_entry.commandWrite, "HrbGM_CommandWrite");
    bind(m_entry.commandErase, "HrbGM_CommandErase");
    bind(m_entry.commandCopy, "HrbGM_CommandCopy");
    bind(m_entry.commandPaste, "HrbGM_CommandPaste");
    bind(m_entry.commandSelect, "HrbGM_CommandSelect");
    bind(m_entry.getNotifyData, "HrbGM_GetNotifyData");
    bind(m_entry.changeNotifyState, "HrbGM_ChangeNotifyState");

    // Only these four entries are required. Any other slot may stay null, and its wrapper then
    // reports HRBGM_FAILED, or HRBGM_OK for the two notify entries.
    if (!m_entry.infomation || !m_entry.initialize || !m_entry.startup || !m_entry.shutdown) {
        m_loadError = QStringLiteral("not a genre module: a required entry point is missing");
        // Runs before the entries are cleared. The module is not started yet, so its Shutdown
        // returns at once and only the library share is dropped.
        ReleaseModule();
        m_entry = EntryPoints();
        return HRBGM_NOT_A_MODULE;
    }
    // The module fills the information record itself. A throw or a non-OK result leaves the
    // library loaded and m_enabled unchanged.
    const int result = guarded([&] { return m_entry.infomation(&m_info); });
    if (result == HRBGM_OK) {
        m_enabled = true;
        return HRBGM_OK;
    }
    return Translate(result);
}

int CHrbGenreModuleObject::ReloadModule()
{
    // Loads m_path again only when no library is held or it was unloaded; a module that is still
    // loaded is left as it is and reports OK.
    return IsLoaded() ? HRBGM_OK : LoadModule(m_path);
}

int CHrbGenreModuleObject::ReleaseModule()
{
    if (IsLoaded()) {
        // Shutdown's result is not checked: the library share is dropped even when the module
        // refuses to shut down.
        Shutdown();
        // Only the last holder unloads; copies in the agent's array share it.
        if (m_library.use_count() == 1)
            m_library->unload();
    }
    m_library.reset();
    return HRBGM_OK;
}

QString CHrbGenreModuleObject::Name() const
{
    return recordText(m_info.name, sizeof m_info.name);
}

QString CHrbGenreModuleObject::ID() const
{
    return recordText(m_info.id, sizeof m_info.id);
}

QString CHrbGenreModuleObject::Description() const
{
    return recordText(m_info.description, sizeof m_info.description);
}

QString CHrbGenreModuleObject::CatalogSQL() const
{
    return recordText(m_info.catalogSql, sizeof m_info.catalogSql);
}

QString CHrbGenreModuleObject::ChronologySQL() const
{
    return recordText(m_info.chronologySql, sizeof m_info.chronologySql);
}

QString CHrbGenreModuleObject::ChronologyPrintControlSQL() const
{
    return recordText(m_info.chronologyPrintControlSql, sizeof m_info.chronologyPrintControlSql);
}

// A plug-in keeps its icons in its own resources under :/hrbgm/<module ID>/.
QIcon CHrbGenreModuleObject::LoadModuleIcon() const
{
    // Icons come from Qt resources that the plug-in registers; for example, ID X with iconId 3
    // gives :/hrbgm/X/3.png. A missing file gives a null icon.
    const QString path = QStringLiteral(":/hrbgm/%1/%2.png").arg(ID()).arg(m_info.iconId);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon CHrbGenreModuleObject::LoadModuleSmallIcon() const
{
    const QString path = QStringLiteral(":/hrbgm/%1/%2.png").arg(ID()).arg(m_info.smallIconId);
    if (!QFile::exists(path))
        return QIcon();
    // Renders the image at 16 by 16 and wraps that pixmap, so the small icon has one fixed size
    // whatever the size of the PNG.
    return QIcon(QIcon(path).pixmap(16, 16));
}

int CHrbGenreModuleObject::Startup(
    QWidget *parent, QWidget **listWindow, QWidget **cardWindow, st_HrbGenreModuleInitializeData *data)
{
    // Calling again while started does nothing. Startup is never reached when initialize fails,
    // and m_started is set only when both succeed, so a failed start can simply be retried.
    if (m_started)
        return HRBGM_OK;
    if (!m_entry.initialize)
        return HRBGM_FAILED;
    const int init = guarded([&] { return m_entry.initialize(data); });
    if (init != HRBGM_OK)
        return Translate(init);
    if (!m_entry.startup)
        return HRBGM_FAILED;
    const int result = guarded([&] { return m_entry.startup(parent, listWindow, cardWindow); });
    if (result == HRBGM_OK) {
        m_started = true;
        return HRBGM_OK;
    }
    return Translate(result);
}

int CHrbGenreModuleObject::Shutdown()
{
    // A failed shutdown keeps m_started set, so the gated calls still reach the module and a later
    // ReleaseModule tries the shutdown again.
    if (!m_started)
        return HRBGM_OK;
    if (!m_entry.shutdown)
        return HRBGM_FAILED;
    const int result = guarded([&] { return m_entry.shutdown(); });
    if (result == HRBGM_OK)
        m_started = false;
    return Translate(result);
}

// A gated call: nothing happens unless the module is started.
#define HRB_GATED_CALL(entry, ...)                                                                           \
    do {                                                                                                     \
        if (!m_started)                                                                                      \
            return HRBGM_OK;                                                                                 \
        if (!(entry))                                                                                        \
            return HRBGM_FAILED;                                                                             \
        return Translate(guarded([&] { return entry(__VA_ARGS__); }));                                       \
    } while (false)

// A module that is not started reports OK without any call, so commands on an inactive module are
// silent no-ops. A started module whose entry is unbound reports HRBGM_FAILED, and the arguments
// are evaluated inside the guarded lambda.
int CHrbGenreModuleObject::ReloadList()
{
    HRB_GATED_CALL(m_entry.reloadList);
}

// Makes the new record and then selects index -1 in the module. When commandNew fails, no select
// is made; a missing select entry fails only after the new record was made.
int CHrbGenreModuleObject::New()
{
    if (!m_started)
        return HRBGM_OK;
    if (!m_entry.commandNew)
        return HRBGM_FAILED;
    const int result = guarded([&] { return m_entry.commandNew(); });
    if (result != HRBGM_OK)
        return Translate(result);
    if (!m_entry.commandSelect)
        return HRBGM_FAILED;
    return Translate(guarded([&] { return m_entry.commandSelect(-1); }));
}

// After a successful write the module's list is reloaded; the reload's own result is ignored and
// the write still reports OK.
int CHrbGenreModuleObject::Write()
{
    if (!m_started)
        return HRBGM_OK;
    if (!m_entry.commandWrite)
        return HRBGM_FAILED;
    const int result = guarded([&] { return m_entry.commandWrite(); });
    if (result != HRBGM_OK)
        return Translate(result);
    ReloadList();
    return HRBGM_OK;
}

// Follows the same order as Write: erase first, then reload the list, ignoring the reload result.
int CHrbGenreModuleObject::Erase()
{
    if (!m_started)
        return HRBGM_OK;
    if (!m_entry.commandErase)
        return HRBGM_FAILED;
    const int result = guarded([&] { return m_entry.commandErase(); });
    if (result != HRBGM_OK)
        return Translate(result);
    ReloadList();
    return HRBGM_OK;
}

int CHrbGenreModuleObject::Copy()
{
    HRB_GATED_CALL(m_entry.commandCopy);
}

int CHrbGenreModuleObject::Paste()
{
    HRB_GATED_CALL(m_entry.commandPaste);
}

int CHrbGenreModuleObject::Select(int index)
{
    HRB_GATED_CALL(m_entry.commandSelect, index);
}

// Only the module writes count; when the module is not started, count keeps whatever the caller
// put there. NowIndex and IsChange behave the same way.
int CHrbGenreModuleObject::DataCount(int &count)
{
    HRB_GATED_CALL(m_entry.getDataCount, &count);
}

int CHrbGenreModuleObject::NowIndex(int &index)
{
    HRB_GATED_CALL(m_entry.getNowIndex, &index);
}

int CHrbGenreModuleObject::IsChange(int &changed)
{
    HRB_GATED_CALL(m_entry.isChange, &changed);
}

#undef HRB_GATED_CALL

// Not gated on m_started: SafeDB, DatabaseClose and GetCtrlIDList reach any module whose entry is
// bound.
int CHrbGenreModuleObject::SafeDB(char *dataFile, char *password)
{
    if (!m_entry.safeDB)
        return HRBGM_FAILED;
    return Translate(guarded([&] { return m_entry.safeDB(dataFile, password); }));
}

int CHrbGenreModuleObject::DatabaseClose()
{
    if (!m_entry.databaseClose)
        return HRBGM_FAILED;
    return Translate(guarded([&] { return m_entry.databaseClose(); }));
}

// The module hands back its walk table and its first field ID through the two references.
int CHrbGenreModuleObject::GetCtrlIDList(st_CtrlWalk_Infomation *&table, unsigned int &firstId)
{
    if (!m_entry.getCtrlIDList)
        return HRBGM_FAILED;
    return Translate(guarded([&] { return m_entry.getCtrlIDList(&table, &firstId); }));
}

// Initializes the module with data on every call, since it may not be started, and then asks for
// the items between from and to. An initialize failure is returned without Translate, and a module
// without the entry adds nothing and reports OK.
int CHrbGenreModuleObject::GetNotifyData(hrb::DateTime &from, hrb::DateTime &to,
    st_HrbGenreModuleInitializeData *data, CalendarItemList *items, int notifyOnly)
{
    if (!m_entry.initialize)
        return HRBGM_FAILED;
    const int init = guarded([&] { return m_entry.initialize(data); });
    if (init != HRBGM_OK)
        return init;
    if (!m_entry.getNotifyData)
        return HRBGM_OK;
    const int result = guarded([&] { return m_entry.getNotifyData(&from, &to, items, notifyOnly); });
    // Icons are stamped even when the module call failed, and on every non-null item in items,
    // including any the list already held before this call.
    if (items) {
        const QIcon large = LoadModuleIcon();
        QIcon small = LoadModuleSmallIcon();
        // Falls back to the large icon when the module has no small one.
        if (small.isNull())
            small = large;
        for (CCalendarDataInfo *item : std::as_const(*items)) {
            if (!item)
                continue;
            item->SetIcon(small);
            item->SetLargeIcon(large);
        }
    }
    return Translate(result);
}

// Uses the same initialize-first order as GetNotifyData, returning the initialize failure
// untranslated and OK when the entry is absent.
int CHrbGenreModuleObject::ChangeNotifyState(
    int dataId, int fieldId, int state, st_HrbGenreModuleInitializeData *data)
{
    if (!m_entry.initialize)
        return HRBGM_FAILED;
    const int init = guarded([&] { return m_entry.initialize(data); });
    if (init != HRBGM_OK)
        return init;
    if (!m_entry.changeNotifyState)
        return HRBGM_OK;
    return Translate(guarded([&] { return m_entry.changeNotifyState(dataId, fieldId, state); }));
}

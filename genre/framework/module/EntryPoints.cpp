// The nineteen entry points through which the host drives a genre plug-in.
// Each forwards to the plug-in's registered module object and keeps its
// record count and current index in step with the result. No exception
// leaves a plug-in.

#include "genre/framework/module/GenreModule.h"

namespace {
// Runs call on the registered module and passes its result through. With no module registered, or
// when call throws anything, the host gets HRBGM_FAILED, so no C++ exception crosses the exported
// boundary.
template<typename Fn> int withModule(Fn call)
{
    CHrbGenreModule *module = CHrbGenreModule::Registered();
    if (!module)
        return HRBGM_FAILED;
    try {
        return call(*module);
    } catch (...) {
        return HRBGM_FAILED;
    }
}

// A command whose success moves the record count or current index.
template<typename Fn, typename Then> int withModule(Fn call, Then onOk)
{
    // onOk runs inside the same try block and only when call returned HRBGM_OK. A throwing onOk
    // also becomes HRBGM_FAILED, and any other result leaves the count and index as they were.
    return withModule([&](CHrbGenreModule &m) {
        const int result = call(m);
        if (result == HRBGM_OK)
            onOk(m);
        return result;
    });
}
} // namespace

HRBGM_EXPORT int HrbGM_Infomation(st_HrbGenreModuleInfomation *info)
{
    return withModule([&](CHrbGenreModule &m) { return m.Infomation(info); });
}

HRBGM_EXPORT int HrbGM_Initialize(st_HrbGenreModuleInitializeData *data)
{
    return withModule([&](CHrbGenreModule &m) { return m.Initialize(data); });
}

HRBGM_EXPORT int HrbGM_ReloadList()
{
    // The module's ReloadList fills this. It is copied into the record count only on success, so a
    // failed reload keeps the old count.
    int count = 0;
    return withModule([&](CHrbGenreModule &m) { return m.ReloadList(&count); },
        [&](CHrbGenreModule &m) { m.SetDataCount(count); });
}

HRBGM_EXPORT int HrbGM_Startup(QWidget *parent, QWidget **listWindow, QWidget **cardWindow)
{
    return withModule([&](CHrbGenreModule &m) { return m.Startup(parent, listWindow, cardWindow); });
}

HRBGM_EXPORT int HrbGM_Shutdown()
{
    return withModule([&](CHrbGenreModule &m) { return m.Shutdown(); });
}

HRBGM_EXPORT int HrbGM_GetDataCount(int *count)
{
    return withModule([&](CHrbGenreModule &m) { return m.GetDataCount(count); });
}

HRBGM_EXPORT int HrbGM_GetNowIndex(int *index)
{
    return withModule([&](CHrbGenreModule &m) { return m.GetNowIndex(index); });
}

HRBGM_EXPORT int HrbGM_IsChange(int *changed)
{
    return withModule([&](CHrbGenreModule &m) { return m.IsChange(changed); });
}

HRBGM_EXPORT int HrbGM_SafeDB(char *dataFile, char *password)
{
    return withModule([&](CHrbGenreModule &m) { return m.SafeDB(dataFile, password); });
}

HRBGM_EXPORT int HrbGM_DatabaseClose()
{
    return withModule([&](CHrbGenreModule &m) { return m.DatabaseClose(); });
}

HRBGM_EXPORT int HrbGM_GetCtrlIDList(st_CtrlWalk_Infomation **table, unsigned int *firstId)
{
    return withModule([&](CHrbGenreModule &m) { return m.GetCtrlIDList(table, firstId); });
}

HRBGM_EXPORT int HrbGM_CommandNew()
{
    // A new card has no record yet, so the current index becomes -1, which SetNowIndex always
    // accepts.
    return withModule(
        [](CHrbGenreModule &m) { return m.CommandNew(); }, [](CHrbGenreModule &m) { m.SetNowIndex(-1); });
}

HRBGM_EXPORT int HrbGM_CommandWrite()
{
    // The module writes the card at the current index, where -1 is the new card set by CommandNew.
    return withModule([](CHrbGenreModule &m) { return m.CommandWrite(m.NowIndex()); },
        [](CHrbGenreModule &m) {
            m.SetChange();
            // Writing the new card added a record. The count grows first so that SetNowIndex
            // accepts the last position: with 4 records the count becomes 5 and the index 4.
            if (m.NowIndex() == -1) {
                m.SetDataCount(m.DataCount() + 1);
                m.SetNowIndex(m.DataCount() - 1);
            }
        });
}

HRBGM_EXPORT int HrbGM_CommandErase()
{
    return withModule([](CHrbGenreModule &m) { return m.CommandErase(m.NowIndex()); },
        [](CHrbGenreModule &m) {
            m.SetChange();
            // SetDataCount also pulls the index back inside the count: erasing index 4 of 5 leaves
            // count 4 and index 3.
            m.SetDataCount(m.DataCount() - 1);
        });
}

HRBGM_EXPORT int HrbGM_CommandCopy()
{
    return withModule([&](CHrbGenreModule &m) { return m.CommandCopy(); });
}

HRBGM_EXPORT int HrbGM_CommandPaste()
{
    return withModule([&](CHrbGenreModule &m) { return m.CommandPaste(); });
}

HRBGM_EXPORT int HrbGM_CommandSelect(int index)
{
    return withModule(
        [&](CHrbGenreModule &m) {
            // -1, or any index while there are no records, asks the module for the empty card.
            if (index == -1 || m.DataCount() == 0)
                return m.CommandSelect(-1);
            if (index >= 0 && index < m.DataCount())
                return m.CommandSelect(index);
            // An index outside 0..count-1 is refused before the module sees it, and the current
            // index stays put.
            return int(HRBGM_FAILED);
        },
        [&](CHrbGenreModule &m) { m.SetNowIndex(index); });
}

HRBGM_EXPORT int HrbGM_GetNotifyData(
    hrb::DateTime *from, hrb::DateTime *to, CalendarItemList *items, int notifyOnly)
{
    return withModule([&](CHrbGenreModule &m) { return m.GetNotifyData(from, to, items, notifyOnly); });
}

HRBGM_EXPORT int HrbGM_ChangeNotifyState(int dataId, int fieldId, int state)
{
    return withModule([&](CHrbGenreModule &m) { return m.ChangeNotifyState(dataId, fieldId, state); });
}

#pragma once

#include "host/GenreModuleAbi.h"

#include <QIcon>
#include <QString>

#include <memory>

class QLibrary;

// The host's handle on one genre plug-in: loads it, binds its entry points
// by name, keeps its information record, and calls each entry point only in
// the state that allows it, translating the module's result codes into the
// host's. No exception of a module call leaves this class.
class CHrbGenreModuleObject
{
public:
    CHrbGenreModuleObject();
    // Copies share the loaded library; only the object that loaded it, or
    // ReleaseModule, unloads it.
    CHrbGenreModuleObject(const CHrbGenreModuleObject &other);
    // Takes path, library, record and entry points; keeps its own flags.
    CHrbGenreModuleObject &operator=(const CHrbGenreModuleObject &other);
    virtual ~CHrbGenreModuleObject();

    int LoadModule(const QString &path);
    int ReloadModule();
    int ReleaseModule();

    bool IsLoaded() const;
    bool IsEnable() const { return m_enabled; }
    bool IsActivate() const { return m_started; }
    void Enable() { m_enabled = true; }
    void Disable() { m_enabled = false; }

    QString Path() const { return m_path; }
    QString Name() const;
    QString ID() const;
    QString Description() const;
    quint32 Version() const { return m_info.version; }
    QString CatalogSQL() const;
    QString ChronologySQL() const;
    QString ChronologyPrintControlSQL() const;
    QIcon LoadModuleIcon() const;
    QIcon LoadModuleSmallIcon() const;
    // Why the library could not be loaded, for the log.
    QString LoadError() const { return m_loadError; }

    int Startup(
        QWidget *parent, QWidget **listWindow, QWidget **cardWindow, st_HrbGenreModuleInitializeData *data);
    int Shutdown();
    int ReloadList();
    int New();
    int Write();
    int Erase();
    int Copy();
    int Paste();
    int Select(int index);
    int DataCount(int &count);
    int NowIndex(int &index);
    int IsChange(int &changed);
    int SafeDB(char *dataFile, char *password);
    int DatabaseClose();
    int GetCtrlIDList(st_CtrlWalk_Infomation *&table, unsigned int &firstId);
    int GetNotifyData(hrb::DateTime &from, hrb::DateTime &to, st_HrbGenreModuleInitializeData *data,
        CalendarItemList *items, int notifyOnly);
    int ChangeNotifyState(int dataId, int fieldId, int state, st_HrbGenreModuleInitializeData *data);

    // Module result to host result.
    static int Translate(int moduleResult);

protected:
    virtual void InitializeInstance();

private:
    struct EntryPoints
    {
        PFN_HrbGM_Infomation infomation = nullptr;
        PFN_HrbGM_Initialize initialize = nullptr;
        PFN_HrbGM_Startup startup = nullptr;
        PFN_HrbGM_Shutdown shutdown = nullptr;
        PFN_HrbGM_GetDataCount getDataCount = nullptr;
        PFN_HrbGM_GetNowIndex getNowIndex = nullptr;
        PFN_HrbGM_IsChange isChange = nullptr;
        PFN_HrbGM_SafeDB safeDB = nullptr;
        PFN_HrbGM_DatabaseClose databaseClose = nullptr;
        PFN_HrbGM_CommandNew commandNew = nullptr;
        PFN_HrbGM_CommandWrite commandWrite = nullptr;
        PFN_HrbGM_CommandErase commandErase = nullptr;
        PFN_HrbGM_CommandCopy commandCopy = nullptr;
        PFN_HrbGM_CommandPaste commandPaste = nullptr;
        PFN_HrbGM_CommandSelect commandSelect = nullptr;
        PFN_HrbGM_GetCtrlIDList getCtrlIDList = nullptr;
        PFN_HrbGM_ReloadList reloadList = nullptr;
        PFN_HrbGM_GetNotifyData getNotifyData = nullptr;
        PFN_HrbGM_ChangeNotifyState changeNotifyState = nullptr;
    };

    bool m_started = false;
    bool m_enabled = false;
    QString m_path;
    std::shared_ptr<QLibrary> m_library;
    EntryPoints m_entry;
    st_HrbGenreModuleInfomation m_info {};
    QString m_loadError;
};

#pragma once

#include "genre/framework/dates/GenreDates.h"
#include "host/GenreModuleAbi.h"

#include <QByteArray>

#include <optional>

class CHrbDaoRecordSet;

// The base of every genre's one module object. The plug-in's entry points
// forward to these operations; the object registers itself as the plug-in's
// module when it is constructed (a static object, built when the plug-in is
// loaded: its constructor must not create widgets or open the data file).
class CHrbGenreModule : public CHrbGenreModuleDates
{
public:
    CHrbGenreModule();
    virtual ~CHrbGenreModule();
    CHrbGenreModule(const CHrbGenreModule &) = delete;
    CHrbGenreModule &operator=(const CHrbGenreModule &) = delete;

    // The plug-in's registered module object, or nullptr.
    static CHrbGenreModule *Registered();

    virtual void Reset();
    virtual void FreeInitializeData();
    virtual int Infomation(st_HrbGenreModuleInfomation *info);
    virtual int Initialize(st_HrbGenreModuleInitializeData *data);
    virtual int SafeDB(char *dataFile, char *password);
    virtual int DatabaseClose();
    virtual int GetCtrlIDList(st_CtrlWalk_Infomation **table, unsigned int *firstId);
    virtual int GetDataCount(int *count);
    virtual int GetNowIndex(int *index);
    virtual int Startup(QWidget *parent, QWidget **listWindow, QWidget **cardWindow);
    virtual int Shutdown();
    virtual int ReloadList(int *count);
    virtual int CommandNew();
    virtual int CommandWrite(int index);
    virtual int CommandErase(int index);
    virtual int CommandCopy();
    virtual int CommandPaste();
    virtual int CommandSelect(int index);
    virtual int GetNotifyData(
        hrb::DateTime *from, hrb::DateTime *to, CalendarItemList *items, int notifyOnly);
    virtual int ChangeNotifyState(int dataId, int fieldId, int state);
    virtual void SaveSortOrder();

    int IsChange(int *changed) const;
    void SetChange() { m_changed = true; }
    int DataCount() const { return m_recordCount; }
    // A negative count is ignored; the current index stays inside the count.
    void SetDataCount(int count);
    int NowIndex() const { return m_nowIndex; }
    // Accepted only below the count; -1 (a new card) always.
    void SetNowIndex(int index);
    // Asks the host to show record index on the card tab.
    void ChangeCardRecord(int index);

    // The copies of the host's data; nullptr before Initialize.
    const char *IniFile() const { return text(m_iniFile); }
    const char *DataFile() const { return text(m_dataFile); }
    const char *Password() const { return text(m_password); }

protected:
    // Filled by the genre's constructor.
    CHrbDaoRecordSet *m_pRecordSet = nullptr;
    const st_CtrlWalk_Infomation *m_pCtrlWalk = nullptr;
    quint32 m_version = 0;
    const char *m_pszName = nullptr;
    const char *m_pszID = nullptr;
    const char *m_pszDescription = nullptr;
    int m_nIcon = 0;
    int m_nSmallIcon = 0;
    const char *m_pszCatalogSQL = nullptr;
    const char *m_pszChronologySQL = nullptr;
    const char *m_pszChronologyPrintControlSQL = nullptr;

private:
    static const char *text(const std::optional<QByteArray> &value)
    {
        return value ? value->constData() : nullptr;
    }

    bool m_changed = false;
    std::optional<QByteArray> m_iniFile;
    std::optional<QByteArray> m_dataFile;
    std::optional<QByteArray> m_password;
    int m_recordCount = 0;
    int m_nowIndex = 0;
};

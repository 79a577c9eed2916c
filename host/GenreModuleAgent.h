#pragma once

#include "host/CtrlWalk.h"
#include "host/GenreModuleAbi.h"
#include "host/GenreModuleObject.h"
#include "platform/winmsg/Messages.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CHrbEditBar;
class CHrbGenreListView;
class CHrbInfomationBar;
class CHrbTabView;
class QStatusBar;
class QWidget;

// The genre plug-in host: finds the genre plug-ins in the program folder,
// keeps one module object per plug-in (its index is the genre index used by
// calendar items and the print), orders and shows the genre groups as the
// INI file says, activates one module at a time in the tab view, routes the
// edit commands to it, keeps the card's changed mark through its walker and
// collects dated items from every enabled module.
//
// The application holds the agent; other libraries find it with
// FromMainWindow(). One thread (the GUI thread).
//
// Results: 0 success, 0x8000 failure or no active module, other codes as
// CHrbGenreModuleObject translates them.
class CHrbGenreModuleAgent final
{
public:
    CHrbGenreModuleAgent();
    ~CHrbGenreModuleAgent();
    CHrbGenreModuleAgent(const CHrbGenreModuleAgent &) = delete;
    CHrbGenreModuleAgent &operator=(const CHrbGenreModuleAgent &) = delete;

    // Windows of the main frame, set before Search. A module switch skips
    // the steps of a window that is not set. Not owned.
    CHrbGenreListView *m_pGenreListView = nullptr;
    CHrbInfomationBar *m_pInfomationBar = nullptr;
    CHrbTabView *m_pTabView = nullptr;
    CHrbEditBar *m_pEditBar = nullptr;
    QWidget *m_pRightFrame = nullptr;
    // Pane 1 (the record position) is the QLabel named StatusPaneName()
    // among the bar's widgets; the agent writes nothing when there is none.
    QStatusBar *m_pStatusBar = nullptr;

    // The data file changed in this run (asked about at exit).
    bool m_bDataChanged = false;
    // Called after each change a module saved (written, erased).
    std::function<void()> m_onSaved;
    // One-shot flags for the next CommandNew on an empty new card: do
    // nothing, or make the new card without asking.
    bool m_bSkipEmptyNew = false;
    bool m_bNewWithoutPrompt = false;

    // Copies the three texts; nullptr only frees the old copies.
    int SetInitializeData(const st_HrbGenreModuleInitializeData *data);
    // The agent's copy, handed to the modules (nullptr when not set).
    st_HrbGenreModuleInitializeData *InitializeData();

    // Loads every file of folder named Hrb*.so (any case), in the order of
    // the upper-cased names: 0 when at least one module was added, 0x8000
    // when none, 0x8001 for an empty folder text.
    int Search(const QString &folder);
    int Add(const QString &path);
    // Orders, shows and hides the genre groups by the INI sections GenreSort
    // and Genre.
    int Sort();
    // Whether the INI file shows group (missing or non-zero: shown).
    bool IsSelected(const QString &group) const;
    void SetEnableGenreGroup(const QString &group, bool enable);

    // Switches the active module; -1 deactivates. 0x8000 when the old card
    // could not be checked or saved (the old module stays active).
    int ChangeActiveModule(int index);
    // Checks the card and saves a changed one silently: 0 when the command
    // that asked must stop (a failed check or a failed save), 1 otherwise.
    int ChangeCheck();
    void ChangeData();
    void ClearChange();
    bool IsCardChanged() const { return m_walker.IsChanged(); }

    int CommandNew();
    int CommandWrite();
    int CommandErase();
    int CommandCopy();
    int CommandPaste();
    int CommandSelect(int index);

    // Appends the dated items of every enabled module, stamped with their
    // genre index and icons; the caller owns and deletes them. Returns 1.
    int GetNotifyData(hrb::DateTime &from, hrb::DateTime &to, CalendarItemList *items, int notifyOnly);
    int ChangeNotifyState(int genreIndex, int dataId, int fieldId, int state);
    // Activates the genre and shows the record with that index (a position
    // in the genre's record order, not a DataID).
    int ChangeGenreAndRecord(int genreIndex, int record);
    int ChangeCardRecord(int record);
    void UpdateCalendar();

    int ReleaseAll();
    int ReleaseAt(int index);

    // Module access; index 0 to ModuleCount()-1.
    CHrbGenreModuleObject &operator[](int index) { return *m_modules[index]; }
    const CHrbGenreModuleObject &operator[](int index) const { return *m_modules[index]; }
    int ModuleCount() const { return int(m_modules.size()); }
    int ActiveIndex() const { return m_nActive; }
    // The module whose name (group "$/" genre) is name; -1 when none.
    int IndexOfName(const QString &name) const;

    CCtrlWalk &Walker() { return m_walker; }

    // "%5d/%5d" for a shown record, "  *  /%5d " for a new card or an
    // empty genre: the text of status pane 1.
    static QString RecordPositionText(int count, int index);
    static QString StatusPaneName();
    // The group of a module name ("記録$/ゴルフ" gives "記録") and the genre.
    static QString GroupOf(const QString &name);
    static QString GenreOf(const QString &name);

    // Asks the main window for the agent (HRB2_GET_GENREMODULEAGENT);
    // nullptr when no main window answers.
    static CHrbGenreModuleAgent *FromMainWindow();
    // The main window's side: fills the pointer lParam points at; returns 1.
    static hrb::LResult AnswerLookup(CHrbGenreModuleAgent *agent, hrb::LParam lParam);
    static unsigned int LookupMessageID();

    // A change was saved into the data file (by a module, or by another part
    // of the program that says so): m_bDataChanged, and m_onSaved told.
    void dataSaved();

private:
    void deactivate(int &result);
    bool activate(int index);
    void insertListItems(const CHrbGenreModuleObject &module);
    void updateStatusPane();
    void updateScrollRange(bool redraw);
    int dataCount();
    int nowIndex();
    QWidget *mainWindow() const;

    QList<std::shared_ptr<CHrbGenreModuleObject>> m_modules;
    QString m_strMask = QStringLiteral("Hrb*.so");
    int m_nActive = -1;
    // The genre a change under way goes to (-1: none active).
    std::optional<int> m_changingTo;
    QByteArray m_iniPath;
    QByteArray m_dataFile;
    QByteArray m_password;
    st_HrbGenreModuleInitializeData m_initData {};
    bool m_bInitData = false;
    CCtrlWalk m_walker;
    bool m_bWalkerAttached = false;
};

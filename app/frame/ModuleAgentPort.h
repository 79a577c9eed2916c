#pragma once

#include <QList>
#include <QString>

#include <functional>

class CHrbGenreListView;
class CHrbInfomationBar;
class CHrbTabView;
class CHrbEditBar;
class QStatusBar;
class QWidget;

// What the main frame and the right frame ask of the genre module host. The
// application object owns the host; the frames only hold this view of it.
// Results are the host's: 0 success, 0x8000/0x8001 failure.
class ModuleAgentPort
{
public:
    // One loaded module as the print request and the settings list it.
    struct ModuleInfo
    {
        QString name; // group "$/" genre
        QString id;
        QString catalogSQL;
        QString chronologySQL;
        QString chronologyPrintControlSQL;
    };

    virtual ~ModuleAgentPort() = default;

    // The frame's windows the host fills (any may be null).
    virtual void attachWindows(CHrbGenreListView *genreList, CHrbInfomationBar *infoBar, CHrbTabView *tabView,
        CHrbEditBar *editBar, QWidget *rightFrame, QStatusBar *statusBar)
        = 0;
    // Loads the modules of the program folder and orders the genre groups.
    virtual void start(const QString &iniFile, const QString &dataFile, const QString &password,
        const QString &programFolder)
        = 0;
    // Orders and shows the groups again after the settings changed.
    virtual void refreshGenreSettings(
        const QString &iniFile, const QString &dataFile, const QString &password)
        = 0;

    // Every module, in module order (the index is the module index).
    virtual QList<ModuleInfo> Modules() const = 0;
    // Whether the settings show the genre group of that name.
    virtual bool IsSelected(const QString &group) const = 0;

    virtual int ChangeActiveModule(int index) = 0;
    virtual int ActiveIndex() const = 0;
    virtual int FindModuleIndex(const QString &caption) const = 0;
    virtual int ChangeCheck() = 0;
    virtual void ChangeData() = 0;
    virtual void ClearChange() = 0;
    virtual int CommandNew() = 0;
    virtual int CommandWrite() = 0;
    virtual int CommandErase() = 0;
    virtual int CommandCopy() = 0;
    virtual int CommandPaste() = 0;
    virtual int CommandSelect(int index) = 0;
    // The active module's record count and current index, 0 and 0 with none.
    virtual int ActiveDataCount() = 0;
    virtual int ActiveNowIndex() = 0;
    // Closes the active module's database before the data file is touched.
    virtual void ActiveDatabaseClose() = 0;
    // The active module reads its records again (the data file was replaced).
    virtual void ActiveReloadList() = 0;
    // A new card without the question an empty card asks.
    virtual int CommandNewWithoutPrompt() = 0;

    // The card holds typing not yet saved.
    virtual bool cardChanged() const = 0;
    // Every genre makes its missing tables (a new data file has none).
    virtual void createTables() = 0;

    virtual bool dataChanged() const = 0;
    virtual void setDataChanged(bool changed) = 0;
    // Called after each change saved into the data file: a genre's, or one
    // told through setDataChanged(true).
    virtual void setSavedHandler(std::function<void()> saved) = 0;
    virtual void setSkipEmptyNew(bool skip) = 0;

    // The host object itself, for the components that ask the main window
    // for it (HRB2_GET_GENREMODULEAGENT); null when there is none.
    virtual void *hostObject() = 0;
};

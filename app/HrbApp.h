#pragma once

#include "app/frame/FrameCommandSet.h"
#include "app/frame/FrameCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/ModuleAgentPort.h"
#include "app/startup/AppSettings.h"
#include "app/startup/DataFileLife.h"
#include "app/startup/DataFileSteps.h"
#include "app/startup/LoginFlow.h"
#include "gui/controls/BarIDs.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class DataFileLock;
class SingleInstance;

// The application object: the settings and paths, the bars' command numbers,
// the genre module host and the main window. One exists while the program
// runs; other libraries reach it through instance().
class CHrbApp final
{
public:
    // The parts of start-up that stand on other libraries, handed in so that
    // start-up can run over a test's program folder.
    struct Services
    {
        // The data file's start-up check (1 sound, 0 failed with its reason,
        // 2 no engine).
        std::function<hrb::app::CheckOutcome(const QString &dataFile, const QString &password)> checkDataFile;
        // The stored login text of the data file (empty: no login).
        std::function<QString(const QString &dataFile, const QString &password)> readLoginPassword;
        // Stores the login password (as its hash); used to replace a
        // clear-text row of an older file after a good login.
        std::function<bool(const QString &dataFile, const QString &password, const QString &text)>
            writeLoginPassword;
        // Asks for the password; the login dialog when empty.
        hrb::login::AskPassword askPassword;
        hrb::login::Wait wait = hrb::login::waitWithEvents;
        // The notification dialog of start-up, over the horizon of the
        // settings; skipped when empty.
        std::function<void(QWidget *mainWindow, const hrb::app::AppSettings &settings)> notify;
        // The dialogs of the tool-bar commands (the real ones when empty).
        hrb::app::CommandDialogs dialogs;
    };

    enum class Start {
        Run, // the main window is shown; run the event loop
        Exit, // nothing to run: end the program
    };

    // The services over the database library.
    static Services databaseServices();

    explicit CHrbApp(std::unique_ptr<ModuleAgentPort> agent = nullptr);
    ~CHrbApp();
    CHrbApp(const CHrbApp &) = delete;
    CHrbApp &operator=(const CHrbApp &) = delete;

    static CHrbApp *instance();

    // Brings the program up over the given program folder.
    Start InitInstance(const QStringList &arguments, const QString &programFolder, Services services);
    int ExitInstance();

    // Where the single-instance lock lives (the user's runtime folder when
    // empty); tests give each run its own.
    void setInstanceFolder(const QString &folder) { m_instanceFolder = folder; }

    ModuleAgentPort &agent() { return *m_GenreModuleAgent; }
    CMainFrame *mainFrame() const { return m_mainFrame; }
    FrameCommands &commands() { return m_commands; }
    // The data file's life: checked, in use, set aside, swapped at exit;
    // null before the start-up check.
    hrb::app::DataFileLife *dataFileLife() const { return m_dataFileLife.get(); }
    // The read of the data file's pages that follows a start with a plain
    // start-up copy; null when there is none.
    hrb::app::DataFileReadCheck *readCheck() const
    {
        return m_dataFileLife ? m_dataFileLife->readCheck() : nullptr;
    }

    st_HrbEditBarIDs m_EditBarIDs;
    st_HrbMenuBarIDs m_MenuBarIDs;
    hrb::app::AppSettings m_settings;

private:
    bool claimSingleInstance();
    bool claimDataFile();
    bool login(const Services &services);
    void createMainFrame(const Services &services);
    void showMainFrame();
    void dataFileDamaged(quint64 useNumber);

    std::unique_ptr<ModuleAgentPort> m_GenreModuleAgent;
    std::unique_ptr<SingleInstance> m_singleInstance;
    std::unique_ptr<DataFileLock> m_dataFileLock;
    QString m_instanceFolder;
    FrameCommands m_commands;
    QPointer<CMainFrame> m_mainFrame;
    std::unique_ptr<hrb::app::DataFileLife> m_dataFileLife;
};

// The OLE start switches ("-Embedding", "/Automation", ...): such a start
// has nothing to show.
bool isAutomationStart(const QStringList &arguments);

// C locale and time zone of the original: Japanese, Japan Standard Time.
void setJapaneseLocaleAndTimeZone();

#pragma once

#include "app/backup/HrbBackupRestore.h"
#include "app/printhelp/HrbHelpCommand.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CCalendarMainFrame;
class CHrbApp;
class CMainFrame;

namespace hrb::app {

class CHrbPrintCommand;

// The dialogs and the viewer behind the tool-bar commands. An empty one is
// the real one; tests answer them.
struct CommandDialogs
{
    // Backup and restore; the password of a file to restore is asked with
    // the login dialog in its confirmation mode.
    BackupDialogs backup;
    CHrbHelpCommand::Opener openHelp;
    // The settings sheet's folder browser.
    std::function<std::optional<QString>(QWidget *owner, const QString &start)> browseFolder;
};

// The login password of a data file, through its password table (which
// keeps the salted hash).
LoginPasswordAccess passwordTableAccess();

} // namespace hrb::app

// The tool bar's backup, restore, print, settings, profit-and-loss and help
// commands over
// their components. It fills the application's frame commands while the
// main window lives (the print plug-in stays loaded as long) and empties
// them when it goes.
class CFrameCommandSet final : public QObject
{
public:
    CFrameCommandSet(CHrbApp &app, CMainFrame &frame, hrb::app::CommandDialogs dialogs);
    ~CFrameCommandSet() override;

    // Opens the calendar window, or closes the open one.
    void OnCalendar();
    // The open calendar window, null when there is none.
    CCalendarMainFrame *calendarWindow() const;

    // Each runs after the frame's card check, with the calendar disabled.
    void OnBackup();
    void OnRestore();
    void OnPrint();
    void OnSetup();
    void OnProfitLost();
    void OnAppHelp();
    void OnGenreHelp();

private:
    hrb::app::BackupHost backupHost() const;
    hrb::app::BackupDialogs backupDialogs() const;

    CHrbApp &m_app;
    CMainFrame &m_frame;
    hrb::app::CommandDialogs m_dialogs;
    std::unique_ptr<hrb::app::CHrbPrintCommand> m_print;
    // The calendar window deletes itself when the user closes it.
    QPointer<CCalendarMainFrame> m_calendar;
};

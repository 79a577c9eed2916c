/*
 * Wires the main frame's commands to the dialogs and components that carry them out. The
 * constructor fills the application's FrameCommands with lambdas that call this object's handlers,
 * and the destructor clears them again. Backup, restore and settings each receive a host built
 * from the current application settings and the module agent, and the login password is read and
 * written through the PASSWORD table. The calendar is a single window held in m_calendar and
 * reached through calendarWindow, which returns null once the window is gone.
 */
#include "app/frame/FrameCommandSet.h"

#include "app/HrbApp.h"
#include "app/db/PasswordRecordSet.h"
#include "app/frame/MainFrame.h"
#include "app/printhelp/HrbPrintCommand.h"
#include "app/settings/HrbSettingSheet.h"
#include "app/startup/PasswordHash.h"
#include "app/ui/LoginDlg.h"
#include "calendar/window/CalendarMainFrame.h"
#include "db/HrbDaoRecordSet.h"
#include "db/KeptConnection.h"
#include "gui/controls/GenreListView.h"
#include "lookup/comdlg/HrbProfitLostDlg.h"
#include "platform/msgbox/MessageBox.h"

#include <QSplitter>

#include <new>

namespace hrb::app {

// Reading and storing go through CHrbPasswordRecordSet's static calls, which open and close the
// data file on each use. A typed password is checked against the stored row with login::matches
// rather than plain equality.
LoginPasswordAccess passwordTableAccess()
{
    LoginPasswordAccess access;
    access.read = &CHrbPasswordRecordSet::LoadLoginPassword;
    access.matches
        = [](const QString &typed, const QString &stored) { return login::matches(typed, stored); };
    access.write = &CHrbPasswordRecordSet::StoreLoginPassword;
    return access;
}

} // namespace hrb::app

using namespace hrb::app;

CFrameCommandSet::CFrameCommandSet(CHrbApp &app, CMainFrame &frame, CommandDialogs dialogs)
    : QObject(&frame)
    , m_app(app)
    , m_frame(frame)
    , m_dialogs(std::move(dialogs))
{
    // The folder, data file and password are copied now, but the module list, calendar window and
    // selection are lambdas, so the print command sees their state at print time.
    const AppSettings &s = app.m_settings;
    PrintHost print;
    print.programFolder = s.programFolder;
    print.dataFile = s.dataFile;
    print.password = s.password;
    print.splitter = &frame.splitter();
    print.modules = [this] {
        ModuleAgentPort &agent = m_app.agent();
        QList<PrintModule> modules;
        for (const ModuleAgentPort::ModuleInfo &m : agent.Modules()) {
            // Asked with the module's ID, as the plug-in counts the shown
            // modules.
            modules.append({m.name, m.id, m.catalogSQL, m.chronologySQL, m.chronologyPrintControlSQL,
                agent.IsSelected(m.id)});
        }
        return modules;
    };
    print.calendarWindow = [this]() -> QWidget * { return calendarWindow(); };
    // The genre list's selected item is turned into a module index through FindModuleIndex.
    print.selectedIndex = [this] { return m_frame.FindModuleIndex(m_frame.genreList().GetSelectItem()); };
    // The frame checks the card and disables the calendar around every
    // dialog command; the components need not do it again.
    m_print = std::make_unique<CHrbPrintCommand>(std::move(print));

    FrameCommands &commands = app.commands();
    commands.calendar = [this] { OnCalendar(); };
    // With no open calendar window this does nothing; otherwise the flag becomes 1 or 0.
    commands.enableCalendar = [this](bool enable) {
        if (CCalendarMainFrame *calendar = calendarWindow())
            calendar->OnCalWndEnable(enable ? 1 : 0);
    };
    commands.updateCalendar = [this] {
        if (CCalendarMainFrame *calendar = calendarWindow())
            calendar->UpdateAppearance();
    };
    // Closed without the date field's check, as the shut-down wants.
    commands.closeCalendar = [this] { delete m_calendar.data(); };
    commands.backup = [this] { OnBackup(); };
    commands.restore = [this] { OnRestore(); };
    commands.print = [this] { OnPrint(); };
    commands.setup = [this] { OnSetup(); };
    commands.profitLost = [this] { OnProfitLost(); };
    commands.appHelp = [this] { OnAppHelp(); };
    commands.genreHelp = [this] { OnGenreHelp(); };
}

CFrameCommandSet::~CFrameCommandSet()
{
    // Resets every command so the application cannot call lambdas that capture this object after
    // it is gone.
    m_app.commands() = FrameCommands();
}

CCalendarMainFrame *CFrameCommandSet::calendarWindow() const
{
    // A window the user closed says so before it is deleted.
    return m_calendar && m_calendar->IsWindow() ? m_calendar.data() : nullptr;
}

void CFrameCommandSet::OnCalendar()
{
    // The command toggles: an open window is deleted and no new one is made.
    if (CCalendarMainFrame *open = calendarWindow()) {
        delete open;
        return;
    }
    // A window of its own that goes with the main window. Its month is read
    // as it is made: when memory runs out meanwhile, no window and a word why.
    try {
        m_calendar = new CCalendarMainFrame(m_app.m_settings.iniFile, &m_frame);
        m_calendar->show();
    } catch (const std::bad_alloc &) {
        // When new itself threw, m_calendar was never assigned, so this deletes whatever it held
        // before, or nothing if it was null.
        delete m_calendar.data();
        hrb::messageBox(&m_frame, hrb::db::dataReadOutOfMemory(), hrb::MsgButtons::Ok, hrb::MsgIcon::Error);
    }
}

// The lambdas hold a reference to the application's module agent, so the host must not be used
// after the application is gone.
BackupHost CFrameCommandSet::backupHost() const
{
    const AppSettings &s = m_app.m_settings;
    ModuleAgentPort &agent = m_app.agent();
    BackupHost host;
    host.iniFile = s.iniFile;
    host.dataFile = s.dataFile;
    host.password = s.password;
    host.owner = &m_frame;
    host.databaseClose = [&agent] { agent.ActiveDatabaseClose(); };
    host.hasActiveModule = [&agent] { return agent.ActiveIndex() >= 0; };
    host.reloadList = [&agent] { agent.ActiveReloadList(); };
    host.dataCount = [&agent] { return agent.ActiveDataCount(); };
    host.newCardWithoutPrompt = [&agent] { agent.CommandNewWithoutPrompt(); };
    host.selectRecord = [&agent](int index) { agent.CommandSelect(index); };
    host.setDataChanged = [&agent] { agent.setDataChanged(true); };
    host.leaveUse = [this] {
        if (DataFileLife *life = m_app.dataFileLife())
            life->leaveUse();
    };
    // true means the file was replaced and is entered as WrittenFile; false re-enters it as
    // SameFile.
    host.enterUse = [this](bool replaced) {
        if (DataFileLife *life = m_app.dataFileLife())
            life->enterUse(replaced ? DataFileLife::Entering::WrittenFile : DataFileLife::Entering::SameFile);
    };
    host.login = passwordTableAccess();
    return host;
}

// Starts from the injected dialogs and fills in only the missing ones from the standard set, so a
// caller can replace any single dialog.
BackupDialogs CFrameCommandSet::backupDialogs() const
{
    BackupDialogs dialogs = m_dialogs.backup;
    const BackupDialogs standard = BackupDialogs::standard();
    if (!dialogs.chooseTarget)
        dialogs.chooseTarget = standard.chooseTarget;
    if (!dialogs.chooseSource)
        dialogs.chooseSource = standard.chooseSource;
    if (!dialogs.wait)
        dialogs.wait = standard.wait;
    if (!dialogs.askPassword) {
        const QString folder = m_app.m_settings.programFolder;
        // The folder is copied into the lambda. A cancelled login dialog gives nullopt, and an
        // accepted one gives its text, which may be empty.
        dialogs.askPassword = [folder](QWidget *owner) -> std::optional<QString> {
            CLoginDlg dialog(owner, 0, folder);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.m_strLoginText;
        };
    }
    return dialogs;
}

void CFrameCommandSet::OnBackup()
{
    // The data file is compacted into the backup.
    const hrb::db::KeptConnectionClosed kept;
    // A new CHrbBackupRestore is built for each command, so it always sees the current settings.
    CHrbBackupRestore(backupHost(), backupDialogs()).OnBackup();
}

void CFrameCommandSet::OnRestore()
{
    // The inner block releases the KeptConnectionClosed before the record bar and the calendar are
    // refreshed.
    bool restored = false;
    {
        // The restored file takes the data file's place.
        const hrb::db::KeptConnectionClosed kept;
        restored = CHrbBackupRestore(backupHost(), backupDialogs()).OnRestore();
    }
    // The record bar follows the active module's new records, and an open
    // calendar shows the restored items rather than those of the old file.
    m_frame.UpdateRecordBar();
    if (restored) {
        if (CCalendarMainFrame *calendar = calendarWindow())
            calendar->UpdateAppearance();
    }
}

void CFrameCommandSet::OnPrint()
{
    m_print->OnPrint();
}

void CFrameCommandSet::OnSetup()
{
    const AppSettings &s = m_app.m_settings;
    ModuleAgentPort &agent = m_app.agent();
    SettingsHost host;
    host.programFolder = s.programFolder;
    host.dataFile = s.dataFile;
    host.password = s.password;
    host.moduleNames = [&agent] {
        QStringList names;
        for (const ModuleAgentPort::ModuleInfo &m : agent.Modules())
            names.append(m.name);
        return names;
    };
    host.refreshGenreSettings = [this] { m_frame.RefreshGenreSettings(); };
    // These lambdas read and write m_app.m_settings directly, so a change made in the sheet lands
    // in the application's settings at once.
    host.notifySettings = [this] {
        const AppSettings &settings = m_app.m_settings;
        return NotifySettings {settings.notifyDayKind, settings.notifyDayAmount, settings.doNotNotify};
    };
    host.setNotifySettings = [this](const NotifySettings &n) {
        AppSettings &settings = m_app.m_settings;
        settings.notifyDayKind = n.kind;
        settings.notifyDayAmount = n.amount;
        settings.doNotNotify = n.doNotNotify;
    };
    host.databaseClose = [&agent] { agent.ActiveDatabaseClose(); };
    host.setDataChanged = [&agent] { agent.setDataChanged(true); };
    host.login = passwordTableAccess();
    host.browseFolder = m_dialogs.browseFolder;

    CHrbSettingSheet sheet(QStringLiteral("設定"), &m_frame, 0, host);
    sheet.DoModal();
}

void CFrameCommandSet::OnProfitLost()
{
    // The dialog reads through this record set, which must outlive it.
    CHrbDaoRecordSet recordSet;
    CHrbProfitLostDlg dialog(&m_frame);
    // The record set lives on this stack frame, and the dialog is given only its address.
    dialog.SetDBInfo(m_app.m_settings.dataFile, m_app.m_settings.password, &recordSet);
    dialog.DoModal();
}

void CFrameCommandSet::OnAppHelp()
{
    CHrbHelpCommand(m_app.m_settings.programFolder, &m_frame, m_dialogs.openHelp).OnAppHelp();
}

void CFrameCommandSet::OnGenreHelp()
{
    ModuleAgentPort &agent = m_app.agent();
    const int active = agent.ActiveIndex();
    const QList<ModuleAgentPort::ModuleInfo> modules = agent.Modules();
    // When no module is active, or the index is out of range, the ID is empty, but the raw index
    // is still passed on, including -1.
    const QString id = active >= 0 && active < modules.size() ? modules[active].id : QString();
    CHrbHelpCommand(m_app.m_settings.programFolder, &m_frame, m_dialogs.openHelp).OnGenreHelp(active, id);
}

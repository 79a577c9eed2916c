#pragma once

#include "app/backup/LoginPasswordAccess.h"
#include "platform/core/Status.h"
#include "platform/dao/Result.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace hrb::app {

// What the backup and restore commands need of the main frame and the genre
// module host. An empty function is skipped.
struct BackupHost
{
    QString iniFile;
    QString dataFile;
    QString password; // the data file's key
    QPointer<QWidget> owner; // the main window

    // Checks and silently saves a changed card; 0 stops the command.
    std::function<int()> changeCheck;
    // Closes the active module's database before the data file is touched.
    std::function<void()> databaseClose;
    std::function<void(bool enable)> enableCalendar;

    // After a restore, the active module shows the new data: its list is
    // read again, then record 0 is selected, or a new card is made without
    // the question when the genre is empty. Skipped with no active module.
    std::function<bool()> hasActiveModule;
    std::function<void()> reloadList;
    std::function<int()> dataCount;
    std::function<void()> newCardWithoutPrompt;
    std::function<void(int index)> selectRecord;
    // The data file changed in this run (asked about at exit).
    std::function<void()> setDataChanged;
    // The data file leaves use before a restore replaces it, and enters use
    // again after (replaced: the restored file is the one in use now).
    std::function<void()> leaveUse;
    std::function<void(bool replaced)> enterUse;

    LoginPasswordAccess login;
};

// The dialogs of the two commands; tests answer them.
struct BackupDialogs
{
    // The save dialog of a backup: the confirmed path, nothing when cancelled.
    std::function<std::optional<QString>(QWidget *owner, const QString &folder, const QString &fileName)>
        chooseTarget;
    // The open dialog of a restore.
    std::function<std::optional<QString>(QWidget *owner, const QString &folder, const QString &fileName)>
        chooseSource;
    // The chosen file's login password: the typed text, nothing when cancelled.
    std::function<std::optional<QString>(QWidget *owner)> askPassword;
    // The pause after a wrong password.
    std::function<void(int ms)> wait;

    // The real file dialogs and password dialog.
    static BackupDialogs standard();
};

// Backup and restore of the whole data file, as the tool bar's two commands.
// A backup writes a compacted, encrypted copy beside the chosen target and
// renames it over the target, so a failure leaves an older backup as it
// was. A restore does the same for the working data file, after the chosen
// file's login password was confirmed; the start-up copy keeps the state at
// start-up, so that discarding the changes at exit undoes the restore too.
class CHrbBackupRestore final
{
public:
    explicit CHrbBackupRestore(BackupHost host, BackupDialogs dialogs = BackupDialogs::standard());

    // True when a backup was written.
    bool OnBackup();
    // True when the chosen file became the working data file.
    bool OnRestore();

    // The copy steps alone.
    dao::Result writeBackup(const QString &target) const;
    Status replaceDataFile(const QString &source) const;

    // The delay after the n-th wrong password in a row: 1, 2, 4, 8, then
    // 16 seconds.
    static int delayAfterWrongPassword(int attempt);

private:
    bool confirmPassword(const QString &stored) const;
    void reloadActiveModule() const;
    void error(const QString &text) const;

    BackupHost m_host;
    BackupDialogs m_dialogs;
};

} // namespace hrb::app

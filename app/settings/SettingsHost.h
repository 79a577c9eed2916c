#pragma once

#include "app/backup/LoginPasswordAccess.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace hrb::app {

// The start-up notification settings the application keeps (written to the
// INI file at exit).
struct NotifySettings
{
    int kind = 0; // 0 days, 1 weeks, 2 months
    int amount = 0; // 0 = the day itself
    bool doNotNotify = false;

    bool operator==(const NotifySettings &) const = default;
};

// What the settings sheet needs of the application, the main frame and the
// genre module host. An empty function is skipped.
struct SettingsHost
{
    QString programFolder; // Hrb.ini and the default backup folder are here
    QString dataFile;
    QString password; // the data file's key

    // Each module's name (group "$/" genre), in module order.
    std::function<QStringList()> moduleNames;
    // The host re-reads the groups' order and visibility and the genre list
    // is redrawn.
    std::function<void()> refreshGenreSettings;
    std::function<NotifySettings()> notifySettings;
    std::function<void(const NotifySettings &)> setNotifySettings;
    // Closes the active module's database before the password row changes.
    std::function<void()> databaseClose;
    // The data file changed in this run (asked about at exit).
    std::function<void()> setDataChanged;
    LoginPasswordAccess login;
    // The folder browser: the chosen folder, nothing when cancelled. The
    // desktop's folder dialog when empty.
    std::function<std::optional<QString>(QWidget *owner, const QString &start)> browseFolder;

    QString iniFile() const { return QDir(programFolder).filePath(QStringLiteral("Hrb.ini")); }
};

} // namespace hrb::app

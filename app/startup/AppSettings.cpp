/*
 * Derives the program's paths and database key from its folder, and reads and writes the
 * notification settings and window placement kept in the ini file. readSettings and writeSettings
 * work on the iniFile path that forProgramFolder sets. Each writer loads the whole file, changes
 * only its own section's keys, and saves it once, so other sections survive. removeWriteLeftovers
 * sweeps the settings file's unheld temporaries that belong to this user.
 */
#include "app/startup/AppSettings.h"

#include "platform/files/FileOps.h"
#include "platform/files/Temporaries.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QString kSetting = QStringLiteral("Setting");
const QString kWindowLocate = QStringLiteral("WindowLocate");
// The built-in key of every data file the system has written.
const QString kDefaultDatabasePassword = QStringLiteral("kopfet-7.3");

int readNumber(const QString &ini, const QString &section, const QString &key, int fallback)
{
    int value = 0;
    // Only a positive result from the ini reader takes the read value; any other result gives the
    // fallback.
    return hrb::ini::readNumber(ini, section, key, value) > 0 ? value : fallback;
}

} // namespace

namespace hrb::app {

AppSettings AppSettings::forProgramFolder(const QString &folder)
{
    AppSettings s;
    s.programFolder = QDir(folder).absolutePath();
    // absolutePath keeps a slash only for the root, so "/opt/hrb" gains one here and "/" does not;
    // the joins below then give "/opt/hrb/Hrb.ini" and "/Hrb.ini".
    if (!s.programFolder.endsWith(u'/'))
        s.programFolder += u'/';
    s.iniFile = s.programFolder + QStringLiteral("Hrb.ini");
    s.dataFile = s.programFolder + QStringLiteral("data/default.hrb");
    s.password = kDefaultDatabasePassword;
    QString configured;
    // A configured key replaces the default only when the read succeeds and the text is non-empty,
    // so an empty entry keeps the default.
    if (ini::readText(s.iniFile, kSetting, QStringLiteral("DatabasePassword"), configured) > 0
        && !configured.isEmpty())
        s.password = configured;
    return s;
}

void AppSettings::readSettings()
{
    // Any nonzero value is true: DoNotNotify=2 reads as true and is written back as 1.
    doNotNotify = readNumber(iniFile, kSetting, QStringLiteral("DoNotNotify"), 0) != 0;
    notifyDayKind = readNumber(iniFile, kSetting, QStringLiteral("NotifyDayKind"), 0);
    notifyDayAmount = readNumber(iniFile, kSetting, QStringLiteral("NotifyDayAmount"), 0);
    autoSetSearchFoundName = readNumber(iniFile, kSetting, QStringLiteral("AutoSetSearchFoundName"), 0) != 0;
}

bool AppSettings::writeSettings() const
{
    // One load and one save, so the file is replaced once and atomically.
    IniFile file = IniFile::load(iniFile);
    file.setValue(kSetting, QStringLiteral("NotifyDayKind"), QString::number(notifyDayKind));
    file.setValue(kSetting, QStringLiteral("NotifyDayAmount"), QString::number(notifyDayAmount));
    file.setValue(
        kSetting, QStringLiteral("AutoSetSearchFoundName"), QString::number(autoSetSearchFoundName ? 1 : 0));
    file.setValue(kSetting, QStringLiteral("DoNotNotify"), QString::number(doNotNotify ? 1 : 0));
    return file.save(iniFile).ok();
}

WindowPlacement WindowPlacement::read(const QString &iniFile, const QSize &created)
{
    WindowPlacement p;
    // When a key does not read, the fallback applies: position (1,1), the created size, and state
    // 0.
    p.rect = QRect(readNumber(iniFile, kWindowLocate, QStringLiteral("Locate_X"), 1),
        readNumber(iniFile, kWindowLocate, QStringLiteral("Locate_Y"), 1),
        readNumber(iniFile, kWindowLocate, QStringLiteral("Locate_Width"), created.width()),
        readNumber(iniFile, kWindowLocate, QStringLiteral("Locate_Height"), created.height()));
    p.state = readNumber(iniFile, kWindowLocate, QStringLiteral("Window"), 0);
    return p;
}

void AppSettings::removeWriteLeftovers() const
{
    (void)files::sweepUnheldTemporaries(
        iniFile, [](const QString &path) { return QFileInfo(path).ownerId() == ::getuid(); });
}

bool WindowPlacement::write(const QString &iniFile) const
{
    IniFile file = IniFile::load(iniFile);
    file.setValue(kWindowLocate, QStringLiteral("Locate_X"), QString::number(rect.x()));
    file.setValue(kWindowLocate, QStringLiteral("Locate_Y"), QString::number(rect.y()));
    file.setValue(kWindowLocate, QStringLiteral("Locate_Width"), QString::number(rect.width()));
    file.setValue(kWindowLocate, QStringLiteral("Locate_Height"), QString::number(rect.height()));
    file.setValue(kWindowLocate, QStringLiteral("Window"), QString::number(state));
    return file.save(iniFile).ok();
}

} // namespace hrb::app

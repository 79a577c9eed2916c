#pragma once

#include <QRect>
#include <QString>

namespace hrb::app {

// What the application object keeps of the settings file and the paths it
// derives from the program folder.
struct AppSettings
{
    QString programFolder; // with a trailing "/"
    QString iniFile; // <program folder>Hrb.ini
    QString dataFile; // <program folder>data/default.hrb
    // The data file's key: a setting (section Setting) with the system's own
    // value as its default. Never logged, shown or written back.
    QString password;

    int notifyDayKind = 0; // 0 days, 1 weeks, 2 months
    int notifyDayAmount = 0; // 0 = the day itself
    bool autoSetSearchFoundName = false;
    bool doNotNotify = false;

    static AppSettings forProgramFolder(const QString &folder);
    // The four notification settings of section Setting, each 0 when missing.
    void readSettings();
    // Writes them back; false when the file could not be written.
    bool writeSettings() const;
    // Removes the temporary files a settings write cut short left beside the
    // settings file (which may hold the database password): only this
    // user's, only by the file layer's temporary names (files::isTemporaryOf).
    void removeWriteLeftovers() const;
};

// Section WindowLocate: the normal rectangle and the state (0 normal,
// 1 maximised, 2 minimised).
struct WindowPlacement
{
    QRect rect;
    int state = 0;

    // Missing keys: x and y 1, the size of the window as created, state 0.
    static WindowPlacement read(const QString &iniFile, const QSize &created);
    bool write(const QString &iniFile) const;
};

} // namespace hrb::app

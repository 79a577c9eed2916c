#pragma once

#include <QString>
#include <QTemporaryDir>

namespace hrb::test {

// A throw-away program folder: data/, the INI file path and the data file
// path, as the program lays them out beside itself, and the programs it
// starts (the check, the converter's reader) linked from the built program
// folder. Removed when it goes.
class TempProgramFolder final
{
public:
    TempProgramFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }
    QString dataFolder() const { return filePath(QStringLiteral("data")); }
    QString dataFile() const { return filePath(QStringLiteral("data/default.hrb")); }
    QString iniFile() const { return filePath(QStringLiteral("Hrb.ini")); }

    // Writes a text file (UTF-8) below the folder, creating folders on the way.
    bool writeFile(const QString &relative, const QByteArray &bytes) const;
    // Links the programs and plug-ins of the built program folder into this
    // one and copies its other files (the settings file), so host and program
    // tests load the real plug-ins without ever writing to the built folder.
    bool linkBuiltProgram(const QString &builtBinDir) const;

private:
    QTemporaryDir m_dir;
};

} // namespace hrb::test

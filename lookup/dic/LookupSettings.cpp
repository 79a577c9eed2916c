/*
 * Locates Hrb.ini and the data folder under the program folder and reads or writes the lookups'
 * settings kept in Hrb.ini.
 */
#include "lookup/dic/LookupSettings.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"

namespace hrb::dic {

namespace {
const QString kResultSet = QStringLiteral("ResultSet");
} // namespace

QString iniPath()
{
    return programPath(QStringLiteral("Hrb.ini"));
}

QString dataFolder()
{
    return programPath(QStringLiteral("data"));
}

ResultSettings readResultSettings(const QString &path)
{
    ResultSettings s;
    int n = 0;
    // A key is taken only when readNumber reports success; otherwise the ResultSettings default
    // stays.
    if (ini::readNumber(path, kResultSet, QStringLiteral("WriteMode"), n) > 0)
        s.writeMode = n;
    if (ini::readNumber(path, kResultSet, QStringLiteral("DspList"), n) > 0)
        s.dspList = n;
    return s;
}

int writeResultSettings(const QString &path, const ResultSettings &settings)
{
    const int a = ini::writeNumber(path, kResultSet, QStringLiteral("WriteMode"), settings.writeMode);
    const int b = ini::writeNumber(path, kResultSet, QStringLiteral("DspList"), settings.dspList);
    // Both keys are written even when the first write fails; the first nonzero status is returned.
    return a != 0 ? a : b;
}

int writeModeButton(int writeMode)
{
    return writeMode == 2 ? 1 : writeMode == 3 ? 2 : 0;
}

QStringList telephoneSearchRoots(const QString &path)
{
    QStringList roots;
    // Ends at the first RootN that cannot be read; a blank one is skipped and the scan goes on.
    for (int i = 1;; ++i) {
        QString root;
        if (ini::readText(path, QStringLiteral("TelDirectory"), QStringLiteral("Root%1").arg(i), root) <= 0)
            break;
        if (!root.trimmed().isEmpty())
            roots.append(root.trimmed());
    }
    return roots;
}

} // namespace hrb::dic

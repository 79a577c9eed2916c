#include "lookup/dic/LookupSettings.h"

#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>

namespace hrb::dic {

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
const QString kResultSet = QStringLiteral("ResultSet");
} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString iniPath()
{
    return QDir(programFolder()).filePath(QStringLiteral("Hrb.ini"));
}

QString dataFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("data"));
}

ResultSettings readResultSettings(const QString &path)
{
    ResultSettings s;
    int n = 0;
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
    return a != 0 ? a : b;
}

QStringList telephoneSearchRoots(const QString &path)
{
    QStringList roots;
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

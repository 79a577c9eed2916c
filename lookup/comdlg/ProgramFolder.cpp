/*
 * Resolves the folder that holds Hrb.ini. A non-empty folder set through setProgramFolder takes
 * precedence; otherwise the application's own directory is used.
 */
#include "lookup/comdlg/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace hrb::comdlg {

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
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

} // namespace hrb::comdlg

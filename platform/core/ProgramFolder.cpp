/*
 * Keeps an override of the program folder; an empty override falls back to the application's
 * directory, and programPath joins relative paths onto whichever applies.
 */
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace hrb {

namespace {
// A function-local static is built on first use, whatever order statics start in.
QString &folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    const QString &folder = folderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void setProgramFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString programPath(const QString &relative)
{
    return QDir(programFolder()).filePath(relative);
}

} // namespace hrb

/*
 * Finds the build folder by walking up from the running test's executable to the first folder
 * holding CMakeCache.txt, and the source folder from that cache's CMAKE_HOME_DIRECTORY entry. Both
 * are found once per process and kept. buildPath and sourcePath join a relative path to either
 * root.
 */
#include "platform/testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace hrb::test {

namespace {

struct Folders
{
    QString build;
    QString source;
};

[[noreturn]] void giveUp(const char *what)
{
    std::fprintf(stderr, "test folders: %s\n", what);
    std::abort();
}

// Read from /proc, not QCoreApplication: tests also ask before (or without)
// making an application object, e.g. for a file-scope constant.
Folders findFolders()
{
    // /proc/self/exe links to the running executable; the upward search starts in its folder.
    QDir dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).dir();
    while (!dir.exists(QStringLiteral("CMakeCache.txt"))) {
        if (!dir.cdUp())
            giveUp("no CMakeCache.txt above the running program");
    }
    QFile cache(dir.filePath(QStringLiteral("CMakeCache.txt")));
    if (!cache.open(QIODevice::ReadOnly))
        giveUp("CMakeCache.txt cannot be read");
    const QByteArray key = QByteArrayLiteral("CMAKE_HOME_DIRECTORY:INTERNAL=");
    while (!cache.atEnd()) {
        const QByteArray line = cache.readLine().trimmed();
        if (line.startsWith(key))
            return {dir.absolutePath(), QString::fromUtf8(line.mid(key.size()))};
    }
    giveUp("CMakeCache.txt names no source folder");
}

const Folders &folders()
{
    // A function-local static runs findFolders once, on first use, so any failure aborts the
    // process at that first call.
    static const Folders found = findFolders();
    return found;
}

QString below(const QString &root, const QString &relative)
{
    // An empty relative path gives the root itself, with no trailing slash.
    return relative.isEmpty() ? root : root + u'/' + relative;
}

} // namespace

QString buildPath(const QString &relative)
{
    return below(folders().build, relative);
}

QString sourcePath(const QString &relative)
{
    return below(folders().source, relative);
}

} // namespace hrb::test

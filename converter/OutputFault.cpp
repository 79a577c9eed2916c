#include "converter/OutputFault.h"

#include "platform/files/FileOps.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace hrb::conv {

namespace {

bool engineSays(const QString &text, int code)
{
    return !text.isEmpty() && text.contains(QLatin1String(sqlite3_errstr(code)));
}

// Less room than this is a full disk: the engine failed a write of a page
// or of its journal, and a removed journal gave a little back since.
constexpr qint64 kFullBelowBytes = qint64(1) << 20;

bool diskFull(const QString &folder)
{
    struct statvfs fs
    { };
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize) < kFullBelowBytes;
}

} // namespace

QString outputDiskFailed()
{
    return QStringLiteral(
        "出力先のディスクに書き込めませんでした。ディスクが取り外されたか、故障している可能性があります。");
}

QString outputFailureCause(const QString &file, const QString &engineText, EngineFound says)
{
    const QString folder = QFileInfo(file).absolutePath();
    // A disk pulled out or failing answers with an error of its own, not
    // with "no such file": the folder is then neither missing nor a file.
    struct stat st = {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("出力先フォルダ「%1」がありません。").arg(folder);
        // A folder on the way that the user may not enter: nothing of the
        // disk is known.
        if (errno == EACCES)
            return QStringLiteral(
                "出力先フォルダ「%1」を開けません。このフォルダを含むフォルダに入る権限がありません。")
                .arg(folder);
        return outputDiskFailed();
    }
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("出力先「%1」はフォルダではありません。").arg(folder);
    // The file layer's fault seam stands for the disk: a refused "write" is
    // a full disk, a refused "create" a folder that takes no new file. (A
    // refused "read" fails a real read, which tells for itself.)
    const bool hooked = files::hasFaultHook();
    if (says == EngineFound::NoRoom || engineSays(engineText, SQLITE_FULL) || diskFull(folder)
        || (hooked && files::faultInjected(QStringLiteral("write"), file)))
        return QStringLiteral("出力先のディスクに空きがありません。");
    // A new file needs the folder entered as well as written, by the user
    // the program runs as.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        if (errno == EROFS)
            return QStringLiteral("出力先フォルダ「%1」は読み取り専用のディスクにあります。").arg(folder);
        return QStringLiteral("出力先フォルダ「%1」に書き込む権限がありません。").arg(folder);
    }
    if (says == EngineFound::ReadFailed || engineSays(engineText, SQLITE_IOERR))
        return outputDiskFailed();
    if (engineSays(engineText, SQLITE_CANTOPEN) || engineSays(engineText, SQLITE_READONLY)
        || engineSays(engineText, SQLITE_PERM)
        || (hooked && files::faultInjected(QStringLiteral("create"), file)))
        return QStringLiteral("出力先フォルダ「%1」に書き込めません。").arg(folder);
    return QString();
}

bool isEngineWriteFailure(const QString &text)
{
    for (const int code : {SQLITE_FULL, SQLITE_IOERR, SQLITE_CANTOPEN, SQLITE_READONLY, SQLITE_PERM}) {
        if (engineSays(text, code))
            return true;
    }
    return false;
}

bool isOutputFailure(const QString &text, const QString &workFile)
{
    return isEngineWriteFailure(text) || (!workFile.isEmpty() && text.contains(workFile));
}

} // namespace hrb::conv

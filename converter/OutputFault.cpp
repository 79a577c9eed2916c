#include "converter/OutputFault.h"

#include "platform/files/FileOps.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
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

QString outputFailureCause(const QString &file, const QString &engineText, bool engineSaysFull)
{
    const QFileInfo info(QFileInfo(file).absolutePath());
    const QString folder = info.absoluteFilePath();
    if (!info.exists())
        return QStringLiteral("出力先フォルダ「%1」がありません。").arg(folder);
    if (!info.isDir())
        return QStringLiteral("出力先「%1」はフォルダではありません。").arg(folder);
    // The file layer's fault seam stands for the disk: a refused "write" is
    // a full disk, a refused "create" a folder that takes no new file.
    const bool hooked = files::hasFaultHook();
    if (engineSaysFull || engineSays(engineText, SQLITE_FULL) || diskFull(folder)
        || (hooked && files::faultInjected(QStringLiteral("write"), file)))
        return QStringLiteral("出力先のディスクに空きがありません。");
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        if (errno == EROFS)
            return QStringLiteral("出力先フォルダ「%1」は読み取り専用のディスクにあります。").arg(folder);
        return QStringLiteral("出力先フォルダ「%1」に書き込む権限がありません。").arg(folder);
    }
    if (engineSays(engineText, SQLITE_IOERR))
        return QStringLiteral("出力先のディスクへの書き込みに失敗しました。");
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

} // namespace hrb::conv

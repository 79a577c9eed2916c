#include "db/KeptConnection.h"

#include "platform/dao/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>

#include <sys/stat.h>

namespace {
Q_LOGGING_CATEGORY(lcKept, "hrb.dao.kept")
} // namespace

namespace hrb::db {

namespace {

// Pages a household's lists and dated tables take, with room: the whole
// file up to a limit, never less than a connection of its own is given.
// The cache takes memory only for pages read. Measured at 100,000 to
// 1,000,000 records, 64 MB holds what everyday use reads of a file of
// 300,000; a larger cache on a larger file made the first reads slower
// (every page a fresh allocation, its memory touched for the first time)
// by more than it saved on reads again, and held hundreds of MB.
constexpr qint64 MinCacheKb = 32 * 1024;
constexpr qint64 MaxCacheKb = 64 * 1024;

struct Kept
{
    QString file; // as sameFile() compares it
    QByteArray password;
    QThread *thread = nullptr;
    int closedDepth = 0;
    std::shared_ptr<dao::Connection> connection;
    // The file the connection opened, whatever is under its name later.
    dev_t device = 0;
    ino_t inode = 0;
};

qint64 measuredCacheLimitKb = 0;

Kept &kept()
{
    static Kept k;
    return k;
}

QString sameFile(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void closeConnection()
{
    Kept &k = kept();
    if (k.connection)
        k.connection->close();
    k.device = 0;
    k.inode = 0;
}

} // namespace

void KeptConnection::keep(const QString &file, const QByteArray &password)
{
    forget();
    Kept &k = kept();
    k.file = sameFile(file);
    k.password = password;
    k.thread = QThread::currentThread();
    // One object for the program's life: record sets hold on to it while
    // it is closed and opened again.
    k.connection = std::make_shared<dao::Connection>();
}

void KeptConnection::forget()
{
    closeConnection();
    Kept &k = kept();
    k = Kept {};
}

void KeptConnection::closeAll()
{
    Kept &k = kept();
    ++k.closedDepth;
    closeConnection();
}

void KeptConnection::reopen()
{
    Kept &k = kept();
    if (k.closedDepth > 0)
        --k.closedDepth;
}

bool KeptConnection::isOpen()
{
    const Kept &k = kept();
    return k.connection && k.connection->isOpen();
}

qint64 KeptConnection::cacheBytes()
{
    if (!isOpen())
        return 0;
    int used = 0, highest = 0;
    sqlite3_db_status(kept().connection->handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
}

qint64 KeptConnection::pagesRead()
{
    if (!isOpen())
        return 0;
    int misses = 0, unused = 0;
    sqlite3_db_status(kept().connection->handle(), SQLITE_DBSTATUS_CACHE_MISS, &misses, &unused, 0);
    return misses;
}

void KeptConnection::setCacheLimitKb(qint64 kb)
{
    measuredCacheLimitKb = std::max<qint64>(kb, 0);
}

std::shared_ptr<dao::Connection> KeptConnection::borrow(const QString &file, const QByteArray &password)
{
    Kept &k = kept();
    if (!k.connection || k.closedDepth > 0 || k.thread != QThread::currentThread() || k.password != password
        || sameFile(file) != k.file)
        return nullptr;
    if (!k.connection->isOpen()) {
        if (const dao::Result r = k.connection->open(k.file, k.password); !r) {
            qCInfo(lcKept) << "data file not kept open:" << r.text();
            return nullptr;
        }
        if (struct stat st = {}; ::stat(QFile::encodeName(k.file).constData(), &st) == 0) {
            k.device = st.st_dev;
            k.inode = st.st_ino;
        }
        const qint64 fileKb = QFileInfo(k.file).size() / 1024;
        const qint64 maxKb = measuredCacheLimitKb > 0 ? measuredCacheLimitKb : MaxCacheKb;
        const qint64 cacheKb = std::clamp(fileKb + fileKb / 4, std::min(MinCacheKb, maxKb), maxKb);
        sqlite3_exec(k.connection->handle(),
            QByteArray("PRAGMA cache_size=-" + QByteArray::number(cacheKb)).constData(), nullptr, nullptr,
            nullptr);
    }
    return k.connection;
}

bool KeptConnection::holds(dev_t device, ino_t inode)
{
    const Kept &k = kept();
    return isOpen() && k.thread == QThread::currentThread() && k.inode != 0 && k.device == device
        && k.inode == inode;
}

dao::Connection::ReadableCopy KeptConnection::exportOpenFile(const QString &target, dev_t device, ino_t inode)
{
    if (!holds(device, inode))
        return {dao::Result::failure(QStringLiteral("the kept connection is not open on that file")), false};
    const Kept &k = kept();
    return k.connection->exportReadable(target, k.password, dao::GeneralOrder);
}

} // namespace hrb::db

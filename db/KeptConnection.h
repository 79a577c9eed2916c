#pragma once

#include "platform/dao/Connection.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <memory>

namespace hrb::db {

// The data file's one connection, kept open from one action to the next for
// the program's life: the genres, the calendar and the notifications open
// the file through CHrbDaoDB, which then borrows it, so what they read stays
// decrypted in its page cache instead of going with each closed connection.
//
// It must never be open while the file is swapped, compacted, restored or
// recovered: closeAll() before such a step, reopen() after (pairs nest). In
// between, every open gets a connection of its own, closed by its user.
// User-interface thread only: opens on any other thread get their own.
class KeptConnection final
{
public:
    // Opens of file with password borrow the kept connection from now on;
    // it is opened by the first of them.
    static void keep(const QString &file, const QByteArray &password);
    // Closes it and keeps nothing any more.
    static void forget();
    static void closeAll();
    static void reopen();
    static bool isOpen();
    // The memory its page cache holds now.
    static qint64 cacheBytes();
    // Pages it has read from the file since it last opened.
    static qint64 pagesRead();
    // The page cache's upper limit in KB from the next open on, for
    // measurements of other limits; 0 gives back the program's own.
    static void setCacheLimitKb(qint64 kb);

    // The kept connection, open, when file and password are the kept ones
    // and nothing has it closed; else null and the caller opens its own
    // (which then meets any failure to open itself).
    static std::shared_ptr<dao::Connection> borrow(const QString &file, const QByteArray &password);

    // Whether the kept connection is open on the file with this device and
    // inode (the file it opened, whatever is under its name now).
    static bool holds(dev_t device, ino_t inode);
    // Writes what the kept connection has open to target (as
    // Connection::exportReadable) when that is the file with this device and
    // inode: it still reads after another file took its name or it was
    // deleted. Fails when it is closed or open on another file.
    static dao::Connection::ReadableCopy exportOpenFile(const QString &target, dev_t device, ino_t inode);
};

// The kept connection closed for a scope.
class KeptConnectionClosed final
{
public:
    KeptConnectionClosed() { KeptConnection::closeAll(); }
    ~KeptConnectionClosed() { KeptConnection::reopen(); }
    KeptConnectionClosed(const KeptConnectionClosed &) = delete;
    KeptConnectionClosed &operator=(const KeptConnectionClosed &) = delete;
};

} // namespace hrb::db

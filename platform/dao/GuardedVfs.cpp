#include "platform/dao/GuardedVfs.h"

#include "platform/files/FileOps.h"

#include <sqlite3.h>

#include <QString>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hrb::dao {

namespace {

// The engine allocates szOsFile bytes per open file: this header, then the
// underlying layer's own file object.
struct GuardedFile
{
    sqlite3_file base;
    sqlite3_file *real;
    const char *name; // valid until close; null for nameless temporaries
    // The layer below syncs the folder at the first sync of a journal it
    // created, so the journal's name is durable before the data file
    // changes; the recorder notes that sync where it happens.
    bool syncsFolder;
    // Opened through the check program's layer: the check runs nothing of
    // the program's own, the test seam included.
    bool inChild;
};
static_assert(sizeof(GuardedFile) % 8 == 0);

constexpr char ChildLayerName[] = "hrb-guarded-child";

sqlite3_vfs *realVfs(sqlite3_vfs *vfs)
{
    return static_cast<sqlite3_vfs *>(vfs->pAppData);
}

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<GuardedFile *>(file)->real;
}

// Passes a call on to the same method of the layer below, unchanged.
template<auto Method> struct Below;

template<typename R, typename... A, R (*sqlite3_io_methods::*Method)(sqlite3_file *, A...)>
struct Below<Method>
{
    static R call(sqlite3_file *file, A... args)
    {
        sqlite3_file *r = real(file);
        return (r->pMethods->*Method)(r, args...);
    }
};

template<typename R, typename... A, R (*sqlite3_vfs::*Method)(sqlite3_vfs *, A...)> struct Below<Method>
{
    static R call(sqlite3_vfs *vfs, A... args)
    {
        sqlite3_vfs *r = realVfs(vfs);
        return (r->*Method)(r, args...);
    }
};

int guardedClose(sqlite3_file *file)
{
    sqlite3_file *r = real(file);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}

// The name of a file the recorder follows; nameless temporaries vanish
// with the process and are not followed.
const char *recordedName(sqlite3_file *file)
{
    return files::hasOpRecorder() ? reinterpret_cast<GuardedFile *>(file)->name : nullptr;
}

QString folderOf(const char *name)
{
    const QString path = QString::fromUtf8(name);
    return path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 1));
}

thread_local int t_refusedReads = 0;

int guardedRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    const auto *g = reinterpret_cast<GuardedFile *>(file);
    const int rc = g->name && !g->inChild && files::hasFaultHook()
            && files::faultInjected(QStringLiteral("read"), QString::fromUtf8(g->name))
        ? SQLITE_IOERR_READ
        : Below<&sqlite3_io_methods::xRead>::call(file, buffer, amount, offset);
    // A short read is the end of the file, which the engine reads as zeros.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        ++t_refusedReads;
    return rc;
}

int guardedWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    const char *name = reinterpret_cast<GuardedFile *>(file)->name;
    if (name && files::hasFaultHook()
        && files::faultInjected(QStringLiteral("write"), QString::fromUtf8(name)))
        return SQLITE_FULL;
    const int rc = Below<&sqlite3_io_methods::xWrite>::call(file, buffer, amount, offset);
    if (const char *recorded = recordedName(file); recorded && rc == SQLITE_OK)
        files::recordOp({files::FileOp::Write, QString::fromUtf8(recorded), {}, offset,
            QByteArray(static_cast<const char *>(buffer), amount)});
    return rc;
}

int guardedTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    const int rc = Below<&sqlite3_io_methods::xTruncate>::call(file, size);
    if (const char *recorded = recordedName(file); recorded && rc == SQLITE_OK)
        files::recordOp({files::FileOp::Truncate, QString::fromUtf8(recorded), {}, size});
    return rc;
}

int guardedSync(sqlite3_file *file, int flags)
{
    auto *g = reinterpret_cast<GuardedFile *>(file);
    if (g->name && files::hasFaultHook()
        && files::faultInjected(QStringLiteral("sync"), QString::fromUtf8(g->name)))
        return SQLITE_IOERR_FSYNC;
    const int rc = Below<&sqlite3_io_methods::xSync>::call(file, flags);
    if (const char *recorded = recordedName(file); recorded && rc == SQLITE_OK) {
        files::recordOp({files::FileOp::Sync, QString::fromUtf8(recorded)});
        if (g->syncsFolder)
            files::recordOp({files::FileOp::SyncFolder, folderOf(recorded)});
    }
    if (rc == SQLITE_OK)
        g->syncsFolder = false;
    return rc;
}

int guardedShmMap(sqlite3_file *file, int page, int size, int extend, void volatile **out)
{
    sqlite3_file *r = real(file);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmMap(r, page, size, extend, out) : SQLITE_IOERR;
}

int guardedShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    sqlite3_file *r = real(file);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmLock(r, offset, n, flags) : SQLITE_IOERR;
}

void guardedShmBarrier(sqlite3_file *file)
{
    sqlite3_file *r = real(file);
    if (r->pMethods->iVersion >= 2)
        r->pMethods->xShmBarrier(r);
}

int guardedShmUnmap(sqlite3_file *file, int deleteFlag)
{
    sqlite3_file *r = real(file);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmUnmap(r, deleteFlag) : SQLITE_OK;
}

int guardedFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **out)
{
    sqlite3_file *r = real(file);
    if (r->pMethods->iVersion >= 3)
        return r->pMethods->xFetch(r, offset, amount, out);
    *out = nullptr;
    return SQLITE_OK;
}

int guardedUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *page)
{
    sqlite3_file *r = real(file);
    return r->pMethods->iVersion >= 3 ? r->pMethods->xUnfetch(r, offset, page) : SQLITE_OK;
}

const sqlite3_io_methods guardedMethods = {
    3,
    guardedClose,
    guardedRead,
    guardedWrite,
    guardedTruncate,
    guardedSync,
    Below<&sqlite3_io_methods::xFileSize>::call,
    Below<&sqlite3_io_methods::xLock>::call,
    Below<&sqlite3_io_methods::xUnlock>::call,
    Below<&sqlite3_io_methods::xCheckReservedLock>::call,
    Below<&sqlite3_io_methods::xFileControl>::call,
    Below<&sqlite3_io_methods::xSectorSize>::call,
    Below<&sqlite3_io_methods::xDeviceCharacteristics>::call,
    guardedShmMap,
    guardedShmLock,
    guardedShmBarrier,
    guardedShmUnmap,
    guardedFetch,
    guardedUnfetch,
};

int guardedOpen(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *g = reinterpret_cast<GuardedFile *>(file);
    g->base.pMethods = nullptr;
    g->real = reinterpret_cast<sqlite3_file *>(g + 1);
    g->name = name;
    g->syncsFolder = false;
    g->inChild = std::strcmp(vfs->zName, ChildLayerName) == 0;
    g->real->pMethods = nullptr;
    // A refused "create" is a folder that cannot be written, as the layer
    // below reports it.
    if (name && (flags & SQLITE_OPEN_CREATE) && files::hasFaultHook() && ::access(name, F_OK) != 0
        && files::faultInjected(QStringLiteral("create"), QString::fromUtf8(name)))
        return SQLITE_CANTOPEN;
    // A new file is made here, owner-only from its first moment and never one
    // that was already there (O_EXCL); the engine then opens it as it is. The
    // engine itself would create it with its default mode, readable by all
    // until tightened.
    bool creates = false;
    if (name && (flags & SQLITE_OPEN_CREATE) && !(flags & SQLITE_OPEN_EXCLUSIVE)) {
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, files::PrivateFileMode);
        if (fd >= 0) {
            ::close(fd);
            creates = true;
        }
    }
    sqlite3_vfs *r = realVfs(vfs);
    const int rc = r->xOpen(r, name, g->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The engine does not close a file whose open failed; the layer
        // below may have set up its methods all the same.
        if (g->real->pMethods)
            g->real->pMethods->xClose(g->real);
        if (creates)
            ::unlink(name);
        return rc;
    }
    g->base.pMethods = &guardedMethods;
    // The engine gives a new journal the mode of its data file, which may be
    // an older file's; nothing is written yet.
    if (creates)
        ::chmod(name, files::PrivateFileMode);
    g->syncsFolder = (flags & SQLITE_OPEN_CREATE) && (flags & SQLITE_OPEN_MAIN_JOURNAL);
    if (creates && files::hasOpRecorder())
        files::recordOp({files::FileOp::Create, QString::fromUtf8(name)});
    return SQLITE_OK;
}

int guardedDelete(sqlite3_vfs *vfs, const char *name, int syncFolder)
{
    if (name && files::hasFaultHook()
        && files::faultInjected(QStringLiteral("remove"), QString::fromUtf8(name)))
        return SQLITE_IOERR_DELETE;
    sqlite3_vfs *r = realVfs(vfs);
    const int rc = r->xDelete(r, name, syncFolder);
    if (rc == SQLITE_OK && files::hasOpRecorder()) {
        files::recordOp({files::FileOp::Unlink, QString::fromUtf8(name)});
        if (syncFolder)
            files::recordOp({files::FileOp::SyncFolder, folderOf(name)});
    }
    return rc;
}

int guardedCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *out)
{
    sqlite3_vfs *r = realVfs(vfs);
    if (r->iVersion >= 2 && r->xCurrentTimeInt64)
        return r->xCurrentTimeInt64(r, out);
    double now = 0;
    const int rc = r->xCurrentTime(r, &now);
    *out = static_cast<sqlite3_int64>(now * 86400000.0);
    return rc;
}

} // namespace

int refusedReadsOnThisThread()
{
    return t_refusedReads;
}

bool installGuardedVfs()
{
    static const bool installed = [] {
        // Right above the system's files, under the encryption: the layer
        // sees, refuses and records the bytes that reach the disk.
        sqlite3_vfs *below = sqlite3_vfs_find("unix");
        if (!below)
            return false;
        auto layer = [below](sqlite3_vfs &v, const char *name) {
            v.iVersion = 2;
            v.szOsFile = int(sizeof(GuardedFile)) + below->szOsFile;
            v.mxPathname = below->mxPathname;
            v.zName = name;
            v.pAppData = below;
            v.xOpen = guardedOpen;
            v.xDelete = guardedDelete;
            v.xAccess = Below<&sqlite3_vfs::xAccess>::call;
            v.xFullPathname = Below<&sqlite3_vfs::xFullPathname>::call;
            v.xDlOpen = Below<&sqlite3_vfs::xDlOpen>::call;
            v.xDlError = Below<&sqlite3_vfs::xDlError>::call;
            v.xDlSym = Below<&sqlite3_vfs::xDlSym>::call;
            v.xDlClose = Below<&sqlite3_vfs::xDlClose>::call;
            v.xRandomness = Below<&sqlite3_vfs::xRandomness>::call;
            v.xSleep = Below<&sqlite3_vfs::xSleep>::call;
            v.xCurrentTime = Below<&sqlite3_vfs::xCurrentTime>::call;
            v.xGetLastError = Below<&sqlite3_vfs::xGetLastError>::call;
            v.xCurrentTimeInt64 = guardedCurrentTimeInt64;
            return sqlite3_vfs_register(&v, 0) == SQLITE_OK;
        };
        static sqlite3_vfs guarded {};
        static sqlite3_vfs child {};
        // The check program opens through a layer of its own, which the
        // program never uses: nothing of the program's (its test seam
        // included) runs in the check.
        return layer(guarded, GuardedVfsName) && sqlite3mc_vfs_create(guarded.zName, 1) == SQLITE_OK
            && layer(child, ChildLayerName) && sqlite3mc_vfs_create(child.zName, 0) == SQLITE_OK
            && sqlite3_vfs_find(ChildVfsName) != nullptr;
    }();
    return installed;
}

} // namespace hrb::dao

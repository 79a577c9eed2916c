#include "platform/dao/GuardedVfs.h"

#include "platform/files/FileOps.h"

#include <sqlite3.h>

#include <QString>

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
};
static_assert(sizeof(GuardedFile) % 8 == 0);

sqlite3_vfs *realVfs(sqlite3_vfs *vfs)
{
    return static_cast<sqlite3_vfs *>(vfs->pAppData);
}

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<GuardedFile *>(file)->real;
}

int guardedClose(sqlite3_file *file)
{
    sqlite3_file *r = real(file);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}

int guardedRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int guardedWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    const char *name = reinterpret_cast<GuardedFile *>(file)->name;
    if (name && files::hasFaultHook()
        && files::faultInjected(QStringLiteral("write"), QString::fromUtf8(name)))
        return SQLITE_FULL;
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}

int guardedTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return real(file)->pMethods->xTruncate(real(file), size);
}

int guardedSync(sqlite3_file *file, int flags)
{
    return real(file)->pMethods->xSync(real(file), flags);
}

int guardedFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return real(file)->pMethods->xFileSize(real(file), size);
}

int guardedLock(sqlite3_file *file, int level)
{
    return real(file)->pMethods->xLock(real(file), level);
}

int guardedUnlock(sqlite3_file *file, int level)
{
    return real(file)->pMethods->xUnlock(real(file), level);
}

int guardedCheckReservedLock(sqlite3_file *file, int *out)
{
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}

int guardedFileControl(sqlite3_file *file, int op, void *arg)
{
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}

int guardedSectorSize(sqlite3_file *file)
{
    return real(file)->pMethods->xSectorSize(real(file));
}

int guardedDeviceCharacteristics(sqlite3_file *file)
{
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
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
    guardedFileSize,
    guardedLock,
    guardedUnlock,
    guardedCheckReservedLock,
    guardedFileControl,
    guardedSectorSize,
    guardedDeviceCharacteristics,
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
    g->real->pMethods = nullptr;
    const bool creates = name && (flags & SQLITE_OPEN_CREATE) && ::access(name, F_OK) != 0;
    sqlite3_vfs *r = realVfs(vfs);
    const int rc = r->xOpen(r, name, g->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The engine does not close a file whose open failed; the layer
        // below may have set up its methods all the same.
        if (g->real->pMethods)
            g->real->pMethods->xClose(g->real);
        return rc;
    }
    g->base.pMethods = &guardedMethods;
    // Created with the engine's default mode; nothing is written yet.
    if (creates)
        ::chmod(name, files::PrivateFileMode);
    return SQLITE_OK;
}

int guardedDelete(sqlite3_vfs *vfs, const char *name, int syncDir)
{
    return realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir);
}

int guardedAccess(sqlite3_vfs *vfs, const char *name, int flags, int *out)
{
    return realVfs(vfs)->xAccess(realVfs(vfs), name, flags, out);
}

int guardedFullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out)
{
    return realVfs(vfs)->xFullPathname(realVfs(vfs), name, size, out);
}

void *guardedDlOpen(sqlite3_vfs *vfs, const char *name)
{
    return realVfs(vfs)->xDlOpen(realVfs(vfs), name);
}

void guardedDlError(sqlite3_vfs *vfs, int size, char *out)
{
    realVfs(vfs)->xDlError(realVfs(vfs), size, out);
}

void (*guardedDlSym(sqlite3_vfs *vfs, void *handle, const char *symbol))(void)
{
    return realVfs(vfs)->xDlSym(realVfs(vfs), handle, symbol);
}

void guardedDlClose(sqlite3_vfs *vfs, void *handle)
{
    realVfs(vfs)->xDlClose(realVfs(vfs), handle);
}

int guardedRandomness(sqlite3_vfs *vfs, int size, char *out)
{
    return realVfs(vfs)->xRandomness(realVfs(vfs), size, out);
}

int guardedSleep(sqlite3_vfs *vfs, int microseconds)
{
    return realVfs(vfs)->xSleep(realVfs(vfs), microseconds);
}

int guardedCurrentTime(sqlite3_vfs *vfs, double *out)
{
    return realVfs(vfs)->xCurrentTime(realVfs(vfs), out);
}

int guardedGetLastError(sqlite3_vfs *vfs, int size, char *out)
{
    return realVfs(vfs)->xGetLastError(realVfs(vfs), size, out);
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

bool installGuardedVfs()
{
    static const bool installed = [] {
        sqlite3_vfs *below = sqlite3_vfs_find(nullptr);
        if (!below)
            return false;
        static sqlite3_vfs guarded {};
        guarded.iVersion = 2;
        guarded.szOsFile = int(sizeof(GuardedFile)) + below->szOsFile;
        guarded.mxPathname = below->mxPathname;
        guarded.zName = "hrb-guarded";
        guarded.pAppData = below;
        guarded.xOpen = guardedOpen;
        guarded.xDelete = guardedDelete;
        guarded.xAccess = guardedAccess;
        guarded.xFullPathname = guardedFullPathname;
        guarded.xDlOpen = guardedDlOpen;
        guarded.xDlError = guardedDlError;
        guarded.xDlSym = guardedDlSym;
        guarded.xDlClose = guardedDlClose;
        guarded.xRandomness = guardedRandomness;
        guarded.xSleep = guardedSleep;
        guarded.xCurrentTime = guardedCurrentTime;
        guarded.xGetLastError = guardedGetLastError;
        guarded.xCurrentTimeInt64 = guardedCurrentTimeInt64;
        return sqlite3_vfs_register(&guarded, 1) == SQLITE_OK;
    }();
    return installed;
}

} // namespace hrb::dao

#include "platform/dao/Connection.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

namespace {

// Each file the engine's own file layer opens to create, and what was there
// the moment it did.
struct EngineOpen
{
    QByteArray path;
    bool existed;
    mode_t mode;
};
std::vector<EngineOpen> g_opens;
sqlite3_syscall_ptr g_realOpen = nullptr;

int recordingOpen(const char *path, int flags, int mode)
{
    if (flags & O_CREAT) {
        struct stat st = {};
        const bool existed = ::stat(path, &st) == 0;
        g_opens.push_back({path, existed, existed ? mode_t(st.st_mode & 0777) : mode_t(mode)});
    }
    return reinterpret_cast<int (*)(const char *, int, int)>(g_realOpen)(path, flags, mode);
}

} // namespace

// The engine created the data file, its journal and a compaction's copy with
// its default mode (0644 under the usual umask) and they were tightened only
// afterwards: until then any local user could open them.
using hrb::dao::Connection;

TEST(GuardedVfs, EngineFilesAreOwnerOnlyBeforeTheEngineOpensThem)
{
    ASSERT_TRUE(Connection::checkEngine().ok());
    sqlite3_vfs *unix = sqlite3_vfs_find("unix");
    ASSERT_NE(unix, nullptr);
    g_realOpen = unix->xGetSystemCall(unix, "open");
    ASSERT_EQ(
        unix->xSetSystemCall(unix, "open", reinterpret_cast<sqlite3_syscall_ptr>(recordingOpen)), SQLITE_OK);
    const mode_t previous = ::umask(022);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("default.hrb"));
    {
        hrb::dao::Connection c;
        EXPECT_TRUE(c.create(file, "key", 0).ok());
        EXPECT_TRUE(c.execute(QStringLiteral("CREATE TABLE T (A INTEGER)")).ok());
        EXPECT_TRUE(c.execute(QStringLiteral("INSERT INTO T VALUES (1)")).ok());
    }
    EXPECT_TRUE(hrb::dao::compactFile(file, folder.filePath(QStringLiteral("copy.hrb")), "key", 0).ok());

    ::umask(previous);
    unix->xSetSystemCall(unix, "open", g_realOpen);
    ASSERT_FALSE(g_opens.empty());
    for (const EngineOpen &open : g_opens) {
        EXPECT_TRUE(open.existed) << open.path.constData() << ": created by the engine itself";
        EXPECT_EQ(open.mode, 0600u) << open.path.constData();
    }
}

#include "platform/dao/Connection.h"
#include "platform/files/FileOps.h"
#include "platform/testing/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <vector>

using hrb::files::FileOp;

// A power cut right after a save was reported done rolled the save back:
// the journal's deletion, the commit point in this journal mode, stayed in
// the cache. The deletion must be followed by a sync of the data folder
// before the commit returns.
TEST(DurableCommit, JournalDeletionIsSyncedBeforeTheCommitReturns)
{
    hrb::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/.keep"), ""));
    hrb::dao::Connection c;
    ASSERT_TRUE(c.create(folder.dataFile(), "pw", 0).ok());
    ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE t (a INTEGER)")).ok());

    std::vector<FileOp> ops;
    const auto previous = hrb::files::setOpRecorder([&](const FileOp &op) { ops.push_back(op); });
    const hrb::dao::Result saved = c.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    hrb::files::setOpRecorder(previous);
    ASSERT_TRUE(saved.ok()) << saved.text().toStdString();

    const QString journal = folder.dataFile() + QStringLiteral("-journal");
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[ops.size() - 2].kind, FileOp::Unlink);
    EXPECT_EQ(ops[ops.size() - 2].path, journal);
    EXPECT_EQ(ops.back().kind, FileOp::SyncFolder);
    EXPECT_EQ(ops.back().path, folder.dataFolder());
    // The data file's new pages are on the disk before the journal goes.
    bool dataSynced = false;
    for (const FileOp &op : ops) {
        if (op.path == folder.dataFile())
            dataSynced = op.kind == FileOp::Sync;
    }
    EXPECT_TRUE(dataSynced);
}

/*
 * Tests the file operations in files:: against a throw-away program folder: existence checks
 * without wildcards, atomic replace, renames and copies that refuse or replace a target, whole
 * copies where the kernel copies nothing, folder syncs after every name change, and taking access
 * away from other users. A fault hook makes a named step fail. An op recorder captures each write,
 * sync, rename and unlink a call makes. Both are installed for one scope, and afterwards the hook
 * or recorder they replaced is put back.
 */
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TempProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace hrb;

namespace {
// An absent file gives "<missing>" rather than empty bytes, so it can never equal an expected
// empty content.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Makes every step named `step` fail while it lives.
class FailStep
{
public:
    // The hook reports failure for the one step name only, and the hook it replaced is kept so the
    // destructor can put it back and nested hooks unwind in order.
    explicit FailStep(QString step)
    {
        m_previous = files::setFaultHook(
            [s = std::move(step)](const QString &st, const QString &) { return st == s; });
    }
    ~FailStep() { files::setFaultHook(std::move(m_previous)); }

private:
    files::FaultHook m_previous;
};
} // namespace

TEST(FileOps, ExistsTakesNoWildcards)
{
    test::TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/a.hrb"), "x"));
    EXPECT_TRUE(files::exists(folder.filePath(QStringLiteral("data/a.hrb"))));
    // No file is named with * or ?, so a wildcard matching a.hrb must not count as existing.
    EXPECT_FALSE(files::exists(folder.filePath(QStringLiteral("data/*.hrb"))));
    EXPECT_FALSE(files::exists(folder.filePath(QStringLiteral("data/?.hrb"))));
    EXPECT_FALSE(files::exists(QString()));
}

TEST(FileOps, FailedAtomicReplaceLeavesTheOldFile)
{
    test::TempProgramFolder folder;
    const QString target = folder.filePath(QStringLiteral("Hrb.ini"));
    ASSERT_TRUE(files::replaceAtomically(target, "old").ok());
    {
        // The write step fails only while fail lives; the closing brace ends it before the checks
        // that follow.
        FailStep fail(QStringLiteral("write"));
        EXPECT_FALSE(files::replaceAtomically(target, "new").ok());
    }
    EXPECT_EQ(contents(target), "old");
    // A target in a folder that does not exist fails and writes nothing.
    EXPECT_FALSE(files::replaceAtomically(folder.filePath(QStringLiteral("no/such/x")), "y").ok());
    ASSERT_TRUE(files::replaceAtomically(target, "new").ok());
    EXPECT_EQ(contents(target), "new");
}

TEST(FileOps, RenameNoReplaceRefusesAnExistingTarget)
{
    test::TempProgramFolder folder;
    const QString a = folder.filePath(QStringLiteral("a"));
    const QString b = folder.filePath(QStringLiteral("b"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("a"), "A"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("b"), "B"));
    // A refused rename must leave both files with their own bytes.
    EXPECT_FALSE(files::renameNoReplace(a, b).ok());
    EXPECT_EQ(contents(a), "A");
    EXPECT_EQ(contents(b), "B");

    ASSERT_TRUE(files::remove(b).ok());
    ASSERT_TRUE(files::renameNoReplace(a, b).ok());
    EXPECT_FALSE(files::exists(a));
    EXPECT_EQ(contents(b), "A");
    // Removing a name that is already gone reports failure.
    EXPECT_FALSE(files::remove(a).ok());
}

TEST(FileOps, CopyNoReplaceKeepsBothNamesAndRefusesAnExistingTarget)
{
    test::TempProgramFolder folder;
    const QString a = folder.filePath(QStringLiteral("a"));
    const QString b = folder.filePath(QStringLiteral("b"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("a"), "A"));
    // The source is made readable by its owner only, so the check below can see whether the copy
    // keeps the same bits.
    ASSERT_TRUE(QFile::setPermissions(a, QFileDevice::ReadOwner));
    ASSERT_TRUE(files::copyNoReplace(a, b).ok());
    EXPECT_EQ(contents(a), "A");
    EXPECT_EQ(contents(b), "A");
    // The mask 0x7077 keeps Qt's owner, group and other bits and drops its user bits, which depend
    // on who runs the test, so the copy must be owner-read only.
    EXPECT_EQ(QFileInfo(b).permissions() & 0x7077, QFileDevice::ReadOwner);

    ASSERT_TRUE(folder.writeFile(QStringLiteral("c"), "C"));
    // A different source with an existing target must be refused, and b must still hold A.
    EXPECT_FALSE(files::copyNoReplace(folder.filePath(QStringLiteral("c")), b).ok());
    EXPECT_EQ(contents(b), "A");
}

TEST(FileOps, CopyReplaceWritesAWholeCopyOrNothing)
{
    test::TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("src"), QByteArray(200000, 'z')));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("dst"), "keep"));
    {
        // With the copy step failing, dst must stay "keep" and not end up partly written; the
        // unhindered copy after it must give all 200000 bytes.
        FailStep fail(QStringLiteral("copy"));
        EXPECT_FALSE(
            files::copyReplace(folder.filePath(QStringLiteral("src")), folder.filePath(QStringLiteral("dst")))
                .ok());
    }
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("dst"))), "keep");
    ASSERT_TRUE(
        files::copyReplace(folder.filePath(QStringLiteral("src")), folder.filePath(QStringLiteral("dst")))
            .ok());
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("dst"))).size(), 200000);
}

// A file system that will not copy in the kernel, or stops early, still
// gives the whole file: /proc reports no size and the kernel copies none.
TEST(FileOps, CopyReplaceIsWholeWhereTheKernelCannotCopy)
{
    test::TempProgramFolder folder;
    const QString source = QStringLiteral("/proc/version");
    // The source is read the same way as the copy, so the two compare byte for byte; the assertion
    // stops the test where /proc gives nothing to compare.
    const QByteArray before = contents(source);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(files::copyReplace(source, folder.filePath(QStringLiteral("dst"))).ok());
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("dst"))), before);
}

namespace {

// Records the steps of one call; restores the previous recorder when it goes.
class RecordOps
{
public:
    // setOpRecorder returns the recorder it replaced, and the destructor puts that one back.
    RecordOps()
        : m_previous(files::setOpRecorder([this](const files::FileOp &op) { ops.push_back(op); }))
    { }
    ~RecordOps() { files::setOpRecorder(std::move(m_previous)); }

    std::vector<files::FileOp> ops;

private:
    files::OpRecorder m_previous;
};

// A named call run against a folder holding data/a and data/b; the name becomes the test's suffix.
struct FolderChange
{
    const char *name;
    std::function<Status(const test::TempProgramFolder &)> step;
};

class FolderChangeTest : public ::testing::TestWithParam<FolderChange>
{ };

} // namespace

// A rename or delete that a power cut can undo: after each change of a
// folder's names the folder is synced before the step returns, and a file
// put in place by rename has its bytes synced before the rename.
TEST_P(FolderChangeTest, FolderIsSyncedAfterEveryNameChange)
{
    test::TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/a"), "A"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/b"), "B"));
    RecordOps recorded;
    ASSERT_TRUE(GetParam().step(folder).ok());

    const auto &ops = recorded.ops;
    bool changed = false;
    // For each op: a rename of a path that some earlier op wrote needs an earlier sync of that
    // path, and each rename, link or unlink needs a data-folder sync at or after its own position.
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const files::FileOp &op = ops[i];
        if (op.kind == files::FileOp::Rename) {
            const bool synced = std::any_of(ops.begin(), ops.begin() + i,
                [&](const files::FileOp &o) { return o.kind == files::FileOp::Sync && o.path == op.path; });
            const bool written = std::any_of(ops.begin(), ops.begin() + i,
                [&](const files::FileOp &o) { return o.kind == files::FileOp::Write && o.path == op.path; });
            EXPECT_TRUE(synced || !written) << "renamed before its bytes were synced";
        }
        const bool changesNames = op.kind == files::FileOp::Rename || op.kind == files::FileOp::Link
            || op.kind == files::FileOp::Unlink;
        changed = changed || changesNames;
        if (changesNames) {
            // The search starts at index i and runs to the end, so a single later folder sync
            // covers every change before it.
            const auto synced = std::find_if(ops.begin() + i, ops.end(), [&](const files::FileOp &o) {
                return o.kind == files::FileOp::SyncFolder && o.path == folder.dataFolder();
            });
            EXPECT_NE(synced, ops.end()) << "step " << i << " left its folder unsynced";
        }
    }
    // changed stops a call that made no name change from passing the loop unchecked; the last op
    // must be the folder sync, so the call returns only after it.
    EXPECT_TRUE(changed);
    EXPECT_EQ(ops.back().kind, files::FileOp::SyncFolder);
}

// Each case runs one operation. renameNoReplace moves a to the new name data/c. copyReplace and
// renameReplace overwrite data/b. remove unlinks data/a.
INSTANTIATE_TEST_SUITE_P(FileOps, FolderChangeTest,
    ::testing::Values(FolderChange {"replaceAtomically",
                          [](const test::TempProgramFolder &f) {
                              return files::replaceAtomically(f.filePath(QStringLiteral("data/a")), "new");
                          }},
        FolderChange {"copyReplace",
            [](const test::TempProgramFolder &f) {
                return files::copyReplace(
                    f.filePath(QStringLiteral("data/a")), f.filePath(QStringLiteral("data/b")));
            }},
        FolderChange {"renameNoReplace",
            [](const test::TempProgramFolder &f) {
                return files::renameNoReplace(
                    f.filePath(QStringLiteral("data/a")), f.filePath(QStringLiteral("data/c")));
            }},
        FolderChange {"renameReplace",
            [](const test::TempProgramFolder &f) {
                return files::renameReplace(
                    f.filePath(QStringLiteral("data/a")), f.filePath(QStringLiteral("data/b")));
            }},
        FolderChange {"remove",
            [](const test::TempProgramFolder &f) {
                return files::remove(f.filePath(QStringLiteral("data/a")));
            }}),
    [](const ::testing::TestParamInfo<FolderChange> &info) { return std::string(info.param.name); });

namespace {
// before and after are mode bits, compared after masking with 07777.
struct OwnerOnlyCase
{
    const char *name;
    bool folder;
    mode_t before;
    bool anotherUsers; // given to another user first (root only)
    mode_t after;
};
HRB_CASE_SUITE(KeepToOwner, OwnerOnlyCase)
} // namespace

TEST_P(KeepToOwner, TakesAccessAwayFromOthersOnlyOnTheUsersOwn)
{
    const OwnerOnlyCase c = GetParam();
    test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("x"));
    if (c.folder)
        ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
    else
        ASSERT_TRUE(folder.writeFile(QStringLiteral("x"), "DatabasePassword=secret"));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), c.before), 0);
    // chown fails unless the test runs as root, and the case is skipped then.
    if (c.anotherUsers && ::chown(name.constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    EXPECT_TRUE(files::keepToOwner(path).ok());
    struct stat st = {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    EXPECT_EQ(st.st_mode & 07777, c.after);
}

// Group and other bits are cleared and owner bits kept: 0644 and 0660 become 0600, a folder at
// 0755 becomes 0700, and a file owned by another user keeps 0644.
INSTANTIATE_TEST_SUITE_P(Modes, KeepToOwner,
    ::testing::Values(OwnerOnlyCase {"settings_file_readable_by_all", false, 0644, false, 0600},
        OwnerOnlyCase {"file_writable_by_its_group", false, 0660, false, 0600},
        OwnerOnlyCase {"owner_only_file_as_it_was", false, 0600, false, 0600},
        OwnerOnlyCase {"data_folder_open_to_all", true, 0755, false, 0700},
        OwnerOnlyCase {"another_users_file_left_alone", false, 0644, true, 0644}),
    test::byCaseName);

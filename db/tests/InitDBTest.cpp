/*
 * Tests the start-up check that InitDB runs on the program's data file, driven through
 * CHrbDaoRecordSet in a temporary program folder. Table-driven cases set up the data file and the
 * default.BAK start-up copy in various states and may make one file operation fail through
 * hrb::files::setFaultHook. They then compare InitDB's result, its error message and
 * LastStartupReport with what each file holds afterwards. Other tests cover the choice between a
 * byte copy and a compaction, the move from 1 KB to 4 KB pages, AUTOINCREMENT numbering, cleanup
 * after killed starts, and file permissions. A fault hook must be cleared before any later file
 * operation it should not affect.
 */
#include "DaoTestSupport.h"

#include "db/DataFileCheck.h"
#include "db/StartupCopy.h"

#include "platform/dao/Connection.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CraftedSchema.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using hrb::test::kPassword;

namespace {

// A table test over a temporary program folder; the file-operation fault a
// row sets is cleared after it.
template<class Row> class FolderWithFaults : public ::testing::TestWithParam<Row>
{
protected:
    // TearDown runs even when a test stops on a failed ASSERT, so a hook set by one row never
    // reaches the next row's file operations.
    void TearDown() override { hrb::files::setFaultHook({}); }
    hrb::test::TempProgramFolder folder;
};

TEST(StartupCopy, ReplacesOnlyTheFileNamesExtension)
{
    // Only the last extension of the file name becomes .BAK. A dot in a folder name such as
    // /p/a.b/data does not count, and a name that is only an extension (.hrb) gives no copy, shown
    // by the empty expected path.
    const struct
    {
        const char *file, *copy;
    } cases[] = {{"/p/data/default.hrb", "/p/data/default.BAK"}, {"/p/a.b/data", ""},
        {"/p/a.b/data.x.hrb", "/p/a.b/data.x.BAK"}, {"/p/data/.hrb", ""}, {"default.hrb", "default.BAK"}};
    for (const auto &c : cases)
        EXPECT_EQ(hrb::startupCopyPath(QString::fromUtf8(c.file)), QString::fromUtf8(c.copy)) << c.file;
}

// Writes a data file holding n rows in table T, by default in the collating
// order the start-up check leaves a file in.
void makeData(const QString &file, int rows, int collatingOrder = hrb::dao::GeneralOrder)
{
    CHrbDaoRecordSet rs;
    // Every caller passes a path that does not exist yet, so OpenDB is relied on to create the
    // file.
    ASSERT_TRUE(rs.OpenDB(file.toUtf8().constData(), kPassword)) << rs.GetErrorMsg();
    // The collating order is stored as user_version, which is the tag the start-up check reads;
    // writing it first makes the file look as if it were already in that order.
    const QByteArray order = "PRAGMA user_version = " + QByteArray::number(collatingOrder);
    ASSERT_EQ(sqlite3_exec(rs.m_pDaoDB->connection()->handle(), order.constData(), nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_TRUE(hrb::test::createTable(rs, "T", {{"ID", 4, 0, 0x10}, {"Name", 10, 20, 0}}));
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM T")));
    for (int i = 0; i < rows; ++i) {
        // Only Name is supplied; the ID comes from the table.
        QStringList row {QStringLiteral("r%1").arg(i)};
        ASSERT_TRUE(rs.AddRecValue(&row, 0));
    }
}

// Rows in T; -1 when the file is missing or unreadable, 0 without table T.
long rowsIn(const QString &file)
{
    if (!hrb::files::exists(file))
        return -1;
    CHrbDaoRecordSet rs;
    if (!rs.OpenDB(file.toUtf8().constData(), kPassword))
        return -1;
    // A file that opens but has no table T gives 0, which is what an empty data file created by
    // the check yields.
    if (!rs.GetTableInfo("T"))
        return 0;
    long n = -1;
    if (!rs.OpenRS(QStringLiteral("SELECT * FROM T")) || !rs.GetRecCount(&n))
        return -1;
    return n;
}

// One row of the start-up flow table: the state of the data file and copy before InitDB, an
// optional injected failure, InitDB's expected return (1 on success, 0 on failure), and rowsIn of
// each file afterwards.
struct Flow
{
    const char *name;
    int dataRows; // -1 missing, -2 not a data file
    int copyRows; // -1 missing
    const char *failingStep; // injected failure: "step:pattern of the file name", or nothing
    int result;
    // Not checked when dataRows is -2; that file's bytes are compared instead.
    long dataAfter;
    long copyAfter;
};
HRB_CASE_NAME(Flow)

class StartupCheck : public FolderWithFaults<Flow>
{ };

TEST_P(StartupCheck, LeavesTheDataReadable)
{
    const Flow &f = GetParam();
    const QString data = folder.dataFile();
    const QString copy = folder.filePath(QStringLiteral("data/default.BAK"));
    QDir().mkpath(folder.dataFolder());
    if (f.dataRows >= 0)
        makeData(data, f.dataRows);
    if (f.dataRows == -2) {
        // A page-sized file of 'x' bytes is not a database, and it is compared byte for byte after
        // the check.
        ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), QByteArray(4096, 'x')));
    }
    if (f.copyRows >= 0) {
        // The copy is written under another name and then renamed to default.BAK; renameNoReplace
        // fails if that name already exists, which the assertion would catch.
        makeData(copy + QStringLiteral(".src"), f.copyRows);
        ASSERT_TRUE(hrb::files::renameNoReplace(copy + QStringLiteral(".src"), copy));
    }
    if (f.failingStep) {
        // For example "rename:^default\\.hrb$" splits into the step "rename" and a pattern. The
        // hook returns true, which fails that operation, only for that step on a path whose last
        // segment matches the pattern.
        const QStringList what = QString::fromUtf8(f.failingStep).split(u':');
        hrb::files::setFaultHook([what](const QString &step, const QString &path) {
            return step == what[0] && QRegularExpression(what[1]).match(path.section(u'/', -1)).hasMatch();
        });
    }

    CHrbDaoRecordSet rs(data.toUtf8().constData(), kPassword);
    EXPECT_EQ(rs.InitDB(), f.result) << rs.GetErrorMsg();
    // Cleared right after InitDB so that rowsIn and the checks below are not hit by the injected
    // fault.
    hrb::files::setFaultHook({});
    if (f.result != 1) {
        EXPECT_STRNE(rs.GetErrorMsg(), "");
    }

    if (f.dataRows == -2) {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(4096, 'x')) << "an unreadable file is left as it was";
    } else {
        EXPECT_EQ(rowsIn(data), f.dataAfter);
    }
    EXPECT_EQ(rowsIn(copy), f.copyAfter);
    // Apart from the two files, nothing may stay in the data folder, whether the .src file or a
    // temporary from a failed step.
    const QStringList left = QDir(folder.dataFolder()).entryList(QDir::Files);
    for (const QString &name : left)
        EXPECT_TRUE(name == "default.hrb" || name == "default.BAK") << "left behind: " << name.toStdString();
}

// In old_copy_cannot_be_replaced the data file has 3 rows and the copy 1. The rename matching
// default.hrb fails, InitDB returns 0 and the one-row copy stays. In
// compacted_copy_cannot_be_placed, the failed rename of the temporary ends with no copy at all.
INSTANTIATE_TEST_SUITE_P(Flows, StartupCheck,
    ::testing::Values(Flow {"file_present", 3, -1, nullptr, 1, 3, 3},
        Flow {"older_copy_replaced", 3, 1, nullptr, 1, 3, 3},
        Flow {"file_missing_creates_empty", -1, -1, nullptr, 1, 0, -1},
        Flow {"only_startup_copy_left_is_recovered", -1, 2, nullptr, 1, 2, 2},
        Flow {"unreadable_file_kept", -2, -1, nullptr, 0, -1, -1},
        Flow {"compacted_copy_cannot_be_placed", 3, 1, "rename:^default\\.hrb\\.hrbtmp-[0-9a-f]+$", 0, 3, -1},
        Flow {"startup_copy_cannot_be_written", 3, -1, "copy:^default\\.hrb$", 0, 3, -1},
        Flow {"old_copy_cannot_be_replaced", 3, 1, "rename:^default\\.hrb$", 0, 3, 1},
        Flow {"recovery_rename_fails", -1, 2, "rename:^default\\.BAK$", 0, -1, 2}),
    hrb::test::byCaseName);

TEST(StartupCheckNames, FileNameWithoutExtensionTouchesNothing)
{
    // A path without an extension has no start-up copy name, so InitDB returns 0 with one message,
    // while a record set built without any path fails with another.
    hrb::test::TempProgramFolder folder;
    const QString data = folder.filePath(QStringLiteral("data"));
    CHrbDaoRecordSet rs(data.toUtf8().constData(), kPassword);
    EXPECT_EQ(rs.InitDB(), 0);
    EXPECT_STREQ(rs.GetErrorMsg(), "データベース情報に誤りがあります");
    CHrbDaoRecordSet none;
    EXPECT_EQ(none.InitDB(), 0);
    EXPECT_STREQ(none.GetErrorMsg(), "データベース情報がありません");
}

} // namespace

namespace {

TEST(StartupCheckFile, NewDataFileIsEncryptedUnderTheKeyInTheGeneralOrder)
{
    hrb::test::TempProgramFolder folder;
    QDir().mkpath(folder.dataFolder());
    CHrbDaoRecordSet rs(folder.dataFile().toUtf8().constData(), kPassword);
    // A missing data file is created here because the data folder exists.
    ASSERT_EQ(rs.InitDB(), 1) << rs.GetErrorMsg();

    EXPECT_FALSE(hrb::test::readableWithoutKey(folder.dataFile()));
    // Expects the tag a file carries in the general order, as makeData would write it.
    EXPECT_EQ(
        hrb::test::readWithKey(folder.dataFile(), kPassword, "PRAGMA user_version;"), QByteArray("1033"));
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // The marker makes a missing file compare unequal to any real content, including an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct SoundFile
{
    const char *name;
    // Written as user_version by makeData.
    int order; // the file's collating-order tag before the start
};
HRB_CASE_NAME(SoundFile)

class StartupCheckSoundFile : public ::testing::TestWithParam<SoundFile>
{ };

// A byte copy costs a read of the file; a compaction decrypts and writes
// every page again. It is kept for a file with a fifth of its pages free.
// A file in use carries the general order: one that does not is tagged in
// place, after its copy was taken as it was.
TEST_P(StartupCheckSoundFile, IsCopiedAsItIsAndItsPagesLeftForLater)
{
    hrb::test::TempProgramFolder folder;
    // 300 rows with nothing deleted leave few free pages, so the check only takes the byte copy.
    makeData(folder.dataFile(), 300, GetParam().order);
    const QByteArray before = bytesOf(folder.dataFile());
    CHrbDaoRecordSet rs(folder.dataFile().toUtf8().constData(), kPassword);
    ASSERT_EQ(rs.InitDB(), 1) << rs.GetErrorMsg();
    // pagesUnread stays set because the check copied bytes without reading every page.
    EXPECT_TRUE(rs.LastStartupReport().pagesUnread);
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("data/default.BAK"))), before);
    const QByteArray after = bytesOf(folder.dataFile());
    // Only a file already in the general order stays byte-identical; the other gets its tag
    // written in place.
    if (GetParam().order == hrb::dao::GeneralOrder) {
        EXPECT_EQ(after, before);
    }
    ASSERT_EQ(after.size(), before.size());
    const qsizetype page = hrb::test::readWithKey(folder.dataFile(), kPassword, "PRAGMA page_size;").toInt();
    ASSERT_GT(page, 0);
    // Everything past the first page, which holds the tag, must be unchanged, so tagging rewrote
    // one page and compacted nothing.
    EXPECT_EQ(after.mid(page), before.mid(page)) << "only the first page is written";
    EXPECT_EQ(
        hrb::test::readWithKey(folder.dataFile(), kPassword, "PRAGMA user_version;"), QByteArray("1033"));
    EXPECT_EQ(rowsIn(folder.dataFile()), 300);
}

INSTANTIATE_TEST_SUITE_P(Orders, StartupCheckSoundFile,
    ::testing::Values(SoundFile {"general_order", hrb::dao::GeneralOrder},
        SoundFile {"japanese_order", hrb::dao::JapaneseOrder}),
    hrb::test::byCaseName);

// The tag cannot be written: the start stops with the data file as it was.
TEST(StartupCheckFile, UntaggedFileOnAFullDiskIsLeftAsItWas)
{
    hrb::test::TempProgramFolder folder;
    makeData(folder.dataFile(), 50, hrb::dao::JapaneseOrder);
    const QByteArray before = bytesOf(folder.dataFile());
    // Writes to the data file's journal fail as they would on a full disk, so the tag cannot be
    // written.
    hrb::files::setFaultHook([](const QString &step, const QString &path) {
        return step == QLatin1String("write") && path.endsWith(QLatin1String("/default.hrb-journal"));
    });
    CHrbDaoRecordSet rs(folder.dataFile().toUtf8().constData(), kPassword);
    EXPECT_EQ(rs.InitDB(), 0);
    hrb::files::setFaultHook({});
    EXPECT_STRNE(rs.GetErrorMsg(), "");
    // The report names the full disk, and the bytes below show nothing was half-written.
    EXPECT_EQ(rs.LastStartupReport().fault, hrb::db::DataFileFault::NoSpace);
    EXPECT_EQ(bytesOf(folder.dataFile()), before);
    EXPECT_EQ(rowsIn(folder.dataFile()), 50);
}

QStringList namesIn(const QString &file)
{
    return hrb::test::queryRows(file.toUtf8().constData(), kPassword,
        QStringLiteral("SELECT * FROM T ORDER BY ID"), [](const QStringList &row) { return row.join(u'|'); });
}

// A file of 1 KB pages, as earlier builds made them, opens as it is; its
// start compacts it into 4 KB pages with every row, its start-up copy is the
// old file, and the next start finds nothing more to do.
TEST(StartupCheckFile, FileOfTheFormerPageSizeIsMovedToTheProgramsOwn)
{
    hrb::test::TempProgramFolder folder;
    const QString data = folder.dataFile();
    const QString copy = folder.filePath(QStringLiteral("data/default.BAK"));
    makeData(data, 300);
    const QStringList rows = namesIn(data);
    ASSERT_EQ(rows.size(), 300);
    // Rewriting with 1 KB pages must keep every row readable, so any later difference comes from
    // the check itself.
    ASSERT_TRUE(hrb::test::rewriteInPageSize(data, kPassword, 1024));
    ASSERT_EQ(namesIn(data), rows) << "opens as it is";
    const QByteArray before = bytesOf(data);

    CHrbDaoRecordSet first(data.toUtf8().constData(), kPassword);
    ASSERT_EQ(first.InitDB(), 1) << first.GetErrorMsg();
    // pagesUnread is false, which shows this start compacted because of the page size rather than
    // only copying.
    EXPECT_FALSE(first.LastStartupReport().pagesUnread);
    EXPECT_EQ(hrb::test::readWithKey(data, kPassword, "PRAGMA page_size;"), QByteArray("4096"));
    EXPECT_EQ(namesIn(data), rows);
    // The start-up copy is the 1 KB-page file byte for byte and still opens, so it can stand in
    // for the data file.
    EXPECT_EQ(bytesOf(copy), before);
    EXPECT_EQ(namesIn(copy), rows);

    // A saved exit removes the copy; the next start only copies the file.
    ASSERT_TRUE(hrb::files::remove(copy));
    const QByteArray moved = bytesOf(data);
    CHrbDaoRecordSet second(data.toUtf8().constData(), kPassword);
    ASSERT_EQ(second.InitDB(), 1) << second.GetErrorMsg();
    // Already on 4 KB pages with nothing to reclaim, the second start only copies, and the data
    // file's bytes stay as the first start left them.
    EXPECT_TRUE(second.LastStartupReport().pagesUnread);
    EXPECT_EQ(bytesOf(data), moved);
    EXPECT_EQ(namesIn(data), rows);
}

TEST(StartupCheckFile, FileWithAFifthOfItsPagesFreeIsCompacted)
{
    hrb::test::TempProgramFolder folder;
    makeData(folder.dataFile(), 2000);
    {
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kPassword));
        // Deleting 1900 of 2000 rows frees far more than a fifth of the pages, which makes the
        // check compact.
        ASSERT_TRUE(rs.m_pDaoDB->ExceteSQL("DELETE FROM T WHERE ID > 100"));
    }
    const QByteArray before = bytesOf(folder.dataFile());
    CHrbDaoRecordSet rs(folder.dataFile().toUtf8().constData(), kPassword);
    ASSERT_EQ(rs.InitDB(), 1) << rs.GetErrorMsg();
    EXPECT_FALSE(rs.LastStartupReport().pagesUnread);
    // With 100 of 2000 rows left, compaction drops most pages, so the file comes out at less than
    // half its former size.
    EXPECT_LT(QFileInfo(folder.dataFile()).size(), before.size() / 2);
    // The start-up copy is the file from before the compaction.
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("data/default.BAK"))), before);
    EXPECT_EQ(rowsIn(folder.dataFile()), 100);
}

TEST(StartupCheckFile, NumbersAreNotReusedAfterTheCompaction)
{
    hrb::test::TempProgramFolder folder;
    QDir().mkpath(folder.dataFolder());
    const QByteArray data = folder.dataFile().toUtf8();
    makeData(folder.dataFile(), 3);
    {
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(data.constData(), kPassword));
        ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM T")));
        ASSERT_TRUE(rs.DeleteRecValue(2L));
    }
    CHrbDaoRecordSet check(data.constData(), kPassword);
    ASSERT_EQ(check.InitDB(), 1) << check.GetErrorMsg();
    CHrbDaoRecordSet rs;
    ASSERT_TRUE(rs.OpenDB(data.constData(), kPassword));
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM T")));
    QStringList row {QStringLiteral("new")};
    ASSERT_TRUE(rs.AddRecValue(&row, 0));
    ASSERT_TRUE(rs.GetRecValue(2L, &row, 0));
    // The new row must get 4, one past the highest ID ever given, not a number freed by the
    // delete; a counter lost in the check would show here.
    EXPECT_EQ(row, (QStringList {"4", "new"}));
}

} // namespace

namespace {

using hrb::db::DataFileFault;

// One unusable data file: how to write it, an optional pattern for the file names whose writes
// fail, the fault InitDB must report and the copyOpens value the report must carry.
struct FaultCase
{
    const char *name;
    std::function<void(const QString &file)> make; // writes the data file
    const char *failingWrite; // pattern of the file name whose writes fail (full disk), or nothing
    DataFileFault fault;
    bool copyOpens;
};

HRB_CASE_NAME(FaultCase)

class StartupCheckFault : public FolderWithFaults<FaultCase>
{ };

// Whatever failed, the check moves nothing and says why; only a sound file
// is ever compacted.
TEST_P(StartupCheckFault, TouchesNeitherFileAndSaysWhy)
{
    const FaultCase &c = GetParam();
    const QString data = folder.dataFile();
    const QString copy = folder.filePath(QStringLiteral("data/default.BAK"));
    c.make(data);
    // Each case has a sound two-row start-up copy beside it, which the check must leave as it is.
    makeData(copy, 2);
    const QByteArray dataBytes = bytesOf(data);
    const QByteArray copyBytes = bytesOf(copy);
    if (c.failingWrite) {
        const QRegularExpression pattern(QString::fromUtf8(c.failingWrite));
        hrb::files::setFaultHook([pattern](const QString &step, const QString &path) {
            return step == QLatin1String("write") && pattern.match(path.section(u'/', -1)).hasMatch();
        });
    }
    CHrbDaoRecordSet rs(data.toUtf8().constData(), kPassword);
    EXPECT_EQ(rs.InitDB(), 0);
    hrb::files::setFaultHook({});
    EXPECT_EQ(rs.LastStartupReport().fault, c.fault) << rs.GetErrorMsg();
    EXPECT_EQ(rs.LastStartupReport().copyOpens, c.copyOpens);
    EXPECT_EQ(bytesOf(data), dataBytes);
    EXPECT_EQ(bytesOf(copy), copyBytes);
    // Exactly these two files remain, so no temporary survives a failed check.
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files, QDir::Name),
        (QStringList {QStringLiteral("default.BAK"), QStringLiteral("default.hrb")}));
}

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    // An ASSERT inside a void helper returns only from the helper; the calling test goes on with
    // the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Both other-key cases report NoKey with copyOpens set. Files damaged past the first page or
// carrying a crafted schema report Damaged. disk_full has an older copy beside it, so the start
// compacts, and writes to the default.hrb.hrbtmp- temporary fail.
INSTANTIATE_TEST_SUITE_P(Faults, StartupCheckFault,
    ::testing::Values(FaultCase {"zero_bytes", [](const QString &f) { writeBytes(f, QByteArray()); }, nullptr,
                          DataFileFault::NotADataFile, false},
        FaultCase {"shorter_than_a_header", [](const QString &f) { writeBytes(f, "garbage"); }, nullptr,
            DataFileFault::NotADataFile, false},
        FaultCase {"plain_sqlite",
            [](const QString &f) {
                hrb::dao::Connection c;
                // An empty key gives an unencrypted SQLite file, which the check must not accept
                // as one of its data files.
                ASSERT_TRUE(c.create(f, QByteArray(), hrb::dao::GeneralOrder).ok());
                ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE T (ID INTEGER)")).ok());
            },
            nullptr, DataFileFault::NotADataFile, false},
        FaultCase {"other_key",
            [](const QString &f) {
                CHrbDaoRecordSet rs;
                ASSERT_TRUE(rs.OpenDB(f.toUtf8().constData(), "another-key"));
                ASSERT_TRUE(hrb::test::createTable(rs, "T", {{"ID", 4, 0, 0x10}}));
            },
            nullptr, DataFileFault::NoKey, true},
        FaultCase {"damaged_after_the_first_page",
            [](const QString &f) {
                makeData(f, 300);
                // The first page is kept intact, so the file still opens with the key and the
                // damage is only found further in.
                ASSERT_TRUE(hrb::test::damageAfterFirstPage(f));
            },
            nullptr, DataFileFault::Damaged, false},
        FaultCase {"other_key_1_KB_pages",
            [](const QString &f) {
                {
                    CHrbDaoRecordSet rs;
                    ASSERT_TRUE(rs.OpenDB(f.toUtf8().constData(), "another-key"));
                    ASSERT_TRUE(hrb::test::createTable(rs, "T", {{"ID", 4, 0, 0x10}}));
                }
                ASSERT_TRUE(hrb::test::rewriteInPageSize(f, "another-key", 1024));
            },
            nullptr, DataFileFault::NoKey, true},
        FaultCase {"damaged_after_the_first_page_1_KB_pages",
            [](const QString &f) {
                makeData(f, 300);
                ASSERT_TRUE(hrb::test::rewriteInPageSize(f, kPassword, 1024));
                // The page size is passed so the damage starts after the first 1 KB page.
                ASSERT_TRUE(hrb::test::damageAfterFirstPage(f, 1024));
            },
            nullptr, DataFileFault::Damaged, false},
        FaultCase {"disk_full", [](const QString &f) { makeData(f, 3); }, "^default\\.hrb\\.hrbtmp-",
            DataFileFault::NoSpace, false},
        // A crafted file whose statistics made the engine divide by zero at
        // every start, after it had been compacted over the start-up copy.
        FaultCase {"statistics_that_crash_the_planner",
            [](const QString &f) {
                makeData(f, 2);
                ASSERT_TRUE(
                    hrb::test::addCraftedSchema(f, kPassword, hrb::test::CraftedSchema::PlannerStatistics));
            },
            nullptr, DataFileFault::Damaged, false},
        FaultCase {"trigger",
            [](const QString &f) {
                makeData(f, 2);
                ASSERT_TRUE(hrb::test::addCraftedSchema(f, kPassword, hrb::test::CraftedSchema::Trigger));
            },
            nullptr, DataFileFault::Damaged, false}),
    hrb::test::byCaseName);

// An encrypted file without tables is what a first run keeps as its start-up
// copy: it is a data file of ours and checks like any other.
TEST(StartupCheckFile, EncryptedFileWithoutTablesIsSound)
{
    hrb::test::TempProgramFolder folder;
    {
        hrb::dao::Connection c;
        // Creating and closing the connection leaves an encrypted file with no tables.
        ASSERT_TRUE(c.create(folder.dataFile(), kPassword, hrb::dao::GeneralOrder).ok());
    }
    CHrbDaoRecordSet rs(folder.dataFile().toUtf8().constData(), kPassword);
    EXPECT_EQ(rs.InitDB(), 1) << rs.GetErrorMsg();
    EXPECT_EQ(rs.LastStartupReport().fault, DataFileFault::None);
}

// Each start killed during its compaction left a copy of up to the file's
// size in the data folder for good.
TEST(StartupCheckFile, AStartKilledDuringTheCompactionLeavesNothingAfterTheNextStart)
{
    hrb::test::TempProgramFolder folder;
    const QString data = folder.dataFile();
    makeData(data, 50);
    // With an older start-up copy in place, the start compacts.
    ASSERT_TRUE(QFile::copy(data, folder.filePath(QStringLiteral("data/default.BAK"))));
    // The first pattern stops at the rename of a nested temporary (a temporary of
    // default.hrb.hrbtmp-xxxxxxxx); the second stops at the rename of that first-level temporary.
    // Each killed child leaves its own files behind.
    for (const char *killedAt :
        {"^default\\.hrb\\.hrbtmp-[0-9a-f]{8}\\.hrbtmp-", "^default\\.hrb\\.hrbtmp-[0-9a-f]{8}$"}) {
        // Each start runs in a forked child so that SIGKILL ends only that child, while the parent
        // keeps the files it left.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The compacted copy is written whole; the kill comes before it is renamed.
            const QRegularExpression pattern(QString::fromUtf8(killedAt));
            hrb::files::setFaultHook([pattern](const QString &step, const QString &path) {
                if (step == QLatin1String("rename") && pattern.match(path.section(u'/', -1)).hasMatch())
                    ::raise(SIGKILL);
                // Returning false lets every other operation go ahead, so the child gets as far as
                // the matching rename.
                return false;
            });
            CHrbDaoRecordSet rs(data.toUtf8().constData(), kPassword);
            rs.InitDB();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that ended normally never reached the rename and would leave nothing for the
        // next start to remove.
        ASSERT_TRUE(WIFSIGNALED(status)) << killedAt;
    }
    const QStringList left = QDir(folder.dataFolder()).entryList(QDir::Files);
    // More than the data file and copy must be present, or the next start would have nothing to
    // clean.
    EXPECT_GT(left.size(), 2) << "the kills left temporary copies";
    // Something that is not ours stays.
    writeBytes(folder.filePath(QStringLiteral("data/default.hrb.mine")), "x");

    CHrbDaoRecordSet rs(data.toUtf8().constData(), kPassword);
    ASSERT_EQ(rs.InitDB(), 1) << rs.GetErrorMsg();
    // Only the program's own temporary names were removed; default.hrb.mine is kept.
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files, QDir::Name),
        (QStringList {QStringLiteral("default.BAK"), QStringLiteral("default.hrb"),
            QStringLiteral("default.hrb.mine")}));
    EXPECT_EQ(rowsIn(data), 50);
}

// Names an earlier build gave its temporaries (".tmp", ".new-xxxxxxxx") are
// names a person gives too: default.hrb.tmp or a backup's 20261215.hrb.tmp
// went at the next start or backup. Only the marked names go.
TEST(LeftoverCopies, OnlyTheProgramsOwnTemporaryNamesGo)
{
    hrb::test::TempProgramFolder folder;
    // These count as ours: default.hrb.hrbtmp- followed by hex digits, mixed case and six digits
    // included, optionally nested once more and optionally ending in -journal. An empty suffix, a
    // trailing .txt, a dash among the digits or another base name is not ours.
    const QStringList ours {"default.hrb.hrbtmp-0123abcd", "default.hrb.hrbtmp-0123abcd.hrbtmp-89abcdef",
        "default.hrb.hrbtmp-0123abcd.hrbtmp-89abcdef-journal", "default.hrb.hrbtmp-0123abcd-journal",
        "default.hrb.hrbtmp-a1B2c3"};
    const QStringList notOurs {"default.hrb", "default.hrb-journal", "default.BAK",
        "default.hrb.20250102030405", "default.hrb.tmp", "default.hrb.new-20261215",
        "default.hrb.new-0123abcd.tmp-89abcdef", "default.hrb.0123abcd.tmp", "default.hrb.backup",
        "default.hrb.hrbtmp-", "default.hrb.hrbtmp-0123abcd.txt", "default.hrb.hrbtmp-a1-2c3",
        "other.hrb.hrbtmp-0123abcd", "default.BAK.hrbtmp-0123abcd"};
    for (const QString &name : ours + notOurs)
        writeBytes(folder.filePath(QStringLiteral("data/") + name), "x");
    // Given the data file path, which names the folder and the base name the temporaries belong
    // to.
    hrb::db::removeLeftoverCopies(folder.dataFile());
    QStringList expected = notOurs;
    expected.sort();
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files, QDir::Name), expected);
}

} // namespace

namespace {

// A file written before owner-only modes came back 0644 at every exit that
// put the start-up copy back.
TEST(StartupCheckFile, AnOlderReadableFileComesOutOwnerOnly)
{
    hrb::test::TempProgramFolder folder;
    makeData(folder.dataFile(), 1);
    ASSERT_TRUE(QFile::setPermissions(folder.dataFile(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    CHrbDaoRecordSet rs(folder.dataFile().toUtf8().constData(), kPassword);
    ASSERT_EQ(rs.InitDB(), 1) << rs.GetErrorMsg();
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The mask keeps the nine owner, group and other bits and leaves out Qt's separate user bits,
    // so only the permission modes are compared.
    const auto mask = ownerOnly | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(folder.dataFile()).permissions() & mask, ownerOnly);
    // The start-up copy must come out owner-only too.
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("data/default.BAK"))).permissions() & mask, ownerOnly);
}

} // namespace

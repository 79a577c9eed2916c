#include "platform/dao/HotJournal.h"
#include "platform/dao/Connection.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CutShortWrite.h"
#include "platform/testing/PageSize.h"
#include "platform/testing/SaveCuts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using hrb::test::committedLedger;
using hrb::test::craftedJournal;
using hrb::test::CraftedRecord;
using hrb::test::cutsOfSave;
using hrb::test::firstPageWritten;
using hrb::test::ledgerAmounts;
using hrb::test::readBytes;
using hrb::test::SaveCut;
using hrb::test::withHeaderField;
using hrb::test::writeBytes;

const QByteArray kKey = "kopfet-7.3";

class HotJournal : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("default.hrb"));
    QString journal = hrb::dao::journalOf(file);

    void SetUp() override
    {
        hrb::dao::Connection c;
        ASSERT_TRUE(c.create(file, kKey, hrb::dao::GeneralOrder).ok());
        c.close();
        ASSERT_TRUE(hrb::test::addLedger(file, kKey));
        ASSERT_EQ(ledgerAmounts(file, kKey), committedLedger());
    }
    void TearDown() override { hrb::files::setFaultHook(nullptr); }

    // The ledger as the sqlcipher tool reads it.
    std::string toolSees()
    {
        return hrb::test::readWithKey(file, kKey.constData(),
            "SELECT Amount || ':' || count(*) FROM LEDGER GROUP BY Amount ORDER BY Amount;")
            .toStdString();
    }
};

// Each engine took the other's journal for an empty one and deleted it: the
// half-written change stayed in the file (rows 25 where 5 was committed).
TEST_F(HotJournal, ToolsCutShortChangeIsRolledBackInTheToolsForm)
{
    ASSERT_TRUE(hrb::test::toolCutShort(file, kKey));
    int pages = 0;
    const hrb::dao::Result r = hrb::dao::settleJournal(file, kKey, true, &pages);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_GT(pages, 0);
    EXPECT_FALSE(QFile::exists(journal)) << "deleted only once every page is back";
    EXPECT_EQ(toolSees(), committedLedger()) << "as the tool itself would have rolled it back";
    EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger());
}

TEST_F(HotJournal, OpeningWithTheEngineRollsBackTheToolsChangeToo)
{
    ASSERT_TRUE(hrb::test::toolCutShort(file, kKey));
    EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger());
    EXPECT_FALSE(QFile::exists(journal));
}

TEST_F(HotJournal, EnginesOwnJournalIsLeftToTheEngine)
{
    ASSERT_TRUE(hrb::test::engineCutShort(file, kKey));
    const QByteArray journalBytes = readBytes(journal);
    int pages = -1;
    ASSERT_TRUE(hrb::dao::settleJournal(file, kKey, true, &pages).ok());
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(readBytes(journal) == journalBytes) << "the journal is untouched";
    EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger());
    EXPECT_FALSE(QFile::exists(journal));
}

// The file put in place of itself by a compaction, as the start makes it.
void compactInPlace(const QString &file)
{
    const QString compacted = file + QStringLiteral(".compacted");
    ASSERT_TRUE(hrb::dao::compactFile(file, compacted, kKey, hrb::dao::GeneralOrder).ok());
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(compacted, file));
}

// Saves that keep the file's size, grow it, delete rows, and shrink it.
struct SaveCase
{
    const char *name;
    const char *sql;
    bool keepsSize; // not shrinking: no cut of the file may outrun its first page
};
HRB_CASE_FIXTURE(SaveKilled, HotJournal, SaveCase)

const SaveCase kSaves[] = {
    {"InPlace", "BEGIN; UPDATE LEDGER SET Amount = 25 WHERE rowid % 150 = 0; COMMIT;", true},
    {"Grows", "BEGIN; INSERT INTO LEDGER SELECT 7, hex(randomblob(300)) FROM LEDGER LIMIT 40; COMMIT;", true},
    {"Deletes", "BEGIN; DELETE FROM LEDGER WHERE rowid % 3 = 0; COMMIT;", true},
    {"Shrinks", "VACUUM;", false},
};

// The program's own journal, wherever the kill came, is played back to the
// last save; once it is gone, the save is there.
void expectEveryCutRollsBack(const QString &file, const SaveCase &save, bool compacted)
{
    {
        hrb::dao::Connection c;
        ASSERT_TRUE(c.open(file, kKey).ok());
        ASSERT_EQ(sqlite3_exec(c.handle(), "DELETE FROM LEDGER WHERE rowid > 400", nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    if (compacted)
        compactInPlace(file);
    const std::string before = ledgerAmounts(file, kKey);
    const std::vector<SaveCut> cuts = cutsOfSave(file, kKey, save.sql);
    ASSERT_GT(cuts.size(), 4u);
    const std::string after = ledgerAmounts(file, kKey);
    int played = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        ASSERT_TRUE(hrb::test::putCut(file, cuts[i]));
        const hrb::dao::Result r = hrb::dao::settleJournal(file, kKey, true);
        ASSERT_TRUE(r.ok()) << "cut " << i << ": " << r.text().toStdString();
        EXPECT_EQ(ledgerAmounts(file, kKey), cuts[i].committed ? after : before) << "cut " << i;
        played += cuts[i].journal && cuts[i].file != cuts[0].file;
    }
    EXPECT_GT(played, 0) << "some cuts left a half-written file";
    if (!save.keepsSize)
        return;
    // A power cut before the file was synced: every page of the commit on
    // the disk but the first.
    SaveCut lost = cuts[cuts.size() - 2];
    ASSERT_TRUE(lost.journal && !lost.committed);
    lost.file.replace(0, 4096, cuts[0].file.left(4096));
    ASSERT_TRUE(hrb::test::putCut(file, lost));
    ASSERT_TRUE(hrb::dao::settleJournal(file, kKey, true).ok());
    EXPECT_EQ(ledgerAmounts(file, kKey), before);
}

TEST_P(SaveKilled, AtEveryWriteRollsBackToTheLastSave)
{
    expectEveryCutRollsBack(file, GetParam(), false);
}

// A compaction marks its file as no other: the journal of the first save
// after it carries the same mark and still plays.
TEST_P(SaveKilled, RightAfterACompactionAtEveryWriteRollsBackToTheLastSave)
{
    expectEveryCutRollsBack(file, GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveKilled, ::testing::ValuesIn(kSaves), hrb::test::byCaseName);

// The first save after a compaction killed, and another copy of the
// household put over the file by hand: a backup made right after the
// compaction (the same first page but for its mark), or a copy of a file
// compacted earlier with one save since (its counter one up). The journal
// was played into either: the backup silently held part of the later
// edits, the copy was torn. Now the file stays the copy as it was put
// there.
struct CopyCase
{
    const char *name;
    bool handCopyOfAnEarlierCompaction; // else a backup of the compacted file
    const char *save; // the save that was killed
};
HRB_CASE_FIXTURE(CopyOfTheHousehold, HotJournal, CopyCase)

TEST_P(CopyOfTheHousehold, GetsNoJournalOfTheFirstSaveAfterACompaction)
{
    const CopyCase &c = GetParam();
    const QString copy = folder.filePath(QStringLiteral("copy.hrb"));
    if (c.handCopyOfAnEarlierCompaction) {
        compactInPlace(file);
        hrb::dao::Connection s;
        ASSERT_TRUE(s.open(file, kKey).ok());
        ASSERT_EQ(sqlite3_exec(s.handle(), "UPDATE LEDGER SET Amount = 6 WHERE rowid % 7 = 0", nullptr,
                      nullptr, nullptr),
            SQLITE_OK);
        s.close();
        ASSERT_TRUE(QFile::copy(file, copy));
        compactInPlace(file);
    } else {
        compactInPlace(file);
        ASSERT_TRUE(hrb::dao::compactFile(file, copy, kKey, hrb::dao::GeneralOrder).ok());
        ASSERT_EQ(QFileInfo(copy).size(), QFileInfo(file).size());
    }
    const QByteArray copyBytes = readBytes(copy);
    const std::string copyLedger = ledgerAmounts(copy, kKey);
    const std::vector<SaveCut> cuts = cutsOfSave(file, kKey, c.save);
    ASSERT_GT(cuts.size(), 4u);
    int refused = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        if (!cuts[i].journal)
            continue;
        ASSERT_TRUE(hrb::test::putCut(file, {copyBytes, cuts[i].journal, false}));
        const hrb::dao::Result r = hrb::dao::settleJournal(file, kKey, true);
        if (!r.ok()) {
            EXPECT_EQ(r.code(), hrb::dao::UnfinishedJournal) << "cut " << i << ": " << r.text().toStdString();
            EXPECT_TRUE(readBytes(journal) == *cuts[i].journal)
                << "cut " << i << ": the journal is untouched";
            hrb::dao::Connection opened;
            EXPECT_EQ(opened.open(file, kKey).code(), hrb::dao::UnfinishedJournal) << "cut " << i;
            ++refused;
        } else {
            // No change yet (its header unwritten): the engine plays nothing.
            EXPECT_EQ(ledgerAmounts(file, kKey), copyLedger) << "cut " << i;
        }
        EXPECT_TRUE(readBytes(file) == copyBytes) << "cut " << i << ": the copy as it was put there";
    }
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyOfTheHousehold,
    ::testing::Values(CopyCase {"BackupOfTheCompactedFileOneSaveCut", false, kSaves[0].sql},
        CopyCase {"BackupOfTheCompactedFileBigSaveCut", false, kSaves[1].sql},
        CopyCase {"HandCopyAfterASaveFollowingAnEarlierCompactionOneSaveCut", true, kSaves[0].sql},
        CopyCase {"HandCopyAfterASaveFollowingAnEarlierCompactionBigSaveCut", true, kSaves[1].sql}),
    hrb::test::byCaseName);

// A power cut while the commit wrote the first page, on a disk of 512-byte
// sectors: the new page up to a sector, the old one after it; the rest of
// the commit's writes on the disk or not, in any order. The journal was
// refused since the file's first page is signed by no one, and every start
// ended at the password box.
struct TornCase
{
    std::string name;
    int tornAfter;
    SaveCase save;
};
HRB_CASE_FIXTURE(TornFirstPage, HotJournal, TornCase)

TEST_P(TornFirstPage, BesideItsOwnJournalIsRolledBack)
{
    const TornCase &c = GetParam();
    compactInPlace(file);
    const std::string before = ledgerAmounts(file, kKey);
    const std::vector<SaveCut> cuts = cutsOfSave(file, kKey, c.save.sql);
    ASSERT_GT(cuts.size(), 4u);
    const QByteArray oldFirst = cuts[0].file.left(4096);
    const QByteArray newFirst = cuts[firstPageWritten(cuts)].file.left(4096);
    // Nothing else of the commit on the disk, or all of it.
    for (const bool withTheRest : {false, true}) {
        const std::optional<SaveCut> torn = hrb::test::tornFirstPage(cuts, c.tornAfter, withTheRest);
        ASSERT_TRUE(torn);
        ASSERT_FALSE(torn->file.left(4096) == oldFirst || torn->file.left(4096) == newFirst);
        ASSERT_TRUE(hrb::test::putCut(file, *torn));
        const hrb::dao::Result r = hrb::dao::settleJournal(file, kKey, true);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(ledgerAmounts(file, kKey), before);
        EXPECT_FALSE(QFile::exists(journal));
        hrb::dao::Connection opened;
        ASSERT_TRUE(opened.open(file, kKey).ok());
        EXPECT_TRUE(opened.passesQuickCheck());
    }
}

std::vector<TornCase> tornCases()
{
    std::vector<TornCase> rows;
    for (const SaveCase &save : kSaves)
        for (int after : {512, 2048, 3584})
            rows.push_back({std::string(save.name) + "After" + std::to_string(after), after, save});
    return rows;
}
INSTANTIATE_TEST_SUITE_P(Cases, TornFirstPage, ::testing::ValuesIn(tornCases()), hrb::test::byCaseName);

// A first page that only looks torn: its tail is not the journal's copy of
// it (a byte changed, or the journal of a save in another copy of the
// household). Nothing proves whose the journal is: both stay as they are.
struct UnprovedTearCase
{
    const char *name;
    bool journalOfAnotherCopy; // else a byte of the old tail changed
};
HRB_CASE_FIXTURE(UnprovedTear, HotJournal, UnprovedTearCase)

TEST_P(UnprovedTear, LeavesFileAndJournalAsTheyAre)
{
    compactInPlace(file);
    const QString other = folder.filePath(QStringLiteral("other.hrb"));
    ASSERT_TRUE(hrb::dao::compactFile(file, other, kKey, hrb::dao::GeneralOrder).ok());
    const std::vector<SaveCut> cuts = cutsOfSave(file, kKey, kSaves[0].sql);
    const size_t written = firstPageWritten(cuts);
    ASSERT_GT(written, 0u);
    SaveCut torn = cuts[written];
    torn.file.replace(2048, 2048, cuts[0].file.mid(2048, 2048));
    if (GetParam().journalOfAnotherCopy) {
        const std::vector<SaveCut> others = cutsOfSave(other, kKey, kSaves[0].sql);
        const size_t otherWritten = firstPageWritten(others);
        ASSERT_GT(otherWritten, 0u);
        torn.journal = others[otherWritten].journal;
    } else {
        torn.file[4000] = char(torn.file[4000] ^ 0x01);
    }
    ASSERT_TRUE(hrb::test::putCut(file, torn));
    const QByteArray fileBytes = readBytes(file);
    const QByteArray journalBytes = readBytes(journal);
    EXPECT_EQ(hrb::dao::settleJournal(file, kKey, true).code(), hrb::dao::UnfinishedJournal);
    hrb::dao::Connection opened;
    EXPECT_EQ(opened.open(file, kKey).code(), hrb::dao::UnfinishedJournal);
    EXPECT_TRUE(readBytes(file) == fileBytes) << "the data file is untouched";
    EXPECT_TRUE(readBytes(journal) == journalBytes) << "the journal is untouched";
}

INSTANTIATE_TEST_SUITE_P(Cases, UnprovedTear,
    ::testing::Values(
        UnprovedTearCase {"TailChanged", false}, UnprovedTearCase {"JournalOfAnotherCopy", true}),
    hrb::test::byCaseName);

// A backup of the same household (same password, same salt) put over the
// data file by hand after a save was killed: the journal was played into
// it, leaving neither the backup nor the session. The journal is not of
// the file's present state; both stay as they are.
struct BackupCase
{
    const char *name;
    // What the household saved after the backup was made.
    const char *savedSince;
    bool compacted; // the backup as the program makes it, or a plain copy
    bool byTool; // the change cut short by the sqlcipher tool
    int size; // the backup's against the session's: -1 smaller, 0 the same, 1 larger
};
HRB_CASE_FIXTURE(BackupPutOver, HotJournal, BackupCase)

constexpr char kSameSize[] = "UPDATE LEDGER SET Amount = 6 WHERE rowid % 5 = 0";
constexpr char kGrow[] = "INSERT INTO LEDGER SELECT 7, hex(randomblob(300)) FROM LEDGER LIMIT 100";
constexpr char kShrink[] = "DELETE FROM LEDGER WHERE rowid > 800; VACUUM;";

TEST_P(BackupPutOver, JournalOfTheKilledSaveIsNotPlayedIntoIt)
{
    const BackupCase &c = GetParam();
    const QString backup = folder.filePath(QStringLiteral("backup.hrb"));
    if (c.compacted)
        ASSERT_TRUE(hrb::dao::compactFile(file, backup, kKey, hrb::dao::GeneralOrder).ok());
    else
        ASSERT_TRUE(QFile::copy(file, backup));
    {
        hrb::dao::Connection s;
        ASSERT_TRUE(s.open(file, kKey).ok());
        ASSERT_EQ(sqlite3_exec(s.handle(), c.savedSince, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const QByteArray backupBytes = readBytes(backup);
    const qint64 sessionSize = QFileInfo(file).size();
    std::vector<SaveCut> cuts;
    if (c.byTool) {
        ASSERT_TRUE(hrb::test::toolCutShort(file, kKey));
        cuts.push_back({readBytes(file), readBytes(journal), false});
    } else {
        cuts = cutsOfSave(file, kKey, "BEGIN; UPDATE LEDGER SET Amount = 25 WHERE rowid % 150 = 0; COMMIT;");
    }
    int refused = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        if (!cuts[i].journal)
            continue;
        ASSERT_TRUE(hrb::test::putCut(file, {backupBytes, cuts[i].journal, false}));
        const hrb::dao::Result r = hrb::dao::settleJournal(file, kKey, true);
        // Only a journal that plays nothing passes: the file is the backup still.
        if (!r.ok()) {
            EXPECT_EQ(r.code(), hrb::dao::UnfinishedJournal) << "cut " << i << ": " << r.text().toStdString();
            EXPECT_TRUE(readBytes(journal) == *cuts[i].journal) << "cut " << i;
            ++refused;
        }
        EXPECT_TRUE(readBytes(file) == backupBytes) << "cut " << i << ": the backup as it was put there";
    }
    EXPECT_GT(refused, 0);
    const qint64 backupSize = backupBytes.size();
    EXPECT_EQ(backupSize < sessionSize ? -1 : backupSize > sessionSize ? 1 : 0, c.size);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupPutOver,
    ::testing::Values(BackupCase {"SameSize", kSameSize, false, false, 0},
        BackupCase {"Smaller", kGrow, false, false, -1}, BackupCase {"Larger", kShrink, false, false, 1},
        BackupCase {"CompactedSmaller", kGrow, true, false, -1},
        BackupCase {"ToolSameSize", kSameSize, false, true, 0},
        BackupCase {"ToolSmaller", kGrow, false, true, -1},
        BackupCase {"ToolLarger", kShrink, false, true, 1}),
    hrb::test::byCaseName);

// A journal neither form explains is never deleted and nothing is written:
// the right password, or whoever knows what it is, can still roll it back.
struct UnexplainedCase
{
    const char *name;
    bool byTool;
    QByteArray password;
    bool damageFirstRecord;
};
HRB_CASE_FIXTURE(UnexplainedJournal, HotJournal, UnexplainedCase)

TEST_P(UnexplainedJournal, LeavesFileAndJournalAsTheyAre)
{
    const UnexplainedCase &c = GetParam();
    ASSERT_TRUE(c.byTool ? hrb::test::toolCutShort(file, kKey) : hrb::test::engineCutShort(file, kKey));
    if (c.damageFirstRecord) {
        // A byte the checksum counts, in the first page of the first record.
        QFile j(journal);
        ASSERT_TRUE(j.open(QIODevice::ReadWrite));
        const qint64 at = 512 + 4 + 4096 - 200;
        ASSERT_TRUE(j.seek(at));
        const char was = j.read(1).at(0);
        ASSERT_TRUE(j.seek(at));
        ASSERT_EQ(j.write(QByteArray(1, char(was ^ 0x5a))), 1);
    }
    const QByteArray fileBytes = readBytes(file);
    const QByteArray journalBytes = readBytes(journal);
    const hrb::dao::Result r = hrb::dao::settleJournal(file, c.password, true);
    EXPECT_EQ(r.code(), hrb::dao::UnfinishedJournal);
    hrb::dao::Connection opened;
    EXPECT_EQ(opened.open(file, c.password).code(), hrb::dao::UnfinishedJournal);
    EXPECT_TRUE(readBytes(file) == fileBytes) << "the data file is untouched";
    EXPECT_TRUE(readBytes(journal) == journalBytes) << "the journal is untouched";
    if (!c.damageFirstRecord) {
        EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger()) << "the right password rolls it back";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnexplainedJournal,
    ::testing::Values(UnexplainedCase {"EnginesJournalUnderAnotherPassword", false, "another", false},
        UnexplainedCase {"EnginesJournalDamaged", false, kKey, true},
        UnexplainedCase {"ToolsJournalDamaged", true, kKey, true}),
    hrb::test::byCaseName);

// The tool in a transaction: its journal is in use, not left behind.
struct HeldCase
{
    const char *name;
    const char *sql;
    bool journal;
};
HRB_CASE_FIXTURE(ToolHoldsTheFile, HotJournal, HeldCase)

TEST_P(ToolHoldsTheFile, IsBusyAndNothingIsTouched)
{
    const HeldCase &c = GetParam();
    QProcess tool;
    ASSERT_TRUE(hrb::test::toolHolds(tool, file, kKey, c.sql));
    ASSERT_EQ(QFile::exists(journal), c.journal);
    const QByteArray fileBytes = readBytes(file);
    const QByteArray journalBytes = readBytes(journal);
    EXPECT_EQ(hrb::dao::settleJournal(file, kKey, true).code(), hrb::dao::Busy);
    EXPECT_TRUE(readBytes(file) == fileBytes) << "the data file is untouched";
    EXPECT_TRUE(readBytes(journal) == journalBytes) << "the journal is untouched";
    tool.kill();
    tool.waitForFinished();
    // Now it is left behind, and rolled back.
    EXPECT_TRUE(hrb::dao::settleJournal(file, kKey, true).ok());
    EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger());
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolHoldsTheFile,
    ::testing::Values(HeldCase {"Exclusive", "BEGIN EXCLUSIVE;", false},
        HeldCase {"ReservedBeforeAnyWrite", "BEGIN IMMEDIATE;", false},
        HeldCase {
            "InTheMiddleOfAChange", "BEGIN; UPDATE LEDGER SET Amount = 25, Memo = Memo || 'changed';", true}),
    hrb::test::byCaseName);

TEST_F(HotJournal, LockedFileOpensAsBusyNotDamaged)
{
    QProcess tool;
    ASSERT_TRUE(hrb::test::toolHolds(tool, file, kKey, "BEGIN EXCLUSIVE;"));
    hrb::dao::Connection c;
    EXPECT_EQ(c.open(file, kKey).code(), hrb::dao::Busy);
    tool.kill();
    tool.waitForFinished();
}

// The roll-back itself cut short (a full disk, a kill): the journal stays,
// and the next try puts every page back.
TEST_F(HotJournal, RollBackThatFailsHalfwayIsDoneAgainWhole)
{
    ASSERT_TRUE(hrb::test::toolCutShort(file, kKey));
    int writes = 0;
    hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        return step == QLatin1String("write") && path.endsWith(QLatin1String("default.hrb")) && ++writes > 3;
    });
    const hrb::dao::Result failed = hrb::dao::settleJournal(file, kKey, true);
    hrb::files::setFaultHook(nullptr);
    EXPECT_EQ(failed.code(), hrb::dao::DiskFull);
    ASSERT_TRUE(QFile::exists(journal));
    EXPECT_TRUE(hrb::dao::settleJournal(file, kKey, true).ok());
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger());
}

// The tool cut off on another household file left its journal, which came
// beside the data file (a copy, a restore by hand, a sync tool). Its
// checksums hold, as anyone can make them: its pages under another key were
// played into the file, and no password read it again.
struct ForeignCase
{
    const char *name;
    QByteArray othersPassword;
};
HRB_CASE_FIXTURE(ForeignJournal, HotJournal, ForeignCase)

TEST_P(ForeignJournal, IsNotPlayedIntoTheFile)
{
    const QByteArray foreign = hrb::test::othersToolJournal(folder.path(), GetParam().othersPassword);
    ASSERT_FALSE(foreign.isEmpty());
    ASSERT_TRUE(writeBytes(journal, foreign));
    const QByteArray fileBytes = readBytes(file);
    EXPECT_EQ(hrb::dao::settleJournal(file, kKey, true).code(), hrb::dao::UnfinishedJournal);
    hrb::dao::Connection opened;
    EXPECT_EQ(opened.open(file, kKey).code(), hrb::dao::UnfinishedJournal);
    EXPECT_TRUE(readBytes(file) == fileBytes) << "the data file is untouched";
    EXPECT_TRUE(readBytes(journal) == foreign) << "the journal is untouched";
    // Taken away, the file is as it was.
    ASSERT_TRUE(QFile::remove(journal));
    EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger());
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignJournal,
    ::testing::Values(ForeignCase {"AnotherPassword", "another"}, ForeignCase {"SamePassword", kKey}),
    hrb::test::byCaseName);

// Headers whose sizes nothing vouched for emptied the file, cut it to one
// page, or made it 4 GiB and more long.
struct SizesCase
{
    const char *name;
    // The journal, from the data file's bytes and a real journal of the
    // tool cut off in it.
    std::function<QByteArray(const QByteArray &file, const QByteArray &toolJournal)> journal;
};
HRB_CASE_FIXTURE(UnexplainedSizes, HotJournal, SizesCase)

TEST_P(UnexplainedSizes, LeaveFileAndJournalAsTheyAre)
{
    ASSERT_TRUE(hrb::test::toolCutShort(file, kKey));
    const QByteArray toolJournal = readBytes(journal);
    const QByteArray crafted = GetParam().journal(readBytes(file), toolJournal);
    ASSERT_TRUE(writeBytes(journal, crafted));
    const QByteArray fileBytes = readBytes(file);
    EXPECT_EQ(hrb::dao::settleJournal(file, kKey, true).code(), hrb::dao::UnfinishedJournal);
    hrb::dao::Connection opened;
    EXPECT_EQ(opened.open(file, kKey).code(), hrb::dao::UnfinishedJournal);
    EXPECT_TRUE(readBytes(file) == fileBytes) << "the data file is untouched";
    EXPECT_TRUE(readBytes(journal) == crafted) << "the journal is untouched";
    // The tool's own journal put back, the change goes back as before.
    ASSERT_TRUE(writeBytes(journal, toolJournal));
    EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnexplainedSizes,
    ::testing::Values(SizesCase {"HeaderOnlyOriginalSizeZero",
                          [](const QByteArray &, const QByteArray &) { return craftedJournal(0, 4096, {}); }},
        SizesCase {"HeaderOnlyOriginalSizeOne",
            [](const QByteArray &, const QByteArray &) { return craftedJournal(1, 4096, {}); }},
        SizesCase {"CraftedFirstPageOriginalSizeOne",
            [](const QByteArray &f, const QByteArray &) {
                QByteArray page = f.left(4096);
                page[100] = char(page[100] ^ 1);
                return craftedJournal(1, 4096, {CraftedRecord {1, page}});
            }},
        SizesCase {"FilesOwnFirstPageOriginalSizeOne",
            [](const QByteArray &f, const QByteArray &) {
                return craftedJournal(1, 4096, {CraftedRecord {1, f.left(4096)}});
            }},
        SizesCase {"ToolsJournalOriginalSizeHuge",
            [](const QByteArray &, const QByteArray &j) { return withHeaderField(j, 16, 1u << 20); }},
        SizesCase {"ToolsJournalOriginalSizeAllOnes",
            [](const QByteArray &, const QByteArray &j) { return withHeaderField(j, 16, 0xffffffffu); }},
        SizesCase {"ToolsJournalOriginalSizeOne",
            [](const QByteArray &, const QByteArray &j) { return withHeaderField(j, 16, 1); }},
        SizesCase {"HeaderOnlyPageSize512",
            [](const QByteArray &, const QByteArray &) { return craftedJournal(1, 512, {}); }},
        SizesCase {"HeaderOnlyPageSize65536",
            [](const QByteArray &, const QByteArray &) { return craftedJournal(1, 65536, {}); }},
        SizesCase {"ToolsJournalPageSize512",
            [](const QByteArray &, const QByteArray &j) { return withHeaderField(j, 24, 512); }},
        SizesCase {"RecordsOnlyBeyondAShorterOriginalSize",
            [](const QByteArray &f, const QByteArray &) {
                return craftedJournal(2, 4096, {CraftedRecord {quint32(f.size() / 4096), f.right(4096)}});
            }}),
    hrb::test::byCaseName);

// A journal that changes nothing goes as the engine would let it: a record
// only beyond the file's size (the engine skips it) is no damage.
TEST_F(HotJournal, JournalThatChangesNothingGoesAndTheFileIsSound)
{
    const QByteArray fileBytes = readBytes(file);
    const quint32 pages = quint32(fileBytes.size() / 4096);
    ASSERT_TRUE(
        writeBytes(journal, craftedJournal(pages, 4096, {CraftedRecord {pages + 3, QByteArray(64, 'x')}})));
    int put = -1;
    ASSERT_TRUE(hrb::dao::settleJournal(file, kKey, true, &put).ok());
    EXPECT_EQ(put, 0);
    {
        hrb::dao::Connection c;
        const hrb::dao::Result r = c.open(file, kKey);
        EXPECT_TRUE(r.ok()) << r.code() << " " << r.text().toStdString();
    }
    EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger());
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(readBytes(file) == fileBytes);
}

// A save cut at each of its writes: a journal whose header is not finished
// (empty, or its first byte still cleared) holds no change and goes; one
// whose header is finished stays for the engine to play. The file is the
// last save's either way.
TEST_F(HotJournal, OnlyAJournalThatHoldsNoChangeIsRemoved)
{
    const std::vector<SaveCut> cuts = cutsOfSave(file, kKey, kSaves[0].sql);
    int removed = 0;
    int kept = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const SaveCut &cut = cuts[i];
        if (!cut.journal)
            continue;
        SCOPED_TRACE("cut " + std::to_string(i));
        ASSERT_TRUE(hrb::test::putCut(file, cut));
        const bool noChange = cut.journal->isEmpty() || cut.journal->at(0) == 0;
        const hrb::dao::Result r = hrb::dao::removeJournalWithoutChange(file);
        if (noChange) {
            EXPECT_TRUE(r.ok()) << r.text().toStdString();
            EXPECT_FALSE(QFile::exists(journal));
            ++removed;
        } else {
            EXPECT_EQ(r.code(), hrb::dao::UnfinishedJournal) << r.text().toStdString();
            EXPECT_TRUE(readBytes(journal) == *cut.journal);
            ++kept;
        }
        EXPECT_EQ(ledgerAmounts(file, kKey), committedLedger());
    }
    EXPECT_GT(removed, 1) << "no cut left an empty journal and one with its header cleared";
    EXPECT_GT(kept, 0);
    EXPECT_TRUE(hrb::dao::removeJournalWithoutChange(file).ok()) << "no journal: nothing to do";
}

// A writer in the middle of a change: its journal's header is not written
// until it commits, and the journal is in use.
TEST_F(HotJournal, JournalOfAWriterAtWorkStays)
{
    hrb::dao::Connection writer;
    ASSERT_TRUE(writer.open(file, kKey).ok());
    ASSERT_EQ(sqlite3_exec(writer.handle(), "BEGIN; UPDATE LEDGER SET Amount = 25 WHERE rowid = 1;", nullptr,
                  nullptr, nullptr),
        SQLITE_OK);
    const QByteArray journalBytes = readBytes(journal);
    ASSERT_FALSE(journalBytes.isEmpty());
    ASSERT_EQ(journalBytes.at(0), 0);
    EXPECT_EQ(hrb::dao::removeJournalWithoutChange(file).code(), hrb::dao::Busy);
    EXPECT_TRUE(readBytes(journal) == journalBytes);
    EXPECT_EQ(sqlite3_exec(writer.handle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
}

// A pipe as the journal made every open wait for ever; a folder or a
// dangling link was taken for a folder the program cannot write.
struct NotAFileCase
{
    const char *name;
    std::function<bool(const QString &path)> make;
};
HRB_CASE_FIXTURE(JournalNotAFile, HotJournal, NotAFileCase)

TEST_P(JournalNotAFile, IsOpenedByNoOne)
{
    ASSERT_TRUE(GetParam().make(journal));
    const QByteArray fileBytes = readBytes(file);
    EXPECT_EQ(hrb::dao::settleJournal(file, kKey, true).code(), hrb::dao::JournalNotAFile);
    EXPECT_EQ(hrb::dao::settleJournal(file, kKey, false).code(), hrb::dao::JournalNotAFile);
    hrb::dao::Connection opened;
    EXPECT_EQ(opened.open(file, kKey).code(), hrb::dao::JournalNotAFile);
    EXPECT_TRUE(readBytes(file) == fileBytes);
    struct stat st;
    EXPECT_EQ(::lstat(QFile::encodeName(journal).constData(), &st), 0) << "left where it is";
}

const NotAFileCase kNotAFile[] = {
    {"Pipe", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
    {"Folder", [](const QString &p) { return QDir().mkdir(p); }},
    {"DanglingLink",
        [](const QString &p) { return ::symlink("nowhere-at-all", QFile::encodeName(p).constData()) == 0; }},
};
INSTANTIATE_TEST_SUITE_P(Cases, JournalNotAFile, ::testing::ValuesIn(kNotAFile), hrb::test::byCaseName);

TEST_F(HotJournal, PipeAsTheFileIsOpenedByNoOne)
{
    const QString pipe = folder.filePath(QStringLiteral("pipe.hrb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(hrb::dao::settleJournal(pipe, kKey, true).code(), hrb::dao::NotAFile);
    hrb::dao::Connection opened;
    EXPECT_EQ(opened.open(pipe, kKey).code(), hrb::dao::NotAFile);
}

} // namespace

/*
 * Drives CHrbBackupRestore through a fixture that builds a temporary program folder whose data
 * file and start-up copy both hold three rows, with the host's callbacks replaced by counters and
 * the dialogs by queues. A test enqueues the paths and typed passwords the dialogs will answer; an
 * empty queue answers as a cancel. Results are read back as row names, file bytes, recorded
 * message-box texts and the counters. Parameterized suites inject failures through a predicate on
 * a file step and its path, or craft journals and non-file paths beside a backup. The last two
 * tests open the real file dialog in a child process on the offscreen platform.
 */
#include "app/backup/BackupNames.h"
#include "app/backup/HrbBackupRestore.h"
#include "app/backup/tests/BackupTestData.h"
#include "app/startup/JapaneseQt.h"

#include "db/StartupCopy.h"
#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CraftedPages.h"
#include "platform/testing/CraftedSchema.h"
#include "platform/testing/CutShortWrite.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PageSize.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QProcess>
#include <QQueue>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using hrb::app::BackupDialogs;
using hrb::app::BackupHost;
using hrb::app::CHrbBackupRestore;
using namespace hrb::test;

namespace {

// The row names SetUp leaves in both the data file and the start-up copy; names() of either file
// is compared with this list.
const QStringList kStartRows {QStringLiteral("r0"), QStringLiteral("r1"), QStringLiteral("r2")};

// A file that cannot be opened reads as the marker text rather than as empty bytes, so a missing
// file and a zero-byte file compare as different.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A program folder whose data file holds three rows and whose start-up
// copy holds the same, as after a start; the host's calls are counted.
class BackupRestoreTest : public ::testing::Test
{
protected:
    // The start-up copy is taken after the rows are added, so both files hold the same three rows,
    // as after a start. An ASSERT here ends the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir().mkpath(folder.dataFolder()));
        ASSERT_TRUE(QDir().mkpath(backups()));
        ASSERT_TRUE(addRows(folder.dataFile(), 3));
        ASSERT_TRUE(hrb::files::copyReplace(folder.dataFile(), startupCopy()));
    }

    QString backups() const { return folder.filePath(QStringLiteral("backups")); }
    QString backupFile(const QString &name = QStringLiteral("b.hrb")) const
    {
        return backups() + QLatin1Char('/') + name;
    }
    // The start-up copy's path is derived from the data file's path, the same way the command
    // under test finds it.
    QString startupCopy() const { return hrb::startupCopyPath(folder.dataFile()); }

    // Each call builds fresh lambdas that capture the fixture, so the counters add up across every
    // command() made in one test. dataCount reads the data file's row names on each call, so after
    // a restore it counts the restored rows; an unreadable file counts as zero. hasActiveModule
    // always answers true, so every successful restore goes through the reload path. owner,
    // leaveUse and enterUse stay empty, which the host struct says are skipped.
    BackupHost host()
    {
        BackupHost h;
        h.iniFile = folder.iniFile();
        h.dataFile = folder.dataFile();
        h.password = kKey;
        // changeCheckResult is 1 unless a test sets it; 0 makes both commands stop.
        h.changeCheck = [this] { return changeCheckResult; };
        h.databaseClose = [this] { ++closed; };
        h.enableCalendar = [this](bool enable) { calendar.append(enable); };
        h.hasActiveModule = [] { return true; };
        h.reloadList = [this] { ++reloaded; };
        h.dataCount = [this] { return int(names(folder.dataFile()).value_or(QStringList()).size()); };
        h.newCardWithoutPrompt = [this] { ++newCards; };
        h.selectRecord = [this](int index) { selected.append(index); };
        h.setDataChanged = [this] { dataChanged = true; };
        // Login passwords are read and compared through the test data's password table, so a test
        // can store one in a backup with the same table.
        h.login = plainPasswordTable();
        return h;
    }

    // chooseTarget and chooseSource share one lambda and one queue, so a test enqueues the path
    // for whichever command it runs next. Every call records "folder|name" before it dequeues, the
    // cancelling call included. That is why three refused paths followed by a cancel show four
    // offers.
    BackupDialogs dialogs()
    {
        BackupDialogs d;
        auto next = [this](QWidget *, const QString &dir, const QString &name) -> std::optional<QString> {
            offered.append(dir + QLatin1Char('|') + name);
            if (paths.isEmpty())
                return std::nullopt;
            return paths.dequeue();
        };
        d.chooseTarget = next;
        d.chooseSource = next;
        // With no typed text queued the password dialog answers as cancelled. A restore of a file
        // with no login password should not ask at all, so most tests queue nothing here.
        d.askPassword = [this](QWidget *) -> std::optional<QString> {
            if (typed.isEmpty())
                return std::nullopt;
            return typed.dequeue();
        };
        // The pause is recorded in milliseconds instead of slept, so the wrong-password test runs
        // at once and can check each delay.
        d.wait = [this](int ms) { waits.append(ms); };
        return d;
    }

    // Every command gets a new object with new host and dialog callbacks, while the queues and
    // counters stay in the fixture.
    CHrbBackupRestore command() { return CHrbBackupRestore(host(), dialogs()); }

    TempProgramFolder folder;
    // Records each message box's text instead of showing it; tests compare texts() and clear() it
    // between cases.
    MessageBoxRecorder boxes;
    QQueue<QString> paths;
    QQueue<QString> typed;
    QStringList offered;
    QList<int> waits;
    // The value changeCheck returns: 1 lets the command go on, 0 stops it before any dialog.
    int changeCheckResult = 1;
    int closed = 0;
    int reloaded = 0;
    int newCards = 0;
    QList<int> selected;
    QList<bool> calendar;
    bool dataChanged = false;
};

// A full round trip: back up the three start rows, add two more rows, then restore the backup.
TEST_F(BackupRestoreTest, BackupThenRestoreBringsBackTheBackedUpRecords)
{
    paths.enqueue(backupFile());
    // On failure the recorded box texts are printed, so the reason for a false result shows in the
    // test output.
    ASSERT_TRUE(command().OnBackup()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(names(backupFile()), kStartRows);
    EXPECT_EQ(closed, 1);
    // A backup closes the module's database once but does not mark the data file as changed.
    EXPECT_FALSE(dataChanged) << "a backup leaves the data file as it was";

    // The two extra rows make the restore visible: afterwards only the three backed-up rows may
    // remain.
    ASSERT_TRUE(addRows(folder.dataFile(), 2, QStringLiteral("later")));
    paths.enqueue(backupFile());
    ASSERT_TRUE(command().OnRestore()) << boxes.texts().join(u'\n').toStdString();

    EXPECT_EQ(names(folder.dataFile()), kStartRows);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(dataChanged);
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(selected, QList<int> {0});
    // Each command turns the calendar off and on again, so two commands give off, on, off, on.
    EXPECT_EQ(calendar, (QList<bool> {false, true, false, true}));
    // Only the data file and its start-up copy may remain in the data folder after a restore.
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

// Backups are written in the program's 4 KB pages; one of 1 KB pages from
// an earlier build still restores, into 4 KB pages.
// Without the check program (an install cut short) neither file can be
// checked: each command says which program is missing, writes no backup
// and reads nothing; neither file is called damaged.
TEST_F(BackupRestoreTest, WithoutTheCheckProgramNothingIsWrittenOrRead)
{
    // A backup is written while the check program is still there, so the later comparison has real
    // bytes to compare.
    paths.enqueue(backupFile());
    ASSERT_TRUE(command().OnBackup()) << boxes.texts().join(u'\n').toStdString();
    const QByteArray backup = readAll(backupFile());
    const QByteArray working = readAll(folder.dataFile());
    const hrb::test::ProgramFolderInUse inUse(folder.path());
    const QString check = folder.filePath(QStringLiteral("HrbCheck"));
    // Removing the check program makes each command's check fail to start.
    ASSERT_TRUE(QFile::remove(check));
    // The expected missing-program text names the full path of the removed program.
    const QString missing
        = QStringLiteral("ファイルを確認するプログラム\n\"%1\"\nが見つからないか起動できないため、"
                         "ファイルを確認できませんでした。\n"
                         "ドミバをインストールし直してください。")
              .arg(check);

    paths.enqueue(backupFile());
    EXPECT_FALSE(command().OnBackup());
    paths.enqueue(backupFile());
    EXPECT_FALSE(command().OnRestore());
    // The backup's box puts its failure line in front of the missing-program text; the restore's
    // box is that text alone.
    EXPECT_EQ(boxes.texts(),
        (QStringList {QStringLiteral("バックアップファイル処理に失敗しました。\n") + missing, missing}));
    // Neither the earlier backup nor the working file may change when the check cannot run.
    EXPECT_EQ(readAll(backupFile()), backup);
    EXPECT_EQ(readAll(folder.dataFile()), working);
}

TEST_F(BackupRestoreTest, BackupsOfEitherPageSizeRestore)
{
    paths.enqueue(backupFile());
    ASSERT_TRUE(command().OnBackup()) << boxes.texts().join(u'\n').toStdString();
    // The backup is opened with the data file's key and its page size read back; 4096 bytes is
    // expected.
    EXPECT_EQ(hrb::test::readWithKey(backupFile(), utf8(kKey).constData(), "PRAGMA page_size;"), "4096");

    const QString older = backupFile(QStringLiteral("older.hrb"));
    ASSERT_TRUE(addRows(older, 2, QStringLiteral("old")));
    // The older file is rewritten in 1024-byte pages, standing for a backup made in those pages.
    ASSERT_TRUE(hrb::test::rewriteInPageSize(older, utf8(kKey).constData(), 1024));
    paths.enqueue(older);
    ASSERT_TRUE(command().OnRestore()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(names(folder.dataFile()), (QStringList {QStringLiteral("old0"), QStringLiteral("old1")}));
    // The restored working file is in 4096-byte pages again, although the source had 1024-byte
    // pages.
    EXPECT_EQ(hrb::test::readWithKey(folder.dataFile(), utf8(kKey).constData(), "PRAGMA page_size;"), "4096");
}

// The working file gets a typed row after the start, so the start-up copy and the working file
// differ before the restore.
TEST_F(BackupRestoreTest, DiscardingAtExitAfterARestoreReturnsToTheStartupState)
{
    ASSERT_TRUE(addRows(backupFile(), 1, QStringLiteral("b")));
    ASSERT_TRUE(addRows(folder.dataFile(), 1, QStringLiteral("typed")));
    paths.enqueue(backupFile());
    ASSERT_TRUE(command().OnRestore());
    ASSERT_EQ(names(folder.dataFile()), QStringList {QStringLiteral("b0")});
    // "No" at exit puts the start-up copy back in one rename.
    ASSERT_TRUE(hrb::files::renameReplace(startupCopy(), folder.dataFile()));
    EXPECT_EQ(names(folder.dataFile()), kStartRows);
}

// Without a start-up copy, as on a first run, the restore must make one from the working file
// before replacing it.
TEST_F(BackupRestoreTest, RestoreOnAFirstRunKeepsThePreviousStateAsTheStartupCopy)
{
    ASSERT_TRUE(addRows(backupFile(), 1, QStringLiteral("b")));
    ASSERT_TRUE(hrb::files::remove(startupCopy()));
    ASSERT_TRUE(addRows(folder.dataFile(), 1, QStringLiteral("new")));
    const auto before = names(folder.dataFile());

    paths.enqueue(backupFile());
    ASSERT_TRUE(command().OnRestore());

    EXPECT_EQ(names(folder.dataFile()), QStringList {QStringLiteral("b0")});
    // The new start-up copy holds the three start rows plus the "new" row, the state just before
    // the restore.
    EXPECT_EQ(names(startupCopy()), before) << "\"No\" at exit must return to the state before the restore";
}

// The older backup's single row must be replaced by the three start rows, with no second file left
// beside b.hrb.
TEST_F(BackupRestoreTest, BackupOverAnOlderBackupReplacesIt)
{
    ASSERT_TRUE(addRows(backupFile(), 1, QStringLiteral("old")));
    paths.enqueue(backupFile());
    ASSERT_TRUE(command().OnBackup());
    EXPECT_EQ(names(backupFile()), kStartRows);
    EXPECT_EQ(QDir(backups()).entryList(QDir::Files), QStringList {QStringLiteral("b.hrb")});
}

// A step of the copy fails: the file that was there stays as it was.
struct FailingStep
{
    // The case name, used by byCaseName to name the parameterized test.
    const char *name;
    // Given a file step name and a path, returns true where that step should fail.
    bool (*fails)(const QString &step, const QString &path);
    // The backup box's second line, where the user can do something about it.
    const char *backupCause = "";
};
// Declares CopyFailureTest as a fixture like BackupRestoreTest that takes a FailingStep as its
// parameter, as the TEST_P cases below use it.
HRB_CASE_FIXTURE(CopyFailureTest, BackupRestoreTest, FailingStep)

TEST_P(CopyFailureTest, FailedBackupLeavesTheOlderBackup)
{
    // An older backup with one row is in place, so the test can check that a failed backup leaves
    // it as it was.
    ASSERT_TRUE(addRows(backupFile(), 1, QStringLiteral("old")));
    paths.enqueue(backupFile());
    {
        // The fault is bound to the braces, so only the command's file steps fail and the reads
        // that follow do not.
        const FaultScope fault(GetParam().fails);
        EXPECT_FALSE(command().OnBackup());
    }
    EXPECT_EQ(names(backupFile()), QStringList {QStringLiteral("old0")});
    // The box is the backup failure line, followed by the step's cause line when it has one (only
    // disk_full has one).
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("バックアップファイル処理に失敗しました。")
            + QString::fromUtf8(GetParam().backupCause)});
    EXPECT_EQ(QDir(backups()).entryList(QDir::Files), QStringList {QStringLiteral("b.hrb")});
    // Even when it fails, the backup turns the calendar back on after turning it off.
    EXPECT_EQ(calendar, (QList<bool> {false, true}));
}

// A failing copy step during a restore must leave the working file and the start-up copy with the
// three start rows, show only the generic read failure, and neither mark the data as changed nor
// reload.
TEST_P(CopyFailureTest, FailedRestoreLeavesTheWorkingFile)
{
    ASSERT_TRUE(addRows(backupFile(), 1, QStringLiteral("b")));
    paths.enqueue(backupFile());
    {
        const FaultScope fault(GetParam().fails);
        EXPECT_FALSE(command().OnRestore());
    }
    EXPECT_EQ(names(folder.dataFile()), kStartRows);
    EXPECT_EQ(names(startupCopy()), kStartRows);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("読み込み処理に失敗しました。")});
    EXPECT_FALSE(dataChanged);
    EXPECT_EQ(reloaded, 0);
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

// "export" fails the rename of a path carrying the temporary marker twice, a temporary file made
// beside the command's own temporary file. "swap" fails the rename of a path with the marker once,
// the command's copy going over its target. "disk_full" fails every write to any temporary file.
INSTANTIATE_TEST_SUITE_P(Steps, CopyFailureTest,
    ::testing::Values(FailingStep {"export",
                          [](const QString &step, const QString &path) {
                              // The export's own temporary file beside the command's.
                              return step == QLatin1String("rename")
                                  && path.count(QLatin1String(".hrbtmp-")) == 2;
                          }},
        FailingStep {"swap",
            [](const QString &step, const QString &path) {
                return step == QLatin1String("rename") && path.count(QLatin1String(".hrbtmp-")) == 1;
            }},
        // A small removable disk fills up while the copy is written.
        FailingStep {"disk_full",
            [](const QString &step, const QString &path) {
                return step == QLatin1String("write") && path.contains(QLatin1String(".hrbtmp-"));
            },
            "\nディスクの空き容量が不足しているため、書き込めませんでした。"}),
    hrb::test::byCaseName);

// A backup the sqlcipher tool was cut off in the middle of changing: the
// tool's half-written change went into the data file as data.
TEST_F(BackupRestoreTest, RestoreRollsBackWhatTheToolLeftCutShortInTheBackup)
{
    // Two rows and a ledger are written, then the tool is stopped midway through a change, which
    // leaves an unfinished journal beside the backup.
    ASSERT_TRUE(addRows(backupFile(), 2, QStringLiteral("b")));
    ASSERT_TRUE(addLedger(backupFile(), utf8(kKey)));
    ASSERT_TRUE(toolCutShort(backupFile(), utf8(kKey)));
    const QByteArray backupBytes = readAll(backupFile());
    // The journal's bytes are kept so the test can check that the restore did not play it back
    // into the backup itself.
    const QByteArray journalBytes = readAll(hrb::dao::journalOf(backupFile()));
    paths.enqueue(backupFile());
    ASSERT_TRUE(command().OnRestore()) << boxes.texts().join(u'\n').toStdString();
    // Only the ledger amounts that were committed may reach the working file; the cut-short change
    // is rolled back.
    EXPECT_EQ(ledgerAmounts(folder.dataFile(), utf8(kKey)), committedLedger());
    // The backup was only read: the roll-back went on a copy of its own.
    EXPECT_EQ(readAll(backupFile()), backupBytes);
    EXPECT_EQ(readAll(hrb::dao::journalOf(backupFile())), journalBytes);
    // The copy the roll-back was done on must not be left in the data folder.
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files).size(), 2) << "no copy is left";
}

// A journal beside the chosen backup that is not its own, or whose sizes
// nothing vouches for, was played into the backup where it lay (overwritten,
// cut to 4 KB, emptied), and then 復元 refused the backup it had destroyed.
struct ForeignJournalCase
{
    // Named for byCaseName; the factory gets the backups folder and the backup's bytes and returns
    // the bytes to place as the backup's journal.
    const char *name;
    std::function<QByteArray(const QString &folder, const QByteArray &backup)> journal;
};
class RestoreWithAForeignJournal : public BackupRestoreTest,
                                   public ::testing::WithParamInterface<ForeignJournalCase>
{ };

// Whatever journal is placed beside it, the restore must refuse, say which journal is the cause,
// and leave the backup, the journal and the working file byte for byte as they were.
TEST_P(RestoreWithAForeignJournal, LeavesTheBackupAsItWasAndSaysWhy)
{
    ASSERT_TRUE(addRows(backupFile(), 2, QStringLiteral("b")));
    const QByteArray backupBytes = readAll(backupFile());
    const QString journal = hrb::dao::journalOf(backupFile());
    const QByteArray crafted = GetParam().journal(backups(), backupBytes);
    // An empty result means the factory failed to build a journal; the test stops rather than
    // checking against no journal.
    ASSERT_FALSE(crafted.isEmpty());
    ASSERT_TRUE(writeBytes(journal, crafted));
    const QByteArray working = readAll(folder.dataFile());
    paths.enqueue(backupFile());
    EXPECT_FALSE(command().OnRestore());
    // The box names both the backup and its journal, and says both were left as they were.
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral(
            "読み込むファイル\n\"%1\"\nの横にある変更の記録\n\"%2\"\nは、このファイルの今の状態の"
            "ものではないか壊れているため、元に戻せませんでした。\n"
            "読み込むファイルと変更の記録はそのまま残してあります。\n"
            "このファイルを今のまま読み込むには、変更の記録を別のフォルダに移してから、"
            "もう一度読み込んでください。")
                         .arg(backupFile(), journal)});
    EXPECT_EQ(readAll(backupFile()), backupBytes) << "the backup is untouched";
    EXPECT_EQ(readAll(journal), crafted) << "its journal is untouched";
    EXPECT_EQ(readAll(folder.dataFile()), working);
    EXPECT_FALSE(dataChanged);
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files).size(), 2) << "no copy is left";
    // Moved away as the box says, the backup restores as it was.
    ASSERT_TRUE(QFile::remove(journal));
    boxes.clear();
    paths.enqueue(backupFile());
    EXPECT_TRUE(command().OnRestore()) << boxes.texts().join(u'\n').toStdString();
}

// The first two cases take a journal the tool wrote for another file, with a different key or the
// same key. The rest are crafted by hand: a header only with original size zero, the backup's own
// first page with original size one, and a header with page size 512.
INSTANTIATE_TEST_SUITE_P(Cases, RestoreWithAForeignJournal,
    ::testing::Values(
        ForeignJournalCase {"ToolOnAnotherFileWithAnotherPassword",
            [](const QString &f, const QByteArray &) { return othersToolJournal(f, "another"); }},
        ForeignJournalCase {"ToolOnAnotherFileWithTheSamePassword",
            [](const QString &f, const QByteArray &) { return othersToolJournal(f, utf8(kKey)); }},
        ForeignJournalCase {"HeaderOnlyOriginalSizeZero",
            [](const QString &, const QByteArray &) { return craftedJournal(0, 4096, {}); }},
        ForeignJournalCase {"BackupsOwnFirstPageOriginalSizeOne",
            [](const QString &, const QByteArray &b) {
                // The backup's first 4096 bytes become the only page record, numbered 1.
                return craftedJournal(1, 4096, {CraftedRecord {1, b.left(4096)}});
            }},
        ForeignJournalCase {"HeaderOnlyPageSize512",
            [](const QString &, const QByteArray &) { return craftedJournal(1, 512, {}); }}),
    hrb::test::byCaseName);

// A pipe chosen as the source, or lying as its journal, froze the program
// in open(); a folder or a dangling link as the journal was refused as a
// damaged file.
struct NotAFileSourceCase
{
    // Whether make puts the odd thing at the backup's journal path, beside a real backup, or at
    // the source path itself.
    const char *name;
    bool asJournal;
    std::function<bool(const QString &path)> make;
};
class RestoreFromNotAFile : public BackupRestoreTest, public ::testing::WithParamInterface<NotAFileSourceCase>
{ };

TEST_P(RestoreFromNotAFile, SaysWhichAndReadsNothing)
{
    const NotAFileSourceCase &c = GetParam();
    // Only the journal cases need a real backup, so that the journal is the only odd part.
    if (c.asJournal) {
        ASSERT_TRUE(addRows(backupFile(), 2, QStringLiteral("b")));
    }
    const QString path = c.asJournal ? hrb::dao::journalOf(backupFile()) : backupFile();
    ASSERT_TRUE(c.make(path));
    const QByteArray working = readAll(folder.dataFile());
    paths.enqueue(backupFile());
    EXPECT_FALSE(command().OnRestore());
    // The journal message mentions named pipes, folders and dangling links; the source message
    // mentions only pipes and folders.
    EXPECT_EQ(boxes.texts(),
        QStringList {c.asJournal
                ? QStringLiteral(
                    "読み込むファイルの変更の記録\n\"%1\"\nが通常のファイルではない（名前付きパイプや"
                    "フォルダ、リンク切れなど）ため、読み込めません。\n"
                    "読み込むファイルとこの名前のものはそのまま残してあります。")
                      .arg(path)
                : QStringLiteral(
                    "読み込むファイル\n\"%1\"\nは通常のファイルではない（名前付きパイプやフォルダなど）ため、"
                    "読み込めません。")
                      .arg(path)});
    EXPECT_EQ(readAll(folder.dataFile()), working);
    // lstat looks at the link itself, so a dangling link still counts as present; 0 means nothing
    // at the path was removed.
    struct stat st;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << "left where it is";
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files).size(), 2) << "no copy is left";
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreFromNotAFile,
    ::testing::Values(
        NotAFileSourceCase {"PipeAsSource", false,
            [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        NotAFileSourceCase {"FolderAsSource", false, [](const QString &p) { return QDir().mkdir(p); }},
        NotAFileSourceCase {"PipeAsJournal", true,
            [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        NotAFileSourceCase {"FolderAsJournal", true, [](const QString &p) { return QDir().mkdir(p); }},
        NotAFileSourceCase {"DanglingLinkAsJournal", true,
            [](const QString &p) {
                // The link target does not exist, so the journal path is a dangling link.
                return ::symlink("nowhere-at-all", QFile::encodeName(p).constData()) == 0;
            }}),
    hrb::test::byCaseName);

// The copy the journal is settled on cannot be made (a full disk): the
// user is told so and what to check; the backup stays as it was.
TEST_F(BackupRestoreTest, RestoreWhoseJournalHasNoRoomForItsCopySaysSo)
{
    // Same cut-short backup as the roll-back test, but here every write to a temporary file fails,
    // so the copy the roll-back needs cannot be made.
    ASSERT_TRUE(addRows(backupFile(), 2, QStringLiteral("b")));
    ASSERT_TRUE(addLedger(backupFile(), utf8(kKey)));
    ASSERT_TRUE(toolCutShort(backupFile(), utf8(kKey)));
    const QByteArray backupBytes = readAll(backupFile());
    const QString journal = hrb::dao::journalOf(backupFile());
    const QByteArray journalBytes = readAll(journal);
    // The hook is set directly and cleared again after the command; the checks above it are
    // EXPECTs, so the clearing always runs.
    hrb::files::setFaultHook([](const QString &step, const QString &path) {
        return step == QLatin1String("write") && path.contains(QLatin1String(".hrbtmp-"));
    });
    paths.enqueue(backupFile());
    EXPECT_FALSE(command().OnRestore());
    hrb::files::setFaultHook(nullptr);
    // The box names the journal and asks the user to check free disk space and whether the data
    // folder can be written.
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("読み込むファイルには、書き込みの途中で中断された変更の記録\n\"%1\"\n"
                                    "が残っていますが、これを元に戻すための作業用のコピーをデータフォルダに"
                                    "作成できませんでした。\n"
                                    "読み込むファイルと変更の記録はそのまま残してあります。\n"
                                    "ディスクの空き容量とデータフォルダに書き込めるかを確認してから、"
                                    "もう一度読み込んでください。")
                         .arg(journal)});
    EXPECT_EQ(readAll(backupFile()), backupBytes);
    EXPECT_EQ(readAll(journal), journalBytes);
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files).size(), 2) << "no copy is left";
}

// A backup another program holds locked was refused as damaged.
TEST_F(BackupRestoreTest, RestoreFromABackupAnotherProgramHoldsSaysSoAndChangesNothing)
{
    ASSERT_TRUE(addRows(backupFile(), 1, QStringLiteral("b")));
    QProcess tool;
    // The tool holds an exclusive transaction on the backup while the restore runs.
    ASSERT_TRUE(toolHolds(tool, backupFile(), utf8(kKey), "BEGIN EXCLUSIVE;"));
    const QByteArray before = readAll(folder.dataFile());
    paths.enqueue(backupFile());
    EXPECT_FALSE(command().OnRestore());
    // The tool is ended only after the command, so the lock is in place for the whole restore
    // attempt.
    tool.kill();
    tool.waitForFinished();
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("読み込むファイルは他のプログラムが使用中です。\n"
                                    "そのプログラムを終了してから、もう一度読み込んでください。")});
    EXPECT_EQ(readAll(folder.dataFile()), before);
    // A locked source must fail before the start-up copy or the working file is touched.
    EXPECT_EQ(names(startupCopy()), kStartRows);
    EXPECT_FALSE(dataChanged);
}

// Each backup cut short left its temporary copy beside the target for good;
// and the sweep once took b.hrb.tmp, a name a user gives a file too.
TEST_F(BackupRestoreTest, ABackupRemovesWhatACutShortOneLeftBesideItsTarget)
{
    // Names a cut-short backup leaves: the target's name with a marker and hex digits, the
    // export's nested temporary file, and that file's journal.
    const QStringList leftovers {QStringLiteral("b.hrb.hrbtmp-0123abcd"),
        QStringLiteral("b.hrb.hrbtmp-0123abcd.hrbtmp-89abcdef"),
        QStringLiteral("b.hrb.hrbtmp-0123abcd.hrbtmp-89abcdef-journal")};
    // Names that look close but do not match that exact form, including b.hrb.tmp and a leftover
    // of another target; each of them must survive the sweep.
    const QStringList notOurs {QStringLiteral("b.hrb.txt"), QStringLiteral("b.hrb-journal"),
        QStringLiteral("b.hrb.tmp"), QStringLiteral("b.hrb.89abcdef.tmp"),
        QStringLiteral("b.hrb.tmp.tmp-0123abcd"), QStringLiteral("c.hrb.hrbtmp-0123abcd"),
        QStringLiteral("b.hrb.tmp-xyz"), QStringLiteral("b.hrb.old.tmp")};
    for (const QString &name : leftovers + notOurs)
        ASSERT_TRUE(folder.writeFile(QStringLiteral("backups/") + name, "x"));
    paths.enqueue(backupFile());
    ASSERT_TRUE(command().OnBackup());
    // entryList is sorted by name, so the expected list is sorted the same way before comparing.
    QStringList expected = notOurs + QStringList {QStringLiteral("b.hrb")};
    expected.sort();
    EXPECT_EQ(QDir(backups()).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(names(backupFile()), kStartRows);
}

// Each path is refused with the same box and the dialog is offered again; the fourth offer, with
// nothing queued, cancels.
TEST_F(BackupRestoreTest, RefusedBackupNamesShowTheDialogAgain)
{
    paths.enqueue(backups() + QStringLiteral("/data.hrb.old"));
    paths.enqueue(backups() + QStringLiteral("/noextension"));
    // 260 letters plus ".hrb" go well past the length the name check accepts.
    paths.enqueue(backups() + QLatin1Char('/') + QString(260, u'a') + QStringLiteral(".hrb"));
    // then cancelled
    EXPECT_FALSE(command().OnBackup());
    EXPECT_EQ(boxes.texts(), QStringList(3, QStringLiteral("ファイル名が長すぎます。")));
    // Three refused paths plus the cancelling offer make four calls to the dialog.
    EXPECT_EQ(offered.size(), 4);
    // No name was accepted, so the database is never closed.
    EXPECT_EQ(closed, 0);
    // The calendar is turned off once and on once, however often the dialog is shown again.
    EXPECT_EQ(calendar, (QList<bool> {false, true}));
}

TEST_F(BackupRestoreTest, BackupOntoTheWorkingFileIsRefused)
{
    // Choosing the working data file itself as the target must be refused, and the working file
    // must keep its rows.
    paths.enqueue(folder.dataFile());
    EXPECT_FALSE(command().OnBackup());
    EXPECT_EQ(
        boxes.texts(), QStringList {QStringLiteral("バックアップしようとするファイルは既に開いています。")});
    EXPECT_EQ(names(folder.dataFile()), kStartRows);
}

// With the card check stopping, neither command shows its dialog or touches the calendar.
TEST_F(BackupRestoreTest, AStoppedCardCheckEndsBothCommandsBeforeTheDialog)
{
    changeCheckResult = 0;
    EXPECT_FALSE(command().OnBackup());
    EXPECT_FALSE(command().OnRestore());
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(calendar.isEmpty());
}

// An empty or plain file, or one without tables, used to be accepted and
// replaced the records with nothing.
TEST_F(BackupRestoreTest, RefusedRestoreSourcesLeaveTheWorkingFile)
{
    const QString unreadable
        = QStringLiteral("バージョンが異なるかデータファイルが壊れている可能性があります。");
    ASSERT_TRUE(folder.writeFile(QStringLiteral("backups/garbage.hrb"), QByteArray(4096, 'x')));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("backups/empty.hrb"), QByteArray()));
    {
        // A database encrypted with a key other than the data file's, tables included.
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(utf8(backupFile(QStringLiteral("otherkey.hrb"))).constData(), "another-key"));
        ASSERT_TRUE(ensureTables(rs));
    }
    {
        // A plain database that opens without any key, tables and all.
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(utf8(backupFile(QStringLiteral("plain.hrb"))).constData(), ""));
        ASSERT_TRUE(ensureTables(rs));
    }
    {
        // Encrypted with the key but without tables, like a first run's start-up copy.
        hrb::dao::Connection c;
        // Created with the data file's key but with no tables.
        ASSERT_TRUE(c.create(backupFile(QStringLiteral("notables.hrb")), utf8(kKey), hrb::dao::GeneralOrder));
    }
    const QString damaged = backupFile(QStringLiteral("damaged.hrb"));
    // 200 rows make the file span many pages, so damaging everything after its first page leaves a
    // header that still opens.
    ASSERT_TRUE(addRows(damaged, 200));
    ASSERT_TRUE(damageAfterFirstPage(damaged));
    // Files that killed the program inside the engine of old, before the
    // check could refuse them.
    auto crafted = [&](const char *name, hrb::test::CraftedSchema kind) {
        const QString file = backupFile(QString::fromUtf8(name));
        EXPECT_TRUE(addRows(file, 2));
        EXPECT_TRUE(hrb::test::addCraftedSchema(file, utf8(kKey), kind)) << name;
        return file;
    };
    const QString tableFromQuery = crafted("query.hrb", hrb::test::CraftedSchema::TableFromQuery);
    const QString pageSize = crafted("pagesize.hrb", hrb::test::CraftedSchema::HeaderPageSize);
    const QString statistics = crafted("stat1.hrb", hrb::test::CraftedSchema::VersionStatistics);
    const QString view = crafted("view.hrb", hrb::test::CraftedSchema::VersionView);
    // Damage that reads without an error: the copy took it for data (a
    // memo's last 4 KB repeated, a table reading another's rows), and every
    // later check called the data file sound.
    auto craftedPages = [&](const char *name, hrb::test::CraftedPages kind) {
        const QString file = backupFile(QString::fromUtf8(name));
        EXPECT_TRUE(addRows(file, 2));
        QString why;
        EXPECT_TRUE(hrb::test::addCraftedPages(file, utf8(kKey), kind, &why)) << name << why.toStdString();
        return file;
    };
    const QString loopingMemo = craftedPages("memo.hrb", hrb::test::CraftedPages::LoopingMemo);
    const QString sharedRoot = craftedPages("root.hrb", hrb::test::CraftedPages::SharedRoot);
    const struct
    {
        const char *name;
        QString path;
        QString message;
    } cases[] = {
        {"missing", backupFile(QStringLiteral("missing.hrb")),
            QStringLiteral("読み込むファイルが存在しません。")},
        {"working file", folder.dataFile(), QStringLiteral("読み込もうとするファイルは既に開いています。")},
        {"random bytes", backupFile(QStringLiteral("garbage.hrb")), unreadable},
        {"another key", backupFile(QStringLiteral("otherkey.hrb")), unreadable},
        {"zero bytes", backupFile(QStringLiteral("empty.hrb")), unreadable},
        {"plain SQLite", backupFile(QStringLiteral("plain.hrb")), unreadable},
        {"no tables", backupFile(QStringLiteral("notables.hrb")), unreadable},
        {"damaged", damaged, unreadable},
        {"table from a query", tableFromQuery, unreadable},
        {"header page size 512", pageSize, unreadable},
        {"statistics dividing by zero", statistics, unreadable},
        {"version table a view", view, unreadable},
        {"memo looping on its pages", loopingMemo, unreadable},
        {"table sharing another's root page", sharedRoot, unreadable},
    };
    const QByteArray working = readAll(folder.dataFile());
    const QByteArray copy = readAll(startupCopy());
    // Boxes are cleared and a fresh command made for each case, so every case is checked against
    // its own single message, and both files against their bytes from before the loop.
    for (const auto &c : cases) {
        boxes.clear();
        paths.enqueue(c.path);
        EXPECT_FALSE(command().OnRestore()) << c.name;
        EXPECT_EQ(boxes.texts(), QStringList {c.message}) << c.name;
        EXPECT_EQ(readAll(folder.dataFile()), working) << c.name;
        EXPECT_EQ(readAll(startupCopy()), copy) << c.name;
    }
    // No refused source may mark the data as changed, and no temporary file may be left.
    EXPECT_FALSE(dataChanged);
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

// A data file whose damage reads without an error was backed up as sound
// data: the backup then restored as a file every check calls sound.
TEST_F(BackupRestoreTest, BackupOfADataFileThatDoesNotReadWholeIsRefused)
{
    ASSERT_TRUE(addRows(backupFile(), 1, QStringLiteral("old")));
    const QByteArray older = readAll(backupFile());
    for (const hrb::test::CraftedPages kind :
        {hrb::test::CraftedPages::LoopingMemo, hrb::test::CraftedPages::SharedRoot}) {
        // The working file is reset from the start-up copy before each kind, so only one kind of
        // damage is present at a time.
        ASSERT_TRUE(hrb::files::copyReplace(startupCopy(), folder.dataFile()));
        QString why;
        ASSERT_TRUE(hrb::test::addCraftedPages(folder.dataFile(), utf8(kKey), kind, &why))
            << why.toStdString();
        boxes.clear();
        paths.enqueue(backupFile());
        EXPECT_FALSE(command().OnBackup());
        EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("バックアップファイル処理に失敗しました。")});
        // The backup's bytes from before the loop stay, and no temporary file is left beside it.
        EXPECT_EQ(readAll(backupFile()), older) << "the older backup stays";
        EXPECT_EQ(QDir(backups()).entryList(QDir::Files), QStringList {QStringLiteral("b.hrb")});
    }
}

TEST_F(BackupRestoreTest, RestoreAsksForTheChosenFilesLoginPassword)
{
    ASSERT_TRUE(addRows(backupFile(), 1, QStringLiteral("b")));
    // The backup gets the login password "secret", stored through the same table the host reads
    // with.
    ASSERT_TRUE(plainPasswordTable().write(backupFile(), kKey, QStringLiteral("secret")));

    // Cancelled: nothing changes.
    paths.enqueue(backupFile());
    // Nothing is typed, so the password dialog cancels and the restore ends without changes.
    EXPECT_FALSE(command().OnRestore());
    EXPECT_EQ(names(folder.dataFile()), kStartRows);
    EXPECT_FALSE(dataChanged);

    // Two wrong tries, each told and each followed by a longer pause.
    paths.enqueue(backupFile());
    // "Secret" differs from the stored password only by case and still counts as a wrong try.
    typed << QStringLiteral("wrong") << QStringLiteral("Secret") << QStringLiteral("secret");
    EXPECT_TRUE(command().OnRestore());
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("パスワードが違います。")));
    // The two wrong tries wait 1000 and 2000 ms, the first two steps of delayAfterWrongPassword in
    // milliseconds; the right try is not followed by a wait.
    EXPECT_EQ(waits, (QList<int> {1000, 2000}));
    EXPECT_EQ(names(folder.dataFile()), QStringList {QStringLiteral("b0")});
}

TEST_F(BackupRestoreTest, RestoreIntoAnEmptyGenreMakesANewCardWithoutAsking)
{
    // A backup with no rows: dataCount gives 0 after the restore, so a new card is made and no
    // record is selected.
    ASSERT_TRUE(addRows(backupFile(), 0));
    paths.enqueue(backupFile());
    ASSERT_TRUE(command().OnRestore());
    EXPECT_EQ(newCards, 1);
    EXPECT_TRUE(selected.isEmpty());
}

TEST_F(BackupRestoreTest, DialogsStartFromTheSettingsOrTheDataFolderAndToday)
{
    // The clock is fixed at 2002-08-16, so the default name is 20020816.hrb.
    const FixedClock clock(QDate(2002, 8, 16));
    const struct
    {
        const char *folder;
        const char *file;
        QString expected;
    } cases[] = {
        {nullptr, nullptr, folder.dataFolder() + QStringLiteral("|20020816.hrb")},
        {"/srv/backups", "mydata", QStringLiteral("/srv/backups|mydata.hrb")},
        {nullptr, "x.hrb", folder.dataFolder() + QStringLiteral("|x.hrb")},
    };
    for (const auto &c : cases) {
        // The settings file is removed for each case so that only that case's keys are set.
        QFile::remove(folder.iniFile());
        if (c.folder)
            hrb::ini::writeText(folder.iniFile(), QStringLiteral("Setting"), QStringLiteral("BkupFolder"),
                QString::fromUtf8(c.folder));
        if (c.file)
            hrb::ini::writeText(folder.iniFile(), QStringLiteral("Setting"), QStringLiteral("BkupFile"),
                QString::fromUtf8(c.file));
        offered.clear();
        // Nothing is queued, so the dialog cancels; only the folder and name it was offered are
        // checked.
        EXPECT_FALSE(command().OnBackup());
        EXPECT_EQ(offered, QStringList {c.expected});
    }
}

// Only a lowercase ".hrb" is accepted, and only at the end of the path. "/" plus 250 letters plus
// ".hrb" is 255 characters and accepted; one letter more is refused.
TEST(BackupNames, TheFirstHrbMustEndThePath)
{
    EXPECT_TRUE(hrb::app::backup::isAcceptedBackupPath(QStringLiteral("/a/b.hrb")));
    EXPECT_FALSE(hrb::app::backup::isAcceptedBackupPath(QStringLiteral("/a/b.HRB")));
    EXPECT_FALSE(hrb::app::backup::isAcceptedBackupPath(QStringLiteral("/a.hrb/b.hrb")));
    EXPECT_TRUE(hrb::app::backup::isAcceptedBackupPath(QStringLiteral("/") + QString(250, u'x') + ".hrb"));
    EXPECT_FALSE(hrb::app::backup::isAcceptedBackupPath(QStringLiteral("/") + QString(251, u'x') + ".hrb"));
}

// ---- the real file dialog

const char *const kFileDialogChild = "HRB_TEST_FILE_DIALOG_FOLDER";

// The child process's side: started with the program's locale, it opens the
// real backup dialog over a folder holding one backup and checks what a user
// sees there.
TEST(BackupFileDialog, ChildProcess)
{
    // In a normal run the variable is unset and this test skips; only the parent test starts it
    // with the folder set.
    const QString folder = qEnvironmentVariable(kFileDialogChild);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of BackupFileDialog.ShowsJapaneseDatesAndWholeColumns";
    hrb::app::installJapaneseQtTexts(*QCoreApplication::instance());
    QString date, size, caption;
    bool whole = false;
    QTimer poll;
    int waited = 0;
    // Every 50 ms the timer looks for the open file dialog, its tree view and the view's file
    // model; until all three exist it does nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *view = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        auto *model = view ? qobject_cast<QFileSystemModel *>(view->model()) : nullptr;
        if (!model)
            return;
        const QModelIndex file = model->index(folder + QStringLiteral("/20261214.hrb"));
        waited += 50;
        // The timer waits until the file's row is there and its date column is filled, or until
        // 5000 ms of polling have been counted.
        if ((!file.isValid() || model->data(file.siblingAtColumn(3)).toString().isEmpty()) && waited < 5000)
            return;
        poll.stop();
        // Pending events are run before the columns and header are read.
        QCoreApplication::processEvents();
        date = model->data(file.siblingAtColumn(3)).toString();
        size = model->data(file.siblingAtColumn(1)).toString();
        caption = model->headerData(3, Qt::Horizontal).toString();
        whole = true;
        // Columns 1 to 3 each have to be at least as wide as their content needs.
        for (int c = 1; c < 4; ++c)
            whole = whole
                && view->header()->sectionSize(c)
                    >= static_cast<QAbstractItemView *>(view)->sizeHintForColumn(c);
        saveScreenshot(dialog, QStringLiteral("backup_file_dialog"));
        // Rejecting the dialog makes chooseTarget return nothing, which the call below expects.
        dialog->reject();
    });
    poll.start(50);
    // The call blocks inside the dialog's event loop while the timer does the checks.
    EXPECT_FALSE(BackupDialogs::standard().chooseTarget(nullptr, folder, QStringLiteral("20261215.hrb")));
    // The date shows as year/month/day followed by a space.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} ")).match(date).hasMatch())
        << date.toStdString();
    EXPECT_FALSE(size.isEmpty());
    EXPECT_FALSE(size.contains(QStringLiteral("bytes"))) << size.toStdString();
    EXPECT_NE(caption, QStringLiteral("Date Modified"));
    EXPECT_TRUE(whole);
}

// The file dialogs of backup and restore showed "14 Dec" and cut their size
// and date columns.
TEST(BackupFileDialog, ShowsJapaneseDatesAndWholeColumns)
{
    QTemporaryDir folder;
    QFile backup(folder.filePath(QStringLiteral("20261214.hrb")));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    // A 2048-byte file gives the size column something to show.
    backup.write(QByteArray(2048, 'x'));
    backup.close();
    // As the program does before its application object: the child takes it.
    hrb::app::useJapaneseSystemLocale();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFileDialogChild), folder.path());
    // The offscreen platform lets the child show the dialog without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // The child is this same test program, limited to the child test.
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=BackupFileDialog.ChildProcess")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // A skipped child also exits with 0, so the passed line proves the child test actually ran.
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

} // namespace

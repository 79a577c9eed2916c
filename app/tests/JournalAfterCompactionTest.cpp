// The start over what a save killed or cut by a power cut leaves beside a
// data file the program wrote whole: its own journal, or another copy of the
// household put there by hand; a first page torn mid-write.

#include "app/HrbApp.h"
#include "app/frame/MainFrame.h"
#include "app/tests/ProgramFolderTest.h"
#include "db/HrbDaoRecordSet.h"
#include "gui/controls/MenuBar.h"
#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CutShortWrite.h"
#include "platform/testing/SaveCuts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Named: the test sources are compiled in batches, one unit each.
namespace after_compaction {

using hrb::test::cutsOfSave;
using hrb::test::ledgerAmounts;
using hrb::test::readBytes;
using hrb::test::SaveCut;

const QByteArray kStartKey = "kopfet-7.3";

constexpr char kInPlace[] = "BEGIN; UPDATE LEDGER SET Amount = 25 WHERE rowid % 150 = 0; COMMIT;";
constexpr char kGrows[]
    = "BEGIN; INSERT INTO LEDGER SELECT 7, hex(randomblob(300)) FROM LEDGER LIMIT 30; COMMIT;";
constexpr char kDeletes[] = "BEGIN; DELETE FROM LEDGER WHERE rowid % 100 = 0; COMMIT;";

using Files = std::map<QString, QByteArray>; // name in the data folder -> bytes

class JournalAfterCompaction : public ProgramFolderTest<>
{
protected:
    CHrbApp::Services services = CHrbApp::databaseServices();
    std::optional<QString> backupTarget; // the backup's save dialog answers this

    QString journal() const { return hrb::dao::journalOf(folder.dataFile()); }

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        services.wait = [](int) {};
        services.dialogs.backup.chooseTarget
            = [this](QWidget *, const QString &, const QString &) { return backupTarget; };
        services.dialogs.backup.wait = [](int) {};
        {
            CHrbDaoRecordSet init(folder.dataFile().toUtf8().constData(), kStartKey.constData());
            ASSERT_EQ(init.InitDB(), 1);
        }
        ASSERT_TRUE(hrb::test::addLedger(folder.dataFile(), kStartKey));
        // A fifth and more of the pages free: the start compacts the file.
        hrb::dao::Connection c;
        ASSERT_TRUE(c.open(folder.dataFile(), kStartKey).ok());
        ASSERT_EQ(sqlite3_exec(c.handle(), "DELETE FROM LEDGER WHERE rowid > 600", nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    CHrbApp::Start start() { return app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services); }

    // The data file's inode: a compaction puts a new file in its place.
    ino_t inode() const
    {
        struct stat st;
        return ::stat(QFile::encodeName(folder.dataFile()).constData(), &st) == 0 ? st.st_ino : 0;
    }

    // A start that compacts the data file, then whileRuns, then the
    // program killed (no exit steps).
    void compactingStartKilled(const std::function<void()> &whileRuns = {})
    {
        const ino_t before = inode();
        renewApp();
        ASSERT_EQ(start(), CHrbApp::Start::Run) << boxes.texts().join(u'\n').toStdString();
        ASSERT_NE(inode(), before) << "the start compacted the file";
        if (whileRuns)
            whileRuns();
        app.reset();
    }

    Files dataFolderFiles() const
    {
        Files files;
        const QDir dir(folder.dataFolder());
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            files[name] = readBytes(dir.filePath(name));
        return files;
    }

    // The data folder as a kill left it: each file's inode (the session note
    // names files by it), kept by a second name, and its bytes.
    struct Killed
    {
        QString keep;
        Files files;
    };
    Killed killedState()
    {
        Killed killed {folder.filePath(QStringLiteral("killed")), dataFolderFiles()};
        EXPECT_TRUE(QDir().mkpath(killed.keep));
        for (const auto &[name, bytes] : killed.files)
            EXPECT_EQ(::link(QFile::encodeName(QDir(folder.dataFolder()).filePath(name)).constData(),
                          QFile::encodeName(QDir(killed.keep).filePath(name)).constData()),
                0);
        return killed;
    }
    // The folder as the kill left it, the data file and its journal as the
    // cut left them (written into the file, as a copy by hand is).
    void putCut(const Killed &killed, const SaveCut &cut)
    {
        const QDir dir(folder.dataFolder());
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(dir.filePath(name)));
        for (const auto &[name, bytes] : killed.files) {
            const QString path = dir.filePath(name);
            ASSERT_EQ(::link(QFile::encodeName(QDir(killed.keep).filePath(name)).constData(),
                          QFile::encodeName(path).constData()),
                0);
            if (readBytes(path) != bytes) {
                ASSERT_TRUE(hrb::test::writeBytes(path, bytes));
            }
        }
        ASSERT_TRUE(hrb::test::putCut(folder.dataFile(), cut));
    }

    // The next start plays the program's own journal without a question and
    // the window shows; the file holds the records of the last save. (That
    // the last run ended without its exit may be told.)
    void expectRolledBack(const std::string &records, const std::string &what)
    {
        renewApp();
        boxes.clear();
        ASSERT_EQ(start(), CHrbApp::Start::Run) << what << ": " << boxes.texts().join(u'\n').toStdString();
        for (const hrb::MessageBoxRequest &box : boxes.boxes()) {
            EXPECT_EQ(box.buttons, hrb::MsgButtons::Ok) << what << ": " << box.text.toStdString();
            EXPECT_FALSE(box.text.contains(QStringLiteral("変更の記録")))
                << what << ": " << box.text.toStdString();
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame().isVisible()) << what;
        EXPECT_TRUE(!hrb::files::exists(journal()) || readBytes(journal()).left(1) == QByteArray(1, '\0')
            || readBytes(journal()).isEmpty())
            << what << ": a journal left that is a change";
        EXPECT_EQ(ledgerAmounts(folder.dataFile(), kStartKey), records) << what;
        app.reset();
    }

    // A start whose questions get answer; every box it shows in *shown.
    CHrbApp::Start startAnswering(int answer, QList<hrb::MessageBoxRequest> *shown)
    {
        const hrb::MessageBoxHandler previous
            = hrb::setMessageBoxHandler([answer, shown](const hrb::MessageBoxRequest &box) {
                  shown->append(box);
                  return box.buttons == hrb::MsgButtons::YesNo ? answer : int(hrb::IdOk);
              });
        const CHrbApp::Start started = start();
        hrb::setMessageBoxHandler(previous);
        return started;
    }
};

// Saves that keep the file's size, grow it and delete rows.
struct SaveCase
{
    const char *name;
    const char *sql;
};
HRB_CASE_FIXTURE(KilledFirstSaveAfterACompactingStart, JournalAfterCompaction, SaveCase)

// A compaction gives its file a mark of its own in the first page: the
// journal of the first save after a compacting start carries it too, and
// plays, wherever the kill came.
TEST_P(KilledFirstSaveAfterACompactingStart, ItsJournalPlaysWithoutAQuestion)
{
    compactingStartKilled();
    ASSERT_FALSE(HasFatalFailure());
    const Killed killed = killedState();
    const std::string before = ledgerAmounts(folder.dataFile(), kStartKey);
    const std::vector<SaveCut> cuts = cutsOfSave(folder.dataFile(), kStartKey, GetParam().sql);
    ASSERT_GT(cuts.size(), 4u);
    const std::string after = ledgerAmounts(folder.dataFile(), kStartKey);
    ASSERT_NE(before, after);
    for (size_t i = 1; i < cuts.size(); ++i) {
        putCut(killed, cuts[i]);
        ASSERT_FALSE(HasFatalFailure());
        expectRolledBack(cuts[i].committed ? after : before, "cut " + std::to_string(i));
        ASSERT_FALSE(HasFatalFailure());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledFirstSaveAfterACompactingStart,
    ::testing::Values(
        SaveCase {"InPlace", kInPlace}, SaveCase {"Grows", kGrows}, SaveCase {"Deletes", kDeletes}),
    hrb::test::byCaseName);

// The first save after a compacting start killed, and another copy of the
// household put over the data file by hand: a backup made by バックアップ
// right after that start (the same first page but for its mark), or a copy
// made after one save following an earlier compaction (its counter one up).
// The journal was played into either: the backup silently held part of the
// later edits, the copy was torn, set aside, and the start made an empty
// file. Now the file used is the copy as it was put there, once the user
// lets the journal go; until then nothing changes.
struct CopyCase
{
    const char *name;
    bool handCopy; // else the backup
    const char *save; // the save that was killed
};
HRB_CASE_FIXTURE(CopyPutOverAfterAKill, JournalAfterCompaction, CopyCase)

TEST_P(CopyPutOverAfterAKill, IsTheFileUsedAsItWasPutThere)
{
    const CopyCase &c = GetParam();
    auto save = [&](const char *sql) {
        hrb::dao::Connection session;
        ASSERT_TRUE(session.open(folder.dataFile(), kStartKey).ok());
        ASSERT_EQ(sqlite3_exec(session.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    };
    QByteArray copy;
    if (c.handCopy) {
        compactingStartKilled();
        ASSERT_FALSE(HasFatalFailure());
        save("UPDATE LEDGER SET Amount = 6 WHERE rowid % 7 = 0");
        ASSERT_FALSE(HasFatalFailure());
        copy = readBytes(folder.dataFile());
    } else {
        const QString backup = folder.filePath(QStringLiteral("usb/backup.hrb"));
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("usb"))));
        compactingStartKilled([&] {
            backupTarget = backup;
            QAbstractButton *button = frame().toolBar().FindButton(app->m_MenuBarIDs.nBackupID);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(hrb::files::exists(backup));
        });
        ASSERT_FALSE(HasFatalFailure());
        copy = readBytes(folder.filePath(QStringLiteral("usb/backup.hrb")));
    }
    // Edits in place since, and a start after the kill that compacts the
    // file again, to as many pages as the copy.
    save("UPDATE LEDGER SET Amount = 9 WHERE rowid % 11 = 0");
    ASSERT_FALSE(HasFatalFailure());
    compactingStartKilled();
    ASSERT_EQ(copy.size(), readBytes(folder.dataFile()).size());
    ASSERT_FALSE(HasFatalFailure());
    const Killed killed = killedState();
    const std::vector<SaveCut> cuts = cutsOfSave(folder.dataFile(), kStartKey, c.save);
    ASSERT_GT(cuts.size(), 4u);
    ASSERT_TRUE(hrb::test::writeBytes(folder.filePath(QStringLiteral("copy.hrb")), copy));
    const std::string copyHolds = ledgerAmounts(folder.filePath(QStringLiteral("copy.hrb")), kStartKey);
    int refused = 0;
    for (size_t i = 1; i < cuts.size(); ++i) {
        if (!cuts[i].journal)
            continue;
        const std::string what = "cut " + std::to_string(i);
        putCut(killed, {copy, cuts[i].journal, false});
        ASSERT_FALSE(HasFatalFailure());
        const Files put = dataFolderFiles();
        renewApp();
        QList<hrb::MessageBoxRequest> shown;
        const CHrbApp::Start started = startAnswering(hrb::IdNo, &shown);
        const bool asked = std::any_of(shown.begin(), shown.end(),
            [](const hrb::MessageBoxRequest &box) { return box.buttons == hrb::MsgButtons::YesNo; });
        if (asked) {
            ++refused;
            EXPECT_EQ(started, CHrbApp::Start::Exit) << what;
            ASSERT_EQ(shown.size(), 1) << what;
            EXPECT_TRUE(shown[0].text.startsWith(
                QStringLiteral("データファイル\n\"%1\"\nの横にある変更の記録\n\"%2\"\n"
                               "は、今のデータファイルのものではない")
                    .arg(folder.dataFile(), journal())))
                << what << ": " << shown[0].text.toStdString();
            EXPECT_TRUE(dataFolderFiles() == put) << what << ": nothing changed";
            // The way out: the journal goes aside, the copy opens as it is.
            renewApp();
            shown.clear();
            ASSERT_EQ(startAnswering(hrb::IdYes, &shown), CHrbApp::Start::Run) << what;
            EXPECT_EQ(QDir(folder.dataFolder())
                          .entryList({QStringLiteral("default.hrb-journal.kept-*")}, QDir::Files)
                          .size(),
                1)
                << what;
        } else {
            EXPECT_EQ(started, CHrbApp::Start::Run) << what;
        }
        EXPECT_EQ(ledgerAmounts(folder.dataFile(), kStartKey), copyHolds)
            << what << ": the copy as put there";
        app.reset();
    }
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyPutOverAfterAKill,
    ::testing::Values(CopyCase {"BackupOneSaveCut", false, kInPlace},
        CopyCase {"BackupBigSaveCut", false, kGrows}, CopyCase {"HandCopyOneSaveCut", true, kInPlace},
        CopyCase {"HandCopyBigSaveCut", true, kGrows}),
    hrb::test::byCaseName);

// A power cut while a save wrote the file's first page, on a disk of
// 512-byte sectors: the new page up to a sector, the old one after it,
// beside the save's own journal; the rest of the save on the disk or not.
// The journal was refused since that page is signed by no one, and every
// start ended at the password box. Now it is rolled back and the window
// shows.
struct TornCase
{
    const char *name;
    int tornAfter;
};
HRB_CASE_FIXTURE(FirstPageTornByAPowerCut, JournalAfterCompaction, TornCase)

TEST_P(FirstPageTornByAPowerCut, IsRolledBackAndTheWindowShows)
{
    compactingStartKilled();
    ASSERT_FALSE(HasFatalFailure());
    const Killed killed = killedState();
    const std::string before = ledgerAmounts(folder.dataFile(), kStartKey);
    const std::vector<SaveCut> cuts = cutsOfSave(folder.dataFile(), kStartKey, kGrows);
    for (const bool withTheRest : {false, true}) {
        const std::optional<SaveCut> torn = hrb::test::tornFirstPage(cuts, GetParam().tornAfter, withTheRest);
        ASSERT_TRUE(torn);
        putCut(killed, *torn);
        ASSERT_FALSE(HasFatalFailure());
        expectRolledBack(before, withTheRest ? "the rest of the save written" : "nothing else written");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstPageTornByAPowerCut,
    ::testing::Values(TornCase {"After512Bytes", 512}, TornCase {"After2048Bytes", 2048},
        TornCase {"After3584Bytes", 3584}),
    hrb::test::byCaseName);

} // namespace after_compaction

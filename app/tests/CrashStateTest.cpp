// States a power cut can leave behind the program's file steps, built from
// the steps the file layer and the database engine recorded, each handed to
// the start-up check as the next start would find it.

#include "app/HrbApp.h"
#include "app/backup/HrbBackupRestore.h"
#include "app/startup/DataFileSteps.h"
#include "app/tests/RecordHousehold.h"
#include "db/StartupCopy.h"
#include "platform/dao/Connection.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Variant.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <vector>

using hrb::files::FileOp;

namespace {

// Used both to write and read every household and, as text, by the data-file check, so every
// state's files open with the same key.
const QByteArray kKey = "kopfet-7.3";
const QString kData = QStringLiteral("data/default.hrb");
// Start-up copy path beside the data file.
const QString kCopy = QStringLiteral("data/default.BAK");
const QString kBackup = QStringLiteral("usb/Hrb.bak");
// The file the restore case reads; written with records 1 and 4 before every case.
const QString kSource = QStringLiteral("usb/older.bak");

using Files = std::map<QString, QByteArray>; // relative path -> bytes

// What a disk holds: files are inodes with the bytes known to be on the disk
// and the bytes the cache holds; folders hold the names known to be on the
// disk and the names the cache holds.
class DiskModel
{
public:
    // Each initial file gets its own inode with equal on-disk and cached bytes and nothing
    // pending, under a name already on the disk: the state before the step counts as fully synced.
    DiskModel(const QString &root, const Files &initial)
        : m_root(root + u'/')
    {
        for (const auto &[name, bytes] : initial) {
            m_inodes.push_back({bytes, bytes, {}});
            m_durable[name] = m_current[name] = int(m_inodes.size()) - 1;
        }
    }

    void apply(const FileOp &op)
    {
        const QString name = relative(op.path);
        switch (op.kind) {
        // A new empty inode is visible in the cache at once, but its name reaches the disk only at
        // a sync of its folder; the queued entry keeps the inode index so after() can place it.
        case FileOp::Create:
            m_inodes.push_back({});
            m_current[name] = int(m_inodes.size()) - 1;
            m_pendingNames.push_back({op, m_current[name]});
            break;
        case FileOp::Write:
        case FileOp::Truncate:
            // Data changes to a name the cache lacks are dropped. Otherwise they alter the cached
            // bytes and are also queued, so after() can keep only some of them.
            if (const auto it = m_current.find(name); it != m_current.end()) {
                Inode &inode = m_inodes[it->second];
                applyData(inode.cached, op);
                inode.pending.push_back(op);
            }
            break;
        case FileOp::Sync:
            if (const auto it = m_current.find(name); it != m_current.end()) {
                Inode &inode = m_inodes[it->second];
                // Only the bytes become durable; a file synced under a new name still needs its
                // folder synced.
                inode.durable = inode.cached;
                inode.pending.clear();
            }
            break;
        case FileOp::Rename:
        case FileOp::Link:
        case FileOp::Unlink:
            // Name changes show in the cache at once and are queued with inode -1, as they only
            // move existing entries.
            applyName(m_current, {op, -1});
            m_pendingNames.push_back({op, -1});
            break;
        case FileOp::SyncFolder: {
            // The folder's names reach the disk; other folders' wait.
            std::vector<Pending> still;
            // Flushes, in recorded order, only the pending changes whose source or target is in
            // this folder: after Create data/x and Rename usb/a to usb/b, syncing "data" makes
            // data/x durable and keeps the rename pending.
            for (const Pending &p : m_pendingNames) {
                if (inFolder(p.op, name))
                    applyName(m_durable, p);
                else
                    still.push_back(p);
            }
            m_pendingNames = still;
            break;
        }
        }
    }

    // How much of what only the cache held reached the disk.
    enum class Data { None, All, FirstOnly, LastOnly };

    // The files as found after the cut: the names on the disk plus the
    // first `names` of the changes still pending, the bytes as data says.
    Files after(std::size_t names, Data data) const
    {
        // Pending name changes apply only as a prefix in recorded order, so a rename never lands
        // without the create before it.
        std::map<QString, int> table = m_durable;
        for (std::size_t i = 0; i < names && i < m_pendingNames.size(); ++i)
            applyName(table, m_pendingNames[i]);
        Files files;
        for (const auto &[name, id] : table) {
            const Inode &inode = m_inodes[id];
            QByteArray bytes = inode.durable;
            // Only inodes with unsynced data choose bytes by mode: None keeps the last synced
            // bytes, All the cache, and FirstOnly or LastOnly apply one pending change to the
            // synced bytes; with two writes pending, LastOnly keeps just the second.
            if (!inode.pending.empty()) {
                switch (data) {
                case Data::None:
                    break;
                case Data::All:
                    bytes = inode.cached;
                    break;
                case Data::FirstOnly:
                    applyData(bytes, inode.pending.front());
                    break;
                case Data::LastOnly:
                    applyData(bytes, inode.pending.back());
                    break;
                }
            }
            // An inode reached by two names after a Link appears under each with the same bytes.
            files[name] = bytes;
        }
        return files;
    }

    std::size_t pendingNames() const { return m_pendingNames.size(); }

private:
    struct Pending
    {
        FileOp op;
        // -1 for every op but a Create.
        int inode; // the file a Create made
    };
    struct Inode
    {
        // durable: the bytes on the disk; cached: what reads see; pending: data changes since the
        // last Sync, in order.
        QByteArray durable;
        QByteArray cached;
        std::vector<FileOp> pending;
    };

    QString relative(const QString &path) const
    {
        // Strips the root and its slash; a path outside the root stays whole and matches no name
        // in the tables.
        return path.startsWith(m_root) ? path.mid(m_root.size()) : path;
    }

    bool inFolder(const FileOp &op, const QString &folder) const
    {
        auto folderOf = [&](const QString &path) {
            const QString r = relative(path);
            // The text before the last slash, or empty for a bare name: "data/default.hrb" gives
            // "data".
            return r.left(std::max<qsizetype>(r.lastIndexOf(u'/'), 0));
        };
        // A rename across folders is flushed by a sync of either folder.
        return folderOf(op.path) == folder || (!op.to.isEmpty() && folderOf(op.to) == folder);
    }

    void applyName(std::map<QString, int> &table, const Pending &pending) const
    {
        const FileOp &op = pending.op;
        const QString from = relative(op.path);
        const auto it = table.find(from);
        switch (op.kind) {
        case FileOp::Create:
            // The created inode replaces whatever the name held.
            table[from] = pending.inode;
            break;
        case FileOp::Rename:
            if (it != table.end()) {
                const int id = it->second;
                table.erase(it);
                // A rename onto an existing name replaces it; a missing source changes nothing.
                table[relative(op.to)] = id;
            }
            break;
        case FileOp::Link:
            // The same inode index under a second name.
            if (it != table.end())
                table[relative(op.to)] = it->second;
            break;
        case FileOp::Unlink:
            if (it != table.end())
                table.erase(it);
            break;
        default:
            break;
        }
    }

    static void applyData(QByteArray &bytes, const FileOp &op)
    {
        if (op.kind == FileOp::Truncate) {
            // Cuts the bytes to the op's offset.
            bytes.resize(op.offset);
            return;
        }
        if (op.kind != FileOp::Write)
            return;
        // A write past the end fills the gap with zeros: 10 bytes plus 4 written at offset 12
        // gives 16, bytes 10 and 11 zero.
        if (bytes.size() < op.offset + op.bytes.size())
            bytes.resize(op.offset + op.bytes.size(), '\0');
        std::copy(op.bytes.begin(), op.bytes.end(), bytes.begin() + op.offset);
    }

    QString m_root;
    std::vector<Inode> m_inodes;
    // Names on the disk; m_current holds the names the cache shows, m_pendingNames the name
    // changes not yet on the disk.
    std::map<QString, int> m_durable;
    std::map<QString, int> m_current;
    std::vector<Pending> m_pendingNames;
};

// A data file holding the records of the given numbers.
void writeHousehold(const QString &path, const std::vector<int> &records)
{
    writeRecordHousehold(path, kKey, records);
}

std::optional<std::set<int>> recordsIn(const QString &path)
{
    // An empty optional counts as records lost, or backup lost, in the checks below.
    return recordsOfHousehold(path, kKey);
}

Files readFolder(const QString &root)
{
    Files files;
    // Only the data and usb folders are read, files only, hidden ones too.
    for (const QString &sub : {QStringLiteral("data"), QStringLiteral("usb")}) {
        const QDir dir(root + u'/' + sub);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            files[sub + u'/' + name] = [&] {
                QFile f(dir.filePath(name));
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }();
    }
    return files;
}

using Records = std::set<int>;

struct CrashCase
{
    const char *name;
    std::vector<int> data; // the data file's records before the step
    std::vector<int> startupCopy; // empty: no start-up copy
    std::vector<int> oldBackup; // empty: no backup on the removable disk yet
    std::function<void(const hrb::test::TempProgramFolder &)> step;
    Records dataDone; // the data file once the step was reported done
    Records backupDone; // the backup once done (empty: no backup step)
};

using CrashStates = ::testing::TestWithParam<CrashCase>;

} // namespace

HRB_CASE_NAME(CrashCase)

// Each state a cut can leave, from every point of the step: every prefix of
// the steps; the cached bytes of unsynced files lost, kept, or kept only in
// part and out of order; and each prefix of the folder changes not yet
// synced, so a rename can be on the disk without its file's bytes. The next
// start must need no person and keep every record saved before the step,
// and once the step was reported done, its outcome.
TEST_P(CrashStates, NextStartKeepsWhatWasSaved)
{
    const CrashCase &c = GetParam();
    hrb::test::TempProgramFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.dataFolder()));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("usb"))));
    writeHousehold(folder.dataFile(), c.data);
    if (!c.startupCopy.empty())
        writeHousehold(folder.filePath(kCopy), c.startupCopy);
    if (!c.oldBackup.empty())
        writeHousehold(folder.filePath(kBackup), c.oldBackup);
    // The restore source is written in every case, so each state carries it.
    writeHousehold(folder.filePath(kSource), {1, 4});
    // Taken after all setup: the synced disk the model starts from.
    const Files before = readFolder(folder.path());
    const Records saved(c.data.begin(), c.data.end());
    const Records oldBackup(c.oldBackup.begin(), c.oldBackup.end());

    std::vector<FileOp> ops;
    // Records every file op the step makes, then puts the previous recorder back.
    const auto previous = hrb::files::setOpRecorder([&](const FileOp &op) { ops.push_back(op); });
    c.step(folder);
    hrb::files::setOpRecorder(previous);
    ASSERT_FALSE(ops.empty());

    const auto check = CHrbApp::databaseServices().checkDataFile;
    QSet<QByteArray> seen;
    int statesTried = 0;
    int statesLost = 0;
    DiskModel disk(folder.path(), before);
    // Cut 0 applies nothing; cut == ops.size() applies everything and stands for the step reported
    // done. Each cut is tried with every prefix of pending name changes and all four data modes.
    for (std::size_t cut = 0; cut <= ops.size(); ++cut) {
        if (cut > 0)
            disk.apply(ops[cut - 1]);
        const bool done = cut == ops.size();
        for (std::size_t names = 0; names <= disk.pendingNames(); ++names) {
            for (const auto data : {DiskModel::Data::None, DiskModel::Data::All, DiskModel::Data::FirstOnly,
                     DiskModel::Data::LastOnly}) {
                const Files state = disk.after(names, data);
                // The key joins done/cut with each name and its bytes' hash, so equal file sets
                // are checked once, yet a done state stays apart from an equal cut state, as their
                // checks differ.
                QByteArray key = done ? "done" : "cut";
                for (const auto &[name, bytes] : state)
                    key += name.toUtf8() + '\0' + QByteArray::number(qHash(bytes)) + '\0';
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                ++statesTried;

                // A fresh folder per state; the data folder is made even when the state has no
                // data file.
                hrb::test::TempProgramFolder next;
                for (const auto &[name, bytes] : state)
                    ASSERT_TRUE(next.writeFile(name, bytes));
                ASSERT_TRUE(QDir().mkpath(next.dataFolder()));
                hrb::test::MessageBoxRecorder boxes;
                // The start must return Ready with no box, checked by MessageBoxRecorder.
                const hrb::app::StartupFiles started = hrb::app::prepareDataFile(next.path(), next.dataFile(),
                    [&](const QString &file) { return check(file, QString::fromUtf8(kKey)); });
                const std::optional<Records> records = recordsIn(next.dataFile());
                const std::optional<Records> backup = recordsIn(next.filePath(kBackup));

                QStringList faults;
                if (started != hrb::app::StartupFiles::Ready)
                    faults << QStringLiteral("the start stopped");
                if (!boxes.boxes().isEmpty())
                    faults << QStringLiteral("a box: ") + boxes.texts().join(u'|');
                const Records mustHave = done ? c.dataDone : saved;
                // Done: records equal dataDone exactly. Cut: every saved record is kept, or the
                // done result already shows. For exit_no, saved {1,2,3} and done {1,2}, a cut
                // state holding {1,2} passes by the second test.
                const bool dataKept = records
                    && (done ? *records == c.dataDone
                             : std::includes(
                                   records->begin(), records->end(), mustHave.begin(), mustHave.end())
                                || *records == c.dataDone);
                if (!dataKept)
                    faults << QStringLiteral("records lost");
                if (!c.backupDone.empty()) {
                    // Checked only for cases with a backup step: done must show backupDone; a cut
                    // may still show the old backup, or, where there was none, any readable
                    // backup.
                    const bool backupKept = backup
                        && (*backup == c.backupDone || (!done && !oldBackup.empty() && *backup == oldBackup)
                            || (!done && oldBackup.empty()));
                    if (!backupKept)
                        faults << QStringLiteral("backup lost");
                }
                if (!faults.isEmpty()) {
                    ++statesLost;
                    // Each failing state is reported with its cut, name count and data mode, and
                    // the loop goes on.
                    ADD_FAILURE() << "cut after step " << cut << " of " << ops.size() << ", " << names
                                  << " folder changes, data mode " << int(data) << ": "
                                  << faults.join(QStringLiteral("; ")).toStdString();
                }
            }
        }
    }
    // The figures the closing note gives.
    std::cout << c.name << ": " << ops.size() << " steps, " << statesTried << " crash states tried, "
              << statesLost << " lost" << std::endl;
}

// Each case gives its records before the step, the start-up copy, any older backup, the step, and
// the expected data and backup once done.
INSTANTIATE_TEST_SUITE_P(Steps, CrashStates,
    ::testing::Values(CrashCase {"save", {1, 2}, {1, 2}, {},
                          [](const hrb::test::TempProgramFolder &f) {
                              // Adds record 3 through an ordinary connection, so the recorded ops
                              // are the engine's own writes.
                              hrb::dao::Connection c;
                              ASSERT_TRUE(c.open(f.dataFile(), kKey).ok());
                              ASSERT_TRUE(
                                  c.execute(QStringLiteral("INSERT INTO REC VALUES (3, 'new card')")).ok());
                          },
                          {1, 2, 3}, {}},
        CrashCase {"exit_yes", {1, 2, 3}, {1, 2}, {},
            [](const hrb::test::TempProgramFolder &f) {
                // Keep leaves the data file at {1,2,3}.
                ASSERT_TRUE(hrb::app::applyExitChoice(hrb::app::ExitChoice::Keep, f.dataFile()).ok());
            },
            {1, 2, 3}, {}},
        CrashCase {"exit_no", {1, 2, 3}, {1, 2}, {},
            [](const hrb::test::TempProgramFolder &f) {
                // Discard must leave the data file as the start-up copy, {1,2}.
                ASSERT_TRUE(hrb::app::applyExitChoice(hrb::app::ExitChoice::Discard, f.dataFile()).ok());
            },
            {1, 2}, {}},
        CrashCase {"backup_over_an_older_one", {1, 2, 3}, {1, 2}, {1},
            [](const hrb::test::TempProgramFolder &f) {
                hrb::app::BackupHost host;
                host.dataFile = f.dataFile();
                host.password = QString::fromUtf8(kKey);
                // Replaces the older backup {1} with one holding {1,2,3}.
                ASSERT_TRUE(hrb::app::CHrbBackupRestore(host).writeBackup(f.filePath(kBackup)).ok());
            },
            {1, 2, 3}, {1, 2, 3}},
        CrashCase {"restore", {1, 2, 3}, {1, 2}, {},
            [](const hrb::test::TempProgramFolder &f) {
                hrb::app::BackupHost host;
                host.dataFile = f.dataFile();
                host.password = QString::fromUtf8(kKey);
                // The data file must end with the source's records {1,4}.
                ASSERT_TRUE(hrb::app::CHrbBackupRestore(host).replaceDataFile(f.filePath(kSource)).ok());
            },
            {1, 4}, {}},
        CrashCase {"startup_copy", {1, 2, 3}, {1}, {},
            [](const hrb::test::TempProgramFolder &f) {
                const auto check = CHrbApp::databaseServices().checkDataFile;
                // The check's own file steps are what is recorded here; on this sound file it must
                // report 1.
                ASSERT_EQ(check(f.dataFile(), QString::fromUtf8(kKey)).result, 1);
            },
            {1, 2, 3}, {}}),
    hrb::test::byCaseName);

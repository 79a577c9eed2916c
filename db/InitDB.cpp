// The start-up check of the data file. At every moment at least one whole
// copy of the data exists under a name the next start looks for: the
// start-up copy is written beside the data file under a temporary name, a
// compacted file likewise before it is swapped in, and every step is
// checked.

#include "db/DataFileCheck.h"
#include "db/HrbDaoRecordSet.h"
#include "db/StartupCopy.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Dynaset.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <sys/statvfs.h>

namespace {

const QString kNoDatabase = QStringLiteral("データベース情報がありません");
const QString kBadName = QStringLiteral("データベース情報に誤りがあります");

// Free bytes for an unprivileged writer in the file's folder; -1 unknown.
qint64 freeSpaceBeside(const QString &file)
{
    struct statvfs fs
    { };
    if (::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &fs) != 0)
        return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

// Whether the start-up should compact the file rather than copy it: a
// fifth of its pages free (the file would otherwise only grow), or pages of
// the former size. A copied file not tagged with the general order is
// tagged in place (*tagged false).
bool needsCompaction(hrb::dao::Connection &c, bool *tagged)
{
    qint64 pages = 0, freePages = 0, order = 0, pageSize = 0;
    if (!c.pragmaNumber("page_count", &pages) || !c.pragmaNumber("freelist_count", &freePages)
        || !c.pragmaNumber("user_version", &order) || !c.pragmaNumber("page_size", &pageSize))
        return true;
    *tagged = order == hrb::dao::GeneralOrder;
    return freePages * 5 >= pages || pageSize != hrb::dao::CipherPageSize;
}

// A compaction of file failed: was it the file, or where it is written?
hrb::db::DataFileFault faultOfCompaction(
    const hrb::dao::Result &r, const QString &file, const QByteArray &password)
{
    using hrb::db::DataFileFault;
    if (r.code() == hrb::dao::WrongPassword)
        return DataFileFault::NoKey;
    if (r.code() == hrb::dao::DiskFull)
        return DataFileFault::NoSpace;
    if (r.code() == hrb::dao::Busy)
        return DataFileFault::Busy;
    if (r.code() == hrb::dao::OutOfMemory)
        return DataFileFault::NoMemory;
    // The inspection opened this file a moment ago: only the engine's own
    // word makes it damaged now; memory or a read the system refused says
    // nothing of the file, and a sound file is never set aside on a guess.
    hrb::dao::Connection c;
    if (const hrb::dao::Result opened = c.open(file, password); !opened) {
        switch (opened.code()) {
        case hrb::dao::WrongPassword:
            return DataFileFault::NoKey;
        case hrb::dao::Busy:
            return DataFileFault::Busy;
        case hrb::dao::Damaged:
            return DataFileFault::Damaged;
        case hrb::dao::OutOfMemory:
            return DataFileFault::NoMemory;
        // The engine could not open it for writing (its folder, its mode):
        // that box, not a read error's.
        case hrb::dao::CannotWrite:
            return DataFileFault::CannotWrite;
        default:
            return DataFileFault::ReadFailed;
        }
    }
    // Another program's lock met while reading the pages is not damage.
    switch (c.checkEveryPage()) {
    case hrb::dao::Connection::PageCheck::Sound:
        break;
    case hrb::dao::Connection::PageCheck::SteppedAside:
        return DataFileFault::Busy;
    case hrb::dao::Connection::PageCheck::Damaged:
        return DataFileFault::Damaged;
    case hrb::dao::Connection::PageCheck::NoMemory:
        return DataFileFault::NoMemory;
    case hrb::dao::Connection::PageCheck::Failed:
        return DataFileFault::ReadFailed;
    }
    // The file is sound: the copy could not be written.
    const qint64 room = freeSpaceBeside(file);
    if (room >= 0 && room < QFileInfo(file).size())
        return DataFileFault::NoSpace;
    return DataFileFault::CannotWrite;
}

} // namespace

int CHrbDaoRecordSet::InitDB()
{
    m_startupReport = {};
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireDB())
            return 0;
        const QString file = m_pDaoDB->GetDBFileName();
        if (file.isEmpty()) {
            SetError(kNoDatabase);
            return 0;
        }
        const QString copy = hrb::startupCopyPath(file);
        if (copy.isEmpty()) {
            SetError(kBadName);
            return 0;
        }
        if (const hrb::dao::Result engine = hrb::dao::Connection::checkEngine(); !engine) {
            SetError(engine.text());
            return 2;
        }
        m_set.reset();
        if (!m_pDaoDB->CloseDB())
            return CopyDbError();

        const QByteArray password = m_pDaoDB->GetPassword().toUtf8();
        using hrb::db::DataFileFault;
        auto failed
            = [&](const QString &text, int result = 0, DataFileFault fault = DataFileFault::CannotWrite) {
                  SetError(text);
                  m_startupReport.fault = result == 0 ? fault : DataFileFault::None;
                  return result;
              };
        // Asked only when the data file does not open with the password.
        auto noteWhetherCopyOpens = [&] {
            hrb::dao::Connection c;
            m_startupReport.copyOpens = hrb::files::exists(copy) && c.open(copy, password).ok();
        };
        auto removeQuietly = [](const QString &path) {
            if (hrb::files::exists(path))
                (void)hrb::files::remove(path);
        };

        // The data file is missing but the start-up copy is there: a previous
        // check or session was cut short. The copy is the data; bring it back.
        if (!hrb::files::exists(file) && hrb::files::exists(copy)) {
            if (const hrb::Status s = hrb::files::renameNoReplace(copy, file); !s)
                return failed(
                    QStringLiteral("起動時のコピーをデータファイルに戻せません: %1").arg(s.error()));
        }

        if (hrb::files::exists(file)) {
            // An empty or foreign file would compact as an empty database, and
            // a schema of its own could steer the engine; either would push
            // the start-up copy out: it is refused before anything moves.
            // Left open by the inspection for the choice between a copy and a
            // compaction, and for the order tag.
            hrb::dao::Connection c;
            if (const DataFileFault f = hrb::db::inspectDataFile(file, password, false, &c);
                f != DataFileFault::None) {
                if (f == DataFileFault::NoKey) {
                    noteWhetherCopyOpens();
                    return failed(QStringLiteral("パスワードが違います。"), 0, f);
                }
                switch (f) {
                case DataFileFault::Busy:
                    return failed(
                        QStringLiteral("データファイルは他のプログラムが使用中です: %1").arg(file), 0, f);
                case DataFileFault::UnfinishedChange:
                    m_startupReport.passwordSigns = hrb::dao::keySignsFile(file, password);
                    return failed(
                        QStringLiteral("データファイルの中断された変更を元に戻せません: %1").arg(file), 0, f);
                case DataFileFault::NotAFile:
                    return failed(
                        QStringLiteral("データファイルが通常のファイルではありません: %1").arg(file), 0, f);
                case DataFileFault::JournalNotAFile:
                    return failed(
                        QStringLiteral("データファイルの変更の記録が通常のファイルではありません: %1")
                            .arg(hrb::dao::journalOf(file)),
                        0, f);
                case DataFileFault::NoCheckProgram:
                    return failed(QStringLiteral("データファイルを確認するプログラムを起動できません: %1")
                                      .arg(hrb::db::checkProgramPath()),
                        0, f);
                case DataFileFault::NoSpace:
                case DataFileFault::CannotWrite:
                case DataFileFault::NoMemory:
                case DataFileFault::ReadFailed:
                    return failed(QStringLiteral("データファイルを確認できません: %1").arg(file), 0, f);
                default:
                    return failed(QStringLiteral("データファイルではありません: %1").arg(file), 0, f);
                }
            }
            bool tagged = true;
            if (!hrb::files::exists(copy) && !needsCompaction(c, &tagged)) {
                // A byte copy is the file as it is before any change, at the
                // cost of a read; its pages are checked once the program runs.
                if (const hrb::Status s = hrb::files::copyReplace(file, copy); !s) {
                    const qint64 room = freeSpaceBeside(file);
                    return failed(QStringLiteral("起動時のコピーを作成できません: %1").arg(s.error()), 0,
                        room >= 0 && room < QFileInfo(file).size() ? DataFileFault::NoSpace
                                                                   : DataFileFault::CannotWrite);
                }
                // A file from before owner-only modes is tightened here, as a
                // compaction would have written it anew.
                (void)hrb::files::makePrivate(file);
                // The tag is one page written in place, after the copy: the
                // copy stays the file as it was at start.
                if (!tagged) {
                    if (const hrb::dao::Result r = c.setOrder(hrb::dao::GeneralOrder); !r)
                        return failed(QStringLiteral("データファイルに書き込めません: %1").arg(r.text()), 0,
                            r.code() == hrb::dao::DiskFull   ? DataFileFault::NoSpace
                                : r.code() == hrb::dao::Busy ? DataFileFault::Busy
                                                             : DataFileFault::CannotWrite);
                }
                m_startupReport.pagesUnread = true;
                hrb::db::removeLeftoverCopies(file);
                return 1;
            }
            // The compaction reads every page first: the export would carry
            // damage it never notices (a looping overflow chain, a table
            // sharing another's pages) into a file every later check calls
            // sound, and push out an older start-up copy (a session cut
            // short) that may be the only sound data left. A damaged file
            // goes the way of one that does not open; the recovery takes the
            // older copy where there is one.
            c.close();
            const QString compacted = hrb::files::temporaryBeside(file);
            const hrb::dao::Result r
                = hrb::dao::compactFile(file, compacted, password, hrb::dao::GeneralOrder);
            if (!r) {
                removeQuietly(compacted);
                if (r.code() == hrb::dao::EngineUnavailable)
                    return failed(r.text(), 2);
                if (r.code() == hrb::dao::Damaged)
                    return failed(QStringLiteral("データファイルの一部が読み込めません: %1").arg(r.text()), 0,
                        DataFileFault::Damaged);
                const DataFileFault fault = faultOfCompaction(r, file, password);
                if (fault == DataFileFault::NoKey)
                    noteWhetherCopyOpens();
                return failed(
                    r.code() == hrb::dao::WrongPassword ? QStringLiteral("パスワードが違います。") : r.text(),
                    0, fault);
            }
            // The data file becomes the start-up copy in one step, replacing an
            // older copy only now, while the data file and its compacted copy
            // both exist; a refusal leaves both files as they were.
            if (const hrb::Status s = hrb::files::renameReplace(file, copy); !s) {
                removeQuietly(compacted);
                return failed(QStringLiteral("起動時のコピーを作成できません: %1").arg(s.error()));
            }
            // A file from before owner-only modes would otherwise come back
            // with its old mode at every exit that puts the copy back.
            (void)hrb::files::makePrivate(copy);
            if (const hrb::Status s = hrb::files::renameNoReplace(compacted, file); !s) {
                // Put the data file back as it was; the compacted copy goes.
                const hrb::Status back = hrb::files::renameNoReplace(copy, file);
                if (back)
                    removeQuietly(compacted);
                return failed(QStringLiteral("最適化したデータファイルを置けません: %1").arg(s.error()));
            }
            hrb::db::removeLeftoverCopies(file);
            return 1;
        }

        // No data at all: a new empty file, created aside and compacted into place.
        const QString fresh = hrb::files::temporaryBeside(file);
        if (!CreateDataFile(fresh, m_pDaoDB->GetPassword())) {
            CopyDbError();
            removeQuietly(fresh);
            m_startupReport.fault = DataFileFault::CannotWrite;
            return hrb::dao::Connection::checkEngine() ? 0 : 2;
        }
        m_pDaoDB->CloseDB();
        const hrb::dao::Result r = hrb::dao::compactFile(fresh, file, password, hrb::dao::GeneralOrder);
        removeQuietly(fresh);
        if (!r)
            return failed(r.text(), r.code() == hrb::dao::EngineUnavailable ? 2 : 0,
                r.code() == hrb::dao::DiskFull ? DataFileFault::NoSpace : DataFileFault::CannotWrite);
        hrb::db::removeLeftoverCopies(file);
        return 1;
    });
}

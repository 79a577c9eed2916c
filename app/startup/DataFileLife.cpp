#include "app/startup/DataFileLife.h"

#include "app/startup/BusyWindow.h"
#include "db/DataFileCheck.h"
#include "db/KeptConnection.h"
#include "db/StartupCopy.h"
#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"
#include "platform/files/Temporaries.h"
#include "platform/msgbox/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcDataFile, "hrb.app.datafile")
} // namespace

namespace hrb::app {

namespace {

// The start cannot go on: the copy would be lost under the next one.
void tellCopyNotKeptAside(QWidget *owner, const QString &copy)
{
    hrb::messageBox(owner,
        QStringLiteral("前回の起動時のデータ（起動時のコピー）\n\"%1\"\nを別の名前で残せなかったため、"
                       "終了します。\n"
                       "データファイルと起動時のコピーはそのまま残してあります。\n"
                       "データフォルダに書き込めるか確認してから、もう一度起動してください。")
            .arg(copy),
        MsgButtons::Ok, MsgIcon::Error);
}

const char *faultName(db::DataFileFault fault)
{
    switch (fault) {
    case db::DataFileFault::None:
        return "none";
    case db::DataFileFault::NotADataFile:
        return "not a data file";
    case db::DataFileFault::NoKey:
        return "does not open with the password";
    case db::DataFileFault::Damaged:
        return "damaged";
    case db::DataFileFault::NoSpace:
        return "no room on the disk";
    case db::DataFileFault::CannotWrite:
        return "folder or file not writable";
    case db::DataFileFault::Busy:
        return "held by another program";
    case db::DataFileFault::UnfinishedChange:
        return "a change cut short that cannot be rolled back here";
    case db::DataFileFault::NoMemory:
        return "no memory to read it";
    case db::DataFileFault::ReadFailed:
        return "a read the system refused";
    case db::DataFileFault::NotAFile:
        return "not a regular file";
    case db::DataFileFault::JournalNotAFile:
        return "its journal is not a regular file";
    case db::DataFileFault::NoCheckProgram:
        return "the check program is missing or does not run";
    }
    return "unknown";
}

} // namespace

DataFileLife::DataFileLife(QString programFolder, QString dataFile, QString password, Check checkDataFile)
    : m_programFolder(std::move(programFolder))
    , m_dataFile(std::move(dataFile))
    , m_password(std::move(password))
    , m_checkDataFile(std::move(checkDataFile))
{ }

DataFileLife::~DataFileLife() = default;

CheckOutcome DataFileLife::runCheck(const QString &dataFile)
{
    const CheckOutcome outcome = m_checkDataFile(dataFile, m_password);
    m_pagesUnread = outcome.result == 1 && outcome.report.pagesUnread;
    // The user sees the fixed box; why it came goes to the log.
    if (outcome.result != 1)
        qCWarning(lcDataFile).noquote() << "start-up check of" << dataFile << "gave" << outcome.result << "("
                                        << faultName(outcome.report.fault) << "):" << outcome.cause;
    return outcome;
}

namespace {

const QString kCarrying
    = QStringLiteral("読み込めるデータを新しいデータファイルに移しています。しばらくお待ちください。");

// The kept name a temporary of an exit step's file stands for.
QString targetOf(const QString &temporary)
{
    return temporary.left(temporary.indexOf(QLatin1String(files::TemporaryMarker)));
}

// What a carry cut short counted in the file it marked finished.
CarriedRecords listedIn(const FinishedFile &mark)
{
    CarriedRecords listed;
    listed.records = qMax<qint64>(mark.records, 0);
    listed.lost = mark.lost;
    listed.emptied = mark.emptied;
    listed.whole = mark.whole;
    return listed;
}

// Whether a and b are the only two names of one regular file of this
// user's (no symbolic link followed): a rename cut between its link and
// its unlink.
bool onlyNamesOfOneFile(const QString &a, const QString &b)
{
    struct stat sa = {};
    struct stat sb = {};
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0
        && ::lstat(QFile::encodeName(b).constData(), &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode)
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && sa.st_nlink == 2 && sa.st_uid == ::getuid();
}

// Whether path is the one name of a regular file of this user's.
bool onlyNameOfOwnFile(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1
        && st.st_uid == ::getuid();
}

} // namespace

Carry DataFileLife::carryWhileBusy(QWidget *owner, const QString &damaged, const QString &target) const
{
    Carry carry {dao::Result::success(), {}};
    runWhileBusy(owner, kCarrying,
        [&, password = m_password.toUtf8()] { carry = carryReadable(damaged, target, password); });
    if (!carry.result)
        qCWarning(lcDataFile) << "what reads of" << damaged
                              << "not carried into a new file:" << carry.result.text();
    else
        qCWarning(lcDataFile).nospace()
            << "what reads of " << damaged << " carried into a new file: " << carry.carried.records
            << " records, " << carry.carried.lost << " lost" << (carry.carried.whole ? "" : ", not whole");
    return carry;
}

CarryReadable DataFileLife::readableCarry(QWidget *owner)
{
    CarryReadable carry;
    carry.begin = [this](const QString &damaged, const QString &aside, const QString &target) {
        m_note.owner = FileIdentity::of(damaged);
        m_note.atStart = true;
        noteExit(SessionNote::Exit::Carry, targetOf(target), aside);
    };
    carry.write
        = [this, owner](const QString &damaged, const QString &target) -> std::optional<CarriedRecords> {
        const Carry carried = carryWhileBusy(owner, damaged, target);
        if (!carried.result)
            return std::nullopt;
        return carried.carried;
    };
    carry.finished = [this](const QString &target, const CarriedRecords &carried) {
        noteFinished(target, carried.whole, &carried);
    };
    if (m_copyAsideAtCarry)
        carry.keepCopyAside = [this, owner] { return keepCopyOfDamagedFileAside(owner); };
    if (m_copyAsideAtCarry || !m_keptCopy.isEmpty()) {
        carry.takeCopyBack = [this] {
            if (m_keptCopy.isEmpty())
                return false;
            const Status s = files::renameNoReplace(m_keptCopy, startupCopyPath(m_dataFile));
            if (!s) {
                qCWarning(lcDataFile) << "start-up copy not taken back:" << s.error();
                return false;
            }
            qCWarning(lcDataFile) << "nothing of the damaged file carried; its start-up copy taken back from"
                                  << m_keptCopy;
            m_keptCopy.clear();
            return true;
        };
    }
    return carry;
}

StartupFiles DataFileLife::check(QWidget *owner)
{
    m_note = SessionNote::read(m_dataFile);
    if (!finishCutExit(owner))
        return StartupFiles::Stop;
    if (!keepCopyOfDamagedFile(owner))
        return StartupFiles::Stop;
    if (!keepCopyOfAnotherFile(owner))
        return StartupFiles::Stop;
    const StartupFiles files = prepareDataFile(
        m_programFolder, m_dataFile, [this](const QString &file) { return runCheck(file); }, owner,
        readableCarry(owner));
    m_copyAsideAtCarry = false;
    m_keptCopy.clear();
    if (files == StartupFiles::Ready) {
        m_step = Step::Checked;
        noteOwner();
    }
    return files;
}

void DataFileLife::noteOwner()
{
    const FileIdentity now = FileIdentity::of(m_dataFile);
    if (now == m_note.owner && m_note.exit == SessionNote::Exit::None && !m_note.damagedInUse)
        return;
    m_note = SessionNote();
    m_note.owner = now;
    // Without it the next start keeps a leftover copy aside, never loses it.
    if (const Status s = m_note.write(m_dataFile); !s)
        qCWarning(lcDataFile) << "session note not written:" << s.error();
}

void DataFileLife::noteExit(SessionNote::Exit exit, const QString &written, const QString &aside)
{
    m_note.exit = exit;
    m_note.written = QFileInfo(written).fileName();
    m_note.aside = QFileInfo(aside).fileName();
    m_note.finished.clear();
    m_note.mark = FinishedFile();
    if (exit != SessionNote::Exit::Carry)
        m_note.atStart = false;
    if (const Status s = m_note.write(m_dataFile); !s)
        qCWarning(lcDataFile) << "session note of an exit step not written:" << s.error();
}

void DataFileLife::noteFinished(const QString &file, bool whole, const CarriedRecords *carried)
{
    m_note.finished = QFileInfo(file).fileName();
    m_note.mark = FinishedFile::of(file, whole);
    if (carried) {
        m_note.mark.records = carried->records;
        m_note.mark.lost = carried->lost;
        m_note.mark.emptied = carried->emptied;
    }
    // Without it a start after a cut takes the file for one cut short and
    // the step's source stays where it is.
    if (const Status s = m_note.write(m_dataFile); !s)
        qCWarning(lcDataFile) << "session note of a finished file not written:" << s.error();
}

void DataFileLife::enterUse(Entering entering)
{
    struct stat st = {};
    if (entering != Entering::SameFile || m_inode == 0) {
        const bool found = ::stat(QFile::encodeName(m_dataFile).constData(), &st) == 0;
        m_device = found ? st.st_dev : 0;
        m_inode = found ? st.st_ino : 0;
    }
    if (entering != Entering::SameFile) {
        ++m_useNumber;
        noteOwner();
    }
    if (entering == Entering::WrittenFile)
        m_pagesUnread = false;
    // A file written whole, or one the check passed, is not the damaged one;
    // a restore leaves the start-up copy as it was.
    if (entering != Entering::SameFile)
        m_fileDamaged = false;
    if (entering == Entering::CheckedFile)
        m_copyDamaged = false;
    m_step = Step::InUse;
    if (!m_pagesUnread)
        return;
    // The last read may still be on the stack (its own answer can lead
    // here); it goes once control is back in the event loop.
    if (m_readCheck)
        m_readCheck.release()->deleteLater();
    m_readCheck = std::make_unique<DataFileReadCheck>(m_dataFile, m_password.toUtf8(), [this](bool sound) {
        m_pagesUnread = false;
        if (sound)
            return;
        qCWarning(lcDataFile) << "the read of every page of" << m_dataFile << "found damage";
        if (m_damaged)
            m_damaged();
    });
}

void DataFileLife::leaveUse()
{
    if (m_readCheck)
        m_readCheck->stop();
    if (m_step == Step::InUse || m_step == Step::Checked)
        m_step = Step::OutOfUse;
}

DataFileLife::AsideOutcome DataFileLife::setAside(QWidget *owner)
{
    leaveUse();
    // The start-up copy of this run is a plain copy of the same damaged
    // file, so it cannot stand in for it: the file goes aside for a new one,
    // as when it had not opened at all.
    const QString copy = startupCopyPath(m_dataFile);
    if (files::exists(copy)) {
        if (const Status s = files::remove(copy); !s) {
            // The copy would be taken for sound data; the file stays in use.
            qCWarning(lcDataFile) << "start-up copy of a damaged file not removed:" << s.error();
            enterUse(Entering::SameFile);
            keepDamagedInUse(false);
            return AsideOutcome::KeptInUse;
        }
    }
    if (recoverDataFile(
            m_programFolder, m_dataFile, [this](const QString &file) { return runCheck(file); }, owner,
            FoundWhen::InUse, readableCarry(owner))
        != StartupFiles::Ready)
        return AsideOutcome::Stop;
    enterUse(Entering::CheckedFile);
    return AsideOutcome::SetAside;
}

DataFileLife::UnderTheName DataFileLife::underTheName() const
{
    struct stat st = {};
    if (::stat(QFile::encodeName(m_dataFile).constData(), &st) != 0)
        return UnderTheName::Missing;
    if (m_inode == 0 || (st.st_dev == m_device && st.st_ino == m_inode))
        return UnderTheName::Same;
    return UnderTheName::Other;
}

bool DataFileLife::writable() const
{
    return underTheName() == UnderTheName::Same && dataFolderWritable(m_dataFile);
}

void DataFileLife::keepDamagedInUse(bool saved)
{
    // The start-up copy in use with such a file is a plain copy of it, made
    // at start.
    m_fileDamaged = true;
    m_copyDamaged = files::exists(startupCopyPath(m_dataFile));
    if (saved)
        changeSaved();
}

void DataFileLife::changeSaved()
{
    // Saves in a damaged file kept in use are in this file alone: a run that
    // ends before 終了 leaves the next start to keep them, not to take the
    // copy. Without a save the copy holds all the file does.
    if (!m_fileDamaged || m_step != Step::InUse || m_note.damagedInUse)
        return;
    m_note.damagedInUse = true;
    if (const Status s = m_note.write(m_dataFile); !s)
        qCWarning(lcDataFile) << "session note of a damaged file kept in use not written:" << s.error();
}

namespace {

// What happened to the file under the data file's name, as the first lines
// of a box.
QString replacedOrGoneText(const QString &dataFile, bool replaced)
{
    return replaced
        ? QStringLiteral("データファイル\n\"%1\"\nが、ドミバの起動中に別のファイルに置き換えられました。\n"
                         "今その名前にあるファイルには手を付けず、そのまま残してあります。")
              .arg(dataFile)
        : QStringLiteral(
            "データファイル\n\"%1\"\nが、ドミバの起動中に削除されたか、別の場所に移動されました。")
              .arg(dataFile);
}

const QString kHowToRestore = QStringLiteral(
    "このデータを使うには、次回の起動後にツールバーの「復元」でこのファイルを読み込んでください。");

// The restore writes over whatever is under the data file's name.
const QString kRestoreReplaces = QStringLiteral(
    "「復元」すると、そのときデータファイルの名前にあるファイルは、読み込んだデータで置き換えられ、"
    "残りません。そのファイルも残す場合は、先に別の場所へコピーしてください。");

// Why a file could not be written, as a line of a box; empty when the
// cause is not one the user can act on.
QString writeCause(const dao::Result &r, const QString &dataFile)
{
    if (r.code() == dao::DiskFull)
        return QStringLiteral("ディスクの空き容量が不足しています。\n");
    if (!dataFolderWritable(dataFile))
        return QStringLiteral("データフォルダに書き込めません。\n");
    return QString();
}

} // namespace

Status DataFileLife::writeOutHeldFile(ExitChoice choice, QWidget *owner)
{
    m_held.reset();
    const UnderTheName under = underTheName();
    if (choice != ExitChoice::Keep || under == UnderTheName::Same)
        return Status::success();
    if (!db::KeptConnection::holds(m_device, m_inode)) {
        // Closed since, and the file's last link with it: nothing is left
        // to write. The start-up copy is kept, as without the changes.
        qCWarning(lcDataFile) << "data file replaced or deleted from outside, and no longer held open";
        return Status::success();
    }
    // Written whole under a temporary name first and marked finished in the
    // note; only then named, under a name the restore dialog lists, and put
    // under a free data file's name: a cut before the mark leaves a file the
    // next start removes, never one it takes for the step's result.
    const QString target = keptFileName(m_dataFile, QStringLiteral("exit"));
    noteExit(
        under == UnderTheName::Missing ? SessionNote::Exit::WriteOutInPlace : SessionNote::Exit::WriteOut,
        target);
    const QString work = files::temporaryBeside(target);
    dao::Connection::ReadableCopy copy = db::KeptConnection::exportOpenFile(work, m_device, m_inode);
    if (copy.result) {
        noteFinished(work, copy.whole);
        if (const Status s = files::renameNoReplace(work, target); !s) {
            copy.result = dao::Result::failure(s.error());
            (void)files::remove(work);
        }
    }
    if (!copy.result) {
        qCWarning(lcDataFile) << "the file held open not written out to" << target << ":"
                              << copy.result.text();
        hrb::messageBox(owner,
            replacedOrGoneText(m_dataFile, under == UnderTheName::Other)
                + QStringLiteral(
                    "\n\nドミバが使っていたデータ（この起動中に保存した内容を含みます）を\n\"%1\"\n"
                    "に書き出せませんでした。\n")
                      .arg(target)
                + writeCause(copy.result, m_dataFile)
                + QStringLiteral(
                    "空き容量やデータフォルダを確かめてから、もう一度終了してください。\n"
                    "書き出さずに終了するには、「変更を保存しますか？」で「いいえ」を選んでください"
                    "（起動時のデータを残して終了します）。"),
            MsgButtons::Ok, MsgIcon::Error);
        return Status::failure(copy.result.text());
    }
    QString written = target;
    if (under == UnderTheName::Missing) {
        // The start-up copy stays until the exit's last step: a cut before
        // it leaves the note to say what the copy may go for.
        if (const Status s = files::renameNoReplace(target, m_dataFile); s)
            written = m_dataFile;
        else
            qCWarning(lcDataFile) << "the file written out not put under the data file's name:" << s.error();
    }
    qCWarning(lcDataFile) << "data file replaced or deleted from outside; the file held open written out to"
                          << written << (copy.whole ? "whole" : "in part");
    m_held = HeldCopy {written, copy.whole, written != m_dataFile && files::exists(m_dataFile)};
    return Status::success();
}

Status DataFileLife::keepStartupCopyAside(QString *kept) const
{
    *kept = keptFileName(m_dataFile, QStringLiteral("start"));
    const Status s = files::renameNoReplace(startupCopyPath(m_dataFile), *kept);
    if (s)
        qCWarning(lcDataFile) << "start-up copy kept as" << *kept << "beside a file written in part";
    else
        qCWarning(lcDataFile) << "start-up copy not kept aside:" << s.error();
    return s;
}

namespace {

// The start-up copy kept beside a file written in part, as a line of a box.
QString copyKeptText(const QString &kept)
{
    return QStringLiteral("\n起動時のデータ（起動時のコピー）は\n\"%1\"\nに残しました。"
                          "書き出せなかったデータのうち起動時からあったものは、このファイルに入っています。")
        .arg(kept);
}

} // namespace

Status DataFileLife::keepBothFiles(ExitChoice choice, bool dataChanged, QWidget *owner)
{
    const QString copy = startupCopyPath(m_dataFile);
    // A file written out under a free name is under it now.
    const bool replaced = m_held ? m_held->replaced : underTheName() == UnderTheName::Other;
    const QString notWhole
        = QStringLiteral("\nただし、一部のデータは読み込めなかったため、書き出せませんでした。");
    if (m_held) {
        // A file written out whole holds everything the start-up copy does,
        // and the saves of this run; one written in part does not, and the
        // copy stays under a name the restore dialog lists.
        QString keptCopy;
        if (files::exists(copy)) {
            if (m_held->whole) {
                if (const Status s = files::remove(copy); !s)
                    qCWarning(lcDataFile) << "start-up copy not removed:" << s.error();
            } else if (const Status s = keepStartupCopyAside(&keptCopy); !s) {
                return s;
            }
        }
        QString text = m_held->file != m_dataFile
            ? QStringLiteral("\n\nドミバが使っていたデータは、この起動中に保存した内容も含めて\n\"%1\"\n"
                             "に書き出しました。")
                  .arg(m_held->file)
            : QStringLiteral("\n\nドミバが使っていたデータを、この起動中に保存した内容も含めて、"
                             "データファイルとして同じ名前で書き出しました。");
        if (!m_held->whole)
            text += notWhole;
        if (!keptCopy.isEmpty())
            text += copyKeptText(keptCopy);
        if (m_held->file != m_dataFile)
            text += u'\n' + kHowToRestore;
        if (replaced)
            text += u'\n' + kRestoreReplaces;
        hrb::messageBox(
            owner, replacedOrGoneText(m_dataFile, replaced) + text, MsgButtons::Ok, MsgIcon::Warning);
        return Status::success();
    }
    // Another file was put under the name while the program ran. It is
    // someone's on purpose, and the start-up copy is the data as it was at
    // start: neither may push out the other. The copy goes where the next
    // start does not take it for its own.
    const QString aside = keptFileName(m_dataFile, QStringLiteral("start"));
    if (const Status s = files::renameNoReplace(copy, aside); !s)
        return s;
    qCWarning(lcDataFile) << "data file replaced from outside while in use; start-up copy kept as" << aside;
    QString what;
    if (!dataChanged)
        what = QStringLiteral("ドミバが使っていたデータ（この起動中の変更はありません）は");
    else if (choice == ExitChoice::Discard)
        what = QStringLiteral("起動時のデータ（この起動中の変更は含みません）は");
    else
        what = QStringLiteral("この起動中に保存した内容は、書き出せませんでした。\n起動時のデータは");
    hrb::messageBox(owner,
        replacedOrGoneText(m_dataFile, true) + QStringLiteral("\n\n") + what
            + QStringLiteral("\n\"%1\"\nに残しました。\n").arg(aside) + kHowToRestore + u'\n'
            + kRestoreReplaces,
        MsgButtons::Ok, MsgIcon::Warning);
    return Status::success();
}

Status DataFileLife::swapAtExit(ExitChoice choice, bool dataChanged, QWidget *owner)
{
    leaveUse();
    const QString copy = startupCopyPath(m_dataFile);
    const UnderTheName under = underTheName();
    if (choice != ExitChoice::Cancel && (m_held || (under == UnderTheName::Other && files::exists(copy)))) {
        const Status s = keepBothFiles(choice, dataChanged, owner);
        if (s) {
            m_step = Step::Swapped;
            noteOwner();
        }
        return s;
    }
    // Which file stays under the name: with the changes, or the start-up
    // state (when there is one to go back to).
    const bool damaged = choice == ExitChoice::Keep || !files::exists(copy) ? m_fileDamaged : m_copyDamaged;
    const Status s = applyExitChoice(choice, m_dataFile, dataChanged, owner);
    if (!s) {
        // Nothing was saved: the file is as it was at start, so there is
        // nothing to bring back, and the next start takes both files as they
        // are. Only a folder that cannot be written gives no other way.
        if (choice == ExitChoice::Discard && !dataChanged && under == UnderTheName::Same
            && !dataFolderWritable(m_dataFile)) {
            qCWarning(lcDataFile) << "start-up copy not put back at an exit without changes:" << s.error();
            m_step = Step::Swapped;
            return Status::success();
        }
        return s;
    }
    if (choice == ExitChoice::Cancel)
        return s;
    m_step = Step::Swapped;
    if (damaged && under == UnderTheName::Same)
        carryReadableData(owner);
    noteOwner();
    return s;
}

// The file under the name does not read whole. What of it still reads goes
// into a new file that takes the name, the damaged one aside under the name
// of a file set aside at start, so that the next start finds a sound file
// instead of setting the whole file aside for an empty one.
void DataFileLife::carryReadableData(
    QWidget *owner, const QString &finished, const QString &asideName, bool fromStart)
{
    // At start, the step a run cut short began is finished: from the file it
    // wrote whole, or from the start when that is not there.
    const bool atStart = m_step == Step::Unchecked;
    const bool written = !finished.isEmpty();
    // A name a cut run left is the damaged file aside only when it is that
    // file itself (its link): a copy cut short under it is not, and the
    // damaged file then goes aside again under a name of its own.
    const bool asideThere = !asideName.isEmpty() && files::exists(asideName);
    const bool asideDone = asideThere && files::sameFile(asideName, m_dataFile);
    const QString aside
        = asideName.isEmpty() || (asideThere && !asideDone) ? recoveredFileName(m_programFolder) : asideName;
    // The new file is written whole under a temporary name and marked
    // finished in the note; only then does the damaged file get its second
    // name and the new one take the first. A cut before the mark leaves the
    // damaged file under its name and the next start carries again.
    QString fresh = finished;
    bool allCarried = written && m_note.mark.whole;
    dao::Result result = dao::Result::success();
    CarriedRecords listed;
    if (written) {
        // The run cut short counted them before it marked the file: the
        // marked file is not opened again before it takes the name.
        listed = listedIn(m_note.mark);
    } else {
        fresh = files::temporaryBeside(keptFileName(m_dataFile, QStringLiteral("exit")));
        m_note.owner = FileIdentity::of(m_dataFile);
        m_note.atStart = fromStart;
        noteExit(SessionNote::Exit::Carry, targetOf(fresh), aside);
        const Carry carry = carryWhileBusy(owner, m_dataFile, fresh);
        result = carry.result;
        if (result && !files::syncFile(fresh))
            result = dao::Result::failure(QStringLiteral("'%1' を書き込めません。").arg(fresh));
        if (result) {
            listed = carry.carried;
            allCarried = listed.whole;
            noteFinished(fresh, allCarried, &listed);
        }
    }
    // The damaged file takes its second name before the new one replaces
    // the first: at every moment a whole file is under the data file's name.
    Status moved = !result ? Status::failure(result.text())
        : asideDone        ? Status::success()
                           : files::copyNoReplace(m_dataFile, aside);
    if (moved) {
        moved = files::renameReplace(fresh, m_dataFile);
        if (!moved && !asideDone)
            (void)files::remove(aside);
    }
    if (!moved) {
        // A file finished by a run cut short stays for the restore.
        if (written && files::exists(fresh) && !files::renameNoReplace(fresh, targetOf(fresh)))
            qCWarning(lcDataFile) << "a finished file of a carry-over cut short not named";
        else if (!written && files::exists(fresh))
            (void)files::remove(fresh);
        qCWarning(lcDataFile) << "what reads of the damaged data file not carried into a new one:"
                              << moved.error();
        // At start the check that follows tells what becomes of the file.
        if (atStart)
            return;
        hrb::messageBox(owner,
            QStringLiteral("データファイルの一部が読み込めないため、読み込めるデータを新しいデータファイルに"
                           "移そうとしましたが、できませんでした。\n")
                + writeCause(result, m_dataFile)
                + QStringLiteral(
                    "データファイルはそのまま残してあります。次回の起動時に、このファイルは別の名前で"
                    "残され、新しいデータファイルが作成されます。\n"
                    "バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
                    "バックアップした時点のデータに戻せます。"),
            MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    qCWarning(lcDataFile).nospace() << "what reads of the damaged data file carried into a new one ("
                                    << (written             ? "written by a step cut short"
                                               : allCarried ? "whole"
                                                            : "in part")
                                    << "); the damaged file set aside as " << aside;
    m_fileDamaged = false;
    m_copyDamaged = false;
    tellCarried(owner, fromStart, listed, aside);
}

void DataFileLife::tellCarried(
    QWidget *owner, bool fromStart, const CarriedRecords &listed, const QString &aside) const
{
    const bool allCarried = listed.whole;
    const bool atStart = m_step == Step::Unchecked;
    const QString from = !atStart ? QString()
        : fromStart
        ? QStringLiteral("前回、読み込めるデータを新しいデータファイルに移す途中で中断されたため、"
                         "その続きを行いました。\n")
        : QStringLiteral("前回の終了が途中で中断されたため、その続きを行いました。\n");
    const QString next = atStart ? QString() : QStringLiteral("次回からは");
    QString text;
    if (allCarried)
        text = QStringLiteral(
            "データファイルの一部が読み込めなかったため、データをすべて（%2件）新しいデータファイルに"
            "移しました。%1新しいデータファイルを使います。\n")
                   .arg(next, countText(listed.records));
    else
        text = QStringLiteral("データファイルの一部が読み込めなかったため、"
                              "読み込めたデータ（%2件）を新しいデータファイルに移しました。"
                              "%1新しいデータファイルを使います。\n")
                   .arg(next, countText(listed.records))
            + lossLines(listed).join(u'\n')
            + QStringLiteral(
                "\nバックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
                "バックアップした時点のデータに戻せます。\n");
    // The damaged file is gone only when it was removed from outside.
    if (files::exists(aside))
        text += QStringLiteral("壊れたファイルは\n\"%1\"\nというファイル名で残してあります。").arg(aside);
    else
        text.chop(1);
    hrb::messageBox(owner, from + text, MsgButtons::Ok, allCarried ? MsgIcon::Information : MsgIcon::Warning);
}

db::DataFileFault DataFileLife::wholeFault(const QString &file) const
{
    dao::Connection c;
    const db::DataFileFault fault = db::inspectDataFile(file, m_password.toUtf8(), true, &c);
    if (fault != db::DataFileFault::None)
        return fault;
    switch (c.checkEveryPage()) {
    case dao::Connection::PageCheck::Sound:
        return db::DataFileFault::None;
    case dao::Connection::PageCheck::SteppedAside:
        return db::DataFileFault::Busy;
    case dao::Connection::PageCheck::Damaged:
        return db::DataFileFault::Damaged;
    case dao::Connection::PageCheck::NoMemory:
        return db::DataFileFault::NoMemory;
    case dao::Connection::PageCheck::Failed:
        break;
    }
    return db::DataFileFault::ReadFailed;
}

bool DataFileLife::finishCutExit(QWidget *owner)
{
    const QFileInfo data(m_dataFile);
    const QDir folder = data.absoluteDir();
    const QString copy = startupCopyPath(m_dataFile);
    if (copy.isEmpty() || !folder.exists())
        return true;

    // The note names only files of the steps' own forms.
    const QRegularExpression keptName(QStringLiteral("^%1\\.exit-\\d{8}-\\d{6}(-\\d+)?\\.hrb$")
                                          .arg(QRegularExpression::escape(data.completeBaseName())));
    const QRegularExpression asideName(
        QStringLiteral("^%1\\.[0-9]+$").arg(QRegularExpression::escape(data.fileName())));
    SessionNote note = m_note;
    if (!keptName.match(note.written).hasMatch()
        || (note.exit == SessionNote::Exit::Carry && !asideName.match(note.aside).hasMatch())
        || (!note.finished.isEmpty() && !files::isTemporaryOf(note.finished, note.written)))
        note.exit = SessionNote::Exit::None;
    const QString written = note.exit == SessionNote::Exit::None ? QString() : folder.filePath(note.written);
    const QString marker = QLatin1String(files::TemporaryMarker);

    // A kill between the link and the unlink of a rename leaves the step's
    // file under both names: the name it was leaving goes, as the rename
    // would have removed it, and the file has the one name a mark matches.
    if (note.exit != SessionNote::Exit::None) {
        QStringList names = folder.entryList({note.written + marker + u'*'}, QDir::Files | QDir::Hidden);
        names << note.written;
        for (const QString &name : std::as_const(names)) {
            QString onto;
            if (name == note.written)
                onto = note.exit == SessionNote::Exit::WriteOutInPlace ? data.fileName() : QString();
            else if (files::isTemporaryOf(name, note.written) && !name.endsWith(QLatin1String("-journal")))
                onto = name.left(name.lastIndexOf(marker));
            if (onto.isEmpty() || !onlyNamesOfOneFile(folder.filePath(name), folder.filePath(onto)))
                continue;
            if (const Status s = files::remove(folder.filePath(name)); !s)
                qCWarning(lcDataFile)
                    << "second name of an exit step's file not removed:" << name << s.error();
            else
                qCInfo(lcDataFile) << "removed the name an exit step's rename was leaving:" << name;
        }
    }

    // The step's file counts only on the note's mark of its end, wherever
    // the step's renames had taken it; never because it reads.
    QString finished;
    if (note.exit != SessionNote::Exit::None) {
        for (const QString &name : {data.fileName(), note.written, note.finished}) {
            if (!name.isEmpty() && note.mark.is(folder.filePath(name))) {
                finished = folder.filePath(name);
                break;
            }
        }
    }

    // What the steps left under a temporary name is a file cut short, or a
    // second name of a file left between a link and the removal of the
    // first: either goes without a word. Only the finished file under its
    // temporary name stays, for the step to go on with.
    const QStringList candidates = folder.entryList(
        {data.completeBaseName() + QStringLiteral(".exit-*") + QLatin1String(files::TemporaryMarker) + u'*'},
        QDir::Files | QDir::Hidden | QDir::System);
    // A write-out cut after its file was written whole and synced, before
    // its mark: its file stays for the restore when it reads to the end and
    // carries the order tag the export writes last. Without the mark it is
    // not known to hold all the start-up copy holds: it is never put in
    // place, and the copy stays.
    auto readsAsWrittenOut = [this](const QString &file) {
        dao::Connection c;
        qint64 order = 0;
        return db::inspectDataFile(file, m_password.toUtf8(), true, &c) == db::DataFileFault::None
            && c.pragmaNumber("user_version", &order) && order == dao::GeneralOrder
            && c.checkEveryPage() == dao::Connection::PageCheck::Sound;
    };
    QString unmarked;
    if (finished.isEmpty()
        && (note.exit == SessionNote::Exit::WriteOut || note.exit == SessionNote::Exit::WriteOutInPlace)) {
        for (const QString &name : candidates) {
            const QString path = folder.filePath(name);
            if (files::isTemporaryOf(name, note.written) && !name.endsWith(QLatin1String("-journal"))
                && onlyNameOfOwnFile(path) && readsAsWrittenOut(path)) {
                unmarked = path;
                break;
            }
        }
    }
    for (const QString &name : candidates) {
        const QString path = folder.filePath(name);
        if (path == finished || path == unmarked || !keptName.match(targetOf(name)).hasMatch()
            || !files::isTemporaryOf(name, targetOf(name)) || QFileInfo(path).ownerId() != ::getuid())
            continue;
        if (const Status s = files::remove(path); !s)
            qCWarning(lcDataFile) << "leftover of an exit step not removed:" << name << s.error();
        else
            qCInfo(lcDataFile) << "removed what an exit step cut short left:" << name;
    }

    auto tellKept = [&](const QString &file, const QString &more) {
        hrb::messageBox(owner,
            QStringLiteral("ドミバは前回、終了の途中で止まりました。\n"
                           "終了時に書き出したデータ（前回の起動中に保存した内容を含みます）は\n\"%1\"\n"
                           "に残してあります。\n"
                           "このデータを使うには、ツールバーの「復元」でこのファイルを読み込んでください。\n")
                    .arg(file)
                + kRestoreReplaces + more,
            MsgButtons::Ok, MsgIcon::Warning);
    };
    // A file written in part lacks what did not read: the start-up copy
    // stays under a name the restore dialog lists. One written whole holds
    // all of it, and the exit would have removed the copy next.
    QString keptCopy;
    auto settleCopy = [&]() -> bool {
        if (!files::exists(copy))
            return true;
        if (note.mark.whole) {
            if (const Status s = files::remove(copy); !s)
                qCWarning(lcDataFile) << "start-up copy not removed:" << s.error();
            return true;
        }
        if (keepStartupCopyAside(&keptCopy))
            return true;
        tellCopyNotKeptAside(owner, copy);
        return false;
    };
    auto partText = [&]() {
        return note.mark.whole
            ? QString()
            : QStringLiteral("\nただし、一部のデータは読み込めなかったため、書き出せませんでした。")
                + (keptCopy.isEmpty() ? QString() : copyKeptText(keptCopy));
    };
    bool goOn = true;
    switch (note.exit) {
    case SessionNote::Exit::None:
        break;
    case SessionNote::Exit::WriteOut:
    case SessionNote::Exit::WriteOutInPlace: {
        if (finished.isEmpty() && !unmarked.isEmpty()) {
            const QString kept
                = files::exists(written) ? keptFileName(m_dataFile, QStringLiteral("exit")) : written;
            if (const Status s = files::renameNoReplace(unmarked, kept); !s) {
                qCWarning(lcDataFile)
                    << "the whole file of an exit cut short before its mark not named:" << s.error();
                break;
            }
            unmarked.clear();
            qCWarning(lcDataFile) << "the whole file of an exit cut short before its mark kept as" << kept;
            tellKept(kept, QString());
            break;
        }
        if (finished.isEmpty()) {
            // Not the file that exit wrote (an older one, or one from
            // elsewhere): it stays as it is, and so does the start-up copy.
            // No box names it: 復元 of it would put old data over the
            // household's.
            break;
        }
        if (note.exit == SessionNote::Exit::WriteOutInPlace && finished != m_dataFile
            && !files::exists(m_dataFile)) {
            if (const Status s = files::renameNoReplace(finished, m_dataFile); s)
                finished = m_dataFile;
            else
                qCWarning(lcDataFile)
                    << "the file written out at an exit cut short not put in place:" << s.error();
        }
        if (finished != m_dataFile && finished != written) {
            if (const Status s = files::renameNoReplace(finished, written); s)
                finished = written;
            else
                qCWarning(lcDataFile) << "the file written out at an exit cut short not named:" << s.error();
        }
        goOn = settleCopy();
        if (!goOn)
            break;
        if (finished == m_dataFile)
            hrb::messageBox(owner,
                QStringLiteral("ドミバは前回、終了の途中で止まりました。\n"
                               "終了時に書き出したデータ（前回の起動中に保存した内容を含みます）を、"
                               "データファイル\n\"%1\"\nとして使います。")
                        .arg(m_dataFile)
                    + partText(),
                MsgButtons::Ok, note.mark.whole ? MsgIcon::Information : MsgIcon::Warning);
        else
            tellKept(finished, partText());
        break;
    }
    case SessionNote::Exit::Carry: {
        const QString aside = folder.filePath(note.aside);
        const FileIdentity now = FileIdentity::of(m_dataFile);
        const bool damagedStill = now.known() && now == note.owner;
        if (!finished.isEmpty() && finished == m_dataFile) {
            // Cut after the last rename: the carry was done, and the user
            // is told so now, with the records the carried file lists. A
            // start-up copy beside it was made of it by the check after
            // the carry, not of the damaged file: it is this file's.
            m_note.owner = now;
            tellCarried(owner, note.atStart, listedIn(note.mark), aside);
        } else if (damagedStill) {
            carryReadableData(owner, finished, aside, note.atStart);
        } else if (!finished.isEmpty() && !files::exists(m_dataFile)
            && files::renameNoReplace(finished, m_dataFile).ok()) {
            tellCarried(owner, note.atStart, listedIn(note.mark), aside);
        } else if (!finished.isEmpty()) {
            // Another file took the name: the carried one stays for the
            // restore.
            if (finished != written && files::renameNoReplace(finished, written).ok())
                finished = written;
            tellKept(finished, QString());
        }
        break;
    }
    }
    // A finished file that could not leave its temporary name is known as
    // finished by the note alone: cleared, the next start would sweep it.
    const QString marked = note.finished.isEmpty() ? QString() : folder.filePath(note.finished);
    const bool markedStillTemporary = !marked.isEmpty()
        && note.finished.contains(QLatin1String(files::TemporaryMarker)) && note.mark.is(marked);
    // A whole file cut short before its mark that could not be named is
    // found again only while the note names its step.
    if (m_note.exit != SessionNote::Exit::None && !markedStillTemporary && unmarked.isEmpty()) {
        m_note.exit = SessionNote::Exit::None;
        m_note.finished.clear();
        m_note.mark = FinishedFile();
        m_note.atStart = false;
        if (const Status s = m_note.write(m_dataFile); !s)
            qCWarning(lcDataFile) << "session note not written:" << s.error();
    }
    return goOn;
}

bool DataFileLife::keepCopyOfAnotherFile(QWidget *owner)
{
    const QString copy = startupCopyPath(m_dataFile);
    if (copy.isEmpty() || !files::exists(copy) || !files::exists(m_dataFile))
        return true;
    // The copy left by a run that did not end stands for that run's file;
    // the start replaces it with a copy of the file under the name, which is
    // then only right when that is the same file. A run of a build that
    // kept no note left its copy with its own file. A file that does not
    // pass the check leaves the copy where it is, to take its place.
    const FileIdentity now = FileIdentity::of(m_dataFile);
    if (!m_note.owner.known() || now == m_note.owner
        || db::inspectDataFile(m_dataFile, m_password.toUtf8(), false) != db::DataFileFault::None)
        return true;
    const QString kept = keptFileName(m_dataFile, QStringLiteral("start"));
    if (const Status s = files::renameNoReplace(copy, kept); !s) {
        qCWarning(lcDataFile) << "start-up copy of another file not kept aside:" << s.error();
        tellCopyNotKeptAside(owner, copy);
        return false;
    }
    qCWarning(lcDataFile) << "start-up copy left beside another file; kept as" << kept;
    hrb::messageBox(owner,
        QStringLiteral(
            "前回、ドミバは起動時のコピーを片付けられないまま終わりました（途中で止まったか、"
            "終了時にデータフォルダに書き込めなかったため）。\n"
            "データファイル\n\"%1\"\n"
            "は、前回ドミバが使っていたファイルとは別のファイルに置き換えられているため、"
            "前回の起動時のデータ（起動時のコピー）を\n\"%2\"\n"
            "に残しました。データファイルはそのまま使います。\n"
            "前回の起動時のデータを使うには、ツールバーの「復元」でこのファイルを読み込んでください。\n")
                .arg(m_dataFile, kept)
            + kRestoreReplaces,
        MsgButtons::Ok, MsgIcon::Warning);
    return true;
}

bool DataFileLife::keepCopyOfDamagedFile(QWidget *owner)
{
    const QString copy = startupCopyPath(m_dataFile);
    if (!m_note.damagedInUse || copy.isEmpty() || !files::exists(copy))
        return true;
    // Only while the file kept in use is still under the name; another file
    // there is the next step's to settle.
    const FileIdentity now = FileIdentity::of(m_dataFile);
    if (!now.known() || now != m_note.owner)
        return true;
    // A save cut short left its journal: the check plays it now, or it stays
    // and nothing of the file can be carried. Until the carry is known to
    // run (the journal set aside at the user's word), the start-up copy
    // stays for the check to take.
    const QString journal = dao::journalOf(m_dataFile);
    if (files::exists(journal) && !dao::removeJournalWithoutChange(m_dataFile)) {
        (void)db::inspectDataFile(m_dataFile, m_password.toUtf8(), false);
        if (files::exists(journal) && !dao::removeJournalWithoutChange(m_dataFile)) {
            qCWarning(lcDataFile) << "a run that kept a damaged data file in use did not end, and a change "
                                     "it cut short was not rolled back; the start-up copy stays for now";
            m_copyAsideAtCarry = true;
            return true;
        }
    }
    return keepCopyOfDamagedFileAside(owner);
}

bool DataFileLife::keepCopyOfDamagedFileAside(QWidget *owner)
{
    const QString copy = startupCopyPath(m_dataFile);
    const QString kept = keptFileName(m_dataFile, QStringLiteral("start"));
    if (const Status s = files::renameNoReplace(copy, kept); !s) {
        qCWarning(lcDataFile) << "start-up copy beside a damaged file kept in use not kept aside:"
                              << s.error();
        tellCopyNotKeptAside(owner, copy);
        return false;
    }
    qCWarning(lcDataFile) << "a run that kept a damaged data file in use did not end; start-up copy kept as"
                          << kept;
    m_keptCopy = kept;
    hrb::messageBox(owner,
        QStringLiteral(
            "ドミバは前回、終了しないまま止まりました。\n"
            "前回の起動中に、データファイル\n\"%1\"\nの一部が読み込めないことがわかりましたが、"
            "そのあともこのファイルを使い続けていたため、"
            "その間に保存した内容はこのファイルにだけ入っています。\n"
            "そのため、前回の起動時のデータ（起動時のコピー）には戻さず、このファイルを確認してから使います。"
            "読み込めない部分があれば、読み込めるデータを新しいデータファイルに移し、"
            "壊れたファイルは別の名前で残します。\n"
            "前回の起動時のデータ（起動時のコピー）は\n\"%2\"\nに残しました。"
            "このデータを使うには、ツールバーの「復元」でこのファイルを読み込んでください"
            "（このファイルも壊れている場合は読み込めません）。\n")
                .arg(m_dataFile, kept)
            + kRestoreReplaces,
        MsgButtons::Ok, MsgIcon::Warning);
    return true;
}

void DataFileLife::removeWriteLeftovers() const
{
    const QFileInfo data(m_dataFile);
    const QString copyName = QFileInfo(startupCopyPath(m_dataFile)).fileName();
    if (copyName.isEmpty())
        return;
    // The files the file layer replaces in the data folder, the session
    // note among them.
    static const QRegularExpression companyList(QStringLiteral("^Company.*\\.dat$"));
    const QString noteName = QFileInfo(SessionNote::pathFor(m_dataFile)).fileName();
    auto isReplacedHere = [&](const QString &name) {
        return name == copyName || name == noteName || name == QLatin1String("era.dat")
            || companyList.match(name).hasMatch();
    };
    const QDir folder = data.absoluteDir();
    QStringList targets;
    for (const QString &name : folder.entryList({u'*' + QLatin1String(files::TemporaryMarker) + u'*'},
             QDir::Files | QDir::Hidden | QDir::System)) {
        const QString target = name.left(name.indexOf(QLatin1String(files::TemporaryMarker)));
        if (isReplacedHere(target) && !targets.contains(target))
            targets << target;
    }
    // A temporary some live process still writes is held, and stays.
    const auto ours = [](const QString &path) { return QFileInfo(path).ownerId() == ::getuid(); };
    for (const QString &target : std::as_const(targets)) {
        for (const QString &name : files::sweepUnheldTemporaries(folder.filePath(target), ours))
            qCInfo(lcDataFile) << "removed the leftover of a write cut short:" << name;
    }
}

} // namespace hrb::app

#include "app/startup/DataFileLife.h"

#include "db/DataFileCheck.h"
#include "db/KeptConnection.h"
#include "db/StartupCopy.h"
#include "platform/dao/Connection.h"
#include "platform/files/FileOps.h"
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

CarryReadable DataFileLife::readableCarry() const
{
    return [password = m_password.toUtf8()](
               const QString &damaged, const QString &target) -> std::optional<CarriedRecords> {
        const Carry carry = carryReadable(damaged, target, password);
        if (!carry.result) {
            qCWarning(lcDataFile) << "what reads of" << damaged
                                  << "not carried into a new file:" << carry.result.text();
            return std::nullopt;
        }
        qCWarning(lcDataFile).nospace()
            << "what reads of " << damaged << " carried into a new file: " << carry.carried.records
            << " records, " << carry.carried.lost << " lost" << (carry.carried.whole ? "" : ", not whole");
        return carry.carried;
    };
}

StartupFiles DataFileLife::check(QWidget *owner)
{
    m_note = SessionNote::read(m_dataFile);
    finishCutExit(owner);
    if (!keepCopyOfAnotherFile(owner))
        return StartupFiles::Stop;
    const StartupFiles files = prepareDataFile(
        m_programFolder, m_dataFile, [this](const QString &file) { return runCheck(file); }, owner,
        readableCarry());
    if (files == StartupFiles::Ready) {
        m_step = Step::Checked;
        noteOwner();
    }
    return files;
}

void DataFileLife::noteOwner()
{
    const FileIdentity now = FileIdentity::of(m_dataFile);
    if (now == m_note.owner && m_note.exit == SessionNote::Exit::None)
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
    if (const Status s = m_note.write(m_dataFile); !s)
        qCWarning(lcDataFile) << "session note of an exit step not written:" << s.error();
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
            keepDamagedInUse();
            return AsideOutcome::KeptInUse;
        }
    }
    if (recoverDataFile(
            m_programFolder, m_dataFile, [this](const QString &file) { return runCheck(file); }, owner,
            FoundWhen::InUse, readableCarry())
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

void DataFileLife::keepDamagedInUse()
{
    // The start-up copy in use with such a file is a plain copy of it, made
    // at start.
    m_fileDamaged = true;
    m_copyDamaged = files::exists(startupCopyPath(m_dataFile));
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
    // Written whole under a name the restore dialog lists first, and only
    // then put under a free data file's name: a cut leaves it findable.
    const QString target = keptFileName(m_dataFile, QStringLiteral("exit"));
    noteExit(
        under == UnderTheName::Missing ? SessionNote::Exit::WriteOutInPlace : SessionNote::Exit::WriteOut,
        target);
    const dao::Connection::ReadableCopy copy = db::KeptConnection::exportOpenFile(target, m_device, m_inode);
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
        if (const Status s = files::renameNoReplace(target, m_dataFile); s) {
            written = m_dataFile;
            // The file under the name holds the start-up copy's data and
            // this run's: the copy is now that file's.
            noteOwner();
        } else
            qCWarning(lcDataFile) << "the file written out not put under the data file's name:" << s.error();
    }
    qCWarning(lcDataFile) << "data file replaced or deleted from outside; the file held open written out to"
                          << written << (copy.whole ? "whole" : "in part");
    m_held = HeldCopy {written, copy.whole, written != m_dataFile && files::exists(m_dataFile)};
    return Status::success();
}

Status DataFileLife::keepBothFiles(ExitChoice choice, bool dataChanged, QWidget *owner)
{
    const QString copy = startupCopyPath(m_dataFile);
    // A file written out under a free name is under it now.
    const bool replaced = m_held ? m_held->replaced : underTheName() == UnderTheName::Other;
    const QString notWhole
        = QStringLiteral("\nただし、一部のデータは読み込めなかったため、書き出せませんでした。");
    if (m_held) {
        // The file written out holds everything the start-up copy does, and
        // the saves of this run.
        if (files::exists(copy)) {
            if (const Status s = files::remove(copy); !s)
                qCWarning(lcDataFile) << "start-up copy not removed:" << s.error();
        }
        QString text = m_held->file != m_dataFile
            ? QStringLiteral("\n\nドミバが使っていたデータは、この起動中に保存した内容も含めて\n\"%1\"\n"
                             "に書き出しました。")
                  .arg(m_held->file)
            : QStringLiteral("\n\nドミバが使っていたデータを、この起動中に保存した内容も含めて、"
                             "データファイルとして同じ名前で書き出しました。");
        if (!m_held->whole)
            text += notWhole;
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
void DataFileLife::carryReadableData(QWidget *owner, const QString &carried, const QString &asideName)
{
    // At start, the step an exit began is finished: from the file it wrote
    // whole, or from the start when that is not there.
    const bool atStart = m_step == Step::Unchecked;
    const bool written = !carried.isEmpty();
    // The new file is written whole under a name the restore dialog lists,
    // and the note says what it is for: a cut at any step leaves the next
    // start a file it finishes the step with, never a leftover it removes.
    const QString fresh = written ? carried : keptFileName(m_dataFile, QStringLiteral("exit"));
    // A name a cut exit left is the damaged file aside only when it is that
    // file itself (its link): a copy cut short under it is not, and the
    // damaged file then goes aside again under a name of its own.
    const bool asideThere = !asideName.isEmpty() && files::exists(asideName);
    const bool asideDone = asideThere && FileIdentity::of(asideName) == FileIdentity::of(m_dataFile);
    const QString aside
        = asideName.isEmpty() || (asideThere && !asideDone) ? recoveredFileName(m_programFolder) : asideName;
    m_note.owner = FileIdentity::of(m_dataFile);
    noteExit(SessionNote::Exit::Carry, fresh, aside);
    dao::Connection::ReadableCopy copy {dao::Result::success(), true};
    if (!written) {
        dao::Connection damaged;
        const dao::Result opened = damaged.open(m_dataFile, m_password.toUtf8());
        copy = opened ? damaged.exportReadable(fresh, m_password.toUtf8(), dao::GeneralOrder)
                      : dao::Connection::ReadableCopy {opened, false};
        damaged.close();
    }
    // A record whose sort row did not read would be in the new file, but in
    // no genre's list.
    CarriedRecords listed;
    if (copy.result) {
        if (const dao::Result r = completeListing(fresh, m_password.toUtf8(), &listed); !r)
            qCWarning(lcDataFile) << "the lists of the new file not completed:" << r.text();
    }
    // The damaged file takes its second name before the new one replaces
    // the first: at every moment a whole file is under the data file's name.
    Status moved = !copy.result ? Status::failure(copy.result.text())
        : asideDone             ? Status::success()
                                : files::copyNoReplace(m_dataFile, aside);
    if (moved) {
        moved = files::renameReplace(fresh, m_dataFile);
        if (!moved)
            (void)files::remove(aside);
    }
    if (!moved) {
        // A file written whole by an earlier exit stays for the restore.
        if (!written && files::exists(fresh))
            (void)files::remove(fresh);
        qCWarning(lcDataFile) << "what reads of the damaged data file not carried into a new one:"
                              << moved.error();
        // At start the check that follows tells what becomes of the file.
        if (atStart)
            return;
        hrb::messageBox(owner,
            QStringLiteral("データファイルの一部が読み込めないため、読み込めるデータを新しいデータファイルに"
                           "移そうとしましたが、できませんでした。\n")
                + writeCause(copy.result, m_dataFile)
                + QStringLiteral(
                    "データファイルはそのまま残してあります。次回の起動時に、このファイルは別の名前で"
                    "残され、新しいデータファイルが作成されます。\n"
                    "バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
                    "バックアップした時点のデータに戻せます。"),
            MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    qCWarning(lcDataFile).nospace() << "what reads of the damaged data file carried into a new one ("
                                    << (written             ? "written at an exit cut short"
                                               : copy.whole ? "whole"
                                                            : "in part")
                                    << "); the damaged file set aside as " << aside;
    m_fileDamaged = false;
    m_copyDamaged = false;
    const QString from
        = atStart ? QStringLiteral("前回の終了が途中で中断されたため、その続きを行いました。\n") : QString();
    // Records whose list rows did not read are lost even from a whole copy.
    const bool allCarried = copy.whole && listed.lost == 0;
    const QString next = atStart ? QString() : QStringLiteral("次回からは");
    QString text;
    if (written)
        text = QStringLiteral(
            "データファイルの一部が読み込めなかったため、読み込めたデータを新しいデータファイルに"
            "移しました。%1新しいデータファイルを使います。\n")
                   .arg(next);
    else if (allCarried)
        text = QStringLiteral(
            "データファイルの一部が読み込めなかったため、データをすべて新しいデータファイルに"
            "移しました。%1新しいデータファイルを使います。\n")
                   .arg(next);
    else
        text = QStringLiteral(
            "データファイルの一部が読み込めなかったため、読み込めたデータを新しいデータファイルに"
            "移しました。%1新しいデータファイルを使います。\n"
            "一部のデータは読み込めなかったため、移せませんでした。"
            "バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
            "バックアップした時点のデータに戻せます。\n")
                   .arg(next);
    hrb::messageBox(owner,
        from + text
            + QStringLiteral("壊れたファイルは\n\"%1\"\nというファイル名で残してあります。").arg(aside),
        MsgButtons::Ok, allCarried || written ? MsgIcon::Information : MsgIcon::Warning);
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

void DataFileLife::finishCutExit(QWidget *owner)
{
    const QFileInfo data(m_dataFile);
    const QDir folder = data.absoluteDir();
    const QString copy = startupCopyPath(m_dataFile);
    if (copy.isEmpty() || !folder.exists())
        return;

    // A file an exit step wrote out is synced whole before its name is made
    // durable; a cut in between leaves it under its temporary name. A whole
    // one gets its name; one cut short is removed, as any leftover.
    const QRegularExpression keptName(QStringLiteral("^%1\\.exit-\\d{8}-\\d{6}(-\\d+)?\\.hrb$")
                                          .arg(QRegularExpression::escape(data.completeBaseName())));
    QStringList named;
    const QStringList candidates = folder.entryList(
        {data.completeBaseName() + QStringLiteral(".exit-*") + QLatin1String(files::TemporaryMarker) + u'*'},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        const QString target = name.left(name.indexOf(QLatin1String(files::TemporaryMarker)));
        const QString path = folder.filePath(name);
        if (!keptName.match(target).hasMatch() || !files::isTemporaryOf(name, target)
            || name.endsWith(QLatin1String("-journal")) || QFileInfo(path).ownerId() != ::getuid())
            continue;
        const db::DataFileFault fault = wholeFault(path);
        if (fault == db::DataFileFault::None && !files::exists(folder.filePath(target))) {
            if (const Status s = files::renameNoReplace(path, folder.filePath(target)); s) {
                qCWarning(lcDataFile) << "a file written out at an exit cut short given its name:" << target;
                named << target;
            } else {
                qCWarning(lcDataFile) << "a file written out at an exit cut short not named:" << s.error();
            }
        } else if (fault == db::DataFileFault::Damaged || fault == db::DataFileFault::NotADataFile) {
            // Its write was cut short: the data it was to hold is where it
            // was before, or nowhere.
            if (const Status s = files::remove(path); !s)
                qCWarning(lcDataFile) << "leftover of a write not removed:" << name << s.error();
        }
    }

    // The note names only files of the exit steps' own forms.
    const QRegularExpression asideName(
        QStringLiteral("^%1\\.[0-9]+$").arg(QRegularExpression::escape(data.fileName())));
    SessionNote note = m_note;
    if (!keptName.match(note.written).hasMatch()
        || (note.exit == SessionNote::Exit::Carry && !asideName.match(note.aside).hasMatch()))
        note.exit = SessionNote::Exit::None;
    const QString written = note.exit == SessionNote::Exit::None ? QString() : folder.filePath(note.written);
    bool haveWritten = !written.isEmpty() && files::exists(written);
    if (haveWritten) {
        // Named only once synced whole; a file that still does not read
        // whole is kept for the user, never put in place.
        const db::DataFileFault fault = wholeFault(written);
        if (fault != db::DataFileFault::None) {
            qCWarning(lcDataFile) << "the file an exit cut short wrote does not read whole:" << note.written;
            haveWritten = false;
            named << note.written;
        }
    }
    if (haveWritten)
        named.removeAll(note.written);
    auto tellKept = [&](const QString &file) {
        hrb::messageBox(owner,
            QStringLiteral("ドミバは前回、終了の途中で止まりました。\n"
                           "終了時に書き出したデータ（前回の起動中に保存した内容を含みます）は\n\"%1\"\n"
                           "に残してあります。\n"
                           "このデータを使うには、ツールバーの「復元」でこのファイルを読み込んでください。\n")
                    .arg(file)
                + kRestoreReplaces,
            MsgButtons::Ok, MsgIcon::Warning);
    };
    switch (note.exit) {
    case SessionNote::Exit::None:
        break;
    case SessionNote::Exit::WriteOut:
    case SessionNote::Exit::WriteOutInPlace: {
        if (!haveWritten)
            break;
        // The file written out holds what the start-up copy does, and the
        // saves of that run: the exit would have removed the copy next.
        bool inPlace = false;
        if (note.exit == SessionNote::Exit::WriteOutInPlace && !files::exists(m_dataFile)) {
            const Status s = files::renameNoReplace(written, m_dataFile);
            inPlace = s.ok();
            if (!s)
                qCWarning(lcDataFile)
                    << "the file written out at an exit cut short not put in place:" << s.error();
        }
        if (files::exists(copy)) {
            if (const Status s = files::remove(copy); !s)
                qCWarning(lcDataFile) << "start-up copy not removed:" << s.error();
        }
        if (inPlace)
            hrb::messageBox(owner,
                QStringLiteral("ドミバは前回、終了の途中で止まりました。\n"
                               "終了時に書き出したデータ（前回の起動中に保存した内容を含みます）を、"
                               "データファイル\n\"%1\"\nとして使います。")
                    .arg(m_dataFile),
                MsgButtons::Ok, MsgIcon::Information);
        else
            tellKept(written);
        break;
    }
    case SessionNote::Exit::Carry: {
        const FileIdentity now = FileIdentity::of(m_dataFile);
        const bool damagedStill = now.known() && now == note.owner;
        if (damagedStill)
            carryReadableData(owner, haveWritten ? written : QString(), folder.filePath(note.aside));
        else if (haveWritten && !files::exists(m_dataFile)
            && files::renameNoReplace(written, m_dataFile).ok())
            hrb::messageBox(owner,
                QStringLiteral("ドミバは前回、終了の途中で止まりました。\n"
                               "終了時に書き出したデータを、データファイル\n\"%1\"\nとして使います。")
                    .arg(m_dataFile),
                MsgButtons::Ok, MsgIcon::Information);
        else if (haveWritten)
            tellKept(written);
        break;
    }
    }
    for (const QString &name : std::as_const(named))
        tellKept(folder.filePath(name));
    if (m_note.exit != SessionNote::Exit::None) {
        m_note.exit = SessionNote::Exit::None;
        if (const Status s = m_note.write(m_dataFile); !s)
            qCWarning(lcDataFile) << "session note not written:" << s.error();
    }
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
        hrb::messageBox(owner,
            QStringLiteral("前回の起動時のデータ（起動時のコピー）\n\"%1\"\nを別の名前で残せなかったため、"
                           "終了します。\n"
                           "データファイルと起動時のコピーはそのまま残してあります。\n"
                           "データフォルダに書き込めるか確認してから、もう一度起動してください。")
                .arg(copy),
            MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    qCWarning(lcDataFile) << "start-up copy left beside another file; kept as" << kept;
    hrb::messageBox(owner,
        QStringLiteral(
            "ドミバは前回、正しく終了しませんでした。\n"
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

void DataFileLife::removeWriteLeftovers() const
{
    const QFileInfo data(m_dataFile);
    const QString copyName = QFileInfo(startupCopyPath(m_dataFile)).fileName();
    if (copyName.isEmpty())
        return;
    // The files the file layer replaces in the data folder.
    static const QRegularExpression companyList(QStringLiteral("^Company.*\\.dat$"));
    auto isReplacedHere = [&](const QString &name) {
        return name == copyName || name == QLatin1String("era.dat") || companyList.match(name).hasMatch();
    };
    const QDir folder = data.absoluteDir();
    const QStringList candidates = folder.entryList(
        {u'*' + QLatin1String(files::TemporaryMarker) + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        const QString target = name.left(name.indexOf(QLatin1String(files::TemporaryMarker)));
        const QFileInfo candidate(folder.filePath(name));
        if (!isReplacedHere(target) || !files::isTemporaryOf(name, target)
            || candidate.ownerId() != ::getuid())
            continue;
        if (const Status s = files::remove(candidate.filePath()); !s)
            qCWarning(lcDataFile) << "leftover of a write not removed:" << name << s.error();
        else
            qCInfo(lcDataFile) << "removed the leftover of a write cut short:" << name;
    }
}

} // namespace hrb::app

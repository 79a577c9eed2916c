#include "app/startup/DataFileLife.h"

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

StartupFiles DataFileLife::check(QWidget *owner)
{
    const StartupFiles files = prepareDataFile(
        m_programFolder, m_dataFile, [this](const QString &file) { return runCheck(file); }, owner);
    if (files == StartupFiles::Ready)
        m_step = Step::Checked;
    return files;
}

void DataFileLife::enterUse(Entering entering)
{
    struct stat st = {};
    if (entering != Entering::SameFile || m_inode == 0) {
        const bool found = ::stat(QFile::encodeName(m_dataFile).constData(), &st) == 0;
        m_device = found ? st.st_dev : 0;
        m_inode = found ? st.st_ino : 0;
    }
    if (entering != Entering::SameFile)
        ++m_useNumber;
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
            FoundWhen::InUse)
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
    const QString target
        = under == UnderTheName::Missing ? m_dataFile : keptFileName(m_dataFile, QStringLiteral("exit"));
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
    qCWarning(lcDataFile) << "data file replaced or deleted from outside; the file held open written out to"
                          << target << (copy.whole ? "whole" : "in part");
    m_held = HeldCopy {target, copy.whole, under == UnderTheName::Other};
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
        QString text = replaced
            ? QStringLiteral("\n\nドミバが使っていたデータは、この起動中に保存した内容も含めて\n\"%1\"\n"
                             "に書き出しました。")
                  .arg(m_held->file)
            : QStringLiteral("\n\nドミバが使っていたデータを、この起動中に保存した内容も含めて、"
                             "データファイルとして同じ名前で書き出しました。");
        if (!m_held->whole)
            text += notWhole;
        if (replaced)
            text += u'\n' + kHowToRestore;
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
            + QStringLiteral("\n\"%1\"\nに残しました。\n").arg(aside) + kHowToRestore,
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
        if (s)
            m_step = Step::Swapped;
        return s;
    }
    // Which file stays under the name: with the changes, or the start-up
    // state (when there is one to go back to).
    const bool damaged = choice == ExitChoice::Keep || !files::exists(copy) ? m_fileDamaged : m_copyDamaged;
    const Status s = applyExitChoice(choice, m_dataFile, dataChanged, owner);
    if (!s)
        return s;
    if (choice == ExitChoice::Cancel)
        return s;
    m_step = Step::Swapped;
    if (damaged && under == UnderTheName::Same)
        carryReadableData(owner);
    return s;
}

// The file under the name does not read whole. What of it still reads goes
// into a new file that takes the name, the damaged one aside under the name
// of a file set aside at start, so that the next start finds a sound file
// instead of setting the whole file aside for an empty one.
void DataFileLife::carryReadableData(QWidget *owner)
{
    const QString fresh = files::temporaryBeside(m_dataFile);
    const QString aside = recoveredFileName(m_programFolder);
    dao::Connection damaged;
    const dao::Result opened = damaged.open(m_dataFile, m_password.toUtf8());
    const dao::Connection::ReadableCopy copy = opened
        ? damaged.exportReadable(fresh, m_password.toUtf8(), dao::GeneralOrder)
        : dao::Connection::ReadableCopy {opened, false};
    damaged.close();
    // The damaged file takes its second name before the new one replaces
    // the first: at every moment a whole file is under the data file's name.
    Status moved
        = copy.result ? files::copyNoReplace(m_dataFile, aside) : Status::failure(copy.result.text());
    if (moved) {
        moved = files::renameReplace(fresh, m_dataFile);
        if (!moved)
            (void)files::remove(aside);
    }
    if (!moved) {
        if (files::exists(fresh))
            (void)files::remove(fresh);
        qCWarning(lcDataFile) << "what reads of the damaged data file not carried into a new one:"
                              << moved.error();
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
                                    << (copy.whole ? "whole" : "in part")
                                    << "); the damaged file set aside as " << aside;
    m_fileDamaged = false;
    m_copyDamaged = false;
    hrb::messageBox(owner,
        (copy.whole ? QStringLiteral(
             "データファイルの一部が読み込めなかったため、データをすべて新しいデータファイルに"
             "移しました。次回からは新しいデータファイルを使います。\n")
                    : QStringLiteral(
                        "データファイルの一部が読み込めなかったため、読み込めたデータを新しいデータファイルに"
                        "移しました。次回からは新しいデータファイルを使います。\n"
                        "一部のデータは読み込めなかったため、移せませんでした。"
                        "バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
                        "バックアップした時点のデータに戻せます。\n"))
            + QStringLiteral("壊れたファイルは\n\"%1\"\nというファイル名で残してあります。").arg(aside),
        MsgButtons::Ok, copy.whole ? MsgIcon::Information : MsgIcon::Warning);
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

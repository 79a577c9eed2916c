#include "app/startup/DataFileLife.h"

#include "db/StartupCopy.h"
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
            return AsideOutcome::KeptInUse;
        }
    }
    if (recoverDataFile(
            m_programFolder, m_dataFile, [this](const QString &file) { return runCheck(file); }, owner)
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

Status DataFileLife::swapAtExit(ExitChoice choice, bool dataChanged, QWidget *owner)
{
    leaveUse();
    const QString copy = startupCopyPath(m_dataFile);
    if (choice != ExitChoice::Cancel && underTheName() == UnderTheName::Other && files::exists(copy)) {
        // Another file was put under the name while the program ran. It is
        // someone's on purpose, and the start-up copy is the data as it was
        // at start: neither may push out the other. The copy goes where the
        // next start does not take it for its own.
        const QString aside = recoveredFileName(m_programFolder);
        if (const Status s = files::renameNoReplace(copy, aside); !s)
            return s;
        qCWarning(lcDataFile) << "data file replaced from outside while in use; start-up copy kept as"
                              << aside;
        hrb::messageBox(owner,
            QStringLiteral("データファイル\n\"%1\"\nが、ドミバの起動中に別のファイルに置き換えられました。\n"
                           "置き換えられたファイルはそのまま残し、起動時のデータファイルのコピーは\n\"%2\"\n"
                           "というファイル名で残しました。")
                .arg(m_dataFile, aside),
            MsgButtons::Ok, MsgIcon::Warning);
        m_step = Step::Swapped;
        return Status::success();
    }
    const Status s = applyExitChoice(choice, m_dataFile, dataChanged, owner);
    if (s)
        m_step = Step::Swapped;
    return s;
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

/*
 * Runs the backup and restore commands over a data file, driven by a BackupHost of callbacks and a
 * BackupDialogs of prompts, each checked for emptiness before it is called. A backup asks for a
 * target until the path is accepted, inspects the data file, compacts it into a temporary file
 * beside the target and renames that over it. A restore checks the chosen file, reads every page,
 * confirms its login password, then compacts it beside the working file and swaps it in by one
 * rename. The host is told to close the database before either copy, and to leave and re-enter use
 * around the swap.
 */
#include "app/backup/HrbBackupRestore.h"

#include "app/backup/BackupNames.h"
#include "db/DataFileCheck.h"
#include "db/HrbDaoDB.h"
#include "db/StartupCopy.h"
#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTimer>
#include <QTreeView>

#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcBackup, "hrb.app.backup")
} // namespace

namespace hrb::app {

namespace {

// The file dialogs list only files ending in .hrb under this filter.
const QString kFilter = QStringLiteral("ドミバﾃﾞｰﾀﾌｧｲﾙ(*.hrb)");
const QString kNameTooLong = QStringLiteral("ファイル名が長すぎます。");
const QString kBackupIsOpen = QStringLiteral("バックアップしようとするファイルは既に開いています。");
const QString kBackupFailed = QStringLiteral("バックアップファイル処理に失敗しました。");
const QString kDiskFull = QStringLiteral("ディスクの空き容量が不足しているため、書き込めませんでした。");
const QString kSourceMissing = QStringLiteral("読み込むファイルが存在しません。");
const QString kSourceIsOpen = QStringLiteral("読み込もうとするファイルは既に開いています。");
const QString kSourceUnreadable
    = QStringLiteral("バージョンが異なるかデータファイルが壊れている可能性があります。");
const QString kSourceBusy = QStringLiteral("読み込むファイルは他のプログラムが使用中です。\n"
                                           "そのプログラムを終了してから、もう一度読み込んでください。");
const QString kWrongPassword = QStringLiteral("パスワードが違います。");

// Why a chosen file was not read, when it was no fault of its contents.
// passwordSigns: the password's key signs the file, so a journal beside it
// that was not played is the cause, never the password.
QString sourceRefusedText(db::DataFileFault fault, const QString &source, bool copyMade, bool passwordSigns)
{
    // The journal's path is worked out once for the cases whose text names it.
    const QString journal = dao::journalOf(source);
    switch (fault) {
    case db::DataFileFault::Busy:
        return kSourceBusy;
    case db::DataFileFault::NoCheckProgram:
        return db::checkProgramMissingText();
    case db::DataFileFault::NotAFile:
        return QStringLiteral(
            "読み込むファイル\n\"%1\"\nは通常のファイルではない（名前付きパイプやフォルダなど）ため、"
            "読み込めません。")
            .arg(source);
    case db::DataFileFault::JournalNotAFile:
        return QStringLiteral(
            "読み込むファイルの変更の記録\n\"%1\"\nが通常のファイルではない（名前付きパイプや"
            "フォルダ、リンク切れなど）ため、読み込めません。\n"
            "読み込むファイルとこの名前のものはそのまま残してあります。")
            .arg(journal);
    // When the key signs the file, the journal alone is to blame; otherwise the text names both
    // the password and the journal as possible causes.
    case db::DataFileFault::UnfinishedChange:
        if (passwordSigns)
            return QStringLiteral(
                "読み込むファイル\n\"%1\"\nの横にある変更の記録\n\"%2\"\nは、このファイルの今の状態の"
                "ものではないか壊れているため、元に戻せませんでした。\n"
                "読み込むファイルと変更の記録はそのまま残してあります。\n"
                "このファイルを今のまま読み込むには、変更の記録を別のフォルダに移してから、"
                "もう一度読み込んでください。")
                .arg(source, journal);
        return QStringLiteral(
            "読み込むファイル\n\"%1\"\nには、書き込みの途中で中断された変更が残っていますが、"
            "パスワードが違うか、変更の記録\n\"%2\"\nがこのファイルのものでないか壊れているため、"
            "元に戻せませんでした。\n"
            "読み込むファイルと変更の記録はそのまま残してあります。")
            .arg(source, journal);
    case db::DataFileFault::NoSpace:
    case db::DataFileFault::CannotWrite:
        // Without a working copy nothing was changed, so the text names the journal and asks for
        // space and write access; once a copy exists, the fault is reported as unreadable
        // contents.
        if (!copyMade)
            return QStringLiteral("読み込むファイルには、書き込みの途中で中断された変更の記録\n\"%1\"\n"
                                  "が残っていますが、これを元に戻すための作業用のコピーをデータフォルダに"
                                  "作成できませんでした。\n"
                                  "読み込むファイルと変更の記録はそのまま残してあります。\n"
                                  "ディスクの空き容量とデータフォルダに書き込めるかを確認してから、"
                                  "もう一度読み込んでください。")
                .arg(journal);
        return kSourceUnreadable;
    default:
        return kSourceUnreadable;
    }
}
const QString kRestoreFailed = QStringLiteral("読み込み処理に失敗しました。");

QString writeProtectedText(const QString &folder)
{
    return QStringLiteral("ﾃﾞｨｽｸ %1 は書き込み保護されています。\n"
                          "書き込み保護されたﾃﾞｨｽｸにﾌｧｲﾙを保存することはできません。")
        .arg(folder);
}

// The calendar window stays disabled while a command runs.
class CalendarDisabled final
{
public:
    // The caller's function object is held by reference and must outlive the guard; each use here
    // passes a member of m_host. An empty function makes the guard do nothing.
    explicit CalendarDisabled(const std::function<void(bool)> &enable)
        : m_enable(enable)
    {
        if (m_enable)
            m_enable(false);
    }
    ~CalendarDisabled()
    {
        if (m_enable)
            m_enable(true);
    }
    CalendarDisabled(const CalendarDisabled &) = delete;
    CalendarDisabled &operator=(const CalendarDisabled &) = delete;

private:
    const std::function<void(bool)> &m_enable;
};

std::optional<QString> runFileDialog(
    QWidget *owner, const QString &folder, const QString &fileName, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, QString(), folder, kFilter);
    dialog.setAcceptMode(mode);
    // A save dialog accepts any name; an open dialog accepts only an existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("hrb"));
    dialog.selectFile(fileName);
    // Room for the size and date columns; the name takes what is left.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(800, 480)));
    // When the dialog holds no view of this name, its columns are left as they are.
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < header->count(); ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    // A cancel and an acceptance with nothing selected both give nothing; otherwise the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

BackupDialogs BackupDialogs::standard()
{
    BackupDialogs d;
    d.chooseTarget = [](QWidget *owner, const QString &folder, const QString &name) {
        return runFileDialog(owner, folder, name, QFileDialog::AcceptSave);
    };
    d.chooseSource = [](QWidget *owner, const QString &folder, const QString &name) {
        return runFileDialog(owner, folder, name, QFileDialog::AcceptOpen);
    };
    d.askPassword = [](QWidget *owner) -> std::optional<QString> {
        QInputDialog dialog(owner);
        dialog.setWindowTitle(QStringLiteral("ドミバ - パスワード確認画面"));
        dialog.setLabelText(QStringLiteral("パスワード："));
        dialog.setTextEchoMode(QLineEdit::Password);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    };
    // A local event loop lets the program keep handling events while the delay runs.
    d.wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    return d;
}

CHrbBackupRestore::CHrbBackupRestore(BackupHost host, BackupDialogs dialogs)
    : m_host(std::move(host))
    , m_dialogs(std::move(dialogs))
{ }

int CHrbBackupRestore::delayAfterWrongPassword(int attempt)
{
    // The delay doubles per wrong attempt and stops growing at the fifth: attempt 1 gives 1000 ms,
    // 2 gives 2000, 3 gives 4000, and 5 or more give 16000; attempt 0 is clamped to 1000.
    return 1000 << qBound(0, attempt - 1, 4);
}

void CHrbBackupRestore::error(const QString &text) const
{
    messageBox(m_host.owner, text, MsgButtons::Ok, MsgIcon::Error);
}

bool CHrbBackupRestore::OnBackup()
{
    // A change check that returns 0 ends the command before any dialog opens.
    if (m_host.changeCheck && m_host.changeCheck() == 0)
        return false;
    QString folder = backup::startFolder(m_host.iniFile, m_host.dataFile);
    QString name = backup::offeredFileName(m_host.iniFile);
    const CalendarDisabled calendar(m_host.enableCalendar);

    QString target;
    for (;;) {
        const std::optional<QString> chosen
            = m_dialogs.chooseTarget ? m_dialogs.chooseTarget(m_host.owner, folder, name) : std::nullopt;
        if (!chosen)
            return false;
        target = *chosen;
        folder = QFileInfo(target).absolutePath();
        name = QFileInfo(target).fileName();
        // A refused path opens the dialog again at the chosen folder and name, so the user can
        // correct it; only a cancel leaves the loop otherwise.
        if (!backup::isAcceptedBackupPath(target)) {
            error(kNameTooLong);
            continue;
        }
        if (const std::optional<QString> protectedFolder = backup::writeProtectedFolder(target)) {
            error(writeProtectedText(*protectedFolder));
            continue;
        }
        break;
    }
    // The same file as the data file ends the command at once rather than asking again.
    if (backup::isSameFile(target, m_host.dataFile)) {
        error(kBackupIsOpen);
        return false;
    }
    // The database is closed before the copy reads the data file.
    if (m_host.databaseClose)
        m_host.databaseClose();
    if (const dao::Result written = writeBackup(target); !written.ok()) {
        qCWarning(lcBackup) << "backup failed:" << written.text();
        // A full disk and a missing engine add their reason under the general failure text; any
        // other code shows the general text alone.
        error(written.code() == dao::DiskFull              ? kBackupFailed + u'\n' + kDiskFull
                : written.code() == dao::EngineUnavailable ? kBackupFailed + u'\n' + written.text()
                                                           : kBackupFailed);
        return false;
    }
    return true;
}

dao::Result CHrbBackupRestore::writeBackup(const QString &target) const
{
    // Written beside the target and renamed over it: an older backup stays
    // whole until the new one is complete.
    // A file that fails the check is not spread into backups.
    if (const db::DataFileFault fault = db::inspectDataFile(m_host.dataFile, m_host.password.toUtf8(), false);
        fault != db::DataFileFault::None)
        return fault == db::DataFileFault::NoCheckProgram
            ? dao::Result::failure(db::checkProgramMissingText(), dao::EngineUnavailable)
            : dao::Result::failure(QStringLiteral("データファイルを確認できません: %1").arg(int(fault)));
    // Each fault but a missing check program becomes a failure with no code, which OnBackup
    // reports with the general text only.
    const QString temp = backup::temporarySibling(target);
    // The engine's own result, so that a full disk can be named to the user.
    if (dao::Result copied
        = dao::compactFile(m_host.dataFile, temp, m_host.password.toUtf8(), dao::GeneralOrder);
        !copied.ok())
        return copied;
    // A failed rename removes the temporary file, so the target keeps its earlier contents.
    if (const Status moved = files::renameReplace(temp, target); !moved) {
        (void)files::remove(temp);
        return dao::Result::failure(moved.error());
    }
    // What an earlier backup to this target left when it was cut short.
    db::removeLeftoverCopies(target);
    return dao::Result::success();
}

bool CHrbBackupRestore::OnRestore()
{
    // The same change check as the backup; a 0 ends the command before the file dialog.
    if (m_host.changeCheck && m_host.changeCheck() == 0)
        return false;
    const QString folder = backup::startFolder(m_host.iniFile, m_host.dataFile);
    const QString name = backup::offeredFileName(m_host.iniFile);
    const CalendarDisabled calendar(m_host.enableCalendar);

    const std::optional<QString> chosen
        = m_dialogs.chooseSource ? m_dialogs.chooseSource(m_host.owner, folder, name) : std::nullopt;
    if (!chosen)
        return false;
    const QString source = *chosen;
    // Existence and sameness are checked before the database is closed, so a refused choice leaves
    // it open.
    if (!files::exists(source)) {
        error(kSourceMissing);
        return false;
    }
    if (backup::isSameFile(source, m_host.dataFile)) {
        error(kSourceIsOpen);
        return false;
    }
    if (m_host.databaseClose)
        m_host.databaseClose();

    // The chosen file must be a data file of ours before anything else
    // happens: an empty or foreign file, or one without the tables every
    // backup holds, would replace the records with nothing. Its every page
    // is read too: the copy would take a damaged page's wrong contents (a
    // memo repeating itself, another table's rows) for data.
    // A journal beside the chosen file is settled on a private copy: the
    // user only asked to read the file, and a backup is never written.
    db::ReadingCopy readFrom;
    {
        // opened lives only inside this block, so it is gone before the login is read and the
        // working file replaced.
        dao::Connection opened;
        if (const db::DataFileFault fault = db::inspectChosenFile(
                source, m_host.dataFile, m_host.password.toUtf8(), true, &readFrom, &opened);
            fault != db::DataFileFault::None) {
            qCWarning(lcBackup) << "restore source refused:" << source << int(fault);
            // The signature is checked only for an unfinished change, the one fault whose text
            // depends on it.
            const bool passwordSigns = fault == db::DataFileFault::UnfinishedChange
                && dao::keySignsFile(source, m_host.password.toUtf8());
            // readFrom holds a path only when a working copy was made, which selects the text of
            // the write faults.
            error(sourceRefusedText(fault, source, !readFrom.path().isEmpty(), passwordSigns));
            return false;
        }
        QString why;
        if (const dao::Connection::PageCheck check = opened.checkEveryPage(&why);
            check != dao::Connection::PageCheck::Sound) {
            qCWarning(lcBackup).noquote()
                << "restore source refused, it does not read whole:" << source << why;
            // A lock another program took meanwhile is not damage.
            error(check == dao::Connection::PageCheck::SteppedAside ? kSourceBusy : kSourceUnreadable);
            return false;
        }
    }
    // The login and the replacement both read readFrom's path as inspectChosenFile set it. Without
    // a login reader the stored text counts as empty, and no password is asked.
    const std::optional<QString> stored = m_host.login.read
        ? m_host.login.read(readFrom.path(), m_host.password)
        : std::optional<QString>(QString());
    // A file whose login cannot be read is refused as unreadable, before anything is replaced.
    if (!stored) {
        error(kSourceUnreadable);
        return false;
    }
    if (!stored->isEmpty() && !confirmPassword(*stored))
        return false;

    // The host is told it may use the file again whether or not the replacement worked, with the
    // outcome passed on.
    if (m_host.leaveUse)
        m_host.leaveUse();
    const Status replaced = replaceDataFile(readFrom.path());
    if (m_host.enterUse)
        m_host.enterUse(replaced.ok());
    if (!replaced) {
        qCWarning(lcBackup) << "restore failed:" << replaced.error();
        error(kRestoreFailed);
        return false;
    }
    // The reload and the change mark follow only a successful replacement.
    reloadActiveModule();
    if (m_host.setDataChanged)
        m_host.setDataChanged();
    return true;
}

bool CHrbBackupRestore::confirmPassword(const QString &stored) const
{
    // There is no limit on attempts: each wrong password shows an error and then waits longer (1
    // s, 2 s, 4 s...), and only a cancel or a match ends the loop.
    for (int wrong = 0;;) {
        const std::optional<QString> typed
            = m_dialogs.askPassword ? m_dialogs.askPassword(m_host.owner) : std::nullopt;
        if (!typed)
            return false;
        if (m_host.login.opens(*typed, stored))
            return true;
        error(kWrongPassword);
        if (m_dialogs.wait)
            m_dialogs.wait(delayAfterWrongPassword(++wrong));
    }
}

Status CHrbBackupRestore::replaceDataFile(const QString &source) const
{
    // The copy goes beside the working file first; the working file is
    // replaced by one rename, so a failure anywhere leaves it as it was.
    const QString temp = backup::temporarySibling(m_host.dataFile);
    CHrbDaoDB db;
    // The restored file is compacted into the temporary file, so a failure here leaves the working
    // file untouched.
    if (!db.CompactDB(source, temp, m_host.password))
        return Status::failure(QString::fromUtf8(db.GetErrorMsg()));

    // Without a start-up copy (a first run) the state before the restore is
    // kept as one, so that discarding the changes at exit returns to it.
    const QString startup = startupCopyPath(m_host.dataFile);
    // An empty start-up path skips this step, and an existing copy is never overwritten. With no
    // working file, the restored contents themselves become the start-up copy.
    if (!startup.isEmpty() && !files::exists(startup)) {
        const QString before = files::exists(m_host.dataFile) ? m_host.dataFile : temp;
        // A failed copy removes the temporary file and stops before the working file is touched.
        if (const Status kept = files::copyReplace(before, startup); !kept) {
            (void)files::remove(temp);
            return kept;
        }
    }
    if (const Status moved = files::renameReplace(temp, m_host.dataFile); !moved) {
        (void)files::remove(temp);
        return moved;
    }
    return Status::success();
}

void CHrbBackupRestore::reloadActiveModule() const
{
    // Without an active module there is nothing to show and nothing is reloaded.
    if (!m_host.hasActiveModule || !m_host.hasActiveModule())
        return;
    if (m_host.reloadList)
        m_host.reloadList();
    // A missing count counts as 0, so an empty list or an absent callback starts a new card;
    // otherwise the first record is selected.
    const int count = m_host.dataCount ? m_host.dataCount() : 0;
    if (count < 1) {
        if (m_host.newCardWithoutPrompt)
            m_host.newCardWithoutPrompt();
    } else if (m_host.selectRecord) {
        m_host.selectRecord(0);
    }
}

} // namespace hrb::app

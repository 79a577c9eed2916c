#include "app/startup/DataFileSteps.h"

#include "app/startup/SessionNote.h"
#include "db/StartupCopy.h"
#include "platform/dao/HotJournal.h"
#include "platform/datetime/DateTime.h"
#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcStartup, "hrb.app.startup")
} // namespace

namespace hrb::app {

namespace {

QString startupCopyOf(const QString &dataFile)
{
    return hrb::startupCopyPath(dataFile);
}

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString recoveredFileName(const QString &programFolder)
{
    const QDateTime now = Clock::now();
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("%sdata/default.hrb.%04d%02d%02d%02d%02d%02d%d",
        withTrailingSlash(programFolder).toUtf8().constData(), d.year(), d.month(), d.day(), t.hour(),
        t.minute(), t.second(), t.msec());
}

QString keptFileName(const QString &dataFile, const QString &what)
{
    const QFileInfo data(dataFile);
    const QString stem = data.absoluteDir().filePath(
        data.completeBaseName() + u'.' + what + Clock::now().toString(QStringLiteral("-yyyyMMdd-hhmmss")));
    QString name = stem + QStringLiteral(".hrb");
    for (int n = 2; files::exists(name); ++n)
        name = stem + QStringLiteral("-%1.hrb").arg(n);
    return name;
}

namespace {

using db::DataFileFault;

void tell(QWidget *owner, const QString &text, MsgIcon icon = MsgIcon::Error)
{
    hrb::messageBox(owner, text, MsgButtons::Ok, icon);
}

// A question whose default, いいえ, moves nothing.
bool askDefaultNo(QWidget *owner, const QString &text)
{
    MessageBoxRequest ask;
    ask.owner = owner;
    ask.caption = appCaption();
    ask.icon = MsgIcon::Question;
    ask.buttons = MsgButtons::YesNo;
    ask.defaultButton = 1;
    ask.text = text;
    return hrb::messageBox(ask) == IdYes;
}

QString passwordHint()
{
    return QStringLiteral("Hrb.ini の [Setting] DatabasePassword が正しいか確認してください。");
}

// The file was not at fault: nothing was moved, and the program ends.
void reportNotTheFilesFault(QWidget *owner, DataFileFault fault, const QString &dataFile)
{
    if (fault == DataFileFault::Busy) {
        tell(owner,
            QStringLiteral("データファイル\n\"%1\"\nは他のプログラムが使用中のため、開けませんでした。\n"
                           "データファイルはそのまま残してあります。\n"
                           "そのプログラムを終了してから、もう一度起動してください。")
                .arg(dataFile));
        return;
    }
    if (fault == DataFileFault::NotAFile) {
        tell(owner,
            QStringLiteral(
                "データファイル\n\"%1\"\nは通常のファイルではない（名前付きパイプやフォルダなど）ため、"
                "開けませんでした。\n"
                "そのまま残してあります。\n"
                "これを取り除くか通常のファイルに置き換えてから、もう一度起動してください。")
                .arg(dataFile));
        return;
    }
    if (fault == DataFileFault::JournalNotAFile) {
        tell(owner,
            QStringLiteral(
                "データファイルの変更の記録\n\"%1\"\nが通常のファイルではない（名前付きパイプやフォルダ、"
                "リンク切れなど）ため、データファイルを開けませんでした。\n"
                "データファイルとこの名前のものはそのまま残してあります。\n"
                "これを取り除いてから、もう一度起動してください。")
                .arg(dao::journalOf(dataFile)));
        return;
    }
    if (fault == DataFileFault::NoMemory) {
        tell(owner,
            QStringLiteral("メモリが不足しているため、データファイル\n\"%1\"\nを確認できませんでした。\n"
                           "データファイルはそのまま残してあります。\n"
                           "ほかのプログラムを終了してから、もう一度起動してください。")
                .arg(dataFile));
        return;
    }
    if (fault == DataFileFault::ReadFailed) {
        tell(owner,
            QStringLiteral("データファイル\n\"%1\"\nを読み込む途中でディスクの読み込みエラーが起きたため、"
                           "確認できませんでした。\n"
                           "データファイルはそのまま残してあります。\n"
                           "ディスクとその接続を確認してから、もう一度起動してください。")
                .arg(dataFile));
        return;
    }
    if (fault == DataFileFault::NoCheckProgram) {
        tell(owner,
            QStringLiteral("データファイルを確認するプログラム\n\"%1\"\nが見つからないか起動できないため、"
                           "データファイルを確認できませんでした。\n"
                           "データファイルはそのまま残してあります。\n"
                           "ドミバをインストールし直してから、もう一度起動してください。")
                .arg(db::checkProgramPath()));
        return;
    }
    if (fault == DataFileFault::NoSpace) {
        tell(owner,
            QStringLiteral("ディスクの空き容量が不足しているため、データファイルを確認できませんでした。\n"
                           "データファイルはそのまま残してあります。\n"
                           "空き容量を増やしてから、もう一度起動してください。"));
        return;
    }
    tell(owner,
        QStringLiteral("データフォルダ\n\"%1\"\nに書き込めないため、データファイルを確認できませんでした。\n"
                       "データファイルはそのまま残してあります。\n"
                       "データフォルダに書き込めるか確認してから、もう一度起動してください。")
            .arg(QFileInfo(dataFile).absolutePath()));
}

// A name beside the journal it is kept under once set aside, which no
// engine takes for a journal: <journal>.kept-<yyyyMMdd-hhmmss>.
QString keptJournalName(const QString &journal)
{
    const QString stem = journal + Clock::now().toString(QStringLiteral(".'kept'-yyyyMMdd-hhmmss"));
    QString name = stem;
    for (int n = 2; files::exists(name); ++n)
        name = stem + QStringLiteral("-%1").arg(n);
    return name;
}

// A journal beside the data file that the check did not play back: another
// copy's or another file's, damaged, or not readable with the password. With
// a password whose key does not sign the file, the password is the likely
// cause and nothing is offered that would part the journal from its file.
// With the right password, the journal can never be played into this file:
// the user may set it aside under a kept name and start with the file as it
// lies, checked like any start. "No" (the default) moves nothing.
StartupFiles settleRefusedJournal(const QString &programFolder, const QString &dataFile,
    const DataFileCheck &check, QWidget *owner, const CarryReadable &carry, bool passwordSigns)
{
    const QString journal = dao::journalOf(dataFile);
    if (!passwordSigns) {
        tell(owner,
            QStringLiteral(
                "データファイル\n\"%1\"\nには、書き込みの途中で中断された変更が残っています。\n"
                "設定されたパスワードが違うか、変更の記録がこのファイルのものでないか壊れているため、"
                "元に戻せませんでした。\n")
                    .arg(dataFile)
                + passwordHint()
                + QStringLiteral("\nデータファイルと変更の記録\n\"%1\"\nはそのまま残してあります。")
                      .arg(journal));
        return StartupFiles::Stop;
    }
    const QString kept = keptJournalName(journal);
    const QString question = QStringLiteral(
        "データファイル\n\"%1\"\nの横にある変更の記録\n\"%2\"\nは、今のデータファイルのものではない"
        "（別のファイルや、置き換える前のデータファイルのもの）か壊れているため、元に戻しませんでした。\n"
        "パスワードは正しく設定されています。\n\n"
        "変更の記録を\n\"%3\"\nという名前に変えて残し、データファイルを今のまま開きますか？\n"
        "「いいえ」を選ぶと、データファイルと変更の記録をそのまま残して終了します。")
                                 .arg(dataFile, journal, kept);
    // The journal's file and length: a second name of it (a hard link) is
    // still the journal asked about, which a step's mark would not take.
    const FileIdentity asked = FileIdentity::of(journal);
    const qint64 askedSize = QFileInfo(journal).size();
    if (!askDefaultNo(owner, question))
        return StartupFiles::Stop;
    // Only the journal the user was asked about goes aside; another that
    // took its name while the box was up is checked afresh.
    if (!asked.known() || FileIdentity::of(journal) != asked || QFileInfo(journal).size() != askedSize)
        return prepareDataFile(programFolder, dataFile, check, owner, carry);
    if (const Status s = files::renameNoReplace(journal, kept); !s) {
        qCWarning(lcStartup) << "journal not set aside:" << s.error();
        tell(owner,
            QStringLiteral("変更の記録\n\"%1\"\nの名前を変えられませんでした。\n"
                           "データファイルと変更の記録はそのまま残してあります。\n"
                           "データフォルダに書き込めるか確認してから、もう一度起動してください。")
                .arg(journal));
        return StartupFiles::Stop;
    }
    qCInfo(lcStartup) << "journal set aside as" << kept;
    return prepareDataFile(programFolder, dataFile, check, owner, carry);
}

// A new file has no start-up copy of its own; without one, discarding at
// exit would silently keep the changes.
void keepEmptyStartupCopy(const QString &dataFile, QWidget *owner)
{
    const QString copy = startupCopyOf(dataFile);
    if (!files::exists(dataFile) || files::exists(copy))
        return;
    if (const Status s = files::copyReplace(dataFile, copy); !s) {
        qCWarning(lcStartup) << "start-up copy not made:" << s.error();
        tell(owner, QStringLiteral("起動時のデータファイルのコピーを作成できませんでした。"),
            MsgIcon::Warning);
    }
}

} // namespace

StartupFiles prepareDataFile(const QString &programFolder, const QString &dataFile,
    const DataFileCheck &check, QWidget *owner, const CarryReadable &carry)
{
    const QString dataFolder = withTrailingSlash(programFolder) + u"data";
    if (const Status s = files::makeFolder(dataFolder); !s) {
        qCWarning(lcStartup) << "data folder not made:" << s.error();
        tell(owner, QStringLiteral("データフォルダを作成できません。\n%1").arg(dataFolder));
        return StartupFiles::Stop;
    }
    const QString copy = startupCopyOf(dataFile);
    const bool firstRun = !files::exists(dataFile) && !files::exists(copy);

    const CheckOutcome outcome = check(dataFile);
    switch (outcome.result) {
    case 2:
        hrb::messageBox(owner,
            QStringLiteral("DAOがインストールされていません。再度インストールを行ってください。"),
            MsgButtons::Ok, MsgIcon::Information);
        return StartupFiles::Stop;
    case 1:
        if (firstRun)
            keepEmptyStartupCopy(dataFile, owner);
        return StartupFiles::Ready;
    default:
        break;
    }

    const DataFileFault fault = outcome.report.fault;
    if (fault == DataFileFault::UnfinishedChange)
        return settleRefusedJournal(
            programFolder, dataFile, check, owner, carry, outcome.report.passwordSigns);
    if (!db::isTheFilesFault(fault)) {
        reportNotTheFilesFault(owner, fault, dataFile);
        return StartupFiles::Stop;
    }
    if (fault == DataFileFault::NoKey && !outcome.report.copyOpens) {
        if (files::exists(copy)) {
            tell(owner,
                QStringLiteral("データファイルを設定されたパスワードで開けません。\n") + passwordHint()
                    + QStringLiteral("\nデータファイルと起動時のコピーはそのまま残してあります。"));
            return StartupFiles::Stop;
        }
        const QString question
            = QStringLiteral("データファイル\n\"%1\"\nを設定されたパスワードで開けません。\n").arg(dataFile)
            + passwordHint()
            + QStringLiteral("\n\nファイルが壊れている場合は、このファイルを別の名前で残して"
                             "新しいファイルを作成できます。\n新しいファイルを作成しますか？");
        if (!askDefaultNo(owner, question))
            return StartupFiles::Stop;
    }
    return recoverDataFile(programFolder, dataFile, check, owner, FoundWhen::AtStart, carry);
}

namespace {

// What of the damaged file under the data file's name still reads, put under
// that name with the damaged file linked aside first; nothing moves when none
// could be.
std::optional<CarriedRecords> carryInto(
    const QString &dataFile, const QString &aside, const CarryReadable &carry)
{
    // Named as the exit's files are: a start after a cut sweeps what is left.
    const QString fresh = files::temporaryBeside(keptFileName(dataFile, QStringLiteral("exit")));
    if (carry.begin)
        carry.begin(dataFile, aside, fresh);
    std::optional<CarriedRecords> carried = carry.write(dataFile, fresh);
    if (carried && !files::exists(fresh))
        carried.reset();
    if (carried) {
        Status s = files::syncFile(fresh);
        if (s && carry.finished)
            carry.finished(fresh, *carried);
        if (s)
            s = files::copyNoReplace(dataFile, aside);
        if (s) {
            s = files::renameReplace(fresh, dataFile);
            if (!s)
                (void)files::remove(aside);
        }
        if (!s) {
            qCWarning(lcStartup) << "the new file with what reads not put in place:" << s.error();
            carried.reset();
        }
    }
    if (files::exists(fresh))
        (void)files::remove(fresh);
    return carried;
}

// What came over into the new file and what did not, as lines of a box. A
// copy that met no row it could not read says nothing more: damage that
// reads without an error (an index aside) cannot be told from sound data.
QString carriedText(const CarriedRecords &carried)
{
    QString text = carried.whole
        ? QStringLiteral(
            "データファイルの一部が壊れていたため、データをすべて（%1件）新しいファイルに移しました。")
              .arg(countText(carried.records))
        : QStringLiteral(
            "データファイルの一部が壊れていたため、読み込めたデータ（%1件）を新しいファイルに移しました。")
              .arg(countText(carried.records));
    for (const QString &line : lossLines(carried))
        text += u'\n' + line;
    return text;
}

} // namespace

StartupFiles recoverDataFile(const QString &programFolder, const QString &dataFile,
    const DataFileCheck &check, QWidget *owner, FoundWhen when, const CarryReadable &carry)
{
    const QString target = recoveredFileName(programFolder);
    // A journal left beside the file holds the file's pages as they were
    // before a change cut short: it goes with the file, never to the file
    // that takes its place.
    const QString journal = dao::journalOf(dataFile);
    // One that holds no change (its header never finished) goes, as the
    // engine's next write would take it: it must not keep what reads of the
    // file from the new one.
    const bool withJournal = files::exists(journal) && !dao::removeJournalWithoutChange(dataFile);
    // The check takes the start-up copy when there is one, else makes a new
    // file; the message says which after the fact.
    bool fromCopy = files::exists(startupCopyOf(dataFile));
    // A file a run kept in use holds saves the start-up copy lacks: once its
    // journal is known to hold no change, the copy goes aside and what reads
    // of the file is carried. A copy set aside comes back when nothing could
    // be carried.
    const bool savesInFile = carry.keepCopyAside || carry.takeCopyBack;
    if (fromCopy && !withJournal && carry && carry.keepCopyAside) {
        if (!carry.keepCopyAside())
            return StartupFiles::Stop;
        fromCopy = files::exists(startupCopyOf(dataFile));
    }
    // Without a copy to go back to, the records that still read would be
    // only in a file nothing of the program reads: they go into the new one,
    // which takes the name as the damaged file goes aside.
    std::optional<CarriedRecords> carried;
    if (!fromCopy && !withJournal && carry)
        carried = carryInto(dataFile, target, carry);
    if (!carried && !fromCopy && carry.takeCopyBack && carry.takeCopyBack())
        fromCopy = true;
    const Status moved = carried ? Status::success() : [&] {
        Status s = files::renameNoReplace(dataFile, target);
        if (s && withJournal) {
            s = files::renameNoReplace(journal, dao::journalOf(target));
            if (!s)
                (void)files::renameNoReplace(target, dataFile);
        }
        return s;
    }();
    if (const Status &s = moved; !s) {
        // The file stays where it is: no new file may take its place.
        qCWarning(lcStartup) << "unreadable data file not moved aside:" << s.error();
        tell(owner,
            QStringLiteral("データファイルの読み込みに失敗しました。\n読み込めなかったファイルを\n\"%1\"\n"
                           "に移動できなかったため、終了します。\n"
                           "データファイルはそのまま残してあります。")
                .arg(target));
        return StartupFiles::Stop;
    }
    CheckOutcome outcome = check(dataFile);
    if (outcome.result != 1 && carried && db::isTheFilesFault(outcome.report.fault)) {
        // Made a moment ago from the file set aside, which stays: a new
        // empty file instead.
        qCWarning(lcStartup) << "the new file with what reads failed its check; an empty one instead";
        if (files::remove(dataFile)) {
            carried.reset();
            outcome = check(dataFile);
        }
    }
    if (outcome.result != 1) {
        if (!db::isTheFilesFault(outcome.report.fault)) {
            reportNotTheFilesFault(owner, outcome.report.fault, dataFile);
            return StartupFiles::Stop;
        }
        tell(owner,
            QStringLiteral("データファイルの読み込みに失敗しました。\n読み込めなかったファイルは\n\"%1\"\n"
                           "というファイル名でバックアップされています。\n"
                           "起動時のコピーも読み込めなかったため、終了します。")
                .arg(target));
        return StartupFiles::Stop;
    }
    const QString kept = QStringLiteral("\nなお、読み込めなかったファイルは\n") + u'"' + target + u'"'
        + QStringLiteral("\nというファイル名でバックアップされています。");
    if (carried) {
        // The file set aside is no backup: 復元 refuses it.
        const QString lead = when == FoundWhen::InUse
            ? QStringLiteral("データファイルの一部が読み込めないことがわかったため、このファイルを\n\"%1\"\n"
                             "というファイル名で残し、新しいデータファイルを作成しました。\n")
                  .arg(target)
            : QStringLiteral("データファイルの読み込みに失敗したので新しいファイルを作成しました。\n");
        const QString aside = when == FoundWhen::InUse
            ? QString()
            : QStringLiteral("\n読み込めなかったファイルは\n\"%1\"\nというファイル名で残してあります。")
                  .arg(target);
        tell(owner,
            lead + carriedText(*carried) + aside
                + QStringLiteral("\n残したファイルは壊れているため「復元」では読み込めません。")
                + (carried->whole
                        ? QString()
                        : QStringLiteral("\nバックアップしたファイルがあれば、ツールバーの「復元」で"
                                         "そのファイルを読み込むと、バックアップした時点のデータに"
                                         "戻せます。")),
            carried->whole ? MsgIcon::Information : MsgIcon::Warning);
    } else if (when == FoundWhen::InUse && !fromCopy) {
        // The records were on the screen a moment ago: the box says where
        // they are and what can bring them back.
        tell(owner,
            QStringLiteral(
                "データファイルの一部が読み込めないことがわかったため、このファイルを\n\"%1\"\n"
                "というファイル名で残し、新しいデータファイルを作成しました。\n"
                "これまで表示していたデータは残したファイルに入っていますが、"
                "ファイルが壊れているため「復元」では読み込めません。\n"
                "バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
                "バックアップした時点のデータに戻せます。")
                .arg(target),
            MsgIcon::Warning);
        keepEmptyStartupCopy(dataFile, owner);
    } else if (fromCopy) {
        // The file set aside is no backup: 復元 refuses it. Saves a run made
        // into it are there alone.
        tell(owner,
            QStringLiteral("データファイルの読み込みに失敗したので、前回起動時のデータ（起動時のコピー）を"
                           "読み込みました。\n読み込めなかったファイルは\n\"%1\"\nというファイル名で"
                           "残してあります。")
                    .arg(target)
                + (savesInFile
                        ? QStringLiteral("前回の起動中に保存した内容は、このファイルにだけ入っています。")
                        : QString())
                + QStringLiteral("\n残したファイルは壊れているため「復元」では読み込めません。"),
            savesInFile ? MsgIcon::Warning : MsgIcon::Information);
    } else {
        tell(owner,
            QStringLiteral("データファイルの読み込みに失敗したので新しいファイルを作成しました。") + kept,
            MsgIcon::Information);
        keepEmptyStartupCopy(dataFile, owner);
    }
    return StartupFiles::Ready;
}

ExitChoice askExitChoice(bool dataChanged, QWidget *owner)
{
    if (!dataChanged)
        return ExitChoice::Discard;
    switch (hrb::messageBox(
        owner, QStringLiteral("変更を保存しますか？"), MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case IdYes:
        return ExitChoice::Keep;
    case IdNo:
        return ExitChoice::Discard;
    default:
        return ExitChoice::Cancel;
    }
}

namespace {

// The engine cannot have read a file shorter than its first page; one that
// is missing or cannot be opened is not the data the user saw.
bool readable(const QString &dataFile)
{
    QFile file(dataFile);
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

} // namespace

bool dataFolderWritable(const QString &dataFile)
{
    const QString folder = QFileInfo(dataFile).absolutePath();
    return !files::faultInjected(QStringLiteral("writable"), folder)
        && ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

Status applyExitChoice(ExitChoice choice, const QString &dataFile, bool dataChanged, QWidget *owner)
{
    const QString copy = startupCopyOf(dataFile);
    if (choice == ExitChoice::Cancel)
        return Status::success();
    if (!files::exists(copy)) {
        if (choice == ExitChoice::Discard && dataChanged)
            tell(owner,
                QStringLiteral(
                    "起動時のデータファイルのコピーが見つからないため、起動時の状態に戻せません。\n"
                    "データファイルは変更後のまま残してあります。"),
                MsgIcon::Warning);
        return Status::success();
    }
    if (choice == ExitChoice::Keep) {
        // The copy is the only data left when the data file went away
        // while the program ran: it stays, in the data file's place.
        if (!files::exists(dataFile)) {
            if (Status s = files::renameNoReplace(copy, dataFile); !s)
                return s;
            tell(owner,
                QStringLiteral("データファイルが見つからないため、前回起動時のデータ（起動時のコピー）を"
                               "データファイルとして残しました。"),
                MsgIcon::Warning);
            return Status::success();
        }
        if (!readable(dataFile)) {
            tell(owner,
                QStringLiteral("データファイルを読み込めないため、前回起動時のデータ（起動時のコピー）を"
                               "残しました。\n次回の起動時に、起動時のコピーを読み込みます。"),
                MsgIcon::Warning);
            return Status::success();
        }
        return files::remove(copy);
    }
    // One rename puts the start-up state in place: at every moment one whole
    // data file exists under the name the next start looks for.
    return files::renameReplace(copy, dataFile);
}

AfterExitFailure reportExitFailure(
    const Status &status, ExitChoice choice, const QString &dataFile, QWidget *owner)
{
    // The system's own text goes to the log, not into the box.
    qCWarning(lcStartup) << "exit swap failed:" << status.error();
    const QString kept = QStringLiteral("データファイルと起動時のコピーはそのまま残してあります。");
    if (!dataFolderWritable(dataFile)) {
        const QString what = choice == ExitChoice::Discard
            ? QStringLiteral("起動時の状態に戻せませんでした。\n")
            : QStringLiteral("起動時のデータファイルのコピーを削除できませんでした。\n");
        hrb::messageBox(owner,
            QStringLiteral("データフォルダ\n\"%1\"\nに書き込めないため、")
                    .arg(QFileInfo(dataFile).absolutePath())
                + what + kept + QStringLiteral("\n終了します。"),
            MsgButtons::Ok, MsgIcon::Error);
        return AfterExitFailure::End;
    }
    hrb::messageBox(owner, QStringLiteral("データファイルの後処理に失敗しました。\n") + kept, MsgButtons::Ok,
        MsgIcon::Error);
    return AfterExitFailure::Stay;
}

} // namespace hrb::app

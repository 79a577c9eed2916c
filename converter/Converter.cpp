#include "converter/Converter.h"

#include "converter/ConvPaths.h"
#include "converter/GenreTables.h"
#include "converter/OutputFault.h"
#include "db/DataFileCheck.h"
#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"
#include "platform/files/Temporaries.h"
#include "platform/msgbox/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hrb::conv {

namespace {

const QString kCaption = QStringLiteral("ドミバデータコンバータ");
const QString kInitFailed = QStringLiteral("データベースの初期化に失敗しました。");
const QString kNotPlaced = QStringLiteral("変換したファイルを置けませんでした。入力ファイルはそのままです。");
// Said instead of any other cause once the work file is no longer there:
// whatever the step saw followed from that.
const QString kWorkFileGone
    = QStringLiteral("作成中のファイルが途中で削除されました。もう一度コンバートしてください。");

// Every converter working in a folder holds a shared lock on it; only one
// that finds no other there removes what an earlier run left behind: the
// file layer's temporaries of the output's name (a killed run's work file,
// its journal, the start check's copies of it), this user's only, never the
// input. So no running conversion loses its work file, and no file a person
// named goes.
class FolderClaim final
{
public:
    FolderClaim(const QString &output, const QString &input)
        : m_fd(::open(QFile::encodeName(QFileInfo(output).absolutePath()).constData(),
            O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        // The program keeps its own temporaries of its data file under the
        // same names (a compaction's output may be the only sound copy):
        // while it holds the file, none of them is the converter's to remove.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && !heldByTheProgram(output))
            removeLeftovers(output, input);
        ::flock(m_fd, LOCK_SH);
    }
    ~FolderClaim()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderClaim(const FolderClaim &) = delete;
    FolderClaim &operator=(const FolderClaim &) = delete;

private:
    static void removeLeftovers(const QString &output, const QString &input)
    {
        const QStringList removed = files::sweepUnheldTemporaries(output, [&input](const QString &path) {
            return QFileInfo(path).ownerId() == ::getuid() && !files::sameFile(path, input);
        });
        for (const QString &name : removed)
            qCInfo(lcConv) << "removed the leftover of an earlier conversion:" << name;
    }

    int m_fd;
};

// The cause when a name the new file or the kept input was to take is
// taken already (by a file made meanwhile, as the program's new data file
// when it started meanwhile), with what to do; empty otherwise.
QString alreadyThere(const QString &path)
{
    return files::exists(path)
        ? QStringLiteral("「%1」が既にあります。\n").arg(QFileInfo(path).fileName()) + whatToDoAbout(path)
        : QString();
}

} // namespace

CHrbConverter::CHrbConverter(ConversionSource &source, QWidget *owner, StageFn showStage,
    ProgressFn showProgress, BeforeBoxFn beforeBox)
    : m_source(source)
    , m_owner(owner)
    , m_showStage(std::move(showStage))
    , m_showProgress(std::move(showProgress))
    , m_beforeBox(std::move(beforeBox))
{ }

void CHrbConverter::show(const QString &stage)
{
    if (m_showStage)
        m_showStage(stage);
    QCoreApplication::processEvents();
}

bool CHrbConverter::fail(const QString &message, const QString &why, const QString &detail)
{
    // Nothing reads the input after a failure: no child goes on reading it
    // while the message waits for the user.
    m_source.endReading();
    // The reason goes to the log and under the message, the engine's or the
    // system's own words to the log only; the reader's reasons name tables
    // and rows, never a password.
    if (!why.isEmpty() || !detail.isEmpty())
        qCWarning(lcConv).noquote() << message << why << detail;
    // Whatever the step saw followed from a work file gone from its name.
    const QString lost = workFileLost();
    const QString cause = lost.isEmpty() ? why : lost;
    // Nothing of the attempt waits behind the box: the work file and the
    // journal the engine leaves when a full disk cut its commit and its
    // rollback short; but not a file that took the work file's name since,
    // nor one the name may lead to on another disk.
    if (!m_workFile.isEmpty() && lost.isEmpty()) {
        for (const QString &file : {m_workFile, QString(m_workFile + QStringLiteral("-journal"))}) {
            if (files::exists(file))
                (void)files::remove(file);
        }
    }
    m_workHold.release();
    if (m_beforeBox)
        m_beforeBox();
    if (!message.isEmpty())
        messageBox(m_owner, cause.isEmpty() ? message : message + u'\n' + cause, MsgButtons::Ok,
            MsgIcon::Error, kCaption);
    return false;
}

bool CHrbConverter::notPlaced(const Status &why, const QString &cause, const QString &otherwise)
{
    const QString shown = cause.isEmpty() ? outputCause(why.error()) : cause;
    return fail(kNotPlaced, shown.isEmpty() ? otherwise : shown, why.error());
}

QString CHrbConverter::workFileLost() const
{
    if (!m_workHold.held())
        return QString();
    switch (m_workHold.fate()) {
    case files::TemporaryHold::Fate::Named:
        return QString();
    case files::TemporaryHold::Fate::Removed:
        return kWorkFileGone;
    case files::TemporaryHold::Fate::OutOfReach:
        return outputDiskFailed();
    }
    return QString();
}

QString CHrbConverter::outputCause(const QString &engineText, int engineCode) const
{
    if (const QString lost = workFileLost(); !lost.isEmpty())
        return lost;
    if (const QString cause = outputFailureCause(m_workFile.isEmpty() ? m_placeAs : m_workFile, engineText,
            engineCode == dao::DiskFull      ? EngineFound::NoRoom
                : engineCode == dao::IoError ? EngineFound::ReadFailed
                                             : EngineFound::Nothing);
        !cause.isEmpty())
        return cause;
    if (!m_workHold.held())
        return QString();
    // Neither the words nor the folder tell: the disk may, by a write of
    // the file it could not put back, or a page of it it cannot read now
    // (a failing disk answers from memory what it still holds).
    if (m_workHold.writeBackFailed())
        return outputDiskFailed();
    dao::Connection c;
    const dao::Result opened = c.open(m_workFile, m_password.toUtf8());
    if ((!opened && opened.code() == dao::IoError)
        || (opened && c.checkEveryPage() == dao::Connection::PageCheck::Failed))
        return outputDiskFailed();
    return QString();
}

bool CHrbConverter::makeWorkFile()
{
    // What the work file, its folder and its disk tell, or at least where.
    auto initFailed = [this](const QString &engineText, int engineCode = 0) {
        const QString cause = outputCause(engineText, engineCode);
        return fail(kInitFailed,
            cause.isEmpty() ? QStringLiteral("出力先フォルダ「%1」に書き込めません。")
                                  .arg(QFileInfo(m_placeAs).absolutePath())
                            : cause,
            engineText);
    };
    // Held from the moment it is made: a start of the program in this
    // folder sweeps every temporary no one holds, the work file too while
    // its database is being made.
    files::TemporaryHold::Made made = files::TemporaryHold::createBeside(m_placeAs);
    if (!made.status)
        return initFailed(made.status.error());
    m_workHold = std::move(made.hold);
    m_workFile = m_workHold.path();
    // An empty file takes a new key and salt at its first write: the
    // database is made in the file held, as the program makes a new one.
    dao::Connection c;
    dao::Result r = c.open(m_workFile, m_password.toUtf8());
    if (r)
        r = c.setOrder(dao::GeneralOrder);
    c.close();
    if (!r) {
        if (r.code() == dao::EngineUnavailable)
            return fail(kInitFailed,
                QStringLiteral(
                    "データベースを扱うプログラムが動きません。ドミバをインストールし直してください。"),
                r.text());
        return initFailed(r.text(), r.code());
    }
    return true;
}

bool CHrbConverter::Convert(const QString &input, const QString &output)
{
    show(QStringLiteral("バージョンチェック中"));
    switch (m_source.check(input, output)) {
    case SourceKind::Current:
        return fail(QStringLiteral("これはドミバVer.2のファイルです。"));
    case SourceKind::Unreadable:
        // An input with a journal beside it is checked on a copy made in the
        // output folder: when that folder is not there, that is the cause,
        // not the disk's room.
        if (files::exists(dao::journalOf(input)) && !QFileInfo(QFileInfo(output).absolutePath()).isDir())
            return fail(QStringLiteral("入力ファイルを読み込めません。"), outputFailureCause(output));
        return fail(QStringLiteral("入力ファイルを読み込めません。"), m_source.refusal());
    case SourceKind::Earlier:
        break;
    }

    // A journal another file left under the output's name would be taken for
    // the new file's at its first open: refused there, or played into it.
    const QString journal = dao::journalOf(QFileInfo(output).absoluteFilePath());
    if (const QFileInfo left(journal); left.exists() || left.isSymLink())
        return fail(QStringLiteral("変換したファイルを出力先に置けません。"),
            QStringLiteral("出力先に、このコンバートで作成したものではない変更の記録\n\"%1\"\nがあります。\n"
                           "変更の記録を別のフォルダに移すか、別の出力先を選んでから、"
                           "もう一度変換してください。")
                .arg(journal));

    const bool inPlace = samePath(output, input);
    // Claimed only for a conversion that goes ahead: a refused one touches
    // nothing in the output folder.
    const FolderClaim claim(output, input);
    m_placeAs = QFileInfo(output).absoluteFilePath();
    m_password = databasePassword();
    if (!makeWorkFile())
        return false;

    show(QStringLiteral("テーブル作成中"));
    if (const TableFailure failure = createTables(m_workFile, m_password); !failure.message.isEmpty()) {
        if (!failure.module.isEmpty())
            return fail(failure.message,
                QStringLiteral("ジャンルのプログラム\n\"%1\"\nが見つからないか読み込めないため、"
                               "テーブルを作成できませんでした。\n"
                               "ドミバをインストールし直してください。")
                    .arg(failure.module),
                failure.detail);
        // The genres' own code says nothing of why: the work file, its
        // folder and its disk may tell.
        const QString cause = outputCause(failure.detail);
        return fail(failure.message,
            cause.isEmpty() ? QStringLiteral("変換したファイルにテーブルを作成できませんでした。") : cause,
            failure.detail);
    }

    if (!ConvertAllGenres(input, m_workFile))
        return false;
    m_source.endReading();
    // Only a file the program itself would make is put where it opens it.
    if (const db::DataFileFault fault = db::inspectDataFile(m_workFile, m_password.toUtf8(), true);
        fault != db::DataFileFault::None) {
        if (fault == db::DataFileFault::NoCheckProgram)
            return fail(kNotPlaced, db::checkProgramMissingText());
        const QString cause = db::isTheFilesFault(fault)
            ? QString()
            : outputCause(QString(),
                fault == db::DataFileFault::NoSpace          ? dao::DiskFull
                    : fault == db::DataFileFault::ReadFailed ? dao::IoError
                                                             : 0);
        return fail(kNotPlaced,
            cause.isEmpty()
                ? QStringLiteral("変換したファイルがこのプログラムのデータファイルの形になっていません。")
                : cause);
    }
    // The steps' commits were not synced: the whole file is, before it is
    // placed.
    if (const Status synced = files::syncFile(m_workFile); !synced)
        return notPlaced(synced, QString(), outputDiskFailed());
    // A file of that name that is not the one written is no conversion.
    if (const QString lost = workFileLost(); !lost.isEmpty())
        return fail(kNotPlaced, lost);
    if (!PlaceResult(input, output, m_workFile, inPlace))
        return false;
    m_workHold.release();
    if (m_beforeBox)
        m_beforeBox();
    messageBox(
        m_owner, QStringLiteral("コンバートに成功しました。"), MsgButtons::Ok, MsgIcon::None, kCaption);
    return true;
}

bool CHrbConverter::ConvertAllGenres(const QString &input, const QString &workFile)
{
    const QStringList &steps = conversionSteps();
    const ProgressFn progress = [this](int position) {
        if (m_showProgress)
            m_showProgress(position);
    };
    progress(0);
    for (int i = 0; i < steps.size(); ++i) {
        show(steps.at(i));
        if (const Status done = m_source.convertStep(i + 1, input, workFile, progress); !done)
            return fail(steps.at(i) + QStringLiteral("ジャンルのコンバートに失敗しました。"), done.error());
    }
    return true;
}

bool CHrbConverter::PlaceResult(
    const QString &input, const QString &output, const QString &workFile, bool inPlace)
{
    const QString notRenamed = QStringLiteral("変換したファイルの名前を「%1」に変更できませんでした。")
                                   .arg(QFileInfo(output).fileName());
    if (!inPlace) {
        const Status placed = files::renameNoReplace(workFile, output);
        return placed ? true : notPlaced(placed, alreadyThere(output), notRenamed);
    }
    // The input keeps its data under ".old" as well before the new file
    // takes its name in one step: at no moment is there no data file (the
    // input may be the program's own).
    const QString old = input + QStringLiteral(".old");
    if (const Status kept = files::copyNoReplace(input, old); !kept)
        return notPlaced(kept, alreadyThere(old),
            QStringLiteral("入力ファイルを「%1」として残せませんでした。").arg(QFileInfo(old).fileName()));
    if (const Status placed = files::renameReplace(workFile, input); !placed) {
        (void)files::remove(old);
        return notPlaced(placed, QString(), notRenamed);
    }
    return true;
}

} // namespace hrb::conv

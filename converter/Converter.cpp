#include "converter/Converter.h"

#include "converter/ConvPaths.h"
#include "converter/GenreTables.h"
#include "converter/OutputFault.h"
#include "db/DataFileCheck.h"
#include "db/HrbDaoRecordSet.h"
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
    // The program keeps its own temporaries of its data file under the same
    // names (a compaction's output may be the only sound copy): while it
    // holds the file, none of them is the converter's to remove.
    static bool heldByTheProgram(const QString &output)
    {
        const int lock = ::open(QFile::encodeName(output + QStringLiteral(".lock")).constData(),
            O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0)
            return false;
        const bool held = ::flock(lock, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(lock);
        return held;
    }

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
// taken already (by a file made meanwhile); empty otherwise.
QString alreadyThere(const QString &path)
{
    return files::exists(path) ? QStringLiteral("「%1」が既にあります。").arg(QFileInfo(path).fileName())
                               : QString();
}

} // namespace

QString workFileFor(const QString &output)
{
    return files::temporaryBeside(QFileInfo(output).absoluteFilePath());
}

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
    const QString cause = m_workHold.held() && !m_workHold.stillNamed() ? kWorkFileGone : why;
    // Nothing of the attempt waits behind the box: the work file and the
    // journal the engine leaves when a full disk cut its commit and its
    // rollback short; but not a file that took the work file's name since.
    if (!m_workFile.isEmpty() && cause != kWorkFileGone) {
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

bool CHrbConverter::notPlaced(const Status &why, const QString &cause)
{
    return fail(
        kNotPlaced, cause.isEmpty() ? outputFailureCause(m_workFile, why.error()) : cause, why.error());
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
    m_workFile = workFileFor(output);
    const QString password = databasePassword();
    {
        CHrbDaoRecordSet db(m_workFile.toUtf8().constData(), password.toUtf8().constData());
        if (db.InitDB() != 1) {
            const QString engine = QString::fromUtf8(db.GetErrorMsg());
            const db::DataFileFault fault = db.LastStartupReport().fault;
            return fail(QStringLiteral("データベースの初期化に失敗しました。"),
                outputFailureCause(m_workFile, engine,
                    fault == db::DataFileFault::NoSpace          ? EngineFound::NoRoom
                        : fault == db::DataFileFault::ReadFailed ? EngineFound::ReadFailed
                                                                 : EngineFound::Nothing),
                engine);
        }
        // Held from its first moment, before the engine lets it go: a start
        // of the program in this folder sweeps only what no one holds.
        m_workHold = files::TemporaryHold(m_workFile);
    }

    show(QStringLiteral("テーブル作成中"));
    // The genres' own code says nothing of why: the folder may tell.
    if (const QString failure = createAllTables(m_workFile, password); !failure.isEmpty())
        return fail(failure, outputFailureCause(m_workFile));

    if (!ConvertAllGenres(input, m_workFile))
        return false;
    m_source.endReading();
    // Only a file the program itself would make is put where it opens it.
    if (const db::DataFileFault fault = db::inspectDataFile(m_workFile, password.toUtf8(), true);
        fault != db::DataFileFault::None)
        return fail(kNotPlaced,
            fault == db::DataFileFault::NoCheckProgram
                ? db::checkProgramMissingText()
                : QStringLiteral("変換したファイルがこのプログラムのデータファイルの形になっていません。"));
    // The steps' commits were not synced: the whole file is, before it is
    // placed.
    if (const Status synced = files::syncFile(m_workFile); !synced)
        return notPlaced(synced);
    // A file of that name that is not the one written is no conversion.
    if (!m_workHold.stillNamed())
        return fail(kNotPlaced);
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
    if (!inPlace) {
        const Status placed = files::renameNoReplace(workFile, output);
        return placed ? true : notPlaced(placed, alreadyThere(output));
    }
    // The input keeps its data under ".old" as well before the new file
    // takes its name in one step: at no moment is there no data file (the
    // input may be the program's own).
    const QString old = input + QStringLiteral(".old");
    if (const Status kept = files::copyNoReplace(input, old); !kept)
        return notPlaced(kept, alreadyThere(old));
    if (const Status placed = files::renameReplace(workFile, input); !placed) {
        (void)files::remove(old);
        return notPlaced(placed);
    }
    return true;
}

} // namespace hrb::conv

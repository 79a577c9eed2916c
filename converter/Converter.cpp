#include "converter/Converter.h"

#include "converter/ConvPaths.h"
#include "converter/GenreTables.h"
#include "converter/OutputFault.h"
#include "db/DataFileCheck.h"
#include "db/HrbDaoRecordSet.h"
#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hrb::conv {

namespace {

const QString kCaption = QStringLiteral("ドミバデータコンバータ");
const QString kNotPlaced = QStringLiteral("変換したファイルを置けませんでした。入力ファイルはそのままです。");

// The names of the converter's own files beside a work file: the work file,
// the engine's journal and the start check's temporary copies (as this
// build names them, or an earlier one).
bool isOwnLeftover(const QString &name)
{
    static const QRegularExpression own(
        QStringLiteral("^ver2-[0-9a-f]{8}\\.hrb(\\.new-[0-9a-f]{8})?(-journal)?$"));
    static const QRegularExpression workFile(QStringLiteral("^ver2-[0-9a-f]{8}\\.hrb"));
    const QRegularExpressionMatch work = workFile.match(name);
    return own.match(name).hasMatch() || (work.hasMatch() && files::isTemporaryOf(name, work.captured()));
}

// Every converter working in a folder holds a shared lock on it; only one
// that finds no other there removes what an earlier run left behind (a
// killed run's work file and journal), so no running conversion loses its
// work file.
class FolderClaim final
{
public:
    explicit FolderClaim(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            const QDir dir(folder);
            for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                if (isOwnLeftover(name))
                    (void)files::remove(dir.filePath(name));
            }
        }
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
    const QString folder = QFileInfo(output).absolutePath() + u'/';
    QString name;
    do {
        name = folder
            + QStringLiteral("ver2-%1.hrb")
                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (QFileInfo::exists(name));
    return name;
}

CHrbConverter::CHrbConverter(
    ConversionSource &source, QWidget *owner, StageFn showStage, ProgressFn showProgress)
    : m_source(source)
    , m_owner(owner)
    , m_showStage(std::move(showStage))
    , m_showProgress(std::move(showProgress))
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
    if (!message.isEmpty())
        messageBox(m_owner, why.isEmpty() ? message : message + u'\n' + why, MsgButtons::Ok, MsgIcon::Error,
            kCaption);
    if (!m_workFile.isEmpty() && files::exists(m_workFile))
        (void)files::remove(m_workFile);
    return false;
}

bool CHrbConverter::notPlaced(const Status &why, const QString &cause)
{
    return fail(
        kNotPlaced, cause.isEmpty() ? outputFailureCause(m_workFile, why.error()) : cause, why.error());
}

bool CHrbConverter::Convert(const QString &input, const QString &output)
{
    const FolderClaim claim(QFileInfo(output).absolutePath());
    show(QStringLiteral("バージョンチェック中"));
    switch (m_source.check(input, output)) {
    case SourceKind::Current:
        return fail(QStringLiteral("これはドミバVer.2のファイルです。"));
    case SourceKind::Unreadable:
        return fail(QStringLiteral("入力ファイルを読み込めません。"), m_source.refusal());
    case SourceKind::Earlier:
        break;
    }

    const bool inPlace = samePath(output, input);
    m_workFile = workFileFor(output);
    const QString password = databasePassword();
    {
        CHrbDaoRecordSet db(m_workFile.toUtf8().constData(), password.toUtf8().constData());
        if (db.InitDB() != 1) {
            const QString engine = QString::fromUtf8(db.GetErrorMsg());
            return fail(QStringLiteral("データベースの初期化に失敗しました。"),
                outputFailureCause(
                    m_workFile, engine, db.LastStartupReport().fault == db::DataFileFault::NoSpace),
                engine);
        }
    }

    show(QStringLiteral("テーブル作成中"));
    // The genres' own code says nothing of why: the folder may tell.
    if (const QString failure = createAllTables(m_workFile, password); !failure.isEmpty())
        return fail(failure, outputFailureCause(m_workFile));

    if (!ConvertAllGenres(input, m_workFile))
        return false;
    m_source.endReading();
    // Only a file the program itself would make is put where it opens it.
    if (db::inspectDataFile(m_workFile, password.toUtf8(), true) != db::DataFileFault::None)
        return fail(kNotPlaced,
            QStringLiteral("変換したファイルがこのプログラムのデータファイルの形になっていません。"));
    // The steps' commits were not synced: the whole file is, before it is
    // placed.
    if (const Status synced = files::syncFile(m_workFile); !synced)
        return notPlaced(synced);
    if (!PlaceResult(input, output, m_workFile, inPlace))
        return false;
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

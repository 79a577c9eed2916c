/*
 * FileSource tells what an input is and then reads an earlier-release input step by step. check
 * first opens the input with the earlier release's reader and password; any answer but NotJet is
 * settled by checkJetFile from VERSIONMANAGE, while NotJet hands the input to this release's
 * data-file check and a VERSIONMANAGE query. The reader that check opened stays in m_earlier, with
 * its path in m_earlierPath, so convertStep reuses it instead of opening the file again. m_refusal
 * is cleared and filled by check and read through refusal(). endReading drops the reader and any
 * reading copy.
 */
#include "converter/ConvSource.h"

#include "converter/EarlierFile.h"
#include "converter/RecordSteps.h"

#include "db/DataFileCheck.h"
#include "db/HrbDaoRecordSet.h"
#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"

#include <QFile>

#include <QStringList>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcConv, "hrb.conv")

namespace hrb::conv {

// The order fixes the step numbers: ConvertAllGenres passes index + 1, so "家族" is step 1 and "借入金"
// step 15, and a step's text begins its failure message.
const QStringList &conversionSteps()
{
    static const QStringList steps = {
        QStringLiteral("家族"),
        QStringLiteral("口座"),
        QStringLiteral("定期"),
        QStringLiteral("自動引落"),
        QStringLiteral("生命保険"),
        QStringLiteral("個人年金"),
        QStringLiteral("損害保険"),
        QStringLiteral("日記・予定"),
        QStringLiteral("資産（車）"),
        QStringLiteral("資産（建物）"),
        QStringLiteral("資産（土地）"),
        QStringLiteral("資産（株）"),
        QStringLiteral("資産（債権）"),
        QStringLiteral("資産（美術品・宝飾品）"),
        QStringLiteral("借入金"),
    };
    return steps;
}

FileSource::FileSource(QString password, QString earlierPassword, int readTimeLimitMs)
    : m_password(std::move(password))
    , m_earlierPassword(std::move(earlierPassword))
    , m_readTimeLimitMs(readTimeLimitMs)
{ }

FileSource::~FileSource() = default;

// Returns empty for any fault not listed, and the caller then shows only its general message; the
// journal path is worked out once for the messages that name it.
QString FileSource::refusalOf(
    db::DataFileFault fault, const QString &input, bool copyMade, bool passwordSigns)
{
    const QString journal = dao::journalOf(input);
    switch (fault) {
    case db::DataFileFault::NotAFile:
        return QStringLiteral(
            "入力ファイル\n\"%1\"\nは通常のファイルではない（名前付きパイプやフォルダなど）ため、"
            "読み込めません。")
            .arg(input);
    case db::DataFileFault::JournalNotAFile:
        return QStringLiteral("入力ファイルの変更の記録\n\"%1\"\nが通常のファイルではない（名前付きパイプや"
                              "フォルダ、リンク切れなど）ため、読み込めません。")
            .arg(journal);
    case db::DataFileFault::UnfinishedChange:
        // The key signs the input, so the journal is the cause and moving it aside lets the file
        // be read as it is; otherwise the password may be the cause too.
        if (passwordSigns)
            return QStringLiteral(
                "入力ファイルの横にある変更の記録\n\"%1\"\nは、入力ファイルの今の状態のものではないか"
                "壊れているため、元に戻せませんでした。\n"
                "入力ファイルと変更の記録はそのまま残してあります。\n"
                "入力ファイルを今のまま変換するには、変更の記録を別のフォルダに移してから、"
                "もう一度変換してください。")
                .arg(journal);
        return QStringLiteral(
            "入力ファイルには、書き込みの途中で中断された変更が残っていますが、パスワードが違うか、"
            "変更の記録\n\"%1\"\nがこのファイルのものでないか壊れているため、元に戻せませんでした。\n"
            "入力ファイルと変更の記録はそのまま残してあります。")
            .arg(journal);
    case db::DataFileFault::NoCheckProgram:
        return db::checkProgramMissingText();
    case db::DataFileFault::NoSpace:
    case db::DataFileFault::CannotWrite:
        // A copy was made, so the room or write failure came after it and this message, which is
        // about the copy, does not apply.
        if (copyMade)
            return {};
        return QStringLiteral(
            "入力ファイルには、書き込みの途中で中断された変更の記録\n\"%1\"\nが残っていますが、"
            "これを元に戻すための作業用のコピーを出力先のフォルダに作成できませんでした。\n"
            "入力ファイルと変更の記録はそのまま残してあります。\n"
            "出力先のフォルダの空き容量と書き込めるかを確認してから、もう一度変換してください。")
            .arg(journal);
    default:
        return {};
    }
}

// The version check of the earlier program: the file must open with the
// earlier release's password and hold VERSIONMANAGE, and no row of it may
// say that FAMILY was made by this release (major version "2"). Only what
// says "this release" is told so; anything else the file cannot be read as.
SourceKind FileSource::checkJetFile(const QString &input, EarlierFile::OpenResult opened)
{
    switch (opened) {
    case EarlierFile::OpenResult::Ok:
        break;
    case EarlierFile::OpenResult::WrongPassword:
        // The earlier password was refused: a file that opens with this release's password is
        // taken as this release's, and the reader is dropped either way.
        if (m_earlier->open(input, m_password) == EarlierFile::OpenResult::Ok) {
            m_earlier.reset();
            return SourceKind::Current;
        }
        m_earlier.reset();
        qCWarning(lcConv) << "入力ファイルはどちらのデータベースパスワードでも開けません。";
        return SourceKind::Unreadable;
    case EarlierFile::OpenResult::NotFound:
    case EarlierFile::OpenResult::Damaged:
        m_earlier.reset();
        qCWarning(lcConv) << "入力ファイルが壊れているか、制限時間内に開けません。";
        return SourceKind::Unreadable;
    case EarlierFile::OpenResult::NotJet:
        m_earlier.reset();
        return SourceKind::Unreadable;
    case EarlierFile::OpenResult::NotRead:
        // The reading program itself failed, so its own reason becomes the refusal before the
        // reader goes.
        m_refusal = m_earlier->whyNotRead();
        m_earlier.reset();
        return SourceKind::Unreadable;
    }
    const QString versions = QStringLiteral("VERSIONMANAGE");
    if (!m_earlier->hasTable(versions)) {
        qCWarning(lcConv) << "入力ファイルに VERSIONMANAGE がありません。";
        return SourceKind::Unreadable;
    }
    QString error;
    const std::optional<JetTable> table = m_earlier->readTable(versions, &error);
    if (!table) {
        // The reading program's end (or a damaged table) is named.
        m_refusal = error;
        return SourceKind::Unreadable;
    }
    // Columns are found by name, ignoring case: columns (ID, TableName, MajorVersion) give nameAt
    // 1 and versionAt 2.
    int nameAt = -1, versionAt = -1;
    for (size_t i = 0; i < table->columns.size(); ++i) {
        const QString &column = table->columns[i].name;
        if (column.compare(QLatin1String("TableName"), Qt::CaseInsensitive) == 0)
            nameAt = int(i);
        else if (column.compare(QLatin1String("MajorVersion"), Qt::CaseInsensitive) == 0)
            versionAt = int(i);
    }
    if (nameAt < 0 || versionAt < 0) {
        qCWarning(lcConv) << "入力ファイルの VERSIONMANAGE に TableName か MajorVersion がありません。";
        return SourceKind::Unreadable;
    }
    // A single FAMILY row with major version "2" is enough for Current; no such row, or no rows at
    // all, leaves the file Earlier, with the reader kept open for the steps.
    for (const std::vector<QVariant> &row : table->rows)
        if (row[size_t(nameAt)].toString().compare(QLatin1String("FAMILY"), Qt::CaseInsensitive) == 0
            && row[size_t(versionAt)].toString() == QLatin1String("2"))
            return SourceKind::Current;
    return SourceKind::Earlier;
}

SourceKind FileSource::check(const QString &input, const QString &copyBeside)
{
    // Each check starts without a refusal and with a new reading copy, so nothing from an earlier
    // check is reported or read.
    m_refusal.clear();
    m_readingCopy = std::make_unique<db::ReadingCopy>();
    // A pipe would hold the reader for ever.
    if (!files::isRegularOrMissing(input)) {
        m_refusal = QStringLiteral(
            "入力ファイル\n\"%1\"\nは通常のファイルではない（名前付きパイプやフォルダなど）ため、"
            "読み込めません。")
                        .arg(input);
        return SourceKind::Unreadable;
    }
    // One reader for the check and every step.
    m_earlier = makeEarlierFileReader(m_readTimeLimitMs);
    m_earlierPath = input;
    // Every answer but NotJet means the file is in the earlier format (even one refused or
    // damaged), so checkJetFile decides.
    if (const EarlierFile::OpenResult opened = m_earlier->open(input, m_earlierPassword);
        opened != EarlierFile::OpenResult::NotJet)
        return checkJetFile(input, opened);
    // Not an earlier-release file: no reader is kept, and a later step opens the input again.
    m_earlier.reset();
    // A data file of this release opens with its key and says so in
    // VERSIONMANAGE; it is checked as the program checks its own first, on
    // a copy when a journal lies beside it: the input is never written.
    if (const db::DataFileFault fault
        = db::inspectChosenFile(input, copyBeside, m_password.toUtf8(), true, m_readingCopy.get());
        fault != db::DataFileFault::None) {
        // copyMade is judged by whether the reading copy has a path; the key is tested only for an
        // unfinished change.
        m_refusal = refusalOf(fault, input, !m_readingCopy->path().isEmpty(),
            fault == db::DataFileFault::UnfinishedChange && dao::keySignsFile(input, m_password.toUtf8()));
        if (fault == db::DataFileFault::Busy)
            qCWarning(lcConv) << "入力ファイルは他のプログラムが使用中です。";
        return SourceKind::Unreadable;
    }
    CHrbDaoRecordSet db;
    // Reads the file the check left in the reading copy with this release's password; failing to
    // open it makes the input Unreadable.
    if (!db.OpenDB(m_readingCopy->path().toUtf8().constData(), m_password.toUtf8().constData()))
        return SourceKind::Unreadable;
    // Starts Unreadable: a file of this release whose VERSIONMANAGE has no FAMILY row "2" counts
    // as unreadable, not Earlier.
    SourceKind kind = SourceKind::Unreadable;
    long rows = 0;
    if (db.OpenRS(QStringLiteral("SELECT MajorVersion FROM VERSIONMANAGE WHERE TableName = 'FAMILY'"))
        && db.GetRecCount(&rows)) {
        for (long r = 0; r < rows; ++r) {
            QStringList values;
            if (db.GetRecValue(r, &values, 0) && !values.isEmpty() && values.first() == QLatin1String("2"))
                kind = SourceKind::Current;
        }
        db.CloseRS();
    }
    db.CloseDB();
    return kind;
}

Status FileSource::convertStep(
    int step, const QString &input, const QString &workFile, const std::function<void(int)> &progress)
{
    // Reuses the reader from check when it read this input; otherwise the input is opened again,
    // and any result but Ok fails the step with the reader dropped.
    if (!m_earlier || m_earlierPath != input) {
        m_earlier = makeEarlierFileReader(m_readTimeLimitMs);
        m_earlierPath = input;
        if (const EarlierFile::OpenResult opened = m_earlier->open(input, m_earlierPassword);
            opened != EarlierFile::OpenResult::Ok) {
            const QString why = opened == EarlierFile::OpenResult::NotRead
                ? m_earlier->whyNotRead()
                : QStringLiteral("入力ファイルを開けません。");
            m_earlier.reset();
            return Status::failure(why);
        }
    }
    QString error;
    // The records of this step are read through the shared reader and written into the work file
    // under this release's password; the error text is the step's reason.
    if (!convertRecords(step, *m_earlier, workFile, m_password, progress, &error))
        return Status::failure(error);
    return Status::success();
}

void FileSource::endReading()
{
    // The reader's child goes with it, and a copy read in its place.
    m_earlier.reset();
    // The reading copy goes after the reader that may still have been reading.
    m_readingCopy.reset();
}

} // namespace hrb::conv

#include "converter/ConvSource.h"

#include "converter/EarlierFile.h"
#include "converter/RecordSteps.h"

#include "db/HrbDaoRecordSet.h"

#include <QStringList>

namespace hrb::conv {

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

namespace {

// The version check of the earlier program: the file must open with the
// earlier release's password and hold VERSIONMANAGE, and no row of it may
// say that FAMILY was made by this release (major version "2").
SourceKind checkJetFile(EarlierFile &file)
{
    if (!file.hasTable(QStringLiteral("VERSIONMANAGE")))
        return SourceKind::Current;
    QString error;
    const std::optional<JetTable> table = file.readTable(QStringLiteral("VERSIONMANAGE"), &error);
    if (!table)
        return SourceKind::Unreadable;
    int nameAt = -1, versionAt = -1;
    for (size_t i = 0; i < table->columns.size(); ++i) {
        const QString &column = table->columns[i].name;
        if (column.compare(QLatin1String("TableName"), Qt::CaseInsensitive) == 0)
            nameAt = int(i);
        else if (column.compare(QLatin1String("MajorVersion"), Qt::CaseInsensitive) == 0)
            versionAt = int(i);
    }
    // The earlier program's query fails without these columns, which refuses the file.
    if (nameAt < 0 || versionAt < 0)
        return SourceKind::Current;
    for (const std::vector<QVariant> &row : table->rows)
        if (row[size_t(nameAt)].toString().compare(QLatin1String("FAMILY"), Qt::CaseInsensitive) == 0
            && row[size_t(versionAt)].toString() == QLatin1String("2"))
            return SourceKind::Current;
    return SourceKind::Earlier;
}

} // namespace

FileSource::FileSource(QString password, QString earlierPassword)
    : m_password(std::move(password))
    , m_earlierPassword(std::move(earlierPassword))
{ }

FileSource::~FileSource() = default;

SourceKind FileSource::check(const QString &input)
{
    const std::unique_ptr<EarlierFile> jet = makeEarlierFileReader();
    switch (jet->open(input, m_earlierPassword)) {
    case EarlierFile::OpenResult::Ok:
        return checkJetFile(*jet);
    // A Jet file that the earlier release's password does not open is
    // refused as a file of this release, as the earlier program refused it.
    case EarlierFile::OpenResult::WrongPassword:
        return SourceKind::Current;
    case EarlierFile::OpenResult::NotFound:
    case EarlierFile::OpenResult::Damaged:
        return SourceKind::Unreadable;
    case EarlierFile::OpenResult::NotJet:
        break;
    }
    // A data file of this release opens with its key and says so in
    // VERSIONMANAGE.
    CHrbDaoRecordSet db;
    if (!db.OpenDB(input.toUtf8().constData(), m_password.toUtf8().constData()))
        return SourceKind::Unreadable;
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

bool FileSource::convertStep(
    int step, const QString &input, const QString &workFile, const std::function<void(int)> &progress)
{
    if (!m_earlier || m_earlierPath != input) {
        m_earlier = makeEarlierFileReader();
        m_earlierPath = input;
        if (m_earlier->open(input, m_earlierPassword) != EarlierFile::OpenResult::Ok) {
            m_earlier.reset();
            return false;
        }
    }
    QString error;
    return convertRecords(step, *m_earlier, workFile, m_password, progress, &error);
}

} // namespace hrb::conv

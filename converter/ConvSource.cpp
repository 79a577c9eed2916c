#include "converter/ConvSource.h"

#include "converter/RecordSteps.h"

#include "db/HrbDaoRecordSet.h"

#include <QFile>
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

// A Jet file names its format in the header of its first page.
bool isJetFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4 + 15);
    return head.size() == 19 && head.mid(4) == QByteArrayLiteral("Standard Jet DB");
}

} // namespace

FileSource::FileSource(QString password, QString earlierPassword)
    : m_password(std::move(password))
    , m_earlierPassword(std::move(earlierPassword))
{ }

FileSource::~FileSource() = default;

SourceKind FileSource::check(const QString &input)
{
    if (isJetFile(input))
        return SourceKind::Earlier;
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

#include "converter/RecordSteps.h"

#include "converter/ConvSource.h"
#include "converter/OutputFault.h"

#include "db/HrbCnvType.h"
#include "db/HrbDaoRecordSet.h"
#include "platform/dao/Connection.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/TextCodec.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace hrb::conv {

using hrb::dao::Variant;

QString valueText(const QVariant &value, JetType type)
{
    if (!value.isValid() || value.isNull())
        return QString();
    Variant v;
    switch (type) {
    case JetType::Boolean:
        v = Variant::boolean(value.toBool());
        break;
    case JetType::Byte:
    case JetType::Integer:
        // A small number is a number: "0x05" would fit no numeric field.
        v = Variant::i2(value.toInt());
        break;
    case JetType::Long:
        v = Variant::i4(value.toLongLong());
        break;
    case JetType::Currency:
        v = Variant::currency(value.toLongLong());
        break;
    case JetType::Single:
        v = Variant::r4(value.toDouble());
        break;
    case JetType::Double:
        v = Variant::r8(value.toDouble());
        break;
    case JetType::DateTime: {
        // The calendar's parts worked out once, not once for each.
        const QDateTime dt = value.toDateTime();
        int year = 0, month = 0, day = 0;
        dt.date().getDate(&year, &month, &day);
        const QTime time = dt.time();
        v = Variant::date(year, month, day, time.hour(), time.minute(), time.second());
        break;
    }
    case JetType::Text:
    case JetType::Memo:
    case JetType::Other:
        v = Variant::string(value.toString());
        break;
    }
    return CHrbCnvType::strVARIANT(v, 0);
}

QString twelveZodiac(const QString &birthday)
{
    static const char16_t *const signs[12]
        = {u"申", u"酉", u"戌", u"亥", u"子", u"丑", u"寅", u"卯", u"辰", u"巳", u"午", u"未"};
    hrb::DateTime date;
    if (birthday.isEmpty() || !date.parseDateTime(birthday) || !date.isValid())
        return QString();
    return QString::fromUtf16(signs[date.year() % 12]);
}

namespace {

// Where one text of a new row comes from.
struct Source
{
    enum Kind { Old, Cut, Fixed, Zodiac } kind;
    int column = -1; // old column (0-based)
    int bytes = 0; // byte limit of a cut
    QString text = {}; // fixed text, made once rather than for every row
};

Source old(int column)
{
    return {Source::Old, column};
}
// The longest start that fits in the bytes; a double-byte character at the
// limit goes whole, so the field never gets half of one.
Source cut(int column, int bytes)
{
    return {Source::Cut, column, bytes};
}
Source zodiacOf(int column)
{
    return {Source::Zodiac, column};
}
const Source T {Source::Fixed, -1, 0, QStringLiteral("TRUE")};
const Source F {Source::Fixed, -1, 0, QStringLiteral("FALSE")};
const Source Z {Source::Fixed, -1, 0, QStringLiteral("0")};
const Source E {Source::Fixed, -1, 0, QStringLiteral("")};

using Mapping = std::vector<Source>;

int highestColumn(const Mapping &mapping)
{
    int high = -1;
    for (const Source &s : mapping)
        high = std::max(high, s.column);
    return high;
}

// One row of an earlier table, its texts made as the mapping asks for them.
class OldRow
{
public:
    OldRow(const JetTable &table, size_t row)
        : m_table(table)
        , m_row(table.rows[row])
    { }

    QString text(int column) const
    {
        return valueText(m_row[size_t(column)], m_table.columns[size_t(column)].type);
    }

    QStringList build(const Mapping &mapping) const
    {
        QStringList texts;
        texts.reserve(qsizetype(mapping.size()));
        for (const Source &s : mapping) {
            switch (s.kind) {
            case Source::Old:
                texts.append(text(s.column));
                break;
            case Source::Cut:
                texts.append(cutToSjisBytes(text(s.column), s.bytes));
                break;
            case Source::Fixed:
                texts.append(s.text);
                break;
            case Source::Zodiac:
                texts.append(twelveZodiac(text(s.column)));
                break;
            }
        }
        return texts;
    }

private:
    const JetTable &m_table;
    const std::vector<QVariant> &m_row;
};

// A step whose new records keep their earlier IDs: one new row and one sort
// row per earlier row.
struct MappedStep
{
    int step;
    const char *from;
    const char *to;
    Mapping fields; // every field of the new table, from ID on
};

const std::vector<MappedStep> &mappedSteps()
{
    static const std::vector<MappedStep> steps = {
        {2, "ACCOUNT", "ACCOUNT", {old(0), old(1), old(2), old(3), old(4), old(5), T, old(6), Z, old(7)}},
        {3, "DIPOSIT", "DIPOSIT",
            {old(0), old(1), old(2), old(3), old(4), old(5), old(6), T, old(7), T, old(8), old(8), Z, T, T,
                old(9), T, old(10), old(11), old(12), old(13), old(14)}},
        // The debit date is not carried over: no date, era display, no notice.
        {4, "AUTOPULL", "AUTOPULL",
            {old(0), old(2), old(3), old(4), old(5), E, old(1), F, E, E, Z, F, old(7), old(8)}},
        {5, "LIFE", "LIFE",
            {old(0), old(1), old(2), E, E, cut(3, 100), old(4), old(5), old(6), old(7), old(8), old(9), T,
                old(10), T, T, old(11), T, old(12)}},
        {6, "INDIVIDUAL", "INDIVIDUAL",
            {old(0), old(1), old(2), old(3), E, E, cut(4, 100), old(5), old(6), old(7), old(8), T, old(9),
                old(10), T, old(11), old(11), Z, T, old(12), old(13)}},
        {7, "DAMAGE", "DAMAGE",
            {old(0), old(1), old(2), E, E, cut(3, 100), T, E, T, E, T, E, old(5), old(6), old(7), old(8),
                old(10)}},
        {8, "HISTORY", "DIALY", {old(0), T, old(1), T, E, E, old(4), old(5)}},
        {9, "VEHICLE", "VEHICLE",
            {old(0), old(1), old(2), old(3), old(4), old(5), old(6), T, old(7), old(8), old(9), old(10),
                old(11), E, E, E, E, E, E, E, T, old(12), T, old(13), T, T, old(14), T, old(15), T, old(16)}},
        {10, "PROPERTY_BUILDING", "PROPERTY_BUILDING",
            {old(0), old(1), T, old(2), old(3), Z, E, E, cut(4, 100), E, E, E, E, old(5), old(6), old(7),
                old(8), old(9), old(10), old(11), old(12)}},
        {11, "PROPERTY_PLACE", "PROPERTY_PLACE",
            {old(0), old(1), T, old(2), old(5), Z, E, E, cut(3, 100), E, E, E, E, old(4), old(6), old(7),
                old(8), old(9), old(10), old(11), old(12), old(13), old(14), old(15), old(16), old(17)}},
        {12, "PROPERTY_SHARE", "PROPERTY_SHARE",
            {old(0), old(1), T, old(2), old(3), old(4), old(5), old(6), old(7), old(8), Z, old(9)}},
        {13, "PROPERTY_CLAIM", "PROPERTY_CLAIM",
            {old(0), old(1), T, old(2), old(3), T, old(4), old(5), old(6), Z, old(7)}},
        {15, "LOAN", "LOAN",
            {old(0), old(1), old(2), old(3), old(4), old(5), old(6), old(7), old(8), T, old(9), T, old(10), T,
                old(11), old(12), old(13), old(14), old(15)}},
    };
    return steps;
}

// The family member, from ID on.
const Mapping &familyFields()
{
    static const Mapping fields
        = {old(0), old(1), old(2), old(3), old(6), T, old(4), T, old(5), old(7), zodiacOf(4), E, E, E, old(8),
            old(9), old(10), T, old(11), T, old(19), T, old(20), T, E, old(12), old(21)};
    return fields;
}

// A credit card of a member, from field 1 on, for the company column.
Mapping cardFields(int company)
{
    return {old(1), E, cut(company, 50), E, Z, Z, E, Z, old(company + 1), E, E, E, E, E, Z, E};
}

const Mapping &hospitalFields()
{
    static const Mapping fields = {old(0), old(1), E, E, E, E};
    return fields;
}

const Mapping &illnessFields()
{
    static const Mapping fields = {old(0), old(1), old(2), T, old(3), old(4)};
    return fields;
}

// Jewellery (precious items) and works of art, from field 1 on.
const Mapping &preciousFields()
{
    static const Mapping fields = {old(1), old(2), E, old(3), T, old(4), old(6), Z, old(7), cut(5, 50), E, E,
        E, cut(8, 50), E, E, E, old(9)};
    return fields;
}

const Mapping &artFields()
{
    static const Mapping fields = {old(5), old(1), old(2), old(3), T, old(4), old(7), Z, old(8), old(6), E, E,
        E, old(9), E, E, E, old(10)};
    return fields;
}

// The bar of one pass over n records: 0 at the start, the share done after
// each record but the first, 100 at the end (also for no records).
class Bar
{
public:
    Bar(const ProgressFn &progress, size_t n)
        : m_progress(progress)
        , m_n(n)
    {
        if (m_n > 0)
            report(0);
    }
    ~Bar() { report(100); }
    void done(size_t i)
    {
        if (i > 0)
            report(int(double(i) / double(m_n) * 100));
    }

private:
    void report(int position)
    {
        if (m_progress)
            m_progress(position);
    }
    const ProgressFn &m_progress;
    size_t m_n;
};

// The work file of one step: its tables open on one database, written in one
// transaction that lands whole at commit() or not at all.
class WorkTables
{
public:
    WorkTables(const QString &path, const QString &password)
        : m_path(path.toUtf8())
        , m_password(password.toUtf8())
    { }
    ~WorkTables()
    {
        m_sets.clear();
        if (m_inTransaction)
            m_db.m_pDaoDB->connection()->rollback();
        m_db.CloseDB();
    }

    bool begin(QString *error)
    {
        if (!m_db.OpenDB(m_path.constData(), m_password.constData()))
            return fail(error, m_db);
        // The work file gets its name only after the last step, synced once
        // before that; a cut conversion leaves only the work file, which the
        // next start removes. So a step's commit need not wait for the disk.
        if (const hrb::dao::Result r = m_db.m_pDaoDB->connection()->commitsWithoutSync(); !r)
            return fail(error, r.text());
        if (!m_db.m_pDaoDB->connection()->begin())
            return fail(error, QStringLiteral("トランザクションを開始できません。"));
        m_inTransaction = true;
        return true;
    }

    // A record set on "SELECT * FROM table", or null.
    CHrbDaoRecordSet *open(const char *table, QString *error)
    {
        auto set = std::make_unique<CHrbDaoRecordSet>(m_db);
        if (!set->OpenRS(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table))) {
            fail(error, *set);
            return nullptr;
        }
        m_sets.push_back(std::move(set));
        return m_sets.back().get();
    }

    bool commit(QString *error)
    {
        m_sets.clear();
        m_inTransaction = false;
        if (const hrb::dao::Result r = m_db.m_pDaoDB->connection()->commit(); !r)
            return fail(error,
                isEngineWriteFailure(r.text()) ? r.text()
                                               : QStringLiteral("変換したレコードを書き込めません。"));
        return true;
    }

    // The connection when the first field of a table is its row number (the
    // engine's last row number is then the new record's ID); null otherwise.
    const hrb::dao::Connection *rowNumberIds(const char *table, CHrbDaoRecordSet &set)
    {
        const hrb::dao::Connection *connection = m_db.m_pDaoDB->connection();
        QString field;
        return set.GetFieldName(0, &field) && connection->isRowNumber(QString::fromLatin1(table), field)
            ? connection
            : nullptr;
    }

    static bool fail(QString *error, CHrbDaoRecordSet &set)
    {
        return fail(error, QString::fromUtf8(set.GetErrorMsg()));
    }
    static bool fail(QString *error, const QString &text)
    {
        if (error)
            *error = text;
        return false;
    }

private:
    QByteArray m_path;
    QByteArray m_password;
    CHrbDaoRecordSet m_db;
    std::vector<std::unique_ptr<CHrbDaoRecordSet>> m_sets;
    bool m_inTransaction = false;
};

// The earlier table whole, with every column the mappings read.
std::optional<JetTable> readOld(
    EarlierFile &earlier, const char *name, std::initializer_list<const Mapping *> mappings, QString *error)
{
    std::optional<JetTable> table = earlier.readTable(QString::fromLatin1(name), error);
    if (!table)
        return std::nullopt;
    int high = -1;
    for (const Mapping *m : mappings)
        high = std::max(high, highestColumn(*m));
    const size_t columns = table->columns.size();
    if (int(columns) <= high) {
        WorkTables::fail(error, QStringLiteral("テーブル %1 の列が足りません。").arg(name));
        return std::nullopt;
    }
    for (const std::vector<QVariant> &row : table->rows) {
        if (row.size() != columns) {
            WorkTables::fail(error, QStringLiteral("テーブル %1 の行が壊れています。").arg(name));
            return std::nullopt;
        }
    }
    return table;
}

// Appends texts from field 0 (the ID written) or from field 1 (the ID given
// by the database, the engine's row number when rowNumbers is given); the
// record's ID in *id.
bool append(CHrbDaoRecordSet &set, QStringList &texts, bool withId, QString *id, QString *error,
    const hrb::dao::Connection *rowNumbers = nullptr)
{
    if (!set.AddRecValue(&texts, withId ? 1 : 0))
        return WorkTables::fail(error, set);
    if (withId) {
        *id = texts.value(0);
        return true;
    }
    if (rowNumbers) {
        *id = QString::number(rowNumbers->lastRowNumber());
        return true;
    }
    // The number the database gave, read back rather than counted, so the
    // sort row points at the very record.
    Variant value;
    if (!set.MoveLastRec() || !set.GetValue(0, &value))
        return WorkTables::fail(error, set);
    *id = QString::number(value.integer());
    return true;
}

bool appendSortRow(CHrbDaoRecordSet &sort, const QString &id, QString *error)
{
    QStringList row {id};
    return sort.AddRecValue(&row, 0) ? true : WorkTables::fail(error, sort);
}

QByteArray sortTable(const char *table)
{
    return QByteArray(table) + "_SORT";
}

bool convertMapped(const MappedStep &step, EarlierFile &earlier, WorkTables &work, const ProgressFn &progress,
    QString *error)
{
    const std::optional<JetTable> table = readOld(earlier, step.from, {&step.fields}, error);
    if (!table || !work.begin(error))
        return false;
    CHrbDaoRecordSet *main = work.open(step.to, error);
    CHrbDaoRecordSet *sort = main ? work.open(sortTable(step.to).constData(), error) : nullptr;
    if (!sort)
        return false;
    Bar bar(progress, table->rows.size());
    for (size_t i = 0; i < table->rows.size(); ++i) {
        QStringList texts = OldRow(*table, i).build(step.fields);
        QString id;
        if (!append(*main, texts, true, &id, error) || !appendSortRow(*sort, id, error))
            return false;
        bar.done(i);
    }
    return work.commit(error);
}

// Family members, with three credit cards and a hospital-visit record each,
// then the illness history under those records.
bool convertFamily(EarlierFile &earlier, WorkTables &work, const ProgressFn &progress, QString *error)
{
    const Mapping cards[3] = {cardFields(13), cardFields(15), cardFields(17)};
    const std::optional<JetTable> family = readOld(
        earlier, "FAMILY", {&familyFields(), &cards[0], &cards[1], &cards[2], &hospitalFields()}, error);
    if (!family)
        return false;
    const std::optional<JetTable> illness = readOld(earlier, "ILLNESS_HISTORY", {&illnessFields()}, error);
    if (!illness || !work.begin(error))
        return false;
    CHrbDaoRecordSet *sets[7] = {};
    const char *names[7] = {"FAMILY", "FAMILY_SORT", "CREDITCARD", "CREDITCARD_SORT", "HOSPITAL_HISTORY",
        "HOSPITAL_HISTORY_SORT", "ILLNESS_HISTORY"};
    for (int t = 0; t < 7; ++t) {
        if (!(sets[t] = work.open(names[t], error)))
            return false;
    }
    auto &[member, memberSort, card, cardSort, hospital, hospitalSort, history] = sets;
    const hrb::dao::Connection *const cardIds = work.rowNumberIds("CREDITCARD", *card);
    {
        Bar bar(progress, family->rows.size());
        for (size_t i = 0; i < family->rows.size(); ++i) {
            const OldRow row(*family, i);
            QStringList texts = row.build(familyFields());
            QString id;
            if (!append(*member, texts, true, &id, error) || !appendSortRow(*memberSort, id, error))
                return false;
            for (const Mapping &fields : cards) {
                texts = row.build(fields);
                if (!append(*card, texts, false, &id, error, cardIds) || !appendSortRow(*cardSort, id, error))
                    return false;
            }
            texts = row.build(hospitalFields());
            if (!append(*hospital, texts, true, &id, error) || !appendSortRow(*hospitalSort, id, error))
                return false;
            bar.done(i);
        }
    }
    Bar bar(progress, illness->rows.size());
    for (size_t i = 0; i < illness->rows.size(); ++i) {
        QStringList texts = OldRow(*illness, i).build(illnessFields());
        QString id;
        if (!append(*history, texts, true, &id, error))
            return false;
        bar.done(i);
    }
    return work.commit(error);
}

// Jewellery and art merged into one genre, numbered afresh: the precious
// items first, then the works of art.
bool convertPreciousAndArt(EarlierFile &earlier, WorkTables &work, const ProgressFn &progress, QString *error)
{
    const std::optional<JetTable> precious
        = readOld(earlier, "PROPERTY_PRECIOUS", {&preciousFields()}, error);
    if (!precious)
        return false;
    const std::optional<JetTable> art = readOld(earlier, "PROPERTY_ART", {&artFields()}, error);
    if (!art || !work.begin(error))
        return false;
    CHrbDaoRecordSet *main = work.open("PROPERTY_PA", error);
    CHrbDaoRecordSet *sort = main ? work.open("PROPERTY_PA_SORT", error) : nullptr;
    if (!sort)
        return false;
    const hrb::dao::Connection *const ids = work.rowNumberIds("PROPERTY_PA", *main);
    const size_t total = precious->rows.size() + art->rows.size();
    Bar bar(progress, total);
    size_t k = 0;
    for (const auto &[table, fields] :
        {std::pair {&*precious, &preciousFields()}, std::pair {&*art, &artFields()}}) {
        for (size_t i = 0; i < table->rows.size(); ++i, ++k) {
            QStringList texts = OldRow(*table, i).build(*fields);
            QString id;
            if (!append(*main, texts, false, &id, error, ids) || !appendSortRow(*sort, id, error))
                return false;
            bar.done(k);
        }
    }
    return work.commit(error);
}

} // namespace

bool convertRecords(int step, EarlierFile &earlier, const QString &workFile, const QString &password,
    const ProgressFn &progress, QString *error)
{
    QString ignored;
    QString *why = error ? error : &ignored;
    const auto converted = [&] {
        WorkTables work(workFile, password);
        if (step == 1)
            return convertFamily(earlier, work, progress, why);
        if (step == 14)
            return convertPreciousAndArt(earlier, work, progress, why);
        for (const MappedStep &s : mappedSteps()) {
            if (s.step == step)
                return convertMapped(s, earlier, work, progress, why);
        }
        return WorkTables::fail(why, QStringLiteral("コンバートの手順 %1 はありません。").arg(step));
    };
    if (converted())
        return true;
    // The engine's or the system's own words for a write that failed
    // ("database or disk is full", a work file that would not open) go to
    // the log; the user reads the cause in Japanese, never a temporary's
    // name. Looked for once the step's tables are closed and its journal
    // is gone.
    if (isOutputFailure(*why, workFile)) {
        qCWarning(lcConv).noquote() << *why;
        // Nothing else to tell: the file layer could not open or read the
        // work file, which this conversion made and holds.
        const QString cause = outputFailureCause(workFile, *why);
        *why = cause.isEmpty() ? outputDiskFailed() : cause;
    }
    return false;
}

} // namespace hrb::conv

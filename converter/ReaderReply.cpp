#include "converter/ReaderReply.h"

#include <QDateTime>
#include <QtEndian>

#include <cstring>

namespace hrb::conv::reply {

namespace {

// The least a column and a value take in a frame: a name's length and a
// type; a tag.
constexpr qint64 kColumnBytes = 8;
constexpr qint64 kValueBytes = 1;

// A value as a tag and its plain bytes: far cheaper than QVariant's own
// streaming, which goes through the meta-type system for every value. Each
// kind of value the reader yields has its own tag and nothing else has one:
// a streamed QVariant would let a few bytes claim a container of billions
// of elements, which the reading side reserves before it reads them.
enum Tag : quint8 { Null, Bool, Int, Real, Text, Date };

// Big-endian numbers and UTF-16 texts with a 32-bit byte count, as
// QDataStream writes them, written and read directly: a stream through a
// device costs more than the values' copying for every value of a large
// table.
class FrameWriter
{
public:
    explicit FrameWriter(QByteArray &out)
        : m_out(out)
    { }

    void byte(quint8 v) { m_out.append(char(v)); }
    template<class T> void number(T v)
    {
        char bytes[sizeof(T)];
        qToBigEndian(v, bytes);
        m_out.append(bytes, sizeof bytes);
    }
    void real(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        number(bits);
    }
    void text(const QString &s)
    {
        if (s.isNull()) {
            number(quint32(0xffffffff));
            return;
        }
        number(quint32(s.size() * 2));
        const qsizetype at = m_out.size();
        m_out.resize(at + s.size() * 2);
        qToBigEndian<char16_t>(s.utf16(), s.size(), m_out.data() + at);
    }
    // A value and its tag.
    void nullValue() { byte(Null); }
    void boolValue(bool v)
    {
        byte(Bool);
        byte(v);
    }
    void intValue(qint64 v)
    {
        byte(Int);
        number(v);
    }
    void realValue(double v)
    {
        byte(Real);
        real(v);
    }
    void textValue(const QString &v)
    {
        byte(Text);
        text(v);
    }
    void dateValue(const QDateTime &v)
    {
        // Dates are read as UTC: day and time of day carry them whole.
        byte(Date);
        number(qint64(v.date().toJulianDay()));
        number(qint32(v.time().msecsSinceStartOfDay()));
    }
    // False, with nothing written, for a value of a kind without a tag.
    bool value(const QVariant &v)
    {
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType:
            nullValue();
            break;
        case QMetaType::Bool:
            boolValue(v.toBool());
            break;
        case QMetaType::LongLong:
            intValue(v.toLongLong());
            break;
        case QMetaType::Double:
            realValue(v.toDouble());
            break;
        case QMetaType::QString:
            textValue(*static_cast<const QString *>(v.constData()));
            break;
        case QMetaType::QDateTime:
            dateValue(v.toDateTime());
            break;
        default:
            return false;
        }
        return true;
    }

private:
    QByteArray &m_out;
};

// Reads what FrameWriter wrote; past the end or on bytes that hold no value
// it stops (ok() false) and gives empty values, as QDataStream does.
class FrameReader
{
public:
    explicit FrameReader(QByteArrayView bytes)
        : m_bytes(bytes)
    { }

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }
    qint64 left() const { return m_bytes.size() - m_at; }

    quint8 byte() { return number<quint8>(); }
    template<class T> T number()
    {
        if (!take(sizeof(T)))
            return T {};
        return qFromBigEndian<T>(m_bytes.data() + m_at - qsizetype(sizeof(T)));
    }
    double real()
    {
        const quint64 bits = number<quint64>();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QString text()
    {
        const quint32 bytes = number<quint32>();
        if (!m_ok || bytes == 0xffffffff)
            return QString();
        if (bytes == 0)
            return QStringLiteral("");
        if (bytes % 2 != 0 || !take(bytes))
            return fail(), QString();
        QString s(qsizetype(bytes / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(m_bytes.data() + m_at - bytes, s.size(), s.data());
        return s;
    }
    QVariant value()
    {
        switch (byte()) {
        case Null:
            return QVariant();
        case Bool:
            return QVariant(byte() != 0);
        case Int:
            return QVariant(number<qint64>());
        case Real:
            return QVariant(real());
        case Text:
            return QVariant(text());
        case Date: {
            const qint64 day = number<qint64>();
            const qint32 ms = number<qint32>();
            return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
        }
        }
        fail();
        return QVariant();
    }

private:
    bool take(qsizetype n)
    {
        if (!m_ok || n > m_bytes.size() - m_at) {
            fail();
            return false;
        }
        m_at += n;
        return true;
    }
    void fail()
    {
        m_ok = false;
        m_at = m_bytes.size();
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// Nothing when the frame does not hold what it claims.
std::optional<TableResult> decodeTable(QByteArrayView frame)
{
    FrameReader in(frame);
    const bool ok = in.byte() != 0;
    if (!ok) {
        const QString why = in.text();
        if (!in.ok() || !in.atEnd() || why.isEmpty())
            return std::nullopt;
        return TableResult {std::nullopt, why};
    }
    JetTable table;
    const quint64 columns = in.number<quint64>();
    // Counts are checked against the bytes that must hold them before
    // anything is made for them.
    if (!in.ok() || columns > quint64(in.left() / kColumnBytes))
        return std::nullopt;
    table.columns.reserve(size_t(columns));
    for (quint64 i = 0; i < columns && in.ok(); ++i) {
        JetColumn c;
        c.name = in.text();
        const qint32 type = in.number<qint32>();
        c.type = type >= qint32(JetType::Boolean) && type <= qint32(JetType::Other) ? JetType(type)
                                                                                    : JetType::Other;
        table.columns.push_back(std::move(c));
    }
    const quint64 rows = in.number<quint64>();
    if (!in.ok() || (columns == 0 && rows != 0)
        || (columns != 0 && rows > quint64(in.left() / kValueBytes) / columns))
        return std::nullopt;
    table.rows.reserve(size_t(rows));
    for (quint64 r = 0; r < rows && in.ok(); ++r) {
        std::vector<QVariant> row;
        row.reserve(table.columns.size());
        for (size_t c = 0; c < table.columns.size(); ++c)
            row.push_back(in.value());
        table.rows.push_back(std::move(row));
    }
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return TableResult {std::move(table), QString()};
}

} // namespace

QString damagedText(const QString &name)
{
    return QStringLiteral("テーブル %1 が壊れています。").arg(name);
}

QByteArray failureFrame(const QString &why)
{
    QByteArray frame(8, '\0');
    FrameWriter out(frame);
    out.byte(0);
    out.text(why);
    qToBigEndian(quint64(frame.size() - 8), frame.data());
    return frame;
}

TableFrame::TableFrame(const std::vector<JetColumn> &columns)
    : m_frame(8, '\0')
{
    FrameWriter out(m_frame);
    out.byte(1);
    out.number(quint64(columns.size()));
    for (const JetColumn &c : columns) {
        out.text(c.name);
        out.number(qint32(c.type));
    }
    // The count is known at the end.
    m_rowCountAt = m_frame.size();
    out.number(quint64(0));
}

void TableFrame::null()
{
    FrameWriter(m_frame).nullValue();
}

void TableFrame::boolean(bool v)
{
    FrameWriter(m_frame).boolValue(v);
}

void TableFrame::integer(qint64 v)
{
    FrameWriter(m_frame).intValue(v);
}

void TableFrame::real(double v)
{
    FrameWriter(m_frame).realValue(v);
}

void TableFrame::text(const QString &v)
{
    FrameWriter(m_frame).textValue(v);
}

void TableFrame::date(const QDateTime &v)
{
    FrameWriter(m_frame).dateValue(v);
}

bool TableFrame::value(const QVariant &v)
{
    return FrameWriter(m_frame).value(v);
}

QByteArray TableFrame::finish() &&
{
    qToBigEndian(m_rows, m_frame.data() + m_rowCountAt);
    qToBigEndian(quint64(m_frame.size() - 8), m_frame.data());
    return std::move(m_frame);
}

QByteArray encodeTable(const std::optional<JetTable> &table, const QString &why)
{
    if (!table)
        return failureFrame(why);
    TableFrame frame(table->columns);
    for (const std::vector<QVariant> &row : table->rows) {
        for (const QVariant &v : row) {
            if (!frame.value(v))
                return failureFrame(why);
        }
        frame.endRow();
    }
    return std::move(frame).finish();
}

std::vector<TableResult> decodeTables(QByteArrayView bytes, const QStringList &names, bool *wild)
{
    if (wild)
        *wild = false;
    std::vector<TableResult> results;
    qsizetype at = 0;
    for (const QString &name : names) {
        if (bytes.size() - at < 8)
            break;
        const quint64 size = qFromBigEndian<quint64>(bytes.data() + at);
        at += 8;
        if (size > quint64(bytes.size() - at))
            break;
        std::optional<TableResult> result = decodeTable(bytes.sliced(at, qsizetype(size)));
        at += qsizetype(size);
        // A frame that does not hold what it claims: the child ran wild on
        // this table, and nothing after it is believed either.
        if (!result) {
            if (wild)
                *wild = true;
            results.push_back({std::nullopt, damagedText(name)});
            break;
        }
        results.push_back(std::move(*result));
    }
    return results;
}

} // namespace hrb::conv::reply

#include "converter/ReaderReply.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QtEndian>

namespace hrb::conv::reply {

namespace {

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// The least a column and a value take in a frame: a name's length and a
// type; a tag.
constexpr qint64 kColumnBytes = 8;
constexpr qint64 kValueBytes = 1;

// A value as a tag and its plain bytes: far cheaper than QVariant's own
// streaming, which goes through the meta-type system for every value.
enum Tag : quint8 { Null, Bool, Int, Real, Text, Date, Other };

void writeValue(QDataStream &stream, const QVariant &v)
{
    switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::UnknownType:
        stream << quint8(Null);
        break;
    case QMetaType::Bool:
        stream << quint8(Bool) << v.toBool();
        break;
    case QMetaType::LongLong:
        stream << quint8(Int) << v.toLongLong();
        break;
    case QMetaType::Double:
        stream << quint8(Real) << v.toDouble();
        break;
    case QMetaType::QString:
        stream << quint8(Text) << v.toString();
        break;
    case QMetaType::QDateTime: {
        // Dates are read as UTC: day and time of day carry them whole.
        const QDateTime dt = v.toDateTime();
        stream << quint8(Date) << qint64(dt.date().toJulianDay()) << qint32(dt.time().msecsSinceStartOfDay());
        break;
    }
    default:
        stream << quint8(Other) << v;
    }
}

template<class T> QVariant take(QDataStream &stream)
{
    T value {};
    stream >> value;
    return QVariant::fromValue(value);
}

QVariant readValue(QDataStream &stream)
{
    quint8 tag = Null;
    stream >> tag;
    switch (tag) {
    case Null:
        return QVariant();
    case Bool:
        return take<bool>(stream);
    case Int:
        return take<qint64>(stream);
    case Real:
        return take<double>(stream);
    case Text:
        return take<QString>(stream);
    case Date: {
        qint64 day = 0;
        qint32 ms = 0;
        stream >> day >> ms;
        return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
    }
    case Other:
        return take<QVariant>(stream);
    }
    stream.setStatus(QDataStream::ReadCorruptData);
    return QVariant();
}

// Nothing when the frame does not hold what it claims.
std::optional<TableResult> decodeTable(const QByteArray &frame)
{
    QDataStream stream(frame);
    stream.setVersion(kStreamVersion);
    const auto left = [&] { return qint64(frame.size()) - stream.device()->pos(); };
    bool ok = false;
    stream >> ok;
    if (!ok) {
        QString why;
        stream >> why;
        if (stream.status() != QDataStream::Ok || !stream.atEnd() || why.isEmpty())
            return std::nullopt;
        return TableResult {std::nullopt, why};
    }
    JetTable table;
    quint64 columns = 0;
    stream >> columns;
    // Counts are checked against the bytes that must hold them before
    // anything is made for them.
    if (stream.status() != QDataStream::Ok || columns > quint64(left() / kColumnBytes))
        return std::nullopt;
    table.columns.reserve(size_t(columns));
    for (quint64 i = 0; i < columns && stream.status() == QDataStream::Ok; ++i) {
        JetColumn c;
        qint32 type = 0;
        stream >> c.name >> type;
        c.type = type >= qint32(JetType::Boolean) && type <= qint32(JetType::Other) ? JetType(type)
                                                                                    : JetType::Other;
        table.columns.push_back(std::move(c));
    }
    quint64 rows = 0;
    stream >> rows;
    if (stream.status() != QDataStream::Ok || (columns == 0 && rows != 0)
        || (columns != 0 && rows > quint64(left() / kValueBytes) / columns))
        return std::nullopt;
    table.rows.reserve(size_t(rows));
    for (quint64 r = 0; r < rows && stream.status() == QDataStream::Ok; ++r) {
        std::vector<QVariant> row(table.columns.size());
        for (QVariant &v : row)
            v = readValue(stream);
        table.rows.push_back(std::move(row));
    }
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return TableResult {std::move(table), QString()};
}

} // namespace

QString damagedText(const QString &name)
{
    return QStringLiteral("テーブル %1 が壊れています。").arg(name);
}

QByteArray encodeTable(const std::optional<JetTable> &table, const QString &why)
{
    QByteArray frame(8, '\0');
    {
        QBuffer buffer(&frame);
        buffer.open(QIODevice::WriteOnly | QIODevice::Append);
        QDataStream stream(&buffer);
        stream.setVersion(kStreamVersion);
        stream << bool(table);
        if (!table) {
            stream << why;
        } else {
            stream << quint64(table->columns.size());
            for (const JetColumn &c : table->columns)
                stream << c.name << qint32(c.type);
            stream << quint64(table->rows.size());
            for (const std::vector<QVariant> &row : table->rows) {
                for (const QVariant &v : row)
                    writeValue(stream, v);
            }
        }
    }
    qToBigEndian(quint64(frame.size() - 8), frame.data());
    return frame;
}

std::vector<TableResult> decodeTables(QByteArrayView bytes, const QStringList &names)
{
    std::vector<TableResult> results;
    qsizetype at = 0;
    for (const QString &name : names) {
        if (bytes.size() - at < 8)
            break;
        const quint64 size = qFromBigEndian<quint64>(bytes.data() + at);
        at += 8;
        if (size > quint64(bytes.size() - at))
            break;
        std::optional<TableResult> result = decodeTable(bytes.sliced(at, qsizetype(size)).toByteArray());
        at += qsizetype(size);
        // A frame that does not hold what it claims: the child ran wild on
        // this table, and nothing after it is believed either.
        if (!result) {
            results.push_back({std::nullopt, damagedText(name)});
            break;
        }
        results.push_back(std::move(*result));
    }
    return results;
}

} // namespace hrb::conv::reply

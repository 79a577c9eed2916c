#pragma once

#include "converter/EarlierFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the reader's child process hands back for each table it read, and
// the parent's reading of it. The parent trusts none of it: a child that ran
// wild on a damaged file may have written anything.
namespace hrb::conv::reply {

struct TableResult
{
    std::optional<JetTable> table;
    QString why; // when there is no table
};

// The reason given for a table that cannot be read, when there is no
// better one.
QString damagedText(const QString &name);

// One table's result as one frame: its size, then the table or the reason.
// A table holding a value of a kind the reader never yields (see JetTable)
// goes as the reason instead.
QByteArray encodeTable(const std::optional<JetTable> &table, const QString &why);

// The frame of a table that cannot be read: its size and the reason.
QByteArray failureFrame(const QString &why);

// A table's frame written row by row as the reader reads it, so the table
// is never held whole beside its frame: the very frame encodeTable makes.
class TableFrame
{
public:
    explicit TableFrame(const std::vector<JetColumn> &columns);

    // The values of a row, in the columns' order.
    void null();
    void boolean(bool v);
    void integer(qint64 v);
    void real(double v);
    void text(const QString &v);
    // A date as the reader yields it (UTC).
    void date(const QDateTime &v);
    // Any of them; false, with nothing written, for a kind the reader never
    // yields.
    bool value(const QVariant &v);
    void endRow() { ++m_rows; }
    qsizetype rows() const { return qsizetype(m_rows); }

    // The frame of the rows written.
    QByteArray finish() &&;

private:
    QByteArray m_frame;
    qsizetype m_rowCountAt = 0;
    quint64 m_rows = 0;
};

// The frames of a reply for the tables in names, in order; it stops at the
// first frame that is cut off or does not hold what it claims, so only
// whole tables come back. *wild tells whether a frame did not hold what it
// claimed (nothing after it is to be believed).
std::vector<TableResult> decodeTables(QByteArrayView bytes, const QStringList &names, bool *wild = nullptr);

} // namespace hrb::conv::reply

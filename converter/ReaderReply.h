#pragma once

#include "converter/EarlierFile.h"

#include <QByteArray>
#include <QByteArrayView>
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

// The frames of a reply for the tables in names, in order; it stops at the
// first frame that is cut off or does not hold what it claims, so only
// whole tables come back. *wild tells whether a frame did not hold what it
// claimed (nothing after it is to be believed).
std::vector<TableResult> decodeTables(QByteArrayView bytes, const QStringList &names, bool *wild = nullptr);

} // namespace hrb::conv::reply

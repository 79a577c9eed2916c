/*
 * Converts a calendar item's DataID into the record's position in its genre's order by querying
 * the genre's data file. One statement over the <T>_SORT table joined with <T> counts the joined
 * rows with smaller DataIDs and also checks that the DataID itself still joins. Failing to open
 * the file, failing to prepare the statement or a missing record gives an empty result.
 */
#include "calendar/window/RecordPosition.h"

#include "platform/dao/Connection.h"

#include <sqlite3.h>

#include <QFileInfo>

namespace {

QString quoted(const QString &name)
{
    // Double quotes inside the name are doubled, so the name stays a single SQL identifier.
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

std::optional<int> CRecordPosition::FromDataID(
    const QString &dataFile, const QByteArray &password, const QString &table, int dataId)
{
    if (table.isEmpty() || dataId < 0 || !QFileInfo::exists(dataFile))
        return std::nullopt;
    hrb::dao::Connection connection;
    if (!connection.open(dataFile, password))
        return std::nullopt;
    const QString main = quoted(table.toUpper());
    const QString sort = quoted(table.toUpper() + QStringLiteral("_SORT"));
    // The record must still be there, and its rank among the joined rows is
    // its position.
    const QString sql
        = QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 s INNER JOIN %2 t ON s.SortIndex = t.ID "
                         "WHERE s.DataID < ?1), (SELECT COUNT(*) FROM %1 s INNER JOIN %2 t "
                         "ON s.SortIndex = t.ID WHERE s.DataID = ?1)")
              .arg(sort, main);
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(connection.handle(), utf8.constData(), int(utf8.size()), &statement, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    sqlite3_bind_int(statement, 1, dataId);
    std::optional<int> position;
    // Column 1 above zero proves the record still joins. Column 0 is its zero-based position: for
    // DataID 5 among 2, 3 and 5 it is 2.
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 1) > 0)
        position = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return position;
}

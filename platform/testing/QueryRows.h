#pragma once

#include "platform/dao/Connection.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace hrb::test {

// The rows of a query on a data file, each as "a|b|c"; {"<failed>"} when
// the file does not open or the query does not run.
inline QStringList queryRows(const QString &file, const QByteArray &key, const char *sql)
{
    dao::Connection c;
    if (!c.open(file, key))
        return {QStringLiteral("<failed>")};
    sqlite3_stmt *stmt = nullptr;
    QStringList rows;
    if (sqlite3_prepare_v2(c.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK)
        return {QStringLiteral("<failed>")};
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int k = 0; k < sqlite3_column_count(stmt); ++k)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, k)));
        rows << row.join(u'|');
    }
    sqlite3_finalize(stmt);
    return rows;
}

} // namespace hrb::test

#pragma once

#include "platform/dao/Result.h"

#include <QString>

struct sqlite3;

namespace hrb::dao {

// The callers write the SQL dialect of the original engine. It is translated
// here, and only here: "text" literals become 'text', [name] becomes "name",
// #yyyy/mm/dd# becomes the file's date text (the day alone where it bounds
// a comparison from below, so that a date stored without its time compares
// as the same day), True/False become 1/0. Format() is a registered function.
Result translateJetSql(const QString &jet, QString *sql);

// What the record set needs to know of a translated SELECT.
struct QueryShape
{
    qsizetype afterSelect = -1; // where extra result columns may go; -1: not a SELECT
    bool singleTable = false; // one table, no join: rows may be appended and deleted
    bool grouped = false; // DISTINCT, GROUP BY, UNION...: rows are not table rows
};
QueryShape analyseQuery(const QString &sql);

// Format(value, "yyyy/mm/dd") and friends on every connection.
void registerJetFunctions(sqlite3 *db);

// "name" with inner quotes doubled and trailing blanks dropped.
QString quoteIdentifier(const QString &name);

} // namespace hrb::dao

#pragma once

#include "platform/dao/Connection.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

namespace hrb::test {

// What a crafted data file may carry besides the program's own tables.
enum class CraftedSchema {
    // An index on DIALY(Date) and statistics saying its rows are 0 bytes
    // wide: the engine's planner divides by zero on the first query of DIALY.
    PlannerStatistics,
    Trigger,
    View,
};

// Adds the entries to an existing data file that opens with key; DIALY is
// made in the program's own form when missing. False when a step fails.
inline bool addCraftedSchema(const QString &file, const QByteArray &key, CraftedSchema kind)
{
    hrb::dao::Connection c;
    if (!c.open(file, key))
        return false;
    auto run = [&](const char *sql) {
        return sqlite3_exec(c.handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!run("CREATE TABLE IF NOT EXISTS \"DIALY\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT,"
             "\"Date\" DATETIME)"))
        return false;
    switch (kind) {
    case CraftedSchema::PlannerStatistics:
        return run("INSERT INTO DIALY (Date) VALUES ('2020-01-01 00:00:00')")
            && run("CREATE INDEX dialy_date ON DIALY(Date)") && run("ANALYZE")
            && run("DELETE FROM sqlite_stat1")
            && run(
                "INSERT INTO sqlite_stat1 VALUES ('DIALY', NULL, '1 sz=0'), ('DIALY', 'dialy_date', '1 1')");
    case CraftedSchema::Trigger:
        return run("CREATE TRIGGER dialy_added AFTER INSERT ON DIALY BEGIN SELECT 1; END");
    case CraftedSchema::View:
        return run("CREATE VIEW dialy_dates AS SELECT Date FROM DIALY");
    }
    return false;
}

} // namespace hrb::test

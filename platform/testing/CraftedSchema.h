#pragma once

#include "platform/dao/Connection.h"
#include "platform/testing/EncryptedPage.h"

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
    // A row in the schema table that defines a table by a query: the engine
    // of old crashed parsing it at the first statement.
    TableFromQuery,
    // An index on VERSIONMANAGE with statistics saying its rows are 0 bytes
    // wide.
    VersionStatistics,
    // VERSIONMANAGE replaced by a view that claims the current version.
    VersionView,
    // The database header's page size set to 512 under a cipher of 4 KB pages.
    HeaderPageSize,
};

// Adds the entries to an existing data file that opens with key; DIALY is
// made in the program's own form when missing. False when a step fails.
inline bool addCraftedSchema(const QString &file, const QByteArray &key, CraftedSchema kind)
{
    if (kind == CraftedSchema::HeaderPageSize)
        return rewriteFirstPage(file, key, hrb::dao::CipherPageSize, [](QByteArray &plain) {
            plain[0] = 0x02;
            plain[1] = 0x00;
        });
    hrb::dao::Connection c;
    if (!c.open(file, key))
        return false;
    // The program's handles refuse to write the schema table itself.
    sqlite3_db_config(c.handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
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
    case CraftedSchema::TableFromQuery:
        return run("PRAGMA writable_schema=ON")
            && run("INSERT INTO sqlite_master VALUES ('table','X','X',0,'CREATE TABLE X AS SELECT 1')")
            && run("PRAGMA writable_schema=OFF");
    case CraftedSchema::VersionStatistics:
        return run("CREATE TABLE IF NOT EXISTS \"VERSIONMANAGE\" (\"TableName\" VARCHAR(50) COLLATE NOCASE,"
                   "\"MajorVersion\" INTEGER)")
            && run("CREATE INDEX version_name ON VERSIONMANAGE(TableName)") && run("ANALYZE")
            && run("DELETE FROM sqlite_stat1")
            && run("INSERT INTO sqlite_stat1 VALUES ('VERSIONMANAGE', NULL, '1 sz=0'),"
                   "('VERSIONMANAGE', 'version_name', '1 1')");
    case CraftedSchema::VersionView:
        return run("DROP TABLE IF EXISTS VERSIONMANAGE")
            && run("CREATE VIEW VERSIONMANAGE AS SELECT 'FAMILY' AS TableName, 2 AS MajorVersion");
    case CraftedSchema::HeaderPageSize:
        break;
    }
    return false;
}

} // namespace hrb::test

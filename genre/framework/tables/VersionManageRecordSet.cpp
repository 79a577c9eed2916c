/*
 * Creates the bookkeeping tables of a data file (VERSIONMANAGE, PASSWORD and keyed detail tables)
 * and writes the version row of each table it creates. Every table is defined in the same order of
 * calls: CreateTable, CreateField for each field, CreatePrimaryIndex, AddTable, then CloseTable,
 * which runs on failure as well as on success. InTransaction wraps such work in one transaction of
 * the open connection, so a step that fails rolls back everything the work did before it.
 */
#include "genre/framework/tables/VersionManageRecordSet.h"

#include "platform/dao/Connection.h"
#include "platform/datetime/DateTime.h"

#include <sqlite3.h>

CHrbVersionManageRecordSet::~CHrbVersionManageRecordSet() = default;

int CHrbVersionManageRecordSet::CreateVersionTable()
{
    // An existing VERSIONMANAGE counts as success and is left as it is.
    if (GetTableInfo("VERSIONMANAGE"))
        return 1;
    // The numbers are HrbFieldType values: ID a Long with the autoincrement attribute, TableName
    // Text 50, CreateDate a Date, and two Longs; the chain stops at the first step that fails.
    if (!CreateTable("VERSIONMANAGE") || !CreateField("ID", 4, 4, 0x10)
        || !CreateField("TableName", 10, 50, 0) || !CreateField("CreateDate", 8, 8, 0)
        || !CreateField("MajorVersion", 4, 4, 0) || !CreateField("MinorVersion", 4, 4, 0)
        || !CreatePrimaryIndex({QStringLiteral("ID")}) || !AddTable()) {
        CloseTable();
        return 0;
    }
    // On success the result is whatever CloseTable returns.
    return CloseTable();
}

int CHrbVersionManageRecordSet::AddVersionRecord(const char *tableName)
{
    const hrb::DateTime now = hrb::DateTime::currentTime();
    // The parts are not zero-padded, so 2004-03-07 09:05:00 is written as "2004/3/7 9:5:0"; the
    // Date field still reads back as 2004/03/07 09:05:00.
    const QString stamp = QStringLiteral("%1/%2/%3 %4:%5:%6")
                              .arg(now.year())
                              .arg(now.month())
                              .arg(now.day())
                              .arg(now.hour())
                              .arg(now.minute())
                              .arg(now.second());
    // The ID is numbered by the table: the texts start at the second field.
    QStringList row {QString::fromUtf8(tableName), stamp, QStringLiteral("2"), QStringLiteral("1")};
    if (!OpenRS(QStringLiteral("SELECT * FROM VERSIONMANAGE")))
        return 0;
    const int added = AddRecValue(&row, 0);
    const int closed = CloseRS();
    // 1 only when the row was added and the record set also closed.
    return added && closed;
}

int CHrbVersionManageRecordSet::CreatePrimaryIndex(const QStringList &fieldNames)
{
    CDaoIndexInfo index;
    index.name = QStringLiteral("ID");
    for (const QString &name : fieldNames)
        index.fields.append({name, false});
    index.primary = true;
    index.unique = false;
    index.ignoreNulls = false;
    index.required = false;
    return CreateIndex(&index);
}

hrb::dao::Result CHrbVersionManageRecordSet::InTransaction(const std::function<bool()> &work)
{
    // With no database or no connection, work never runs and the failure carries an empty text.
    hrb::dao::Connection *connection = m_pDaoDB ? m_pDaoDB->connection() : nullptr;
    if (!connection)
        return hrb::dao::Result::failure(QString());
    // A begin that fails is returned as it is, and work does not run.
    if (hrb::dao::Result r = connection->begin(); !r)
        return r;
    if (!work()) {
        // Read before the rollback clears them; a step that failed on its
        // own (no row found) leaves the engine without words.
        const int cause = connection->errorCode();
        const bool engineFailed = connection->handle() && sqlite3_errcode(connection->handle()) != SQLITE_OK;
        const QString text = engineFailed ? connection->lastError() : QString();
        connection->rollback();
        return hrb::dao::Result::failure(text, cause);
    }
    // A failed commit has rolled back already.
    return connection->commit();
}

bool CHrbVersionManageRecordSet::CreatePasswordTable()
{
    return InTransaction([this] {
        // The check runs inside the transaction, so an existing PASSWORD commits an empty
        // transaction and counts as success.
        if (GetTableInfo("PASSWORD"))
            return true;
        const bool ok
            = CreateTable("PASSWORD") && CreateField("LoginPassword", HRB_TEXT, 50, 0) && AddTable();
        CloseTable();
        return ok;
    }).ok();
}

bool CHrbVersionManageRecordSet::CreateDetailTable(
    const char *name, const QStringList &key, const st_HrbGenreField *fields)
{
    return InTransaction([&] {
        if (GetTableInfo(name))
            return true;
        bool ok = CreateTable(name);
        // Key fields are Long with size 0, and each is created only while every step before it
        // succeeded.
        for (const QString &field : key)
            ok = ok && CreateField(field.toLatin1().constData(), HRB_LONG, 0, 0);
        // fields must be a list ending in a null name; the loop reads f->name before it checks
        // anything else.
        for (const st_HrbGenreField *f = fields; ok && f->name; ++f)
            ok = CreateField(f->name, f->type, f->size, f->attributes);
        ok = ok && CreatePrimaryIndex(key) && AddTable();
        CloseTable();
        // The version row is written inside the same transaction, so if it fails the new table is
        // rolled back with it.
        return ok && CreateVersionTable() && AddVersionRecord(name);
    }).ok();
}

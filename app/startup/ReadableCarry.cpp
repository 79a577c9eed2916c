/*
 * Carries what of a damaged data file still reads into a new file, then counts the result.
 * carryReadable clears a journal that holds no change, inspects the file and has the connection
 * export its readable rows. listCarried then completes the genres' sort tables in the new file in
 * one transaction, and weighs what the export left behind to decide whether the carry was whole.
 * lossLines turns the counts into the boxes' lines.
 */
#include "app/startup/ReadableCarry.h"

#include "db/DataFileCheck.h"
#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"

#include <QList>
#include <QLocale>

#include <sqlite3.h>

namespace hrb::app {

namespace {

// Any inner quote is doubled so that a name taken from the file's schema can only act as an
// identifier: a"b becomes "a""b".
QByteArray quoted(const QByteArray &name)
{
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

dao::Result failed(dao::Connection &c)
{
    return dao::Result::failure(c.lastError(), c.errorCode());
}

// One number a query gives; -1 when it does not.
qint64 numberOf(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    qint64 n = -1;
    // A query that fails to prepare, or gives no row, leaves -1, and callers take that as a
    // failure.
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

bool hasColumn(sqlite3 *db, const QByteArray &table, const char *column)
{
    const QByteArray sql = QByteArray("SELECT ") + column + " FROM " + table + " LIMIT 0";
    sqlite3_stmt *stmt = nullptr;
    // Preparing a LIMIT 0 select runs nothing; it succeeds only when both the table and the column
    // exist.
    const bool found = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return found;
}

// The main tables that have a sort table beside them: a genre's records.
QList<QByteArray> listedTables(sqlite3 *db)
{
    QList<QByteArray> names;
    sqlite3_stmt *stmt = nullptr;
    // A table X is listed only when a table named X_SORT also exists; the names come in name
    // order, and a failed prepare gives an empty list.
    if (sqlite3_prepare_v2(db,
            "SELECT m.name FROM sqlite_master m JOIN sqlite_master s ON s.type = 'table' "
            "AND s.name = m.name || '_SORT' WHERE m.type = 'table' ORDER BY m.name",
            -1, &stmt, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            names.append(QByteArray(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return names;
}

} // namespace

QString countText(qint64 n)
{
    // The English locale is fixed, so the digit grouping does not follow the system's locale.
    return QLocale(QLocale::English).toString(n);
}

namespace {

// completeListing(); sortTables gets the sort tables it went through.
dao::Result completeListingOf(
    const QString &file, const QByteArray &password, CarriedRecords *carried, QList<QByteArray> *sortTables)
{
    dao::Connection c;
    if (dao::Result r = c.open(file, password); !r)
        return r;
    sqlite3 *db = c.handle();
    // One transaction covers every table, so a failure on any of them also rolls back what earlier
    // tables got.
    if (dao::Result r = c.begin(); !r)
        return r;
    for (const QByteArray &name : listedTables(db)) {
        const QByteArray table = quoted(name);
        const QByteArray sort = quoted(name + "_SORT");
        // A pair lacking the columns the two statements rely on is passed over and counted
        // nowhere.
        if (!hasColumn(db, table, "ID") || !hasColumn(db, sort, "SortIndex"))
            continue;
        sortTables->append(name + "_SORT");
        const QByteArray orphaned = "DELETE FROM " + sort + " WHERE NOT EXISTS (SELECT 1 FROM " + table
            + " WHERE " + table + ".ID = " + sort + ".SortIndex)";
        const QByteArray unlisted = "INSERT INTO " + sort + " (SortIndex) SELECT ID FROM " + table
            + " WHERE NOT EXISTS (SELECT 1 FROM " + sort + " WHERE " + sort + ".SortIndex = " + table
            + ".ID) ORDER BY ID";
        if (sqlite3_exec(db, orphaned.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const dao::Result r = failed(c);
            c.rollback();
            return r;
        }
        // Every sort row removed because its record is gone counts as lost.
        carried->lost += sqlite3_changes64(db);
        if (sqlite3_exec(db, unlisted.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const dao::Result r = failed(c);
            c.rollback();
            return r;
        }
        // The count is taken after both steps, so records holds every row the genre lists in the
        // new file, the added ones included.
        const qint64 listed = numberOf(db, "SELECT count(*) FROM " + sort);
        if (listed < 0) {
            const dao::Result r = failed(c);
            c.rollback();
            return r;
        }
        carried->records += listed;
    }
    return c.commit();
}

} // namespace

dao::Result completeListing(const QString &file, const QByteArray &password, CarriedRecords *carried)
{
    QList<QByteArray> sortTables;
    return completeListingOf(file, password, carried, &sortTables);
}

dao::Result listCarried(const QString &file, const QByteArray &password,
    const dao::Connection::ReadableCopy &copy, CarriedRecords *carried)
{
    QList<QByteArray> sortTables;
    if (dao::Result r = completeListingOf(file, password, carried, &sortTables); !r)
        return r;
    for (auto it = copy.emptiedRows.cbegin(); it != copy.emptiedRows.cend(); ++it)
        carried->emptied += it.value();
    // Only the rows of sort tables went, and the listing made them again.
    bool onlyLists = carried->emptied == 0;
    // Tables the export took only in part do no harm when each is a sort table the listing rebuilt
    // and no field was emptied; any other table leaves onlyLists false.
    for (const QByteArray &table : copy.partTables)
        onlyLists = onlyLists && sortTables.contains(table);
    // A single lost sort row makes the carry not whole, even when the export read everything.
    carried->whole = (copy.whole || onlyLists) && carried->lost == 0;
    return dao::Result::success();
}

QStringList lossLines(const CarriedRecords &carried)
{
    QStringList lines;
    if (carried.whole)
        return lines;
    if (carried.lost > 0)
        lines << QStringLiteral("読み込めなかったデータ（%1件）は移せませんでした。")
                     .arg(countText(carried.lost));
    if (carried.emptied > 0)
        lines << QStringLiteral(
            "一部の項目を読み込めなかったデータ（%1件）は、その項目を空にして移しました。")
                     .arg(countText(carried.emptied));
    // The carry was not whole yet nothing was counted, as when a main table came over only in
    // part: one general line.
    if (lines.isEmpty())
        lines << QStringLiteral("一部のデータは読み込めなかったため、移せませんでした。");
    return lines;
}

Carry carryReadable(const QString &damaged, const QString &target, const QByteArray &password)
{
    // The engine would play a journal into the file it belongs to: the file
    // set aside stays as it was found. One that holds no change goes, as the
    // engine's next write would take it.
    // Its own reason: a change left, or the file busy or unreadable.
    if (dao::Result r = dao::removeJournalWithoutChange(damaged); !r)
        return {std::move(r), {}};
    // Any fault the inspection reports ends the carry here with a Damaged result naming the file,
    // before the export writes anything to target.
    if (const db::DataFileFault fault = db::inspectDataFile(damaged, password, false);
        fault != db::DataFileFault::None)
        return {dao::Result::failure(QStringLiteral("開けません: %1").arg(damaged), dao::Damaged), {}};
    dao::Connection source;
    if (dao::Result r = source.open(damaged, password); !r)
        return {std::move(r), {}};
    dao::Connection::ReadableCopy copy = source.exportReadable(target, password, dao::GeneralOrder);
    source.close();
    if (!copy.result)
        return {std::move(copy.result), {}};
    CarriedRecords carried;
    if (dao::Result r = listCarried(target, password, copy, &carried); !r) {
        (void)files::remove(target);
        return {std::move(r), {}};
    }
    return {dao::Result::success(), carried};
}

} // namespace hrb::app

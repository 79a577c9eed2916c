/*
 * Names the start-up copy of a data file and adds to it the named indexes that the data file has
 * and the copy lacks. readSchema lists each file's tables and indexes from sqlite_master. The
 * missing definitions run through runOne on a work file beside the copy, in one transaction that
 * dao::checkSchema checks before the commit. The work file is then synced and renamed over the
 * copy. Any early return removes the work file through the scope guard, so only the rename ever
 * replaces the copy.
 */
#include "db/StartupCopy.h"

#include "db/DataFileCheck.h"
#include "db/KeptConnection.h"

#include "platform/dao/Connection.h"
#include "platform/dao/TableDef.h"
#include "platform/files/FileOps.h"

#include <QList>
#include <QScopeGuard>
#include <QSet>

#include <sqlite3.h>

#include <memory>

namespace hrb {

QString startupCopyPath(const QString &dataFile)
{
    const qsizetype slash = dataFile.lastIndexOf(u'/');
    const qsizetype dot = dataFile.lastIndexOf(u'.');
    // A leading dot (".hrb") names a hidden file, not an extension.
    if (dot <= slash + 1)
        return QString();
    return dataFile.left(dot) + QStringLiteral(".BAK");
}

namespace db {

namespace {

struct IndexDefinition
{
    QString name, table, sql;
};

// The named indexes (not the engine's own, which have no definition) and the
// tables of an open file; names in lower case, as the engine compares them.
struct Schema
{
    QList<IndexDefinition> indexes;
    QSet<QString> indexNames, tables;
};

bool readSchema(sqlite3 *db, Schema *schema)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &stmt, nullptr)
        != SQLITE_OK)
        return false;
    auto text = [&](int col) {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)), sqlite3_column_bytes(stmt, col));
    };
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString type = text(0);
        if (type == u"table") {
            schema->tables.insert(text(1).toLower());
        } else if (type == u"index") {
            schema->indexNames.insert(text(1).toLower());
            // An index with a NULL sql is the engine's own: its name still counts as taken, but
            // there is no definition to run again.
            if (sqlite3_column_type(stmt, 3) != SQLITE_NULL)
                schema->indexes.append({text(1), text(2), text(3)});
        }
    }
    sqlite3_finalize(stmt);
    // Only a scan that reaches SQLITE_DONE counts; an error part-way returns false with a partial
    // schema.
    return rc == SQLITE_DONE;
}

// One statement exactly: a definition never carries a second one along.
bool runOne(sqlite3 *db, const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK || !stmt)
        return false;
    // tail must hold only whitespace. A null statement from empty or comment-only text is rejected
    // above, and a step that does not end in SQLITE_DONE also fails.
    const bool alone = tail && QByteArray(tail).trimmed().isEmpty();
    const bool done = alone && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return done;
}

Status failed(const dao::Result &r)
{
    return Status::failure(r.text());
}

} // namespace

Status addIndexesToStartupCopy(const QString &dataFile, const QByteArray &password)
{
    const QString copy = startupCopyPath(dataFile);
    if (copy.isEmpty() || !files::exists(copy) || !files::exists(dataFile))
        return Status::success();

    Schema data;
    {
        // A connection already kept on the data file is borrowed; otherwise own opens one that
        // goes out of scope at the end of this block.
        std::shared_ptr<dao::Connection> kept = KeptConnection::borrow(dataFile, password);
        dao::Connection own;
        dao::Connection *c = kept.get();
        if (!c) {
            if (const dao::Result r = own.open(dataFile, password); !r)
                return failed(r);
            c = &own;
        }
        if (!readSchema(c->handle(), &data))
            return Status::failure(c->lastError());
    }
    if (data.indexes.isEmpty())
        return Status::success();

    QList<IndexDefinition> missing;
    {
        dao::Connection c;
        if (const dao::Result r = c.open(copy, password); !r)
            return failed(r);
        Schema held;
        if (!readSchema(c.handle(), &held))
            return Status::failure(c.lastError());
        for (const IndexDefinition &index : std::as_const(data.indexes)) {
            // An index is missing when the copy has its table but no index of that name, both
            // compared in lower case.
            if (held.tables.contains(index.table.toLower())
                && !held.indexNames.contains(index.name.toLower()))
                missing.append(index);
        }
    }
    if (missing.isEmpty())
        return Status::success();

    // A work file of an attempt cut short goes first.
    removeLeftoverCopies(copy);
    const QString work = files::temporaryBeside(copy);
    // Removes the work file on every return before dismiss, so a failed attempt leaves the copy as
    // it was.
    auto discard = qScopeGuard([&work] {
        if (files::exists(work))
            (void)files::remove(work);
    });
    if (Status s = files::copyReplace(copy, work); !s)
        return s;
    {
        dao::Connection c;
        if (const dao::Result r = c.open(work, password); !r)
            return failed(r);
        // Nobody opens the work file before it is synced and renamed: no
        // journal on disk, no sync at each step.
        if (sqlite3_exec(
                c.handle(), "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return Status::failure(c.lastError());
        if (const dao::Result r = c.begin(); !r)
            return failed(r);
        for (const IndexDefinition &index : std::as_const(missing)) {
            if (!runOne(c.handle(), index.sql)) {
                const QString error = c.lastError();
                c.rollback();
                return Status::failure(QStringLiteral("%1: %2").arg(index.name, error));
            }
        }
        // The copy holds nothing the start-up check would refuse.
        if (const dao::Result r = dao::checkSchema(c); !r) {
            c.rollback();
            return failed(r);
        }
        if (const dao::Result r = c.commit(); !r)
            return failed(r);
    }
    // Synced before the rename, so the file renamed over the copy already has its contents on
    // disk.
    if (Status s = files::syncFile(work); !s)
        return s;
    if (Status s = files::renameReplace(work, copy); !s)
        return s;
    discard.dismiss();
    return Status::success();
}

} // namespace db

} // namespace hrb

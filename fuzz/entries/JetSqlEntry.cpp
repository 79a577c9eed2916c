#include "fuzz/Entries.h"

#include "platform/dao/JetSql.h"

#include <sqlite3.h>

namespace hrb::fuzz {

namespace {
// An in-memory connection with the engine layer's functions.
sqlite3 *connection()
{
    static sqlite3 *db = [] {
        sqlite3 *opened = nullptr;
        require(sqlite3_open(":memory:", &opened) == SQLITE_OK, "an in-memory database opens");
        dao::registerJetFunctions(opened);
        return opened;
    }();
    return db;
}

void bindText(sqlite3_stmt *statement, int index, const QByteArray &utf8)
{
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}
} // namespace

// The Jet SQL a genre hands the engine layer (with names and values that came
// from outside), its translation and the shape read from it, and Format() as
// a query calls it. Input: SQL text, NUL, a stored value, NUL, a picture.
void fuzzJetSql(QByteArrayView input)
{
    const QList<QByteArray> parts = splitInput(input, 3);
    const QString jet = QString::fromUtf8(parts[0]);
    QString sql;
    if (dao::translateJetSql(jet, &sql).ok())
        (void)dao::analyseQuery(sql);
    (void)dao::analyseQuery(jet);
    const QString quoted = dao::quoteIdentifier(jet);
    require(quoted.startsWith(u'"') && quoted.endsWith(u'"'), "a quoted name is quoted");

    sqlite3_stmt *statement = nullptr;
    require(sqlite3_prepare_v2(connection(), "SELECT Format(?1, ?2), Format(?1)", -1, &statement, nullptr)
            == SQLITE_OK,
        "the Format query prepares");
    bindText(statement, 1, parts[1]);
    bindText(statement, 2, parts[2]);
    (void)sqlite3_step(statement);
    sqlite3_finalize(statement);
}

} // namespace hrb::fuzz

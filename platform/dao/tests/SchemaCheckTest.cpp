/*
 * Checks that checkSchema accepts a file holding only what TableDef writes, plus the sequence
 * entry made by inserting into a self-numbering table. Anything else must be refused with the
 * Damaged code: statistics, views, triggers, virtual tables, indexes in a form the definition does
 * not write, checks, defaults, WITHOUT ROWID tables and column types of their own. Each case
 * builds the same two tables through TableDef, runs its one extra statement with defensive mode
 * off, closes the file, reopens it and runs the check.
 */
#include "platform/dao/Connection.h"
#include "platform/dao/TableDef.h"
#include "platform/testing/CaseName.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using hrb::dao::Connection;

namespace {

struct SchemaCase
{
    const char *name;
    const char *sql; // run on a file holding the program's own T and D tables
    // Whether checkSchema must succeed on the file once sql has run.
    bool accepted;
};
HRB_CASE_SUITE(SchemaCheck, SchemaCase)

hrb::dao::FieldInfo field(const QString &name, int type, long attributes = 0)
{
    hrb::dao::FieldInfo f;
    f.name = name;
    f.type = short(type);
    // Every field gets size 20, whatever its type.
    f.size = 20;
    f.attributes = attributes;
    return f;
}

// Every field of the index gets the same descending flag.
hrb::dao::IndexInfo index(
    const QString &name, const QStringList &fields, bool primary, bool descending = false)
{
    hrb::dao::IndexInfo i;
    i.name = name;
    for (const QString &f : fields)
        i.fields.append({f, descending});
    i.primary = primary;
    return i;
}

// Tables as the table definition writes them: a self-numbering key, and a
// detail table whose two-field key the engine indexes itself.
void makeOwnTables(Connection &c)
{
    using hrb::dao::FieldType;
    hrb::dao::TableDef t;
    t.start(QStringLiteral("T"));
    ASSERT_TRUE(t.addField(field(QStringLiteral("ID"), int(FieldType::Long), hrb::dao::AutoIncrementField)));
    // One field for each type number from 1 to 12, so that every type the definition writes
    // appears in the accepted schema.
    for (int type = 1; type <= 12; ++type)
        ASSERT_TRUE(t.addField(field(QStringLiteral("F%1").arg(type), type)));
    ASSERT_TRUE(t.addIndex(index(QStringLiteral("ID"), {QStringLiteral("ID")}, true)));
    // A descending single-field index, alongside the primary index on ID.
    ASSERT_TRUE(t.addIndex(index(QStringLiteral("ByDate"), {QStringLiteral("F8")}, false, true)));
    ASSERT_TRUE(t.append(c));
    hrb::dao::TableDef d;
    // The table name holds a space and double quotes, so the check must accept the quoting the
    // definition writes for such a name.
    d.start(QStringLiteral("D \"detail\""));
    ASSERT_TRUE(d.addField(field(QStringLiteral("DataID"), int(FieldType::Long))));
    ASSERT_TRUE(d.addField(field(QStringLiteral("No"), int(FieldType::Long))));
    // A two-field primary key, which the engine indexes itself.
    ASSERT_TRUE(
        d.addIndex(index(QStringLiteral("ID"), {QStringLiteral("DataID"), QStringLiteral("No")}, true)));
    ASSERT_TRUE(d.append(c));
}

TEST_P(SchemaCheck, AcceptsOnlyWhatTheTableDefinitionWrites)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.hrb"));
    {
        Connection c;
        ASSERT_TRUE(c.create(file, "key", hrb::dao::GeneralOrder));
        ASSERT_NO_FATAL_FAILURE(makeOwnTables(c));
        // A case with empty text runs nothing after the tables are made.
        if (*GetParam().sql) {
            // As someone else's engine would write it: ours refuses to
            // write the schema table itself.
            sqlite3_db_config(c.handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
            ASSERT_EQ(sqlite3_exec(c.handle(), GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
        }
    }
    Connection c;
    ASSERT_TRUE(c.open(file, "key"));
    const hrb::dao::Result r = hrb::dao::checkSchema(c);
    EXPECT_EQ(r.ok(), GetParam().accepted) << r.text().toStdString();
    // A refusal must carry the Damaged code, not just fail.
    if (!GetParam().accepted) {
        EXPECT_EQ(r.code(), hrb::dao::Damaged);
    }
}

// Inserting into T, with its self-numbering ID, creates the sequence entry that must be accepted.
// The index cases differ from what the definition writes only in quoting, a WHERE clause or an
// expression.
INSTANTIATE_TEST_SUITE_P(Entries, SchemaCheck,
    ::testing::Values(SchemaCase {"own_tables_and_sequence", "INSERT INTO T (F10) VALUES ('a')", true},
        SchemaCase {"statistics", "ANALYZE", false},
        SchemaCase {"view", "CREATE VIEW V AS SELECT * FROM T", false},
        SchemaCase {"trigger", "CREATE TRIGGER G AFTER INSERT ON T BEGIN SELECT 1; END", false},
        // The engine has no module of virtual tables: the entry is written
        // as a file made elsewhere would hold it.
        SchemaCase {"virtual_table",
            "PRAGMA writable_schema=ON; INSERT INTO sqlite_master VALUES "
            "('table','X','X',0,'CREATE VIRTUAL TABLE X USING fts3(a)'); PRAGMA writable_schema=OFF",
            false},
        SchemaCase {"index_in_another_form", "CREATE INDEX T_F4 ON T(F4)", false},
        SchemaCase {"partial_index", "CREATE INDEX \"T_F4\" ON \"T\" (\"F4\") WHERE F4 > 0", false},
        SchemaCase {"expression_index", "CREATE INDEX \"T_F4\" ON \"T\" (\"F4\"+1)", false},
        SchemaCase {"table_with_a_check", "CREATE TABLE \"C\" (\"A\" INTEGER CHECK (A > 0))", false},
        SchemaCase {"table_with_a_default", "CREATE TABLE \"C\" (\"A\" INTEGER DEFAULT (1/0))", false},
        SchemaCase {"table_without_rowid",
            "CREATE TABLE \"C\" (\"A\" INTEGER,PRIMARY KEY (\"A\")) WITHOUT ROWID", false},
        SchemaCase {"type_of_its_own", "CREATE TABLE \"C\" (\"A\" NUMERIC)", false}),
    hrb::test::byCaseName);

} // namespace

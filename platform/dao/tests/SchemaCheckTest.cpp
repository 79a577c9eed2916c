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
    bool accepted;
};
HRB_CASE_SUITE(SchemaCheck, SchemaCase)

// Tables as the table definition writes them: a self-numbering key, and a
// detail table whose two-field key the engine indexes itself.
void makeOwnTables(Connection &c)
{
    hrb::dao::TableDef t;
    t.start(QStringLiteral("T"));
    ASSERT_TRUE(t.addField(
        {QStringLiteral("ID"), short(hrb::dao::FieldType::Long), 4, hrb::dao::AutoIncrementField}));
    for (int type = 1; type <= 12; ++type) {
        if (hrb::dao::isValidFieldType(type))
            ASSERT_TRUE(t.addField({QStringLiteral("F%1").arg(type), short(type), 20}));
    }
    ASSERT_TRUE(t.addIndex({QStringLiteral("ID"), {{QStringLiteral("ID")}}, true}));
    ASSERT_TRUE(t.addIndex({QStringLiteral("ByDate"), {{QStringLiteral("F8"), true}}}));
    ASSERT_TRUE(t.append(c));
    hrb::dao::TableDef d;
    d.start(QStringLiteral("D \"detail\""));
    ASSERT_TRUE(d.addField({QStringLiteral("DataID"), short(hrb::dao::FieldType::Long), 4}));
    ASSERT_TRUE(d.addField({QStringLiteral("No"), short(hrb::dao::FieldType::Long), 4}));
    ASSERT_TRUE(
        d.addIndex({QStringLiteral("ID"), {{QStringLiteral("DataID")}, {QStringLiteral("No")}}, true}));
    ASSERT_TRUE(d.append(c));
}

TEST_P(SchemaCheck, AcceptsOnlyWhatTheTableDefinitionWrites)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.hrb"));
    {
        Connection c;
        ASSERT_TRUE(c.create(file, "key", hrb::dao::GeneralOrder));
        makeOwnTables(c);
        if (*GetParam().sql)
            ASSERT_EQ(sqlite3_exec(c.handle(), GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    Connection c;
    ASSERT_TRUE(c.open(file, "key"));
    const hrb::dao::Result r = hrb::dao::checkSchema(c);
    EXPECT_EQ(r.ok(), GetParam().accepted) << r.text().toStdString();
    if (!GetParam().accepted)
        EXPECT_EQ(r.code(), hrb::dao::Damaged);
}

INSTANTIATE_TEST_SUITE_P(Entries, SchemaCheck,
    ::testing::Values(SchemaCase {"own_tables_and_sequence", "INSERT INTO T (F10) VALUES ('a')", true},
        SchemaCase {"statistics", "ANALYZE", false},
        SchemaCase {"view", "CREATE VIEW V AS SELECT * FROM T", false},
        SchemaCase {"trigger", "CREATE TRIGGER G AFTER INSERT ON T BEGIN SELECT 1; END", false},
        SchemaCase {"virtual_table", "CREATE VIRTUAL TABLE X USING fts3(a)", false},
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

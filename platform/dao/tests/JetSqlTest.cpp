#include "platform/dao/JetSql.h"
#include "platform/testing/CaseName.h"

#include <gtest/gtest.h>

#include <optional>

using hrb::dao::analyseQuery;
using hrb::dao::translateJetSql;

namespace {

struct Translation
{
    const char *name;
    const char *jet;
    std::optional<const char *> sql; // nothing: refused
};
HRB_CASE_SUITE(JetDialect, Translation)

TEST_P(JetDialect, TranslatesLiteralsOutsideStrings)
{
    QString sql;
    const auto r = translateJetSql(QString::fromUtf8(GetParam().jet), &sql);
    if (!GetParam().sql) {
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.text().isEmpty());
        return;
    }
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(sql, QString::fromUtf8(*GetParam().sql));
}

INSTANTIATE_TEST_SUITE_P(Constructs, JetDialect,
    ::testing::Values(
        Translation {"double_quoted_text", "WHERE TABLENAME = \"FAMILY\"", "WHERE TABLENAME = 'FAMILY'"},
        Translation {"quote_inside_double_quoted", "x = \"it's \"\"so\"\"\"", "x = 'it''s \"so\"'"},
        Translation {"single_quoted_kept", "x = 'a \"b\" #1# [c]'", "x = 'a \"b\" #1# [c]'"},
        Translation {"brackets_quote_and_trim", "SELECT [Name ], [Eyesight-R] FROM [T]",
            "SELECT \"Name\", \"Eyesight-R\" FROM \"T\""},
        Translation {"date_literal", "Date between #2004/01/01# and #2004/12/31#",
            "Date between '2004-01-01 00:00:00' and '2004-12-31 00:00:00'"},
        Translation {"true_false_words", "a = True AND b = false", "a = 1 AND b = 0"},
        Translation {"qualified_name_stays", "T.True, TrueName", "T.True, TrueName"},
        Translation {"impossible_date", "#2004/13/01#", std::nullopt},
        Translation {"unclosed_text", "x = \"abc", std::nullopt},
        Translation {"unclosed_date", "x = #2004/01/01", std::nullopt}),
    hrb::test::byCaseName);

TEST(QueryShape, TellsSingleTablesFromJoinsAndGroups)
{
    const struct
    {
        const char *sql;
        bool single, grouped;
    } cases[] = {
        {"SELECT * FROM T WHERE a = 1 ORDER BY b", true, false},
        {"select * from GOLF_COURCE where ID = 1 order by ID, SeqNo", true, false},
        {"SELECT T.* FROM A INNER JOIN T ON A.x = T.ID", false, false},
        {"SELECT * FROM A, B", false, false},
        {"SELECT DISTINCT x FROM T", false, true},
        {"SELECT x FROM T GROUP BY x", false, true},
        {"SELECT x FROM T WHERE y IN (SELECT y FROM U, V)", true, false},
    };
    for (const auto &c : cases) {
        const auto shape = analyseQuery(QString::fromUtf8(c.sql));
        EXPECT_GT(shape.afterSelect, 0) << c.sql;
        EXPECT_EQ(shape.singleTable, c.single) << c.sql;
        EXPECT_EQ(shape.grouped, c.grouped) << c.sql;
    }
    EXPECT_EQ(analyseQuery(QStringLiteral("UPDATE T SET a = 1")).afterSelect, -1);
}

} // namespace

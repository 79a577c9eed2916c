/*
 * Tests the translation of Jet query text into SQLite SQL, the shape analysis of queries, and the
 * Format() function that registerJetFunctions adds to a connection. Each parameterised translation
 * case pairs a Jet text with the SQL it must become, or with nothing where the translation must
 * refuse. A refusal has to come with a message. Date bounds are checked twice: once as text, and
 * once by running the translated bounds against an in-memory table that holds each day in both of
 * its stored forms.
 */
#include "platform/dao/JetSql.h"
#include "platform/testing/CaseName.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <optional>

using hrb::dao::analyseQuery;
using hrb::dao::translateJetSql;

namespace {

// One translation case: its name, the Jet input, and the exact SQL expected, compared as a whole
// string.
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
    // The result r carries whether the translation succeeded and a message; the SQL is written
    // into sql.
    const auto r = translateJetSql(QString::fromUtf8(GetParam().jet), &sql);
    // A refused case only has to fail with a non-empty message; what was written into sql is not
    // looked at.
    if (!GetParam().sql) {
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.text().isEmpty());
        return;
    }
    // The message is streamed on failure, so a wrongly refused case shows its reason.
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(sql, QString::fromUtf8(*GetParam().sql));
}

// For example, a doubled quote inside double-quoted text becomes a plain one, and a lone quote
// inside it is doubled. Single-quoted text is kept byte for byte, with its # and brackets.
// Brackets become double quotes, and a trailing space in the name is trimmed. True and False are
// matched in any case, but not after a dot or inside a longer word. A month of 13 or an unclosed
// text or date is refused.
INSTANTIATE_TEST_SUITE_P(Constructs, JetDialect,
    ::testing::Values(
        Translation {"double_quoted_text", "WHERE TABLENAME = \"FAMILY\"", "WHERE TABLENAME = 'FAMILY'"},
        Translation {"quote_inside_double_quoted", "x = \"it's \"\"so\"\"\"", "x = 'it''s \"so\"'"},
        Translation {"single_quoted_kept", "x = 'a \"b\" #1# [c]'", "x = 'a \"b\" #1# [c]'"},
        Translation {"brackets_quote_and_trim", "SELECT [Name ], [Eyesight-R] FROM [T]",
            "SELECT \"Name\", \"Eyesight-R\" FROM \"T\""},
        Translation {"date_literal", "Date between #2004/01/01# and #2004/12/31#",
            "Date between '2004-01-01' and '2004-12-31 00:00:00'"},
        Translation {"true_false_words", "a = True AND b = false", "a = 1 AND b = 0"},
        Translation {"qualified_name_stays", "T.True, TrueName", "T.True, TrueName"},
        Translation {"impossible_date", "#2004/13/01#", std::nullopt},
        Translation {"unclosed_text", "x = \"abc", std::nullopt},
        Translation {"unclosed_date", "x = #2004/01/01", std::nullopt}),
    hrb::test::byCaseName);

// A literal of a whole day that bounds a comparison from below is the day
// alone, one that bounds from above keeps its time: a date stored either
// way then compares as its day. A literal with a time, or one that bounds
// nothing (a value written), is the stored form.
INSTANTIATE_TEST_SUITE_P(DateBounds, JetDialect,
    ::testing::Values(Translation {"at_least", "x >= #2024/03/01#", "x >= '2024-03-01'"},
        Translation {"before", "x<#2024/03/01#", "x<'2024-03-01'"},
        Translation {"at_most", "x <= #2024/03/01#", "x <= '2024-03-01 00:00:00'"},
        Translation {"after", "x > #2024/03/01#", "x > '2024-03-01 00:00:00'"},
        Translation {"day_first_at_most", "#2024/03/01# <= x", "'2024-03-01' <= x"},
        Translation {"day_first_after", "(#2024/03/01# > x)", "('2024-03-01' > x)"},
        Translation {"day_first_at_least", "#2024/03/01# >= x", "'2024-03-01 00:00:00' >= x"},
        Translation {"with_time", "x >= #2024/03/01 10:30:00#", "x >= '2024-03-01 10:30:00'"},
        Translation {"not_between", "x NOT BETWEEN #2024/03/01# AND #2024/03/31#",
            "x NOT BETWEEN '2024-03-01' AND '2024-03-31 00:00:00'"},
        Translation {"between_then_and",
            "(x Between #2024/03/01# and #2024/03/31#) AND y >= #2024/01/01# AND z = 1",
            "(x Between '2024-03-01' and '2024-03-31 00:00:00') AND y >= '2024-01-01' AND z = 1"},
        Translation {"and_inside_the_lower_end", "x between (a and #2024/01/01#) and #2024/02/01#",
            "x between (a and '2024-01-01 00:00:00') and '2024-02-01 00:00:00'"},
        Translation {"value_written", "UPDATE T SET x = #2024/03/01#, y = 1 WHERE z < #2024/03/01#",
            "UPDATE T SET x = '2024-03-01 00:00:00', y = 1 WHERE z < '2024-03-01'"},
        Translation {"values_inserted", "INSERT INTO T VALUES (#2024/03/01#, #2024/03/02#)",
            "INSERT INTO T VALUES ('2024-03-01 00:00:00', '2024-03-02 00:00:00')"},
        Translation {"last_day_there_is", "x between #9999/12/31# and #9999/12/31#",
            "x between '9999-12-31' and '9999-12-31 00:00:00'"},
        Translation {"after_the_last_day", "x < #10000/01/01#", std::nullopt}),
    hrb::test::byCaseName);

// The translated bounds on a table of dates in both forms: each day's rows
// are found or left out together.
TEST(JetDateBounds, BothFormsOfADayCompareAsTheSameDate)
{
    // One fresh in-memory database serves every case below, and it is closed after the loop.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Rows 1 and 2 are 2024-02-29 as a day alone and with its time, rows 3 and 4 are 2024-03-01 in
    // both forms, and rows 5 and 6 are 2024-03-02 in both forms.
    ASSERT_EQ(sqlite3_exec(db,
                  "CREATE TABLE T (ID INTEGER, x DATETIME); CREATE INDEX T_x ON T (x);"
                  "INSERT INTO T VALUES (1, '2024-02-29'), (2, '2024-02-29 00:00:00'), (3, '2024-03-01'),"
                  " (4, '2024-03-01 00:00:00'), (5, '2024-03-02'), (6, '2024-03-02 00:00:00')",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Each case is a Jet WHERE clause and the IDs it must select, in ascending order, separated by
    // single spaces.
    const struct
    {
        const char *where, *ids;
    } cases[] = {
        {"x >= #2024/03/01#", "3 4 5 6"},
        {"x < #2024/03/01#", "1 2"},
        {"x <= #2024/03/01#", "1 2 3 4"},
        {"x > #2024/03/01#", "5 6"},
        {"x between #2024/03/01# and #2024/03/01#", "3 4"},
        {"#2024/03/01# <= x AND #2024/03/01# >= x", "3 4"},
    };
    // For example, x <= #2024/03/01# becomes x <= '2024-03-01 00:00:00'. As text, '2024-03-01' and
    // '2024-03-01 00:00:00' both sort at or below that bound and '2024-03-02' sorts above it, so
    // rows 1 to 4 are selected.
    for (const auto &c : cases) {
        QString sql;
        // The inner ORDER BY and group_concat turn the selected IDs into one text that can be
        // compared with ids; the translation must succeed for every case.
        ASSERT_TRUE(translateJetSql(
            QStringLiteral("SELECT group_concat(ID, ' ') FROM (SELECT ID FROM T WHERE %1 ORDER BY ID)")
                .arg(QString::fromLatin1(c.where)),
            &sql)
                        .ok());
        sqlite3_stmt *stmt = nullptr;
        // Preparing fails if the translated text is not valid SQLite SQL.
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), c.ids) << c.where;
        // Each statement is finalized before the next case prepares its own.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

// Checks the shape analysis of queries. Joins, comma-separated tables, DISTINCT and GROUP BY each
// make a query not single-table, and the last two also mark it grouped. A comma inside a subquery
// does not count against the outer query.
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
        // afterSelect is only checked to be above zero for a SELECT, and -1 for a statement
        // without one.
        EXPECT_GT(shape.afterSelect, 0) << c.sql;
        EXPECT_EQ(shape.singleTable, c.single) << c.sql;
        EXPECT_EQ(shape.grouped, c.grouped) << c.sql;
    }
    EXPECT_EQ(analyseQuery(QStringLiteral("UPDATE T SET a = 1")).afterSelect, -1);
}

} // namespace

namespace {

// One Format() case: the text as stored, the picture passed, and the text that must come back.
struct FormatCase
{
    const char *name;
    const char *stored;
    const char *picture;
    const char *shown;
};
HRB_CASE_SUITE(FormatOfStoredDates, FormatCase)

// Format() as the calendar queries call it on every row, and its neighbours:
// a date as stored is shown by the picture; what is not a date, as it is.
TEST_P(FormatOfStoredDates, ShowsTheDayOrTheTextAsItIs)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // The functions must be registered before preparing, or the prepare would fail on an unknown
    // function.
    hrb::dao::registerJetFunctions(db);
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Format(?1, ?2)", -1, &stmt, nullptr), SQLITE_OK);
    // SQLITE_STATIC is enough here because the case's strings outlive the statement.
    sqlite3_bind_text(stmt, 1, GetParam().stored, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, GetParam().picture, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), GetParam().shown);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A time in the stored text is dropped when the picture has no time part, and the picture's letter
// case does not matter. yy/m/d shows 26/3/5, without leading zeros. An impossible day or time, a
// year before 0100, or text that is not a date comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Values, FormatOfStoredDates,
    ::testing::Values(FormatCase {"DayAndTime", "2026-12-15 00:00:00", "yyyy/mm/dd", "2026/12/15"},
        FormatCase {"DayOnly", "2026-12-15", "yyyy/mm/dd", "2026/12/15"},
        FormatCase {"UpperCasePicture", "2026-12-15 00:00:00", "YYYY/MM/DD", "2026/12/15"},
        FormatCase {"TimeLeftOut", "2026-12-15 13:45:59", "yyyy/mm/dd", "2026/12/15"},
        FormatCase {"LeapDay", "2024-02-29 00:00:00", "yyyy/mm/dd", "2024/02/29"},
        FormatCase {"FirstYear", "0100-01-01 00:00:00", "yyyy/mm/dd", "0100/01/01"},
        FormatCase {"ImpossibleDayAsItIs", "2026-02-30 00:00:00", "yyyy/mm/dd", "2026-02-30 00:00:00"},
        FormatCase {"ImpossibleTimeAsItIs", "2026-12-15 25:00:00", "yyyy/mm/dd", "2026-12-15 25:00:00"},
        FormatCase {"YearBeforeTheRangeAsItIs", "0099-12-31 00:00:00", "yyyy/mm/dd", "0099-12-31 00:00:00"},
        FormatCase {"NotADate", "abc", "yyyy/mm/dd", "abc"},
        FormatCase {"OtherPicture", "2026-12-15 13:45:59", "yyyy/mm/dd hh:nn:ss", "2026/12/15 13:45:59"},
        FormatCase {"ShortPicture", "2026-03-05 00:00:00", "yy/m/d", "26/3/5"}),
    hrb::test::byCaseName);

} // namespace

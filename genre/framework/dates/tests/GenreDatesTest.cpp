/*
 * Checks the shared date routines: recurrence expansion case by case, month lengths, same-day
 * removal, parameter replacement, the period fields found in queries, and NarrowToPeriod on real
 * data files. The file tests create a table in a temporary data file through CHrbDaoRecordSet.
 * They expand each row as the calendar does with HrbParseDateText, DefaultToToday,
 * GetCorrespondedDates and RemoveDate, and compare the narrowed query's result with the whole
 * table's. The helpers d and texts turn date text into DateTime and back.
 */
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/dates/TextRoutines.h"

#include "db/HrbDaoRecordSet.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/PrintText.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using hrb::DateTime;

namespace {
// The parse result is not checked; every text the tests pass here is a valid date.
DateTime d(const char *text)
{
    DateTime value;
    value.parseDateTime(QString::fromLatin1(text));
    return value;
}

// "%Y/%m/%d" pads month and day, so a case written "2004/1/31" is expected back as "2004/01/31".
QStringList texts(const QList<DateTime> &dates)
{
    QStringList out;
    for (const DateTime &date : dates)
        out.append(date.format(QStringLiteral("%Y/%m/%d")));
    return out;
}
} // namespace

// One row of the recurrence table: the event's base, kind and interval base, the period, and the
// dates expected.
struct RecurrenceCase
{
    const char *name;
    const char *base;
    int kind;
    const char *intervalBase;
    const char *from;
    const char *to;
    const char *expected; // dates joined by blanks
};

HRB_CASE_SUITE(CorrespondedDates, RecurrenceCase)

TEST_P(CorrespondedDates, DatesInsideThePeriod)
{
    const RecurrenceCase &c = GetParam();
    QList<DateTime> out {DateTime(1999, 1, 1)}; // emptied first
    const int n = CHrbGenreModuleDates::GetCorrespondedDates(
        d(c.base), c.kind, d(c.intervalBase), d(c.from), d(c.to), out);
    const QString expected = QString::fromLatin1(c.expected);
    // An empty expected text means no dates; splitting it would give one empty string instead.
    const QStringList want = expected.isEmpty() ? QStringList() : expected.split(u' ');
    EXPECT_EQ(texts(out), want);
    EXPECT_EQ(n, want.size());
}

// Worked cases. A monthly 31st gives each month's last day. A yearly 29 February gives the 28th
// from 2001 to 2003. Every 3 months from 2003/05 meets 2004 in February, May, August and November.
// Kind 13 gives nothing. A base after the period gives nothing, and a base inside it cuts the
// dates before it. A yearly date takes its month and day, 7 July, from the interval base.
INSTANTIATE_TEST_SUITE_P(Cases, CorrespondedDates,
    ::testing::Values(
        RecurrenceCase {"monthly_on_31st_falls_on_month_end", "2004/1/31", 1, "2000/12/31", "2004/1/1",
            "2004/6/30", "2004/01/31 2004/02/29 2004/03/31 2004/04/30 2004/05/31 2004/06/30"},
        RecurrenceCase {"yearly_29_february", "2000/2/29", -1, "2000/2/29", "2001/1/1", "2004/12/31",
            "2001/02/28 2002/02/28 2003/02/28 2004/02/29"},
        RecurrenceCase {"every_3_months_jumps_into_the_period", "2003/5/10", 3, "2000/12/10", "2004/1/1",
            "2004/12/31", "2004/02/10 2004/05/10 2004/08/10 2004/11/10"},
        RecurrenceCase {"once_inside", "2004/3/3", 0, "2004/3/3", "2004/1/1", "2004/12/31", "2004/03/03"},
        RecurrenceCase {"once_outside", "2003/3/3", 0, "2003/3/3", "2004/1/1", "2004/12/31", ""},
        RecurrenceCase {"kind_13_gives_nothing", "2004/3/3", 13, "2004/3/3", "2004/1/1", "2004/12/31", ""},
        RecurrenceCase {"period_before_base", "2005/3/3", 1, "2000/12/3", "2004/1/1", "2004/12/31", ""},
        RecurrenceCase {"nothing_before_base", "2004/6/15", 1, "2000/12/15", "2004/1/1", "2004/8/31",
            "2004/06/15 2004/07/15 2004/08/15"},
        RecurrenceCase {"yearly_follows_interval_month", "2004/1/1", -1, "2000/7/7", "2004/1/1", "2005/12/31",
            "2004/07/07 2005/07/07"}),
    hrb::test::byCaseName);

TEST(GenreDates, LastDayOfMonth)
{
    // 2100 is divisible by 4 yet not a leap year; 2000 is one, being divisible by 400. December
    // 9999 still has its 31 days.
    EXPECT_EQ(CHrbGenreModuleDates::GetLastDayOfMonth(2100, 2), 28);
    EXPECT_EQ(CHrbGenreModuleDates::GetLastDayOfMonth(2000, 2), 29);
    EXPECT_EQ(CHrbGenreModuleDates::GetLastDayOfMonth(9999, 12), 31);
}

TEST(GenreDates, RemoveDateMatchesTheDayOnly)
{
    // The first entry carries 10:00 and still goes with the bare date, as does the third; the
    // second call finds nothing left.
    QList<DateTime> dates {DateTime(2004, 1, 1, 10), DateTime(2004, 1, 2), DateTime(2004, 1, 1)};
    EXPECT_TRUE(CHrbGenreModuleDates::RemoveDate(dates, DateTime(2004, 1, 1)));
    EXPECT_EQ(texts(dates), QStringList {QStringLiteral("2004/01/02")});
    EXPECT_FALSE(CHrbGenreModuleDates::RemoveDate(dates, DateTime(2004, 1, 1)));
}

struct ReplaceCase
{
    const char *name;
    const char *query;
    const char *expected;
};

HRB_CASE_SUITE(ReplaceDateParameter, ReplaceCase)

TEST_P(ReplaceDateParameter, BracketedNamesBecomeDateLiterals)
{
    // Every case uses 2004/01/01 as from and 2004/12/31 as to, so each result shows which of the
    // two replaced a name.
    EXPECT_EQ(CHrbGenreModuleDates::ReplaceDateParameter(QString::fromLatin1(GetParam().query),
                  QStringLiteral("2004/01/01"), QStringLiteral("2004/12/31")),
        QString::fromLatin1(GetParam().expected));
}

// Any bracketed name other than FromDate becomes the end date, and an unclosed bracket drops the
// rest of the query after its "#".
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceDateParameter,
    ::testing::Values(ReplaceCase {"between", "where D between [FromDate] and [ToDate]",
                          "where D between #2004/01/01# and #2004/12/31#"},
        ReplaceCase {"only_to_date", "[ToDate]", "#2004/12/31#"},
        ReplaceCase {"other_name_is_the_end", "x < [Until]", "x < #2004/12/31#"},
        ReplaceCase {"unclosed_drops_the_rest", "a [FromDate", "a #"}, ReplaceCase {"empty", "", ""}),
    hrb::test::byCaseName);

struct PeriodFieldCase
{
    const char *name;
    const char *query;
    QStringList fields;
};
HRB_CASE_NAME(PeriodFieldCase)

class PeriodFields : public ::testing::TestWithParam<PeriodFieldCase>
{ };

// The fields a calendar query selects by period, for the indexes that let
// a month read only its own rows.
TEST_P(PeriodFields, AreTheMainTablesFieldsBeforeBetweenFromDate)
{
    EXPECT_EQ(
        CHrbGenreModuleDates::PeriodFields({QString::fromLatin1(GetParam().query)}, QStringLiteral("EV")),
        GetParam().fields);
}

// The field is found plain, qualified by the main table in any case, inside nested parentheses,
// bracketed, after another condition, or twice. A detail table's field, a query with no between,
// and bounds in the other order give none.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodFields,
    ::testing::Values(
        PeriodFieldCase {"Plain", "SELECT ID FROM EV where Day between [FromDate] and [ToDate]", {"Day"}},
        PeriodFieldCase {"QualifiedByTheMainTable",
            "SELECT ID FROM EV where ev.Day  Between [FromDate] and [ToDate]", {"Day"}},
        PeriodFieldCase {"JetParentheses",
            "SELECT ID FROM EV WHERE (((EV.Day) Between [FromDate] and [ToDate]) AND ((EV.Flag)<>0))",
            {"Day"}},
        PeriodFieldCase {
            "Bracketed", "SELECT ID FROM EV where [Due-Day] between [FromDate] and [ToDate]", {"Due-Day"}},
        PeriodFieldCase {"AfterANotifyCondition",
            "SELECT ID FROM EV where (Flag <> 0) and (Day between [FromDate] and [ToDate])", {"Day"}},
        PeriodFieldCase {"TwoPeriods",
            "SELECT ID FROM EV where Day between [FromDate] and [ToDate] or Due between [FromDate] and "
            "[ToDate]",
            {"Day", "Due"}},
        PeriodFieldCase {"DetailTable",
            "SELECT ID FROM EV, EV_LIST where EV_LIST.Day between [FromDate] and "
            "[ToDate]",
            {}},
        PeriodFieldCase {"Recurring", "SELECT ID, Format(Day, \"yyyy/mm/dd\"), Base, Kind, Flag FROM EV", {}},
        PeriodFieldCase {"OtherBound", "SELECT ID FROM EV where Day between [ToDate] and [FromDate]", {}}),
    hrb::test::byCaseName);

// The narrowed calendar query run on a data file: the records that can
// have a date in the period come back, the others stay in the file.
TEST(NarrowToPeriod, KeepsWhatCanFallIntoThePeriod)
{
    QTemporaryDir dir;
    const QByteArray file = dir.filePath(QStringLiteral("n.hrb")).toUtf8();
    CHrbDaoRecordSet set;
    ASSERT_TRUE(set.OpenDB(file.constData(), "pw"));
    // Rows 1 to 4 and 8 probe March's edges. Row 5 is a monthly record since 2001, row 6 has no
    // date, row 7 has Flag 0 and row 8 a NULL kind.
    ASSERT_TRUE(set.m_pDaoDB->ExceteSQL(
        "CREATE TABLE EV (ID INTEGER PRIMARY KEY, Day DATETIME, Name VARCHAR(20), Base DATETIME, Kind "
        "INTEGER, "
        "Flag INTEGER);"
        "INSERT INTO EV VALUES (1, #2024/03/10#, 'inside', NULL, 0, 1);"
        "INSERT INTO EV VALUES (2, #2024/02/29#, 'day before', NULL, 0, 1);"
        "INSERT INTO EV VALUES (3, #2024/04/01#, 'day after', NULL, 0, 1);"
        "INSERT INTO EV VALUES (4, #2024/03/31#, 'last day', NULL, 0, 1);"
        "INSERT INTO EV VALUES (5, #2001/01/15#, 'monthly since 2001', #2001/01/15#, 1, 1);"
        "INSERT INTO EV VALUES (6, NULL, 'no date: today', NULL, 0, 1);"
        "INSERT INTO EV VALUES (7, #2024/03/03#, 'not notified', NULL, 0, 0);"
        "INSERT INTO EV VALUES (8, #2024/03/01#, 'first day', NULL, NULL, 1);"))
        << set.m_pDaoDB->GetErrorMsg();
    // Narrows to March 2024, runs the query and collects each row's Name column, index 2.
    auto names = [&](const QString &query) {
        const QString sql = CHrbGenreModuleDates::NarrowToPeriod(query, d("2024/03/01"), d("2024/03/31"));
        QStringList out;
        long n = 0;
        if (set.OpenRS(sql) && set.GetRecCount(&n)) {
            QStringList row;
            for (long k = 0; k < n; ++k) {
                if (set.GetRecValue(k, &row, 0))
                    out.append(row.value(2));
            }
        }
        set.CloseRS();
        return out;
    };
    const QString all = QStringLiteral(
        "SELECT ID, Format(Day, \"yyyy/mm/dd\"), Name, Format(Base, \"yyyy/mm/dd\"), Kind, Flag FROM EV");
    // The days just before and after March drop out. The monthly record, the dateless one, the
    // NULL kind on 1 March and, with no Flag condition, the unnotified one all stay.
    EXPECT_EQ(names(all),
        QStringList(
            {"inside", "last day", "monthly since 2001", "no date: today", "not notified", "first day"}));
    // The query's own lowercase where makes the narrowing append with AND, so the Flag 0 record
    // goes.
    EXPECT_EQ(names(all + QStringLiteral(" where Flag <> 0")),
        QStringList({"inside", "last day", "monthly since 2001", "no date: today", "first day"}));
    set.CloseDB();
}

// Every kind of recurrence, base dates at month ends and leap days, interval
// bases in other months or missing, dates written elsewhere without their
// time, over periods of a day, a week across two months, a month, a quarter
// across a year's end and two years, and the last day, week, month and year
// the calendar can show: the narrowed query leaves out only records that
// have no date in the period, so the calendar shows what it showed reading
// them all.
TEST(NarrowToPeriod, LeavesOutOnlyRecordsWithoutADateInThePeriod)
{
    // Today is fixed at 2024/03/15, so rows without a date expand to the same day in both runs.
    hrb::test::FixedClock clock(QDate(2024, 3, 15));
    QTemporaryDir dir;
    const QByteArray file = dir.filePath(QStringLiteral("r.hrb")).toUtf8();
    CHrbDaoRecordSet set;
    ASSERT_TRUE(set.OpenDB(file.constData(), "pw"));
    ASSERT_TRUE(set.m_pDaoDB->ExceteSQL("CREATE TABLE EV (ID INTEGER PRIMARY KEY, Day DATETIME, Name "
                                        "VARCHAR(20), Base DATETIME, Kind INTEGER, Flag INTEGER)"));
    // '2024-03-01' is a date as a file edited outside the program holds it.
    const QStringList days {"#2023/01/31#", "#2023/11/15#", "#2024/02/29#", "#2024/03/10#", "#2024/06/30#",
        "#2025/01/01#", "'2024-03-01'", "'2024-02-01'", "#9999/12/31#", "#9999/11/30#", "NULL"};
    // An empty base means the row's own day is used; the others are a leap day, a year end, a
    // plain date and a date stored without time.
    const QStringList bases {"", "#2020/02/29#", "#2019/12/31#", "#2022/07/04#", "'2023-03-01'", "NULL"};
    int id = 0;
    QStringList inserts;
    // Nine kinds by eleven days by six bases give 594 rows, all with Flag 1; kind 13 gives no
    // dates at all.
    for (int kind : {0, 1, 2, 3, 5, 6, 12, -1, 13}) {
        for (const QString &day : days) {
            for (const QString &base : bases) {
                inserts << QStringLiteral("INSERT INTO EV VALUES (%1, %2, 'r', %3, %4, 1)")
                               .arg(++id)
                               .arg(day, base.isEmpty() ? day : base)
                               .arg(kind);
            }
        }
    }
    ASSERT_TRUE(set.m_pDaoDB->ExceteSQL(inserts.join(u';').toUtf8().constData()))
        << set.m_pDaoDB->GetErrorMsg();
    const QString all = QStringLiteral(
        "SELECT ID, Format(Day, \"yyyy/mm/dd\"), Name, Format(Base, \"yyyy/mm/dd\"), Kind, Flag FROM EV");
    // Record ID and its dates, as the calendar makes them from a row.
    auto datesOf = [&](const QString &sql, const DateTime &from, const DateTime &to) {
        QMap<int, QStringList> out;
        long n = 0;
        EXPECT_TRUE(set.OpenRS(sql) && set.GetRecCount(&n)) << set.GetErrorMsg() << sql.toStdString();
        QStringList row;
        for (long k = 0; k < n; ++k) {
            if (!set.GetRecValue(k, &row, 0))
                continue;
            // Copies, because HrbParseDateText cuts the text it is given.
            QString dayText = row[1], baseText = row[3];
            DateTime day = HrbParseDateText(dayText), base = HrbParseDateText(baseText);
            CHrbGenreModuleDates::DefaultToToday(day);
            CHrbGenreModuleDates::DefaultToToday(base);
            const int kind = row[4].toInt();
            QList<DateTime> dates;
            CHrbGenreModuleDates::GetCorrespondedDates(day, kind, base, from, to, dates);
            if (kind != 0)
                CHrbGenreModuleDates::RemoveDate(dates, day);
            if (!dates.isEmpty())
                out[row[0].toInt()] = texts(dates);
        }
        set.CloseRS();
        return out;
    };
    // A day, a week across February and March, a month, a quarter across the year's end, two
    // years, leap February, March's first day and week, and the last day, week, month and year up
    // to 9999/12/31.
    const struct
    {
        const char *from, *to;
    } periods[] = {{"2024/03/31", "2024/03/31"}, {"2024/02/26", "2024/03/03"}, {"2024/03/01", "2024/03/31"},
        {"2024/11/01", "2025/01/31"}, {"2023/01/01", "2024/12/31"}, {"2024/02/01", "2024/02/29"},
        {"2024/03/01", "2024/03/01"}, {"2024/03/01", "2024/03/07"}, {"9999/12/31", "9999/12/31"},
        {"9999/12/27", "9999/12/31"}, {"9999/12/01", "9999/12/31"}, {"9999/01/01", "9999/12/31"}};
    for (const auto &p : periods) {
        const DateTime from = d(p.from), to = d(p.to);
        const QMap<int, QStringList> shown = datesOf(all, from, to);
        // Each period must show something, or the comparison below would prove nothing.
        EXPECT_FALSE(shown.isEmpty());
        const QString narrowed = CHrbGenreModuleDates::NarrowToPeriod(all, from, to);
        // The narrowed query must give exactly the same IDs and dates as reading every row.
        EXPECT_EQ(datesOf(narrowed, from, to), shown) << p.from << " - " << p.to;
        long read = 0;
        // read is the number of rows the narrowed query returns.
        ASSERT_TRUE(set.OpenRS(narrowed) && set.GetRecCount(&read));
        set.CloseRS();
        // By 9999 every recurring record has begun and most can fall in.
        if (from.year() == to.year() && to.year() < 9999) {
            EXPECT_LT(read, id / 2) << "most records are left in the file";
        }
    }
    set.CloseDB();
}

// A period query finds a date on its first and its last day whether the
// file holds it with its time or, written elsewhere, without.
TEST(PeriodQuery, FindsDatesStoredWithOrWithoutTheirTime)
{
    QTemporaryDir dir;
    const QByteArray file = dir.filePath(QStringLiteral("p.hrb")).toUtf8();
    CHrbDaoRecordSet set;
    ASSERT_TRUE(set.OpenDB(file.constData(), "pw"));
    // Rows 1 to 4 hold March's first and last day with and without a time. Row 5 is the day before
    // and row 6 the day after. Rows 7 and 8 hold the last day there is, in both forms.
    ASSERT_TRUE(set.m_pDaoDB->ExceteSQL("CREATE TABLE EV (ID INTEGER PRIMARY KEY, Day DATETIME);"
                                        "INSERT INTO EV VALUES (1, '2024-03-01');"
                                        "INSERT INTO EV VALUES (2, '2024-03-01 00:00:00');"
                                        "INSERT INTO EV VALUES (3, '2024-03-31');"
                                        "INSERT INTO EV VALUES (4, '2024-03-31 00:00:00');"
                                        "INSERT INTO EV VALUES (5, '2024-02-29');"
                                        "INSERT INTO EV VALUES (6, '2024-04-01 00:00:00');"
                                        "INSERT INTO EV VALUES (7, '9999-12-31');"
                                        "INSERT INTO EV VALUES (8, '9999-12-31 00:00:00');"))
        << set.m_pDaoDB->GetErrorMsg();
    // A row with 00:00:00 on the last day is still found, and 9999/12/31 finds both of its rows.
    const struct
    {
        const char *name, *from, *to;
        QStringList found;
    } cases[] = {
        {"month", "2024/03/01", "2024/03/31", {"1", "2", "3", "4"}},
        {"first day", "2024/03/01", "2024/03/01", {"1", "2"}},
        {"last day", "2024/03/31", "2024/03/31", {"3", "4"}},
        {"across the month's start", "2024/02/29", "2024/03/01", {"1", "2", "5"}},
        {"last day there is", "9999/12/31", "9999/12/31", {"7", "8"}},
    };
    for (const auto &c : cases) {
        // The query is built as the calendar builds it: HrbDayText writes the bounds and
        // ReplaceDateParameter puts them in.
        const QString sql = CHrbGenreModuleDates::ReplaceDateParameter(
            QStringLiteral("SELECT ID, Format(Day, \"yyyy/mm/dd\") FROM EV where Day between [FromDate] and "
                           "[ToDate] ORDER BY ID"),
            HrbDayText(d(c.from)), HrbDayText(d(c.to)));
        QStringList found;
        long n = 0;
        EXPECT_TRUE(set.OpenRS(sql) && set.GetRecCount(&n)) << c.name << ": " << set.GetErrorMsg();
        QStringList row;
        for (long k = 0; k < n; ++k) {
            if (set.GetRecValue(k, &row, 0))
                found.append(row[0]);
        }
        set.CloseRS();
        EXPECT_EQ(found, c.found) << c.name;
    }
    set.CloseDB();
}

// Queries of another shape are run as they are.
TEST(NarrowToPeriod, LeavesOtherShapesAlone)
{
    // Two commas where four are needed, an ORDER BY, a top-level OR, and a DELETE: each query
    // comes back as it was.
    for (const char *query :
        {"SELECT ID, Day, Kind FROM EV", "SELECT ID, Day, Name, Base, Kind, Flag FROM EV ORDER BY Day",
            "SELECT ID, Day, Name, Base, Kind, Flag FROM EV where Flag <> 0 or Kind = 1", "DELETE FROM EV"}) {
        EXPECT_EQ(CHrbGenreModuleDates::NarrowToPeriod(
                      QString::fromLatin1(query), d("2024/03/01"), d("2024/03/31")),
            QString::fromLatin1(query));
    }
}

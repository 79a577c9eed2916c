/*
 * Runs CHrbGenreRecordSet::CreateGenreTable against a temporary data file under a fixed clock. The
 * tests check five behaviours: a fresh file gains the four tables with their version rows, code
 * row and print rows; a second run writes nothing; a dropped table is recreated on its own; a
 * default row that fails rolls back its whole table; and the calendar indexes are made and used by
 * the engine's query plan. Every helper opens and closes its own record set, as separate program
 * starts would.
 */
#include "genre/framework/tables/GenreRecordSet.h"
#include "platform/dao/Connection.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/TableDef.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/TempProgramFolder.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// ID plus three data fields, so FAKE_CTRL gets three Integer columns, one for each of the three
// codes in spec().
const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 4, HRB_AUTOINCREMENT},
    {"HealthDay", HRB_DATE, 8, 0},
    {"Weight", HRB_SINGLE, 4, 0},
    {"Memo ", HRB_MEMO, 0, 0}, // a trailing blank, as some genres write them
    {nullptr, 0, 0, 0},
};

// Static, because CHrbGenreRecordSet keeps only a reference to its spec, which must outlive every
// record set made from it.
const HrbGenreTableSpec &spec()
{
    static const HrbGenreTableSpec s {
        "FAKE",
        kFields,
        {QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("12")},
        {{QStringLiteral("日付"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
             QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("0"), QStringLiteral("0"),
             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")},
            {QStringLiteral("体重"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2")}},
    };
    return s;
}

class GenreTables : public ::testing::Test
{
protected:
    // The values of one 0-based field over every row the query returns; empty when the file or the
    // query cannot be opened.
    QStringList column(const QString &sql, int field)
    {
        CHrbDaoRecordSet rs(file.constData(), password.constData());
        QStringList values;
        if (rs.OpenDB() && rs.OpenRS(sql))
            rs.GetRecValue(field, &values, 0);
        rs.CloseRS();
        rs.CloseDB();
        return values;
    }
    int create()
    {
        CHrbGenreRecordSet rs(spec(), file.constData(), password.constData());
        return rs.CreateGenreTable(file.data(), password.data());
    }

    hrb::test::TempProgramFolder folder;
    // The fixed time is what every version row's CreateDate must read back as.
    hrb::test::FixedClock clock {QDateTime(QDate(2004, 3, 7), QTime(9, 5, 0))};
    QByteArray file = folder.dataFile().toLocal8Bit();
    QByteArray password = "kopfet-7.3";
};

} // namespace

TEST_F(GenreTables, FreshFileGainsTheQuartetWithVersionRows)
{
    ASSERT_EQ(create(), 1);
    // Field 1 is TableName, and the tables appear in the order they are created: main, CTRL,
    // PRINT_CTRL, SORT.
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM VERSIONMANAGE"), 1),
        QStringList({QStringLiteral("FAKE"), QStringLiteral("FAKE_CTRL"), QStringLiteral("FAKE_PRINT_CTRL"),
            QStringLiteral("FAKE_SORT")}));
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM VERSIONMANAGE"), 3), QStringList(4, QStringLiteral("2")));
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM VERSIONMANAGE"), 4), QStringList(4, QStringLiteral("1")));
    // The creation time stays with the date (it used to read 00:00:00).
    EXPECT_EQ(
        column(QStringLiteral("SELECT Format(CreateDate, \"yyyy/mm/dd hh:nn:ss\") FROM VERSIONMANAGE"), 0),
        QStringList(4, QStringLiteral("2004/03/07 09:05:00")));
    // The code row is added without an ID, so the third code "12" lands in field 2.
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM FAKE_CTRL"), 2), QStringList {QStringLiteral("12")});
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM FAKE_PRINT_CTRL"), 1),
        QStringList({QStringLiteral("日付"), QStringLiteral("体重")}));
    // The field created with a trailing blank is found without it.
    EXPECT_TRUE(column(QStringLiteral("SELECT Memo FROM FAKE"), 0).isEmpty());
}

TEST_F(GenreTables, SecondStartWritesNothing)
{
    ASSERT_EQ(create(), 1);
    // Every table now exists, so CreateOneTable reports Existed for each and nothing is added, as
    // the counts below show.
    ASSERT_EQ(create(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM VERSIONMANAGE"), 1).size(), 4);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM FAKE_CTRL"), 0).size(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM FAKE_PRINT_CTRL"), 0).size(), 2);
}

TEST_F(GenreTables, MissingSortTableAloneIsAdded)
{
    ASSERT_EQ(create(), 1);
    {
        CHrbDaoDB db(file.constData(), password.constData());
        ASSERT_EQ(db.OpenDB(), 1);
        // With only FAKE_SORT gone, the rerun creates it alone: one version row more (5) and the
        // print rows stay at 2.
        ASSERT_EQ(db.ExceteSQL("DROP TABLE FAKE_SORT"), 1);
        db.CloseDB();
    }
    ASSERT_EQ(create(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM VERSIONMANAGE"), 1).size(), 5);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM FAKE_PRINT_CTRL"), 0).size(), 2);
}

// A default row that cannot be written used to leave the print table behind
// without its rows, and only a missing table is ever created again.
TEST_F(GenreTables, FailedDefaultRowLeavesNoHalfTable)
{
    HrbGenreTableSpec broken = spec();
    // The second text goes to the Boolean IsPrintField, so AppendRow fails and the PRINT_CTRL
    // transaction rolls back, taking its version row with it.
    broken.printCtrlRows.append({QStringLiteral("壊れた行"), QStringLiteral("not a boolean")});
    {
        CHrbGenreRecordSet rs(broken, file.constData(), password.constData());
        EXPECT_EQ(rs.CreateGenreTable(file.data(), password.data()), 0);
    }
    // FAKE and FAKE_CTRL were committed in their own transactions before the failure, so they
    // stay.
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM VERSIONMANAGE"), 1),
        QStringList({QStringLiteral("FAKE"), QStringLiteral("FAKE_CTRL")}));
    // Because PRINT_CTRL was rolled back it is missing, so the next run creates it with both
    // default rows.
    ASSERT_EQ(create(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM FAKE_PRINT_CTRL"), 1),
        QStringList({QStringLiteral("日付"), QStringLiteral("体重")}));
}

namespace {

// The plan the engine takes for a query of the callers' dialect.
QString planOf(const QString &file, const QByteArray &password, const QString &jetSql)
{
    // Column 3 of each EXPLAIN QUERY PLAN row is its detail text; "<failed>" marks an open or a
    // translation that failed.
    hrb::dao::Connection c;
    QString sql;
    if (!c.open(file, password) || !hrb::dao::translateJetSql(jetSql, &sql))
        return QStringLiteral("<failed>");
    sqlite3_stmt *stmt = nullptr;
    QStringList steps;
    if (sqlite3_prepare_v2(c.handle(), ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &stmt, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    }
    sqlite3_finalize(stmt);
    return steps.join(u'\n');
}

} // namespace

// A month of the calendar reads the rows of its dates through an index, and
// finds their sort rows through another, instead of reading both tables
// whole; a file made before the indexes gains them at the next start.
TEST_F(GenreTables, CalendarDatesAreIndexedInAFormTheFileCheckAccepts)
{
    HrbGenreTableSpec dated = spec();
    dated.calendarDateFields = {QStringLiteral("HealthDay")};
    auto createDated = [&] {
        CHrbGenreRecordSet rs(dated, file.constData(), password.constData());
        return rs.CreateGenreTable(file.data(), password.data());
    };
    ASSERT_EQ(create(), 1);
    const QString month
        = QStringLiteral("SELECT FAKE_SORT.DataID, FAKE.Weight FROM FAKE_SORT INNER JOIN FAKE ON "
                         "FAKE_SORT.SortIndex = FAKE.ID where HealthDay between #2004/03/01# and "
                         "#2004/03/31#");
    {
        CHrbDaoDB db(file.constData(), password.constData());
        ASSERT_EQ(db.OpenDB(), 1);
        // ExceteSQL returning 0 shows that the plain spec made no HealthDay index; the SortIndex
        // index is made regardless of the spec.
        ASSERT_EQ(db.ExceteSQL("DROP INDEX FAKE_HealthDay"), 0) << "none before";
    }
    ASSERT_EQ(createDated(), 1);
    // The second run must succeed too, because IF NOT EXISTS skips indexes that are already there.
    ASSERT_EQ(createDated(), 1);
    const QString plan = planOf(folder.dataFile(), password, month);
    EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX FAKE_HealthDay"))) << plan.toStdString();
    EXPECT_TRUE(plan.contains(QStringLiteral("INDEX FAKE_SORT_SortIndex"))) << plan.toStdString();
    hrb::dao::Connection c;
    ASSERT_TRUE(c.open(folder.dataFile(), password).ok());
    // The schema check must accept a file that carries the extra indexes.
    const hrb::dao::Result checked = hrb::dao::checkSchema(c);
    EXPECT_TRUE(checked.ok()) << checked.text().toStdString();
    // Indexes add no version rows: only tables get them.
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM VERSIONMANAGE"), 1).size(), 4) << "no table is new";
}

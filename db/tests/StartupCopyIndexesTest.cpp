#include "DaoTestSupport.h"

#include "db/StartupCopy.h"

#include "platform/dao/Connection.h"
#include "platform/dao/TableDef.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/QueryRows.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <gtest/gtest.h>

using hrb::test::kPassword;

namespace {

// Field types and the self-numbering attribute, as the record set takes them.
constexpr short kLong = 4, kDate = 8, kText = 10;
constexpr long kCounts = 0x10;

QByteArray copyBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The rows of a query on file, as "a|b|c" texts.
QStringList queryRows(const QString &file, const char *sql)
{
    return hrb::test::queryRows(file, kPassword, sql);
}

QStringList namedIndexes(const QString &file)
{
    return queryRows(
        file, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
}

// Every record of the two tables the copy has.
QStringList eventRecords(const QString &file)
{
    return queryRows(file, "SELECT * FROM EV ORDER BY ID")
        + queryRows(file, "SELECT * FROM EV_SORT ORDER BY DataID");
}

// A data file as a genre leaves it, the start-up copy taken before the
// calendar's indexes were made in it, and a table made after the copy.
class StartupCopyIndexes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(data.toUtf8().constData(), kPassword)) << rs.GetErrorMsg();
        ASSERT_TRUE(hrb::test::createTable(
            rs, "EV", {{"ID", kLong, 4, kCounts}, {"Day", kDate, 8, 0}, {"Name", kText, 20, 0}}));
        ASSERT_TRUE(hrb::test::createTable(
            rs, "EV_SORT", {{"DataID", kLong, 4, kCounts}, {"SortIndex", kLong, 4, 0}}, {"DataID"}));
        for (int i = 1; i <= 50; ++i) {
            ASSERT_TRUE(rs.m_pDaoDB->ExceteSQL(
                QStringLiteral("INSERT INTO EV (Day, Name) VALUES (#2024/03/%1#, '記録%2');"
                               "INSERT INTO EV_SORT (SortIndex) VALUES (%2)")
                    .arg(i % 28 + 1)
                    .arg(i)
                    .toUtf8()
                    .constData()))
                << rs.GetErrorMsg();
        }
        rs.CloseDB();
        ASSERT_TRUE(QFile::copy(data, copy));
        records = eventRecords(copy);
        ASSERT_EQ(records.size(), 100);
        ASSERT_TRUE(rs.OpenDB(data.toUtf8().constData(), kPassword));
        ASSERT_TRUE(hrb::test::createTable(rs, "NEWER", {{"ID", kLong, 4, kCounts}}));
        for (const char *sql : {"CREATE INDEX [EV_Day] ON [EV] ([Day])",
                 "CREATE INDEX [EV_SORT_SortIndex] ON [EV_SORT] ([SortIndex])",
                 "CREATE INDEX [NEWER_ID] ON [NEWER] ([ID])"})
            ASSERT_TRUE(rs.m_pDaoDB->ExceteSQL(sql)) << rs.GetErrorMsg();
        rs.CloseDB();
        ASSERT_EQ(namedIndexes(copy), QStringList());
    }
    void TearDown() override { hrb::files::setFaultHook({}); }

    QStringList folderFiles() const
    {
        return QDir(folder.dataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    hrb::test::TempProgramFolder folder;
    const QString data = folder.dataFile();
    const QString copy = hrb::startupCopyPath(folder.dataFile());
    QStringList records;
};

} // namespace

// The copy gains the indexes of the tables it has, and nothing else: the
// same records, a schema the start-up check accepts, no file left beside it.
// Asked again, it has them and is left as it is.
TEST_F(StartupCopyIndexes, CopyGainsTheIndexesOfItsTablesAndKeepsItsRecords)
{
    const hrb::Status s = hrb::db::addIndexesToStartupCopy(data, kPassword);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(namedIndexes(copy), QStringList({"EV_Day", "EV_SORT_SortIndex"}));
    EXPECT_EQ(eventRecords(copy), records);
    EXPECT_EQ(queryRows(copy, "SELECT count(*) FROM sqlite_master WHERE name = 'NEWER'"), QStringList({"0"}));
    hrb::dao::Connection c;
    ASSERT_TRUE(c.open(copy, kPassword).ok());
    EXPECT_TRUE(hrb::dao::checkSchema(c).ok());
    EXPECT_TRUE(c.passesQuickCheck());
    c.close();
    EXPECT_EQ(folderFiles(), QStringList({"default.BAK", "default.hrb"}));

    const QByteArray indexed = copyBytes(copy);
    ASSERT_TRUE(hrb::db::addIndexesToStartupCopy(data, kPassword).ok());
    EXPECT_EQ(copyBytes(copy), indexed);
}

namespace {

struct CopyFault
{
    const char *name;
    const char *step; // the file step refused
    const char *path; // on a file whose name matches
};
HRB_CASE_FIXTURE(StartupCopyFault, StartupCopyIndexes, CopyFault)

} // namespace

// Whatever step fails, the copy is the file it was, and the work file is
// gone.
TEST_P(StartupCopyFault, LeavesTheCopyAsItWas)
{
    const QByteArray before = copyBytes(copy);
    const CopyFault f = GetParam();
    const QRegularExpression pattern(QString::fromLatin1(f.path));
    hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        return step == QLatin1String(f.step) && pattern.match(path.section(u'/', -1)).hasMatch();
    });
    EXPECT_FALSE(hrb::db::addIndexesToStartupCopy(data, kPassword).ok());
    hrb::files::setFaultHook({});
    EXPECT_EQ(copyBytes(copy), before);
    EXPECT_EQ(folderFiles(), QStringList({"default.BAK", "default.hrb"}));
}

INSTANTIATE_TEST_SUITE_P(Steps, StartupCopyFault,
    ::testing::Values(CopyFault {"CopyNotCopied", "copy", "^default\\.BAK$"},
        CopyFault {"WorkFileFull", "write", "^default\\.BAK\\.hrbtmp-[0-9a-f]{8}$"},
        CopyFault {"WorkFileNotPutInPlace", "rename", "^default\\.BAK\\.hrbtmp-[0-9a-f]{8}$"}),
    hrb::test::byCaseName);

// A definition the start-up check would refuse is never carried over: the
// copy stays as it was.
TEST_F(StartupCopyIndexes, ForeignDefinitionIsNotCarriedOver)
{
    {
        hrb::dao::Connection c;
        ASSERT_TRUE(c.open(data, kPassword).ok());
        ASSERT_EQ(sqlite3_exec(c.handle(), "CREATE INDEX \"EV_Name\" ON \"EV\" (\"Name\") WHERE \"Day\" > 0",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    const QByteArray before = copyBytes(copy);
    EXPECT_FALSE(hrb::db::addIndexesToStartupCopy(data, kPassword).ok());
    EXPECT_EQ(copyBytes(copy), before);
    EXPECT_EQ(folderFiles(), QStringList({"default.BAK", "default.hrb"}));
}

// Without a start-up copy, or with an empty one (a first start), there is
// nothing to add to and nothing is made.
TEST_F(StartupCopyIndexes, NoCopyOrAnEmptyOneIsLeftAlone)
{
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_TRUE(hrb::db::addIndexesToStartupCopy(data, kPassword).ok());
    EXPECT_FALSE(QFile::exists(copy));

    {
        hrb::dao::Connection c;
        ASSERT_TRUE(c.create(copy, kPassword, hrb::dao::GeneralOrder).ok());
    }
    const QByteArray empty = copyBytes(copy);
    EXPECT_TRUE(hrb::db::addIndexesToStartupCopy(data, kPassword).ok());
    EXPECT_EQ(copyBytes(copy), empty);
}

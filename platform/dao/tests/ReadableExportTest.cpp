#include "platform/dao/Connection.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/DamagedFile.h"

#include <QDir>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <vector>

// What still reads of a damaged file is written to a new one: the copy
// stopped at the first page that did not read, and every page after it
// failed too until the engine's read of the file ended.
namespace {

using hrb::dao::Connection;

const QByteArray kExportKey = "kopfet-7.3";
constexpr int kRows = 300;
constexpr int kMemos = 5;

// A fresh file has no free pages, so the pages come in the order they are
// needed: 2 T's root, 3 the counters, 4 M's root, 5-9 the overflow of M's
// long memo, then T's leaves in row order (about 19 rows each), then the
// index on T.
void makeSource(const QString &path)
{
    Connection c;
    ASSERT_TRUE(c.create(path, kExportKey, hrb::dao::GeneralOrder).ok());
    ASSERT_EQ(sqlite3_exec(c.handle(),
                  "CREATE TABLE \"T\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Name\" VARCHAR(255));"
                  "CREATE TABLE \"M\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Memo\" LONGTEXT);"
                  "INSERT INTO M (Memo) VALUES (printf('%.20000c', 'm'));"
                  "WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM n WHERE x < 5)"
                  " INSERT INTO M (Memo) SELECT 'memo ' || x FROM n;"
                  "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300)"
                  " INSERT INTO T (Name) SELECT printf('%03d', x) || printf('%.197c', 'n') FROM n;"
                  "CREATE INDEX \"T_Name\" ON \"T\" (\"Name\");",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
}

// ID and text of every row a query reads; whole says whether it read to
// its end.
QMap<qint64, QByteArray> rowsOf(const QString &path, const char *sql, bool *whole = nullptr)
{
    QMap<qint64, QByteArray> rows;
    Connection c;
    if (!c.open(path, kExportKey))
        return rows;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(c.handle(), sql, -1, &stmt, nullptr);
    int rc = SQLITE_ERROR;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        rows.insert(sqlite3_column_int64(stmt, 0),
            QByteArray(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)), sqlite3_column_bytes(stmt, 1)));
    sqlite3_finalize(stmt);
    if (whole)
        *whole = rc == SQLITE_DONE;
    return rows;
}

struct DamageCase
{
    const char *name;
    std::vector<qint64> pages; // overwritten before the copy
    bool whole; // what the copy says
    int lostNames; // at least this many rows of T do not come over ...
    int lostNamesAtMost; // ... and at most this many
    int lostMemos;
    int emptiedMemos; // rows of M that come over with the memo empty
    std::vector<qint64> namesKept; // rows of T that must come over
    QList<QByteArray> partTables; // the tables the copy says did not read whole
};
HRB_CASE_SUITE(ReadableExport, DamageCase)

TEST_P(ReadableExport, EveryRowThatReadsComesOverAndTheCopyIsSound)
{
    const DamageCase &c = GetParam();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.hrb"));
    const QString target = dir.filePath(QStringLiteral("copy.hrb"));
    makeSource(source);
    ASSERT_FALSE(HasFatalFailure());
    const QMap<qint64, QByteArray> names = rowsOf(source, "SELECT ID, Name FROM T");
    const QMap<qint64, QByteArray> memos = rowsOf(source, "SELECT ID, Memo FROM M");
    ASSERT_EQ(names.size(), kRows);
    ASSERT_EQ(memos.size(), kMemos);
    // A negative page counts from the end.
    for (const qint64 page : c.pages)
        ASSERT_TRUE(
            hrb::test::overwritePage(source, page > 0 ? page : hrb::test::pageCount(source) + 1 + page));

    Connection from;
    ASSERT_TRUE(from.open(source, kExportKey).ok());
    const Connection::ReadableCopy copied = from.exportReadable(target, kExportKey, hrb::dao::GeneralOrder);
    from.close();
    ASSERT_TRUE(copied.result.ok()) << copied.result.text().toStdString();
    EXPECT_EQ(copied.whole, c.whole);
    EXPECT_EQ(copied.partTables, c.partTables);
    EXPECT_EQ(copied.emptiedRows.value("M"), c.emptiedMemos);
    EXPECT_EQ(copied.emptiedRows.value("T"), 0);

    Connection check;
    ASSERT_TRUE(check.open(target, kExportKey).ok());
    EXPECT_TRUE(check.passesQuickCheck());
    qint64 order = 0;
    EXPECT_TRUE(check.pragmaNumber("user_version", &order).ok());
    EXPECT_EQ(order, hrb::dao::GeneralOrder);
    check.close();

    bool namesWhole = false, memosWhole = false;
    const QMap<qint64, QByteArray> copiedNames = rowsOf(target, "SELECT ID, Name FROM T", &namesWhole);
    const QMap<qint64, QByteArray> copiedMemos = rowsOf(target, "SELECT ID, Memo FROM M", &memosWhole);
    EXPECT_TRUE(namesWhole && memosWhole);
    for (auto it = copiedNames.cbegin(); it != copiedNames.cend(); ++it)
        EXPECT_EQ(it.value(), names.value(it.key())) << "row " << it.key();
    int emptied = 0;
    for (auto it = copiedMemos.cbegin(); it != copiedMemos.cend(); ++it) {
        if (it.value().isNull() && !memos.value(it.key()).isEmpty())
            ++emptied;
        else
            EXPECT_EQ(it.value(), memos.value(it.key())) << "memo " << it.key();
    }
    EXPECT_EQ(emptied, c.emptiedMemos);
    EXPECT_GE(kRows - copiedNames.size(), c.lostNames);
    EXPECT_LE(kRows - copiedNames.size(), c.lostNamesAtMost);
    EXPECT_EQ(kMemos - copiedMemos.size(), c.lostMemos);
    for (const qint64 id : c.namesKept)
        EXPECT_TRUE(copiedNames.contains(id)) << "row " << id;
    // The index is built again over what came over.
    EXPECT_EQ(rowsOf(target, "SELECT ID, Name FROM T INDEXED BY T_Name").size(), copiedNames.size());

    // New rows continue the numbering, past rows that did not come over.
    Connection next;
    ASSERT_TRUE(next.open(target, kExportKey).ok());
    ASSERT_TRUE(next.execute(QStringLiteral("INSERT INTO T (Name) VALUES ('new')")).ok());
    EXPECT_EQ(next.lastRowNumber(), kRows + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadableExport,
    ::testing::Values(DamageCase {"SoundFile", {}, true, 0, 0, 0, 0, {1, 150, 300}, {}},
        // Rows on either side come from the walks forwards and backwards.
        DamageCase {"OneLeafOfATable", {15}, false, 1, 25, 0, 0, {1, 300}, {"T"}},
        // The rows between come only by what the index points to.
        DamageCase {"TwoLeavesOfATable", {12, 22}, false, 2, 50, 0, 0, {1, 150, 300}, {"T"}},
        // The row whose memo runs over the page comes over, its memo empty.
        DamageCase {"OverflowOfOneMemo", {7}, false, 0, 0, 0, 1, {1, 150, 300}, {"M"}},
        // The rows read whole; the index is made anew.
        DamageCase {"PageOfAnIndex", {-1}, true, 0, 0, 0, 0, {1, 150, 300}, {}}),
    hrb::test::byCaseName);

// A copy that cannot be written fails as a full disk and leaves nothing
// behind, rather than passing for a copy of what read.
TEST(ReadableExportWrite, AFullDiskFailsTheCopyAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.hrb"));
    const QString target = dir.filePath(QStringLiteral("copy.hrb"));
    makeSource(source);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(hrb::test::overwritePage(source, 15));
    const auto unhook = qScopeGuard([] { hrb::files::setFaultHook(nullptr); });
    int writes = 0;
    hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        return step == QLatin1String("write") && path.startsWith(target) && ++writes > 3;
    });

    Connection from;
    ASSERT_TRUE(from.open(source, kExportKey).ok());
    const Connection::ReadableCopy copied = from.exportReadable(target, kExportKey, hrb::dao::GeneralOrder);
    EXPECT_FALSE(copied.result.ok());
    EXPECT_EQ(copied.result.code(), hrb::dao::DiskFull) << copied.result.text().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("source.hrb")});
}

enum class Pages { Sound, OneOverwritten };

struct RefusedReadCase
{
    const char *name;
    Pages pages;
    bool refused; // the system refuses every read of the file after it opened
    Connection::PageCheck check;
};
HRB_CASE_SUITE(RefusedRead, RefusedReadCase)

// The check reports a page it could not get in the words it uses for
// damage: a sound file on a failing disk or a cut connection was taken for
// a damaged one, and set aside.
TEST_P(RefusedRead, IsNoDamage)
{
    const RefusedReadCase &c = GetParam();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.hrb"));
    makeSource(source);
    ASSERT_FALSE(HasFatalFailure());
    if (c.pages == Pages::OneOverwritten) {
        ASSERT_TRUE(hrb::test::overwritePage(source, 15));
    }
    const auto unhook = qScopeGuard([] { hrb::files::setFaultHook(nullptr); });

    Connection opened;
    ASSERT_TRUE(opened.open(source, kExportKey).ok());
    if (c.refused) {
        hrb::files::setFaultHook([&](const QString &step, const QString &path) {
            return step == QLatin1String("read") && path == source;
        });
    }
    QString why;
    EXPECT_EQ(opened.checkEveryPage(&why), c.check) << why.toStdString();
    opened.close();

    // A compaction refuses such a file as one it could not read, not as damage.
    const hrb::dao::Result compacted = hrb::dao::compactFile(
        source, dir.filePath(QStringLiteral("copy.hrb")), kExportKey, hrb::dao::GeneralOrder);
    if (c.check == Connection::PageCheck::Sound)
        EXPECT_TRUE(compacted.ok()) << compacted.text().toStdString();
    else
        EXPECT_EQ(compacted.code(), c.refused ? hrb::dao::IoError : hrb::dao::Damaged)
            << compacted.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRead,
    ::testing::Values(RefusedReadCase {"SoundFile", Pages::Sound, false, Connection::PageCheck::Sound},
        RefusedReadCase {"DamagedFile", Pages::OneOverwritten, false, Connection::PageCheck::Damaged},
        RefusedReadCase {"SoundFileReadsRefused", Pages::Sound, true, Connection::PageCheck::Failed},
        RefusedReadCase {
            "DamagedFileReadsRefused", Pages::OneOverwritten, true, Connection::PageCheck::Failed}),
    hrb::test::byCaseName);

// Every compaction of one household wrote the same first page, so that a
// journal of one copy passed for another's. Each copy, whole or of what
// read, now has a mark of its own there, set with its order tag.
TEST(ExportMark, EveryCopyHasOneOfItsOwn)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.hrb"));
    makeSource(source);
    Connection c;
    ASSERT_TRUE(c.open(source, kExportKey).ok());
    std::vector<QString> copies;
    for (int i = 0; i < 3; ++i) {
        copies.push_back(dir.filePath(QStringLiteral("copy%1.hrb").arg(i)));
        const hrb::dao::Result r = i == 2
            ? c.exportReadable(copies.back(), kExportKey, hrb::dao::JapaneseOrder).result
            : c.exportTo(copies.back(), kExportKey, hrb::dao::JapaneseOrder);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
    }
    std::vector<qint64> marks;
    for (const QString &copy : copies) {
        Connection opened;
        ASSERT_TRUE(opened.open(copy, kExportKey).ok());
        qint64 mark = 0, order = 0;
        ASSERT_TRUE(opened.pragmaNumber("application_id", &mark).ok());
        ASSERT_TRUE(opened.pragmaNumber("user_version", &order).ok());
        EXPECT_NE(mark, 0);
        EXPECT_EQ(order, hrb::dao::JapaneseOrder);
        marks.push_back(mark);
    }
    EXPECT_NE(marks[0], marks[1]);
    EXPECT_NE(marks[1], marks[2]);
    EXPECT_NE(marks[0], marks[2]);
}

} // namespace

/*
 * Tests the record-set and database objects against an encrypted data file: keys and their
 * changes, compacted copies, sets shared within a read batch, sets read in one pass, rows passed
 * to a callback, navigation, shared transactions, the SQL dialect callers send, and running out of
 * memory. The fixture keeps rs open on the data file with GOLF and GOLF_SORT created. addGolf
 * writes each card through two other sets, so GOLF_SORT's SortIndex carries the new GOLF ID that
 * the joins match on. Parameterised fixtures run one body over tables of cases named by their name
 * field.
 */
#include "DaoTestSupport.h"

#include "db/SharedReads.h"

#include "platform/core/ReadBatch.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Dynaset.h"
#include "platform/files/FileOps.h"
#include "platform/testing/AddressSpaceLimit.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TempProgramFolder.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <optional>

using hrb::test::kPassword;

namespace {

class RecordSet : public ::testing::Test
{
protected:
    // rs stays open for the whole test, and helpers such as createTable write through it; tests
    // that need the file closed call CloseDB on it.
    void SetUp() override
    {
        path = hrb::test::utf8(folder.dataFile());
        ASSERT_TRUE(rs.OpenDB(path.constData(), kPassword)) << rs.GetErrorMsg();
        // "UpdateDay " is created with a trailing blank on purpose;
        // FieldCreatedWithTrailingBlankIsFoundWithoutIt reads it back without one.
        ASSERT_TRUE(hrb::test::createTable(rs, "GOLF",
            {{"ID", 4, 0, 0x10}, {"Name", 10, 20, 0}, {"Date", 8, 0, 0}, {"SettingNotify", 1, 0, 0},
                {"UpdateDay ", 8, 0, 0}}))
            << rs.GetErrorMsg();
        // DataID is given as the key of GOLF_SORT, the column its joins order by.
        ASSERT_TRUE(hrb::test::createTable(
            rs, "GOLF_SORT", {{"DataID", 4, 0, 0x10}, {"SortIndex", 4, 0, 0}}, {"DataID"}))
            << rs.GetErrorMsg();
    }

    // Adds records with their sort rows, as a genre module writes a card.
    void addGolf(std::initializer_list<QStringList> rows)
    {
        CHrbDaoRecordSet golf, sort;
        ASSERT_TRUE(golf.OpenDB(path.constData(), kPassword));
        ASSERT_TRUE(sort.OpenDB(path.constData(), kPassword));
        ASSERT_TRUE(golf.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
        ASSERT_TRUE(sort.OpenRS(QStringLiteral("SELECT * FROM GOLF_SORT")));
        // Each row is copied because AddRecValue takes a non-const pointer to the list.
        for (QStringList row : rows) {
            ASSERT_TRUE(golf.AddRecValue(&row, 0)) << golf.GetErrorMsg();
            long n = 0;
            QStringList last;
            // The card just added is the last row of the set, so its first column is its new ID.
            // That ID becomes the single value of the sort row, whose first column is left for the
            // table to number.
            ASSERT_TRUE(golf.GetRecCount(&n));
            ASSERT_TRUE(golf.GetRecValue(n - 1, &last, 0));
            QStringList sortRow {last[0]};
            ASSERT_TRUE(sort.AddRecValue(&sortRow, 0)) << sort.GetErrorMsg();
        }
    }

    long count(CHrbDaoRecordSet &set)
    {
        // -1 when GetRecCount fails, which also fails the test through the EXPECT.
        long n = -1;
        EXPECT_TRUE(set.GetRecCount(&n)) << set.GetErrorMsg();
        return n;
    }

    hrb::test::TempProgramFolder folder;
    QByteArray path;
    // Opened in SetUp; tests reopen record sets on it with OpenRS and may close it.
    CHrbDaoRecordSet rs;
};

TEST_F(RecordSet, CreatedFileIsUnreadableWithoutTheKeyAndReadsWithIt)
{
    addGolf({{"a", "2004/01/02", "1", ""}});
    rs.CloseDB();
    // Only checked after CloseDB, so the bytes on disk are read as written.
    EXPECT_FALSE(hrb::test::readableWithoutKey(folder.dataFile()));

    EXPECT_EQ(
        hrb::test::readWithKey(folder.dataFile(), kPassword, "SELECT Name FROM GOLF;"), QByteArray("a"));
    EXPECT_EQ(
        hrb::test::readWithKey(folder.dataFile(), kPassword, "PRAGMA user_version;"), QByteArray("1041"))
        << "created in the Japanese collating order";

    // A compacted copy: encrypted under the same key, general order.
    const QString copy = folder.filePath(QStringLiteral("data/copy.hrb"));
    // The backup set is built with the path and key, and compacts the file into a new target.
    CHrbDaoRecordSet backup(path.constData(), kPassword);
    ASSERT_TRUE(backup.CompactDB(&copy)) << backup.GetErrorMsg();
    EXPECT_EQ(hrb::test::readWithKey(copy, kPassword, "SELECT Name FROM GOLF;"), QByteArray("a"));
    EXPECT_EQ(hrb::test::readWithKey(copy, kPassword, "PRAGMA user_version;"), QByteArray("1033"));
    // A second compaction to the same path is refused because the copy now exists.
    EXPECT_EQ(backup.CompactDB(&copy), 0) << "an existing target is refused";
}

TEST_F(RecordSet, WrongPasswordIsRefusedWithItsText)
{
    rs.CloseDB();
    CHrbDaoRecordSet other;
    EXPECT_EQ(other.OpenDB(path.constData(), "wrong"), 0);
    EXPECT_STREQ(other.GetErrorMsg(), "パスワードが違います。");
    // An empty key on a keyed file: the blank-password check answers 0.
    CHrbDaoDB db(path.constData(), "");
    EXPECT_EQ(db.ChkBlankPassword(), 0);
}

TEST_F(RecordSet, FileWithoutKeyOpensWhenAKeyIsGiven)
{
    const QString plainFile = folder.filePath(QStringLiteral("data/plain.hrb"));
    {
        CHrbDaoRecordSet maker;
        ASSERT_TRUE(maker.OpenDB(plainFile.toUtf8().constData(), ""));
        ASSERT_TRUE(hrb::test::createTable(maker, "PASSWORD", {{"LoginPassword", 10, 50, 0}}, {}));
    }
    EXPECT_TRUE(hrb::test::readableWithoutKey(plainFile));
    CHrbDaoDB db(plainFile.toUtf8().constData(), "");
    // A file made with an empty key passes the blank-password check.
    EXPECT_EQ(db.ChkBlankPassword(), 1);
    CHrbDaoRecordSet reader;
    ASSERT_TRUE(reader.OpenDB(plainFile.toUtf8().constData(), kPassword)) << reader.GetErrorMsg();
    // Still opens when a key is given, and the table made as PASSWORD is found by the lower-case
    // name.
    EXPECT_TRUE(reader.GetTableInfo("password"));
}

TEST_F(RecordSet, OpenOnAnotherFileWhileOpenIsRefused)
{
    // Opening the file it already has open answers 1; only another file is refused.
    EXPECT_EQ(rs.OpenDB(path.constData(), kPassword), 1);
    const QByteArray other = hrb::test::utf8(folder.filePath(QStringLiteral("data/other.hrb")));
    EXPECT_EQ(rs.OpenDB(other.constData(), kPassword), 0);
}

TEST_F(RecordSet, ReadersOfABatchShareOneOpenFileThatIsLetGoWhenTheBatchEnds)
{
    addGolf({{"a", "2004/05/01", "1", ""}});
    const QString saved = folder.filePath(QStringLiteral("data/saved.hrb"));
    ASSERT_TRUE(hrb::files::copyReplace(folder.dataFile(), saved));
    addGolf({{"b", "2004/06/01", "1", ""}});
    // Without a live ReadBatch no shared set is handed out.
    EXPECT_EQ(hrb::db::sharedReadSet(path.constData(), kPassword), nullptr) << "outside a batch";

    auto golfInBatch = [&]() -> long {
        // The batch lives only for one call of the lambda, so every call starts a new batch.
        const hrb::ReadBatch batch;
        CHrbDaoRecordSet *shared = hrb::db::sharedReadSet(path.constData(), kPassword);
        EXPECT_NE(shared, nullptr);
        if (!shared)
            return -1;
        // A second request within the same batch returns the same set, not a new one.
        EXPECT_EQ(hrb::db::sharedReadSet(path.constData(), kPassword), shared);
        // The reader is a copy sharing the batch's set; closing it leaves the shared set to the
        // batch.
        CHrbDaoRecordSet reader(*shared);
        EXPECT_TRUE(reader.OpenRS(QStringLiteral("SELECT Name FROM GOLF"))) << reader.GetErrorMsg();
        const long n = count(reader);
        reader.CloseDB();
        return n;
    };
    EXPECT_EQ(golfInBatch(), 2);
    // The data file is replaced, as a restore does: the next batch reads the
    // new file, not one still held from the last.
    ASSERT_TRUE(hrb::files::renameReplace(saved, folder.dataFile()));
    // The saved copy held only row "a", so 1 shows the new batch opened the file now at the path.
    EXPECT_EQ(golfInBatch(), 1);
}

TEST_F(RecordSet, RowsReadInOnePassAreTheRowsReadFromTheTablesAndTakeNoWrite)
{
    addGolf({{"a", "2004/05/01", "1", ""}, {"b", "", "0", ""}, {"c", "2004/06/30 10:00:00", "1", ""}});
    const QString sql = QStringLiteral(
        "SELECT GOLF_SORT.DataID, Format(GOLF.Date, \"yyyy/mm/dd\"), GOLF.Name, GOLF.SettingNotify, "
        "GOLF.Date "
        "FROM GOLF_SORT INNER JOIN GOLF ON GOLF_SORT.SortIndex = GOLF.ID ORDER BY GOLF_SORT.DataID");
    auto rows = [&](CHrbDaoRecordSet &set) {
        QList<QStringList> all;
        EXPECT_TRUE(set.OpenRS(sql)) << set.GetErrorMsg();
        QStringList row;
        // count is called on each pass, so the loop stops at the set's current row count.
        for (long k = 0; k < count(set); ++k) {
            EXPECT_TRUE(set.GetRecValue(k, &row, 0)) << set.GetErrorMsg();
            all.append(row);
        }
        return all;
    };
    CHrbDaoRecordSet tables;
    ASSERT_TRUE(tables.OpenDB(path.constData(), kPassword));
    const QList<QStringList> expected = rows(tables);
    ASSERT_EQ(expected.size(), 3);

    QStringList flags {"0", "0", "0"};
    {
        // Sets opened while this ReadOnce is alive read in one pass; it goes out of scope at the
        // end of the block.
        const hrb::dao::ReadOnce once;
        CHrbDaoRecordSet onePass;
        ASSERT_TRUE(onePass.OpenDB(path.constData(), kPassword));
        EXPECT_EQ(rows(onePass), expected);
        // The same update that succeeds on a normal set below is refused here.
        EXPECT_EQ(onePass.UpdateRecValue(3, &flags), 0) << "a set read in one pass is read-only";
    }
    EXPECT_EQ(rows(tables), expected) << "nothing was written";
    EXPECT_EQ(tables.UpdateRecValue(3, &flags), 1) << tables.GetErrorMsg();
}

// Values kept from the open (computed columns; every column of a set read
// in one pass) are stored in blocks of a few thousand: rows on both sides
// of a block's end read back, and a delete moves the later rows up across it.
TEST_F(RecordSet, ValuesKeptFromTheOpenReadBackPastManyRowsAndMoveUpOnDelete)
{
    constexpr int n = 4200;
    hrb::dao::Connection *connection = rs.m_pDaoDB->connection();
    // One transaction around all 4200 inserts; IDs come out 1 to 4200 in order, and each Name is
    // its ID.
    ASSERT_TRUE(connection->begin());
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
    for (int i = 1; i <= n; ++i) {
        QStringList row {QString::number(i), "", "", ""};
        ASSERT_TRUE(rs.AddRecValue(&row, 0)) << rs.GetErrorMsg();
    }
    ASSERT_TRUE(connection->commit());
    const QString sql = QStringLiteral("SELECT ID, Name, ID * 2 AS Twice FROM GOLF ORDER BY ID");
    // Row for an ID as the query returns it: the ID, the same number as Name, and twice the ID.
    auto rowOf = [](int id) {
        return QStringList {QString::number(id), QString::number(id), QString::number(id * 2)};
    };
    auto expectRows = [&](CHrbDaoRecordSet &set, std::initializer_list<std::pair<long, int>> rowsAndIds) {
        for (const auto &[row, id] : rowsAndIds) {
            QStringList read;
            ASSERT_TRUE(set.GetRecValue(row, &read, 0)) << row << set.GetErrorMsg();
            EXPECT_EQ(read, rowOf(id)) << "row " << row;
        }
    };

    {
        const hrb::dao::ReadOnce once;
        CHrbDaoRecordSet onePass;
        ASSERT_TRUE(onePass.OpenDB(path.constData(), kPassword));
        ASSERT_TRUE(onePass.OpenRS(sql)) << onePass.GetErrorMsg();
        ASSERT_EQ(count(onePass), n);
        // Indexes start at 0, so row index k holds ID k+1; the pairs 1364/1365 and 4095/4096 sit
        // on both sides of a block's end.
        expectRows(onePass, {{0, 1}, {1364, 1365}, {1365, 1366}, {4095, 4096}, {4096, 4097}, {n - 1, n}});
    }

    ASSERT_TRUE(rs.OpenRS(sql)) << rs.GetErrorMsg();
    ASSERT_EQ(count(rs), n);
    expectRows(rs, {{0, 1}, {4095, 4096}, {4096, 4097}, {n - 1, n}});
    // Deletes row index 10, the one with ID 11.
    ASSERT_TRUE(rs.DeleteRecValue(10L)) << rs.GetErrorMsg();
    EXPECT_EQ(count(rs), n - 1);
    // After the delete, index 9 still holds ID 10 and index 10 holds ID 12; index 4095 moves from
    // ID 4096 to 4097, and the last index, 4198, holds ID 4200.
    expectRows(rs, {{9, 10}, {10, 12}, {4095, 4097}, {4096, 4098}, {n - 2, n}});
    QStringList beyond;
    // 4199 was the last index before the delete and is now past the end, so the read answers 0.
    EXPECT_EQ(rs.GetRecValue(long(n - 1), &beyond, 0), 0);
}

TEST_F(RecordSet, RowsHandedOverOneByOneAreTheRowsReadAndNoneIsKept)
{
    addGolf({{"a", "2004/05/01", "1", ""}, {"", "", "0", "2004/12/31"}, {"c", "2005/01/01", "1", ""}});
    const QString sql = QStringLiteral(
        "SELECT GOLF.*, GOLF.ID * 2 AS Twice FROM GOLF_SORT INNER JOIN GOLF ON GOLF_SORT.SortIndex = GOLF.ID "
        "ORDER BY GOLF_SORT.DataID");
    QList<QStringList> expected;
    ASSERT_TRUE(rs.OpenRS(sql));
    // The expected rows come from reading the same query through a normal open set.
    for (long r = 0; r < count(rs); ++r) {
        QStringList row;
        ASSERT_TRUE(rs.GetRecValue(r, &row, 0));
        expected.append(row);
    }
    ASSERT_EQ(expected.size(), 3);

    QList<QStringList> handed;
    // The callback returns true to take every row; ReadRows answers 1 and leaves no record set
    // open.
    EXPECT_EQ(rs.ReadRows(sql, 0,
                  [&](const QStringList &row) {
                      handed.append(row);
                      return true;
                  }),
        1)
        << rs.GetErrorMsg();
    EXPECT_EQ(handed, expected);
    EXPECT_FALSE(rs.IsOpenRS());

    // The reader may stop after any row; a query that does not run says why.
    handed.clear();
    // Returning false from the first row stops the read after one row, and the call still answers
    // 1.
    EXPECT_EQ(rs.ReadRows(sql, 0,
                  [&](const QStringList &row) {
                      handed.append(row);
                      return false;
                  }),
        1);
    EXPECT_EQ(handed.size(), 1);
    EXPECT_EQ(
        rs.ReadRows(QStringLiteral("SELECT * FROM NOWHERE"), 0, [](const QStringList &) { return true; }), 0);
    EXPECT_STRNE(rs.GetErrorMsg(), "");
}

TEST_F(RecordSet, AppendedRowIsLastAndNumbersAreNeverReused)
{
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("select * from golf")));
    for (const char *name : {"a", "b", "c"}) {
        QStringList row {QString::fromUtf8(name), "2004/01/01", "0", ""};
        ASSERT_TRUE(rs.AddRecValue(&row, 0)) << rs.GetErrorMsg();
    }
    QStringList last;
    ASSERT_EQ(count(rs), 3);
    // IDs were given 1, 2, 3, so index 2 is "c" with ID 3.
    ASSERT_TRUE(rs.GetRecValue(2L, &last, 0));
    EXPECT_EQ(last.mid(0, 2), (QStringList {"3", "c"}));
    ASSERT_TRUE(rs.DeleteRecValue(2L));
    QStringList row {"d", "", "", ""};
    // After ID 3 is deleted, the new row gets ID 4, not 3, and takes index 2.
    ASSERT_TRUE(rs.AddRecValue(&row, 0));
    ASSERT_TRUE(rs.GetRecValue(2L, &last, 0));
    EXPECT_EQ(last.mid(0, 2), (QStringList {"4", "d"}));
    EXPECT_EQ(last[2], QString()) << "an empty text leaves the field unset";

    QStringList beyond;
    // Only three rows remain, so index 3 is refused with its text.
    EXPECT_EQ(rs.GetRecValue(3L, &beyond, 0), 0);
    EXPECT_STREQ(rs.GetErrorMsg(), "指定されたレコードに誤りがあります");
}

TEST_F(RecordSet, DeletingTheFirstRowCountTimesEmptiesTheTable)
{
    addGolf({{"a", "", "", ""}, {"b", "", "", ""}, {"c", "", "", ""}, {"d", "", "", ""}});
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
    const long n = count(rs);
    ASSERT_EQ(n, 4);
    // Always deleting index 0 takes the rows that move up into its place, and the count falls by
    // one each time.
    for (long i = 0; i < n; ++i) {
        ASSERT_TRUE(rs.DeleteRecValue(0L)) << i << rs.GetErrorMsg();
        EXPECT_EQ(count(rs), n - i - 1);
    }
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
    EXPECT_EQ(count(rs), 0);
    QStringList stale {"old"};
    // On an empty set the read answers 1 but empties the list it was given and sets its text.
    EXPECT_EQ(rs.GetRecValue(1, &stale, 0), 1);
    EXPECT_TRUE(stale.isEmpty());
    EXPECT_STREQ(rs.GetErrorMsg(), "対象データがありません");
}

TEST_F(RecordSet, FlagUpdatedThroughTheJoinReadsLiveElsewhere)
{
    addGolf({{"a", "2004/05/01", "1", ""}, {"b", "2004/06/01", "1", ""}});
    CHrbDaoRecordSet list;
    ASSERT_TRUE(list.OpenDB(path.constData(), kPassword));
    ASSERT_TRUE(list.OpenRS(QStringLiteral("SELECT GOLF.* FROM GOLF INNER JOIN GOLF_SORT ON "
                                           "GOLF_SORT.SortIndex = GOLF.ID ORDER BY GOLF_SORT.DataID")));
    ASSERT_EQ(count(list), 2);
    QStringList row;
    // Index 1 in DataID order is card "b", which has SortIndex 2 and flag "1".
    ASSERT_TRUE(list.GetRecValue(1L, &row, 0));
    ASSERT_EQ(row[3], "1");

    CHrbDaoRecordSet notify;
    ASSERT_TRUE(notify.OpenDB(path.constData(), kPassword));
    ASSERT_TRUE(
        notify.OpenRS(QStringLiteral("SELECT GOLF_SORT.DataID, SettingNotify FROM GOLF_SORT INNER JOIN GOLF "
                                     "ON GOLF_SORT.SortIndex = GOLF.ID WHERE GOLF_SORT.DataID = 2")));
    QStringList off {"0"};
    ASSERT_TRUE(notify.UpdateRecValue(1, &off)) << notify.GetErrorMsg();
    QStringList appended {"x"};
    EXPECT_EQ(notify.AddRecValue(&appended, 0), 0) << "a join takes no new rows";

    // list was opened before the update, yet reads "0" for "b" while "a" keeps "1".
    ASSERT_TRUE(list.GetRecValue(1L, &row, 0));
    EXPECT_EQ(row[3], "0") << "read again after the write, not from what was read before";
    ASSERT_TRUE(list.GetRecValue(0L, &row, 0));
    EXPECT_EQ(row[3], "1");
}

TEST_F(RecordSet, MembershipIsFixedAtOpen)
{
    addGolf({{"a", "", "", ""}});
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
    // Added after rs opened, so the count stays 1 until OpenRS runs again.
    addGolf({{"b", "", "", ""}});
    EXPECT_EQ(count(rs), 1);
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
    EXPECT_EQ(count(rs), 2);
}

TEST_F(RecordSet, FieldCreatedWithTrailingBlankIsFoundWithoutIt)
{
    addGolf({{"a", "", "", "2004/02/03"}});
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT UpdateDay FROM GOLF")));
    QString name;
    ASSERT_TRUE(rs.GetFieldName(0, &name));
    EXPECT_EQ(name, "UpdateDay");
    QStringList row;
    ASSERT_TRUE(rs.GetRecValue(0L, &row, 0));
    EXPECT_EQ(row, QStringList {"2004/02/03"});
}

TEST_F(RecordSet, CompositeKeyRefusesDuplicates)
{
    ASSERT_TRUE(hrb::test::createTable(
        rs, "GOLF_COURCE", {{"ID", 4, 0, 0}, {"SeqNo", 3, 0, 0}, {"Course", 10, 50, 0}}, {"ID", "SeqNo"}))
        << rs.GetErrorMsg();
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF_COURCE WHERE ID = 1 ORDER BY ID, SeqNo")));
    QStringList row {"1", "1", "A"};
    ASSERT_TRUE(rs.AddRecValue(&row, 1)) << rs.GetErrorMsg();
    EXPECT_EQ(rs.AddRecValue(&row, 1), 0);
    EXPECT_EQ(count(rs), 1);
    // Defining a table and a field under an existing name both answer 1; the refusal comes only
    // when AddTable creates it.
    EXPECT_EQ(rs.CreateTable("GOLF_COURCE"), 1);
    EXPECT_EQ(rs.CreateField("ID", 4, 0, 0), 1);
    EXPECT_EQ(rs.AddTable(), 0) << "a table of that name exists";
}

TEST_F(RecordSet, ClosedSetAddsNothingAndSaysSo)
{
    // rs has its database open but no record set, so the add is refused with its text.
    QStringList row {"a"};
    EXPECT_EQ(rs.AddRecValue(&row, 0), 0);
    EXPECT_STREQ(rs.GetErrorMsg(), "レコード情報がありません");
}

TEST_F(RecordSet, SetsOnOneDatabaseWriteInOneTransaction)
{
    // sort shares rs's database, so both sets write through the same connection.
    CHrbDaoRecordSet sort(rs);
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
    ASSERT_TRUE(sort.OpenRS(QStringLiteral("SELECT * FROM GOLF_SORT")));
    hrb::dao::Connection *connection = rs.m_pDaoDB->connection();
    // The transaction begun on that connection covers the adds of both sets, so the rollback
    // undoes both; the count is read through a separate keyed read of the file.
    ASSERT_TRUE(connection->begin());
    QStringList row {"a"}, sortRow {"1"};
    ASSERT_TRUE(rs.AddRecValue(&row, 0)) << rs.GetErrorMsg();
    ASSERT_TRUE(sort.AddRecValue(&sortRow, 0)) << sort.GetErrorMsg();
    connection->rollback();
    EXPECT_EQ(hrb::test::readWithKey(folder.dataFile(), kPassword,
                  "SELECT (SELECT count(*) FROM GOLF) || '/' || (SELECT count(*) FROM GOLF_SORT);"),
        QByteArray("0/0"));

    // Closing the sharing set leaves the owner's database open.
    EXPECT_EQ(sort.CloseDB(), 1);
    EXPECT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
}

TEST_F(RecordSet, PasswordChangeTakesEffect)
{
    rs.CloseDB();
    const QString next = QStringLiteral("next-key");
    const QString old = QString::fromUtf8(kPassword);
    rs.m_pDaoDB->SetDBFileName(folder.dataFile());
    ASSERT_TRUE(rs.ChgPassword(&next, &old)) << rs.GetErrorMsg();
    CHrbDaoRecordSet withOld, withNew;
    EXPECT_EQ(withOld.OpenDB(path.constData(), kPassword), 0);
    EXPECT_EQ(withNew.OpenDB(path.constData(), "next-key"), 1) << withNew.GetErrorMsg();
    EXPECT_TRUE(withNew.GetTableInfo("GOLF"));
}

TEST_F(RecordSet, NavigationAnswersAwayFromTheEdges)
{
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
    // The count answers 1 with n = 0 on an empty table; both edge checks answer 0 there and a move
    // is refused.
    long n = -1;
    ASSERT_EQ(rs.GetRecCount(&n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(rs.IsEOFRec(), 0);
    EXPECT_EQ(rs.IsBOFRec(), 0);
    EXPECT_EQ(rs.MoveNextRec(), 0);

    addGolf({{"a", "", "", ""}, {"b", "", "", ""}});
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM GOLF")));
    ASSERT_EQ(count(rs), 2);
    // Answers 1 means away from that edge: just opened on two rows, neither edge is reached.
    EXPECT_EQ(rs.IsEOFRec(), 1);
    EXPECT_EQ(rs.IsBOFRec(), 1);
    ASSERT_TRUE(rs.MoveLastRec());
    // Moving past the last row reaches the end, so IsEOFRec answers 0 while IsBOFRec still answers
    // 1.
    ASSERT_TRUE(rs.MoveNextRec());
    EXPECT_EQ(rs.IsEOFRec(), 0);
    EXPECT_EQ(rs.IsBOFRec(), 1);

    const std::string before = rs.GetErrorMsg();
    EXPECT_EQ(rs.FindFirstRec(QStringLiteral("Name = \"zzz\"")), 0);
    EXPECT_EQ(rs.GetErrorMsg(), before) << "no match leaves the text alone";
    // "B" finds "b", and GetValue below finds the field by the lower-case "name".
    ASSERT_EQ(rs.FindFirstRec(QStringLiteral("Name = \"B\"")), 1);
    hrb::dao::Variant name;
    ASSERT_TRUE(rs.GetValue(QStringLiteral("name"), &name));
    EXPECT_EQ(name.text(), "b");

    rs.CloseRS();
    EXPECT_EQ(rs.IsEOFRec(), 0);
    EXPECT_STREQ(rs.GetErrorMsg(), "レコード情報がありません");
    // After CloseRS, edge checks answer 0 with the no-record text, and CreateGenreTable with null
    // arguments answers 0.
    EXPECT_EQ(rs.CreateGenreTable(nullptr, nullptr), 0);
}

TEST_F(RecordSet, DatabaseObjectEdges)
{
    CHrbDaoDB db(path.constData(), kPassword);
    short tables = -1;
    // The database object is not open yet; the count succeeds and reports 0 tables.
    EXPECT_EQ(db.GetTableCount(&tables), 1);
    EXPECT_EQ(tables, 0);
    EXPECT_EQ(db.ExceteSQL("DELETE FROM GOLF"), 0) << "nothing executed is not a success";
    EXPECT_EQ(db.CreateDB(QString(), QString(), 2), 0);
    EXPECT_STREQ(db.GetErrorMsg(), "データベースファイル名が不正です");
    EXPECT_EQ(db.GetTableInfo(QString()), 0);
    EXPECT_STREQ(db.GetErrorMsg(), "テーブル名が不正です");

    ASSERT_TRUE(db.OpenDB());
    // Once open it sees GOLF and GOLF_SORT.
    EXPECT_EQ(db.GetTableCount(&tables), 1);
    EXPECT_EQ(tables, 2);
    // A long failure text is cut to 255 bytes, never inside a character.
    EXPECT_EQ(db.GetTableInfo(QString(200, QChar(u'表'))), 0);
    const QByteArray text(db.GetErrorMsg());
    EXPECT_LE(text.size(), 255);
    EXPECT_FALSE(QString::fromUtf8(text).contains(QChar::ReplacementCharacter));

    // Compacting another file leaves this one open; the check of a blank
    // password closes it first and then really tests.
    const QString copy = folder.filePath(QStringLiteral("data/c.hrb"));
    const QString second = folder.filePath(QStringLiteral("data/d.hrb"));
    const QString key = QString::fromUtf8(kPassword);
    // The source is this object's own file, which it closes before compacting.
    ASSERT_TRUE(db.CompactDB(folder.dataFile(), copy, key)) << db.GetErrorMsg();
    EXPECT_FALSE(db.IsOpen()) << "its own file is closed first";
    ASSERT_TRUE(db.OpenDB());
    ASSERT_TRUE(db.CompactDB(copy, second, key)) << db.GetErrorMsg();
    EXPECT_TRUE(db.IsOpen()) << "another source leaves it open";
    // The check closes the open database first and answers 0 for this keyed file; the password it
    // held stays set.
    EXPECT_EQ(db.ChkBlankPassword(), 0);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetPassword(), QString::fromUtf8(kPassword));
}

// The statements the callers send, in their own dialect.
struct QueryCase
{
    const char *name;
    const char *sql;
    // Row count the statement must give against the rows written in the test body.
    long rows;
    // Expected first column of row 0.
    const char *firstValue;
};
HRB_CASE_FIXTURE(CallerSql, RecordSet, QueryCase)

TEST_P(CallerSql, RunsAsWritten)
{
    // The cards: "a" of 2004/05/01 with flag 1, a nameless one of 2004/12/31 with flag 0, and "c"
    // of 2005/01/01 with flag 1. For example, the date range 2004/01/01 to 2004/12/31 takes the
    // first two cards, giving 2 rows that start with ID "1".
    addGolf({{"a", "2004/05/01", "1", ""}, {"", "2004/12/31", "0", ""}, {"c", "2005/01/01", "1", ""}});
    ASSERT_TRUE(hrb::test::createTable(rs, "VERSIONMANAGE",
        {{"ID", 4, 0, 0x10}, {"TableName", 10, 50, 0}, {"CreateDate", 8, 0, 0}, {"MajorVersion", 4, 0, 0},
            {"MinorVersion", 4, 0, 0}}));
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM VERSIONMANAGE")));
    // One VERSIONMANAGE row, TableName FAMILY with major version 2, which the double-quoted case
    // finds by "family".
    QStringList version {"FAMILY", "2004/3/7 9:5:0", "2", "1"};
    ASSERT_TRUE(rs.AddRecValue(&version, 0));

    ASSERT_TRUE(rs.OpenRS(QString::fromUtf8(GetParam().sql))) << rs.GetErrorMsg();
    ASSERT_EQ(count(rs), GetParam().rows);
    QStringList first;
    ASSERT_TRUE(rs.GetRecValue(0L, &first, 0));
    EXPECT_EQ(first[0], QString::fromUtf8(GetParam().firstValue));
}

INSTANTIATE_TEST_SUITE_P(Dialect, CallerSql,
    ::testing::Values(QueryCase {"date_literals_between",
                          "select * from GOLF where Date between #2004/01/01# and #2004/12/31#", 2, "1"},
        QueryCase {"access_parentheses_and_format",
            "SELECT Format(GOLF.Date, \"yyyy/mm/dd\") AS D FROM GOLF WHERE (((GOLF.Date) Between "
            "#2004/01/01# "
            "And #2005/12/31#) AND ((GOLF.SettingNotify)<>0))",
            2, "2004/05/01"},
        QueryCase {"double_quoted_text_any_case",
            "SELECT MAJORVERSION FROM VERSIONMANAGE WHERE TABLENAME = \"family\"", 1, "2"},
        QueryCase {"empty_text_literal", "SELECT Name FROM GOLF WHERE Name <>''", 2, "a"},
        QueryCase {"brackets_and_true", "SELECT [Name] FROM [Golf] WHERE SettingNotify = True", 2, "a"},
        QueryCase {"constant_column_and_is_not_null",
            "SELECT 12 AS IntervalDay, Format(Date, \"yyyy/mm/dd\") AS D FROM GOLF WHERE (((GOLF.Date) Is "
            "Not "
            "Null)) ORDER BY Date DESC",
            3, "12"},
        QueryCase {"left_join_catalog",
            "SELECT GOLF.*, GOLF_SORT.DataID FROM GOLF LEFT JOIN GOLF_SORT ON GOLF.ID = GOLF_SORT.SortIndex "
            "ORDER BY GOLF_SORT.DataID",
            3, "1"}),
    hrb::test::byCaseName);

// Reads of a large table with little memory left; either the set's own
// memory or the engine's runs out.
struct MemoryCase
{
    const char *name;
    const char *sql;
    bool readOnce; // the set keeps every value from its one pass
};
HRB_CASE_FIXTURE(ReadWithoutMemory, RecordSet, MemoryCase)

TEST_P(ReadWithoutMemory, FailsSayingMemoryRanOutAndReadsOnceThereIsMemory)
{
    // Skipped where the address-space limit cannot be applied, with the reason given.
    if (!hrb::test::AddressSpaceLimit::bearable)
        GTEST_SKIP() << hrb::test::AddressSpaceLimit::whyUnbearable;
    constexpr long n = 300000;
    hrb::dao::Connection *connection = rs.m_pDaoDB->connection();
    // Written in one statement through the engine handle, so the 300000 rows cost the set nothing
    // to add.
    ASSERT_EQ(sqlite3_exec(connection->handle(),
                  "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 300000) "
                  "INSERT INTO GOLF (ID, Name, Date, SettingNotify) SELECT i, printf('コース%06d', "
                  "i * 7919 % 300000), '2004/05/01', i % 2 FROM k",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    const MemoryCase &c = GetParam();
    // The ReadOnce, when the case asks for one, lives only for this read. The read counts as done
    // only if all 300000 rows are counted and the last one reads back non-empty.
    auto read = [&](CHrbDaoRecordSet &set) {
        std::optional<hrb::dao::ReadOnce> once;
        if (c.readOnce)
            once.emplace();
        long rows = 0;
        QStringList last;
        return set.OpenRS(QString::fromUtf8(c.sql)) && set.GetRecCount(&rows) && rows == n
            && set.GetRecValue(rows - 1, &last, 0) && !last.isEmpty();
    };
    CHrbDaoRecordSet set;
    ASSERT_TRUE(set.OpenDB(path.constData(), kPassword));
    {
        // The limit is 8 << 20, that is 8388608 bytes, and is lifted at the end of this block.
        const hrb::test::AddressSpaceLimit limit(8 << 20);
        ASSERT_TRUE(limit.applied());
        EXPECT_FALSE(read(set));
    }
    // The set still reports running out of memory after the limit is lifted; CloseRS comes before
    // the read that must now succeed.
    EXPECT_TRUE(set.OutOfMemory()) << set.GetErrorMsg();
    EXPECT_STREQ(set.GetErrorMsg(), "メモリが不足しています。");
    set.CloseRS();
    EXPECT_TRUE(read(set)) << set.GetErrorMsg();
}

INSTANTIATE_TEST_SUITE_P(Memory, ReadWithoutMemory,
    ::testing::Values(MemoryCase {"values_kept_by_the_set", "SELECT * FROM GOLF", true},
        MemoryCase {"sort_by_the_engine", "SELECT Name FROM GOLF ORDER BY Name DESC", false}),
    hrb::test::byCaseName);

} // namespace

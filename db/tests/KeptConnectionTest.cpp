/*
 * Tests a connection to the data file that is kept once opened and reused by later record sets on
 * that file, watching open descriptors on the file to see what stays open. Each test starts from a
 * data file holding one DIALY row and closed again, then calls keep, which opens nothing by
 * itself; TearDown calls forget. closeAll and reopen bracket a swap of the file and nest as a
 * count. exportOpenFile writes out what the kept connection holds only when the device and inode
 * it is given are those of the file that connection opened.
 */
#include "DaoTestSupport.h"

#include "db/KeptConnection.h"

#include "platform/dao/Connection.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/OpenDescriptors.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>

#include <gtest/gtest.h>

using hrb::db::KeptConnection;
using hrb::test::kPassword;

namespace {

using hrb::test::openDescriptors;

// Builds the data file, names it for keeping, and records its path for the record sets the tests
// open.
class Kept : public ::testing::Test
{
protected:
    // The file is built through a record set and closed before keep, so the zero-descriptor check
    // shows that building leaves nothing open. Any later descriptor then belongs to the kept
    // connection.
    void SetUp() override
    {
        path = hrb::test::utf8(folder.dataFile());
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(path.constData(), kPassword)) << rs.GetErrorMsg();
        ASSERT_TRUE(hrb::test::createTable(rs, "DIALY", {{"ID", 4, 0, 0x10}, {"Contents", 12, 0, 0}}));
        ASSERT_TRUE(rs.m_pDaoDB->ExceteSQL("INSERT INTO DIALY (Contents) VALUES ('first')"));
        rs.CloseDB();
        ASSERT_EQ(openDescriptors(folder.dataFile()), 0);
        KeptConnection::keep(folder.dataFile(), kPassword);
    }
    // forget closes the kept connection, so no test sees one left open by another; the first test
    // shows the descriptor count dropping to zero after it.
    void TearDown() override { KeptConnection::forget(); }

    // The rows of DIALY through a record set of its own, closed after.
    long rows(const char *password = kPassword)
    {
        CHrbDaoRecordSet rs;
        // Stays -1 when the open or the query fails, for instance under a wrong password.
        long n = -1;
        if (rs.OpenDB(path.constData(), password) && rs.OpenRS(QStringLiteral("SELECT * FROM DIALY")))
            rs.GetRecCount(&n);
        rs.CloseDB();
        return n;
    }
    // The raw engine handle, or null when the set has no connection. Tests only compare it by
    // address to show that two sets got the same connection.
    sqlite3 *handleOf(CHrbDaoRecordSet &rs)
    {
        return rs.m_pDaoDB->connection() ? rs.m_pDaoDB->connection()->handle() : nullptr;
    }

    hrb::test::TempProgramFolder folder;
    // UTF-8 bytes of the data file's path, the form OpenDB takes.
    QByteArray path;
};

TEST_F(Kept, RecordSetsOfTheDataFileShareOneConnectionThatOutlivesThem)
{
    // keep alone opens nothing; the first record set that opens the data file opens the kept
    // connection.
    EXPECT_FALSE(KeptConnection::isOpen()) << "opened by its first user";
    sqlite3 *first = nullptr;
    {
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(path.constData(), kPassword));
        // Taken while rs is open and only compared later, never used as a handle.
        first = handleOf(rs);
        ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM DIALY")));
        rs.CloseDB();
    }
    EXPECT_TRUE(KeptConnection::isOpen());
    EXPECT_GT(KeptConnection::cacheBytes(), 0) << "the pages read stay";
    // One descriptor after the only set closed: the kept connection stays open.
    EXPECT_EQ(openDescriptors(folder.dataFile()), 1);
    CHrbDaoRecordSet again;
    ASSERT_TRUE(again.OpenDB(path.constData(), kPassword));
    EXPECT_EQ(handleOf(again), first);
    // A write through it reads back through the next one.
    ASSERT_TRUE(again.m_pDaoDB->ExceteSQL("INSERT INTO DIALY (Contents) VALUES ('second')"));
    again.CloseDB();
    // rows() opens its own record set, yet the count stays at one descriptor, so it also reused
    // the kept connection.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(openDescriptors(folder.dataFile()), 1);

    KeptConnection::forget();
    EXPECT_EQ(openDescriptors(folder.dataFile()), 0);
}

// A restore puts another file in the data file's place: nothing may stay
// open on the old one, and what is read after is the new one.
TEST_F(Kept, ClosedForASwapOpensNothingThatOutlivesItsUser)
{
    ASSERT_EQ(rows(), 1);
    const QString saved = folder.filePath(QStringLiteral("data/saved.hrb"));
    ASSERT_TRUE(hrb::files::copyReplace(folder.dataFile(), saved));
    CHrbDaoRecordSet module;
    ASSERT_TRUE(module.OpenDB(path.constData(), kPassword));
    ASSERT_TRUE(module.OpenRS(QStringLiteral("SELECT * FROM DIALY")));

    // closeAll is called while module still has a record set open; once module closes, nothing may
    // stay open on the file.
    KeptConnection::closeAll();
    module.CloseDB();
    EXPECT_FALSE(KeptConnection::isOpen());
    EXPECT_EQ(openDescriptors(folder.dataFile()), 0);
    // Readers in between get connections of their own that close with them.
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(KeptConnection::isOpen());
    EXPECT_EQ(openDescriptors(folder.dataFile()), 0);
    {
        CHrbDaoRecordSet writer;
        ASSERT_TRUE(writer.OpenDB(path.constData(), kPassword));
        // Goes into the old file through a connection of the writer's own, so the row is gone once
        // the saved copy is renamed over it.
        ASSERT_TRUE(writer.m_pDaoDB->ExceteSQL("INSERT INTO DIALY (Contents) VALUES ('lost')"));
    }
    EXPECT_EQ(openDescriptors(folder.dataFile()), 0);
    ASSERT_TRUE(hrb::files::renameReplace(saved, folder.dataFile()));
    // Called only after the rename, so the next open is on the file now at the path.
    KeptConnection::reopen();

    // The saved copy was taken when DIALY had one row, so 1 here shows the swapped-in file is
    // read, not the 'lost' write.
    EXPECT_EQ(rows(), 1) << "the file put in place is read";
    EXPECT_TRUE(KeptConnection::isOpen());
    // The same module object opens again after the swap and takes the kept connection, which the
    // one descriptor at the end confirms.
    ASSERT_TRUE(module.OpenDB(path.constData(), kPassword));
    ASSERT_TRUE(module.OpenRS(QStringLiteral("SELECT * FROM DIALY")));
    long n = 0;
    module.GetRecCount(&n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(openDescriptors(folder.dataFile()), 1);
}

TEST_F(Kept, ClosingNestsAndTheOutermostReopensIt)
{
    // Two closeAll calls need two reopen calls; between them, readers still work on connections of
    // their own.
    KeptConnection::closeAll();
    KeptConnection::closeAll();
    KeptConnection::reopen();
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(KeptConnection::isOpen()) << "still closed by the outer one";
    KeptConnection::reopen();
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(KeptConnection::isOpen());
}

// The ways an open differs from the kept one: another file, a wrong password, an exclusive open,
// or another thread.
enum class Other { File, Password, Exclusive, Thread };
struct OtherCase
{
    const char *name;
    Other other;
};
HRB_CASE_NAME(OtherCase)

class NotKept : public Kept, public ::testing::WithParamInterface<OtherCase>
{ };

// Only the data file, with its password, on the thread that keeps it, and
// not exclusively: any other open is one's own, and closes with its user.
TEST_P(NotKept, GetsAConnectionOfItsOwn)
{
    // rows() runs first so the kept connection is open before the differing open is tried.
    ASSERT_EQ(rows(), 1);
    ASSERT_TRUE(KeptConnection::isOpen());
    const QString other = folder.filePath(QStringLiteral("data/other.hrb"));
    ASSERT_TRUE(hrb::files::copyReplace(folder.dataFile(), other));
    const QByteArray otherPath = hrb::test::utf8(other);
    int opened = -1;
    QString error;
    auto open = [&] {
        CHrbDaoRecordSet rs;
        switch (GetParam().other) {
        case Other::File:
            opened = rs.OpenDB(otherPath.constData(), kPassword);
            break;
        case Other::Password:
            opened = rs.OpenDB(path.constData(), "wrong-key");
            break;
        case Other::Exclusive:
            // The exclusive case sets the file name and password on the database object and calls
            // OpenDBEx instead of OpenDB.
            rs.m_pDaoDB->SetDBFileName(folder.dataFile());
            rs.m_pDaoDB->SetPassword(QString::fromUtf8(kPassword));
            opened = rs.m_pDaoDB->OpenDBEx();
            break;
        case Other::Thread:
            opened = rs.OpenDB(path.constData(), kPassword);
            break;
        }
        error = QString::fromUtf8(rs.GetErrorMsg()) + QString::fromUtf8(rs.m_pDaoDB->GetErrorMsg());
        // A handle is present exactly when the open reported success, in every case.
        EXPECT_EQ(rs.m_pDaoDB->connection() && rs.m_pDaoDB->connection()->handle() != nullptr, opened == 1);
        rs.CloseDB();
    };
    // The thread is waited for before its delete, so the descriptor counts below are taken after
    // its record set closed.
    if (GetParam().other == Other::Thread) {
        QThread *thread = QThread::create(open);
        thread->start();
        thread->wait();
        delete thread;
    } else {
        open();
    }
    if (GetParam().other == Other::Password) {
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(error.contains(QStringLiteral("パスワードが違います。"))) << error.toStdString();
    } else {
        EXPECT_EQ(opened, 1) << error.toStdString();
    }
    // Whatever the case, the only descriptor left on the data file is the kept one, and none stays
    // on the copy.
    EXPECT_EQ(openDescriptors(folder.dataFile()), 1) << "the kept one only";
    EXPECT_EQ(openDescriptors(other), 0);
}

INSTANTIATE_TEST_SUITE_P(KeptConnection, NotKept,
    ::testing::Values(OtherCase {"AnotherFile", Other::File}, OtherCase {"AnotherPassword", Other::Password},
        OtherCase {"Exclusive", Other::Exclusive}, OtherCase {"AnotherThread", Other::Thread}),
    hrb::test::byCaseName);

// How the data file's name came to point elsewhere, and whether the kept connection was closed
// first.
enum class Gone { Replaced, Deleted, ClosedFirst, OpenOnTheNewFile };
struct HeldCase
{
    const char *name;
    Gone gone;
    bool written; // the rows saved before come out
};
HRB_CASE_NAME(HeldCase)

class HeldFile : public Kept, public ::testing::WithParamInterface<HeldCase>
{ };

// Another file renamed over the data file, or the data file deleted, while
// the kept connection held it: what was saved in it was in neither file at
// exit, though the connection could still read it. Only the file the
// connection opened is written out, never one that took its name since.
TEST_P(HeldFile, WhatItHoldsIsWrittenOutOnlyWhenItIsTheFilePutInUse)
{
    const HeldCase &c = GetParam();
    // Taken before anything changes, so its device and inode identify the file the kept connection
    // opens.
    struct stat inUse = {};
    ASSERT_EQ(::stat(path.constData(), &inUse), 0);
    {
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(path.constData(), kPassword));
        // With the row from SetUp, the held file now has 2 rows, which the export must show.
        ASSERT_TRUE(rs.m_pDaoDB->ExceteSQL("INSERT INTO DIALY (Contents) VALUES ('saved')"));
        rs.CloseDB();
    }
    ASSERT_TRUE(KeptConnection::isOpen());
    // In these two cases the kept connection is closed before the swap, so nothing holds the old
    // file.
    if (c.gone == Gone::ClosedFirst || c.gone == Gone::OpenOnTheNewFile)
        KeptConnection::closeAll();
    const QString other = folder.filePath(QStringLiteral("data/other.hrb"));
    {
        CHrbDaoRecordSet rs;
        // A second file with an empty DIALY table, renamed over the data file below unless that
        // file is deleted.
        ASSERT_TRUE(rs.OpenDB(hrb::test::utf8(other).constData(), kPassword));
        ASSERT_TRUE(hrb::test::createTable(rs, "DIALY", {{"ID", 4, 0, 0x10}, {"Contents", 12, 0, 0}}));
        rs.CloseDB();
    }
    if (c.gone == Gone::Deleted)
        ASSERT_TRUE(hrb::files::remove(folder.dataFile()).ok());
    else
        ASSERT_TRUE(hrb::files::renameReplace(other, folder.dataFile()).ok());
    if (c.gone == Gone::ClosedFirst || c.gone == Gone::OpenOnTheNewFile)
        KeptConnection::reopen();
    // Reading here reopens the kept connection on the new file, which has another inode and 0
    // rows.
    if (c.gone == Gone::OpenOnTheNewFile) {
        EXPECT_EQ(rows(), 0);
        ASSERT_TRUE(KeptConnection::isOpen());
    }

    const QString target = folder.filePath(QStringLiteral("data/held.hrb"));
    const hrb::dao::Connection::ReadableCopy copy
        = KeptConnection::exportOpenFile(target, inUse.st_dev, inUse.st_ino);
    EXPECT_EQ(copy.result.ok(), c.written) << copy.result.text().toStdString();
    ASSERT_EQ(hrb::files::exists(target), c.written);
    if (!c.written)
        return;
    EXPECT_TRUE(copy.whole);
    CHrbDaoRecordSet rs;
    ASSERT_TRUE(rs.OpenDB(hrb::test::utf8(target).constData(), kPassword));
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM DIALY")));
    long n = 0;
    rs.GetRecCount(&n);
    // 2 rows: 'first' from SetUp plus 'saved', though neither file at the path held them.
    EXPECT_EQ(n, 2);
    rs.CloseDB();
}

INSTANTIATE_TEST_SUITE_P(KeptConnection, HeldFile,
    ::testing::Values(HeldCase {"ReplacedByAnotherFile", Gone::Replaced, true},
        HeldCase {"Deleted", Gone::Deleted, true},
        HeldCase {"ClosedBeforeItWasReplaced", Gone::ClosedFirst, false},
        HeldCase {"OpenOnTheFileThatTookTheName", Gone::OpenOnTheNewFile, false}),
    hrb::test::byCaseName);

} // namespace

#include "DaoTestSupport.h"

#include "db/StartupCopy.h"

#include "platform/files/FileOps.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/CaseName.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using hrb::test::kPassword;

namespace {

TEST(StartupCopy, ReplacesOnlyTheFileNamesExtension)
{
    const struct
    {
        const char *file, *copy;
    } cases[] = { { "/p/data/default.hrb", "/p/data/default.BAK" }, { "/p/a.b/data", "" },
        { "/p/a.b/data.x.hrb", "/p/a.b/data.x.BAK" }, { "/p/data/.hrb", "" },
        { "default.hrb", "default.BAK" } };
    for (const auto &c : cases)
        EXPECT_EQ(hrb::startupCopyPath(QString::fromUtf8(c.file)), QString::fromUtf8(c.copy)) << c.file;
}

// Writes a data file holding n rows in table T.
void makeData(const QString &file, int rows)
{
    CHrbDaoRecordSet rs;
    ASSERT_TRUE(rs.OpenDB(file.toUtf8().constData(), kPassword)) << rs.GetErrorMsg();
    ASSERT_TRUE(hrb::test::createTable(rs, "T", { { "ID", 4, 0, 0x10 }, { "Name", 10, 20, 0 } }));
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM T")));
    for (int i = 0; i < rows; ++i) {
        QStringList row { QStringLiteral("r%1").arg(i) };
        ASSERT_TRUE(rs.AddRecValue(&row, 0));
    }
}

// Rows in T; -1 when the file is missing or unreadable, 0 without table T.
long rowsIn(const QString &file)
{
    if (!hrb::files::exists(file))
        return -1;
    CHrbDaoRecordSet rs;
    if (!rs.OpenDB(file.toUtf8().constData(), kPassword))
        return -1;
    if (!rs.GetTableInfo("T"))
        return 0;
    long n = -1;
    if (!rs.OpenRS(QStringLiteral("SELECT * FROM T")) || !rs.GetRecCount(&n))
        return -1;
    return n;
}

struct Flow
{
    const char *name;
    int dataRows; // -1 missing, -2 not a data file
    int copyRows; // -1 missing
    const char *failingStep; // injected failure: "step:pattern of the file name", or nothing
    int result;
    long dataAfter;
    long copyAfter;
};
HRB_CASE_NAME(Flow)

class StartupCheck : public ::testing::TestWithParam<Flow>
{
protected:
    void TearDown() override { hrb::files::setFaultHook({}); }
    hrb::test::TempProgramFolder folder;
};

TEST_P(StartupCheck, LeavesTheDataReadable)
{
    const Flow &f = GetParam();
    const QString data = folder.dataFile();
    const QString copy = folder.filePath(QStringLiteral("data/default.BAK"));
    QDir().mkpath(folder.dataFolder());
    if (f.dataRows >= 0)
        makeData(data, f.dataRows);
    if (f.dataRows == -2) {
        ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), QByteArray(4096, 'x')));
    }
    if (f.copyRows >= 0) {
        makeData(copy + QStringLiteral(".src"), f.copyRows);
        ASSERT_TRUE(hrb::files::renameNoReplace(copy + QStringLiteral(".src"), copy));
    }
    if (f.failingStep) {
        const QStringList what = QString::fromUtf8(f.failingStep).split(u':');
        hrb::files::setFaultHook([what](const QString &step, const QString &path) {
            return step == what[0] && QRegularExpression(what[1]).match(path.section(u'/', -1)).hasMatch();
        });
    }

    CHrbDaoRecordSet rs(data.toUtf8().constData(), kPassword);
    EXPECT_EQ(rs.InitDB(), f.result) << rs.GetErrorMsg();
    hrb::files::setFaultHook({});
    if (f.result != 1) {
        EXPECT_STRNE(rs.GetErrorMsg(), "");
    }

    if (f.dataRows == -2) {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(4096, 'x')) << "an unreadable file is left as it was";
    } else {
        EXPECT_EQ(rowsIn(data), f.dataAfter);
    }
    EXPECT_EQ(rowsIn(copy), f.copyAfter);
    const QStringList left = QDir(folder.dataFolder()).entryList(QDir::Files);
    for (const QString &name : left)
        EXPECT_TRUE(name == "default.hrb" || name == "default.BAK") << "left behind: " << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Flows, StartupCheck,
    ::testing::Values(Flow { "file_present", 3, -1, nullptr, 1, 3, 3 },
        Flow { "older_copy_replaced", 3, 1, nullptr, 1, 3, 3 },
        Flow { "file_missing_creates_empty", -1, -1, nullptr, 1, 0, -1 },
        Flow { "only_startup_copy_left_is_recovered", -1, 2, nullptr, 1, 2, 2 },
        Flow { "unreadable_file_kept", -2, -1, nullptr, 0, -1, -1 },
        Flow { "compacted_copy_cannot_be_placed", 3, 1, "rename:^default\\.hrb\\.new-[0-9a-f]+$", 0, 3, -1 },
        Flow { "data_file_cannot_be_moved_aside", 3, -1, "rename:^default\\.hrb$", 0, 3, -1 },
        Flow { "remove_of_old_copy_fails", 3, 1, "remove:^default\\.BAK$", 0, 3, 1 },
        Flow { "recovery_rename_fails", -1, 2, "rename:^default\\.BAK$", 0, -1, 2 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StartupCheckNames, FileNameWithoutExtensionTouchesNothing)
{
    hrb::test::TempProgramFolder folder;
    const QString data = folder.filePath(QStringLiteral("data"));
    CHrbDaoRecordSet rs(data.toUtf8().constData(), kPassword);
    EXPECT_EQ(rs.InitDB(), 0);
    EXPECT_STREQ(rs.GetErrorMsg(), "データベース情報に誤りがあります");
    CHrbDaoRecordSet none;
    EXPECT_EQ(none.InitDB(), 0);
    EXPECT_STREQ(none.GetErrorMsg(), "データベース情報がありません");
}

} // namespace

namespace {

TEST(StartupCheckFile, NewDataFileIsEncryptedUnderTheKeyInTheGeneralOrder)
{
    hrb::test::TempProgramFolder folder;
    QDir().mkpath(folder.dataFolder());
    CHrbDaoRecordSet rs(folder.dataFile().toUtf8().constData(), kPassword);
    ASSERT_EQ(rs.InitDB(), 1) << rs.GetErrorMsg();

    EXPECT_FALSE(hrb::test::readableWithoutKey(folder.dataFile()));
    EXPECT_EQ(
        hrb::test::readWithKey(folder.dataFile(), kPassword, "PRAGMA user_version;"), QByteArray("1033"));
}

TEST(StartupCheckFile, NumbersAreNotReusedAfterTheCompaction)
{
    hrb::test::TempProgramFolder folder;
    QDir().mkpath(folder.dataFolder());
    const QByteArray data = folder.dataFile().toUtf8();
    makeData(folder.dataFile(), 3);
    {
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(data.constData(), kPassword));
        ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM T")));
        ASSERT_TRUE(rs.DeleteRecValue(2L));
    }
    CHrbDaoRecordSet check(data.constData(), kPassword);
    ASSERT_EQ(check.InitDB(), 1) << check.GetErrorMsg();
    CHrbDaoRecordSet rs;
    ASSERT_TRUE(rs.OpenDB(data.constData(), kPassword));
    ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM T")));
    QStringList row { QStringLiteral("new") };
    ASSERT_TRUE(rs.AddRecValue(&row, 0));
    ASSERT_TRUE(rs.GetRecValue(2L, &row, 0));
    EXPECT_EQ(row, (QStringList { "4", "new" }));
}

} // namespace

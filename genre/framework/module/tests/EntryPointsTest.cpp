/*
 * Drives the in-memory fake genre plug-in through the host's module object to check the entry
 * points' bookkeeping. Each test loads the plug-in fresh, starts it with empty initialization data
 * and reloads it so it reports four records; TearDown releases it.
 */
#include "host/GenreModuleObject.h"
#include "platform/testing/TestFolders.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {
class FrameworkModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(
            module.LoadModule(hrb::test::buildPath(QStringLiteral("tests/plugins/HrbFrameworkFake.so"))), 0)
            << module.LoadError().toStdString();
        st_HrbGenreModuleInitializeData data {};
        ASSERT_EQ(module.Startup(&parent, &list, &card, &data), 0);
        ASSERT_EQ(module.ReloadList(), 0);
    }
    void TearDown() override { module.ReleaseModule(); }

    int count()
    {
        // Seeded with values a successful call overwrites; the index uses -2 because -1 is a valid
        // index.
        int n = -1;
        module.DataCount(n);
        return n;
    }
    int now()
    {
        int i = -2;
        module.NowIndex(i);
        return i;
    }

    CHrbGenreModuleObject module;
    QWidget parent;
    QWidget *list = nullptr;
    QWidget *card = nullptr;
};
} // namespace

TEST_F(FrameworkModule, InformationRecordFromTheModuleObject)
{
    EXPECT_EQ(module.Name(), QStringLiteral("記録$/テスト"));
    EXPECT_EQ(module.ID(), QStringLiteral("FrameworkFake"));
    // The fake sets no description, and a null text arrives as an empty string.
    EXPECT_TRUE(module.Description().isEmpty());
    EXPECT_EQ(module.CatalogSQL(), QStringLiteral("SELECT * FROM FAKE"));
    EXPECT_EQ(module.Version(), 100u);
}

TEST_F(FrameworkModule, SelectOutsideTheRecordsChangesNothing)
{
    ASSERT_EQ(count(), 4);
    EXPECT_EQ(module.Select(2), 0);
    EXPECT_EQ(now(), 2);
    // 5 is past the last of the 4 records, so the select is refused and the index stays 2.
    EXPECT_EQ(module.Select(5), 0x8000);
    EXPECT_EQ(now(), 2);
    EXPECT_EQ(module.Select(-1), 0);
    EXPECT_EQ(now(), -1);
}

TEST_F(FrameworkModule, WriteOfANewCardAndEraseKeepCountAndIndex)
{
    ASSERT_EQ(module.New(), 0);
    EXPECT_EQ(now(), -1);
    ASSERT_EQ(module.Write(), 0);
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(now(), 4);
    int changed = 0;
    ASSERT_EQ(module.IsChange(changed), 0);
    EXPECT_EQ(changed, 1);

    // Erasing index 4 drops the count to 4 and pulls the index back to the new last record, 3.
    ASSERT_EQ(module.Erase(), 0);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(now(), 3);
}

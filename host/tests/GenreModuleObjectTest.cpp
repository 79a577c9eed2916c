/*
 * Exercises CHrbGenreModuleObject against fake genre plug-ins built as shared libraries: loading
 * and reading a module's record, refused or failed loads, calls held back until Startup,
 * notification data fetched without Startup, assignment and result translation. Each test builds
 * its own module object and finds its library through plugin().
 */
#include "host/GenreModuleObject.h"
#include "host/CalendarDataInfo.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TestFolders.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {
// Maps a plug-in name to its .so file below the build folder, so the tests never depend on the
// current working directory.
QString plugin(const char *name)
{
    return hrb::test::buildPath(QStringLiteral("tests/plugins/%1.so").arg(QLatin1String(name)));
}
} // namespace

TEST(GenreModuleObject, LoadsAModuleAndReadsItsRecord)
{
    CHrbGenreModuleObject module;
    // LoadModule returns 0 on success; on failure LoadError's text is printed with the assertion.
    ASSERT_EQ(module.LoadModule(plugin("HrbFakeGood")), 0) << module.LoadError().toStdString();
    EXPECT_TRUE(module.IsLoaded());
    EXPECT_TRUE(module.IsEnable());
    // Loading alone does not activate a module; only Startup does, as GatedCallsWaitForStartup
    // checks.
    EXPECT_FALSE(module.IsActivate());
    EXPECT_EQ(module.Name(), QStringLiteral("記録$/テスト"));
    EXPECT_EQ(module.ID(), QStringLiteral("Fake"));
    EXPECT_TRUE(module.Description().isEmpty());
    EXPECT_EQ(module.Version(), 100u);
    module.ReleaseModule();
    EXPECT_FALSE(module.IsLoaded());
}

// One load scenario: name labels the test instance, library is the plug-in to load, result is
// LoadModule's expected return and keptLoaded whether the library stays loaded afterwards.
struct LoadCase
{
    const char *name;
    const char *library;
    int result;
    bool keptLoaded;
};

HRB_CASE_SUITE(GenreModuleLoad, LoadCase)

TEST_P(GenreModuleLoad, ResultOfLoading)
{
    CHrbGenreModuleObject module;
    EXPECT_EQ(module.LoadModule(plugin(GetParam().library)), GetParam().result);
    EXPECT_EQ(module.IsLoaded(), GetParam().keptLoaded);
    // No scenario leaves the module enabled, not even the one that keeps the library loaded.
    EXPECT_FALSE(module.IsEnable());
}

INSTANTIATE_TEST_SUITE_P(Cases, GenreModuleLoad,
    ::testing::Values(LoadCase {"missing_shutdown_is_refused_and_freed", "HrbFakeNoShutdown", 0xA000, false},
        LoadCase {"info_argument_error_translated", "HrbFakeInfoFails", 0x8002, true},
        LoadCase {"no_such_file", "HrbNoSuchModule", 0x8001, false}),
    hrb::test::byCaseName);

TEST(GenreModuleObject, GatedCallsWaitForStartup)
{
    CHrbGenreModuleObject module;
    ASSERT_EQ(module.LoadModule(plugin("HrbFakeNoCopy")), 0);
    // Select and Copy return 0 before Startup without reaching the plug-in: the DataCount checked
    // below reports 0 select calls, not 1.
    EXPECT_EQ(module.Select(0), 0); // not started: the module is not called
    EXPECT_EQ(module.Copy(), 0);

    QWidget parent;
    QWidget *list = nullptr;
    QWidget *card = nullptr;
    st_HrbGenreModuleInitializeData data {};
    ASSERT_EQ(module.Startup(&parent, &list, &card, &data), 0);
    EXPECT_TRUE(module.IsActivate());
    EXPECT_NE(list, nullptr);
    EXPECT_NE(card, nullptr);

    // The sentinel pointer is never dereferenced; a second Startup on an active module returns 0
    // and leaves both out-parameters untouched.
    QWidget *untouched = reinterpret_cast<QWidget *>(0x1);
    EXPECT_EQ(module.Startup(&parent, &untouched, &untouched, &data), 0);
    EXPECT_EQ(untouched, reinterpret_cast<QWidget *>(0x1));

    int selects = -1;
    ASSERT_EQ(module.DataCount(selects), 0);
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(module.Select(0), 0);
    ASSERT_EQ(module.DataCount(selects), 0);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(module.Copy(), 0x8000); // lacks the entry point
    EXPECT_EQ(module.Paste(), 0x8000);

    EXPECT_EQ(module.Shutdown(), 0);
    EXPECT_FALSE(module.IsActivate());
}

TEST(GenreModuleObject, NotifyDataWithoutStartupAndInitializeFailureUntranslated)
{
    hrb::DateTime from(2026, 1, 1);
    hrb::DateTime to(2026, 1, 31);
    st_HrbGenreModuleInitializeData data {};

    CHrbGenreModuleObject good;
    ASSERT_EQ(good.LoadModule(plugin("HrbFakeGood")), 0);
    CalendarItemList items;
    // GetNotifyData answers without Startup; the caller owns the items it appends and frees them
    // with qDeleteAll.
    EXPECT_EQ(good.GetNotifyData(from, to, &data, &items, 1), 0);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front()->GetDataID(), 7);
    EXPECT_EQ(items.front()->GetGenreID(), -1);
    qDeleteAll(items);

    CHrbGenreModuleObject failing;
    ASSERT_EQ(failing.LoadModule(plugin("HrbFakeInitFails")), 0);
    CalendarItemList none;
    // Translate maps 0x8004 to 0x8001 (see TranslatesModuleResults), so expecting 0x8004 shows
    // that an Initialize failure here is passed on untranslated and appends nothing.
    EXPECT_EQ(failing.GetNotifyData(from, to, &data, &none, 1), 0x8004);
    EXPECT_TRUE(none.isEmpty());
}

TEST(GenreModuleObject, AssignmentKeepsTheTargetFlags)
{
    CHrbGenreModuleObject loaded;
    ASSERT_EQ(loaded.LoadModule(plugin("HrbFakeGood")), 0);
    CHrbGenreModuleObject copy;
    copy = loaded;
    EXPECT_TRUE(copy.IsLoaded());
    // The copy takes the source's loaded library and record, yet keeps its own enable flag, false
    // from default construction, although the source is enabled.
    EXPECT_FALSE(copy.IsEnable());
    EXPECT_EQ(copy.ID(), QStringLiteral("Fake"));
}

TEST(GenreModuleObject, TranslatesModuleResults)
{
    EXPECT_EQ(CHrbGenreModuleObject::Translate(0), 0);
    EXPECT_EQ(CHrbGenreModuleObject::Translate(0x8001), 0x8002);
    EXPECT_EQ(CHrbGenreModuleObject::Translate(0x8004), 0x8001);
    // Any result without a mapping of its own, such as 5, becomes 0x8000.
    EXPECT_EQ(CHrbGenreModuleObject::Translate(5), 0x8000);
}

/*
 * Tests the coloured property sheet with three recording pages held as members. It checks when
 * each page is initialised, applied, asked to leave and cancelled. It also checks how OK, Apply,
 * Cancel, Escape and tab clicks behave when a page refuses.
 */
#include "gui/controls/ColorPropertySheet.h"
#include "gui/controls/PropertyPage.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the calls it receives. refuseApply makes OnApply fail, and refuseLeave makes OnKillActive
// refuse a tab change.
class Page final : public CPropertyPage
{
public:
    using CPropertyPage::CPropertyPage;
    int inits = 0;
    int applies = 0;
    int cancels = 0;
    bool refuseApply = false;
    bool refuseLeave = false;

    // The comma operator increments first, then yields the return value.
    bool OnInitDialog() override { return ++inits, true; }
    bool OnApply() override { return ++applies, !refuseApply; }
    bool OnKillActive() override { return !refuseLeave; }
    void OnCancel() override { ++cancels; }
};

// A sheet with its pages as members, as derived sheets keep them.
class Sheet final : public CColorPropertySheet
{
public:
    // Members are built after the base class and before the constructor body, so AddPage receives
    // fully built pages.
    Page general { QStringLiteral("全体") };
    Page genre { QStringLiteral("ジャンル") };
    Page notify { QStringLiteral("通知条件") };

    Sheet()
        : CColorPropertySheet(QStringLiteral("設定"))
    {
        AddPage(&general);
        AddPage(&genre);
        AddPage(&notify);
    }
};

// Clicks the centre of a tab's rectangle, so the change goes through the tab bar's mouse handling.
void clickTab(CColorPropertySheet &sheet, int index)
{
    CColorTabCtrl &tabs = sheet.GetTabControl();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
}

} // namespace

// Calling OnInitDialog again after show still leaves three tabs. Only the first page is
// initialised at the start, and another page only when first shown, never again on return.
TEST(ColorPropertySheet, TabsAreTakenOverOnceAndPagesStartWhenFirstShown)
{
    Sheet sheet;
    sheet.show();
    sheet.OnInitDialog();
    ASSERT_EQ(sheet.GetTabControl().count(), 3);
    EXPECT_EQ(sheet.GetTabControl().tabText(2), QStringLiteral("通知条件"));
    EXPECT_EQ(sheet.general.inits, 1);
    EXPECT_EQ(sheet.genre.inits, 0);

    clickTab(sheet, 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.genre.inits, 1);
    clickTab(sheet, 0);
    clickTab(sheet, 1);
    EXPECT_EQ(sheet.genre.inits, 1);
}

// OK applies the shown pages in order and stops at a refusing page. That page comes to the front,
// the sheet stays open and later pages are not asked. A page never shown is not applied at all.
TEST(ColorPropertySheet, OkAppliesOnlyShownPagesAndAFailingPageKeepsTheSheetOpen)
{
    Sheet sheet;
    sheet.show();
    clickTab(sheet, 2);
    sheet.general.refuseApply = true;
    QTest::mouseClick(sheet.GetButton(CColorPropertySheet::IDOK), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the refusing page comes to the front";
    EXPECT_EQ(sheet.notify.applies, 0) << "pages after the refusing one are not asked";

    sheet.general.refuseApply = false;
    QTest::mouseClick(sheet.GetButton(CColorPropertySheet::IDOK), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), CColorPropertySheet::IDOK);
    EXPECT_EQ(sheet.genre.applies, 0) << "never shown";
    EXPECT_EQ(sheet.notify.applies, 1);
}

// Apply is enabled only while a page is marked modified. Clicking it applies that page, disables
// itself and keeps the sheet open.
TEST(ColorPropertySheet, ApplyFollowsModifiedPagesAndCancelAppliesNothing)
{
    Sheet sheet;
    sheet.show();
    QPushButton *apply = sheet.GetButton(CColorPropertySheet::ID_APPLY_NOW);
    EXPECT_FALSE(apply->isEnabled());
    sheet.general.SetModified(true);
    EXPECT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(sheet.general.applies, 1);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(sheet.isVisible());

    sheet.general.refuseLeave = true;
    clickTab(sheet, 1);
    // A refused leave keeps both the sheet's active page and the tab bar's current tab at 0.
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the page refused to be left";
    EXPECT_EQ(sheet.GetTabControl().currentIndex(), 0);

    // Cancel closes with IDCANCEL and calls OnCancel only on pages that were shown. It applies
    // nothing more, so general.applies stays 1.
    QTest::mouseClick(sheet.GetButton(CColorPropertySheet::IDCANCEL), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), CColorPropertySheet::IDCANCEL);
    EXPECT_EQ(sheet.general.cancels, 1);
    EXPECT_EQ(sheet.genre.cancels, 0);
    EXPECT_EQ(sheet.general.applies, 1);
}

TEST(ColorPropertySheet, EscapeCancelsLikeTheButton)
{
    Sheet sheet;
    sheet.show();
    // The sheet must be the active window for the Escape key to reach it.
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    clickTab(sheet, 1);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), CColorPropertySheet::IDCANCEL);
    EXPECT_EQ(sheet.general.cancels, 1);
    // Both shown pages are cancelled, the first and the one clicked.
    EXPECT_EQ(sheet.genre.cancels, 1);
    EXPECT_EQ(sheet.notify.cancels, 0) << "never shown";
}

/*
 * Checks CHrbTabView through a fixture that shows a real window and hands the view QLineEdit
 * pages, so visibility, enabled state and focus come from live widgets. TabFixture owns the window
 * and keeps guarded pointers to the view and its pages. Its destructor empties the view before
 * deleting the pages, because removed pages are given back unparented and the fixture must free
 * them. Tests drive the view both through its API and by clicking tab rectangles on its
 * CColorTabCtrl. After each step they check which page is shown and enabled.
 */
#include "gui/controls/TabView.h"
#include "gui/controls/ColorTabCtrl.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A tab view in a window, with pages made the way a genre module makes them:
// its own widgets, children of the view.
struct TabFixture
{
    QWidget window;
    // Guarded, because one test deletes the view early and the destructor must then skip
    // RemoveAll.
    QPointer<CHrbTabView> view = new CHrbTabView(&window);
    QList<QPointer<QLineEdit>> pages;

    explicit TabFixture(const QStringList &titles)
    {
        window.resize(400, 300);
        view->setGeometry(0, 0, 400, 300);
        window.show();
        window.activateWindow();
        // The focus check after a tab click needs an active window; without it hasFocus stays
        // false.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const QString &title : titles) {
            // Pages start as the view's children, as a genre module would create them, and are
            // then handed over by CreateItem.
            auto *page = new QLineEdit(view);
            page->setObjectName(title);
            pages << page;
            view->CreateItem(title, page);
        }
    }
    ~TabFixture()
    {
        if (view)
            view->RemoveAll();
        // A destroyed page reads as nullptr through its QPointer, and deleting that does nothing.
        qDeleteAll(pages);
    }

    int shownPages() const
    {
        int n = 0;
        for (const auto &page : pages)
            n += page && page->isVisible() && page->isEnabled();
        return n;
    }
    void clickTab(int index)
    {
        CColorTabCtrl &tabs = view->GetTabCtrl();
        // Clicking the centre of the tab's rectangle goes through the tab control's own mouse
        // handling, unlike SetActiveItem.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
    }
};

} // namespace

TEST(TabView, FirstPageIsShownOthersWaitUntilTheirTabIsClicked)
{
    TabFixture f({ "カード表示", "一覧表示" });
    EXPECT_EQ(f.view->GetActiveItem(), 0);
    EXPECT_TRUE(f.pages[0]->isVisible());
    EXPECT_TRUE(f.pages[0]->isEnabled());
    EXPECT_FALSE(f.pages[1]->isVisible());
    EXPECT_FALSE(f.pages[1]->isEnabled());
    // Resizing while page 1 is hidden checks that the view lays out every page to DisplayArea, not
    // only the active one.
    f.view->resize(380, 280);
    EXPECT_EQ(f.pages[1]->geometry(), f.view->DisplayArea()) << "hidden pages are laid out too";

    f.clickTab(1);
    EXPECT_EQ(f.view->GetActiveItem(), 1);
    EXPECT_FALSE(f.pages[0]->isVisible());
    EXPECT_FALSE(f.pages[0]->isEnabled());
    EXPECT_TRUE(f.pages[1]->isVisible());
    EXPECT_TRUE(f.pages[1]->hasFocus());
    EXPECT_EQ(f.shownPages(), 1);

    // Index 2 equals the item count here, so the call must be ignored and page 1 stays the only
    // shown page.
    f.view->SetActiveItem(2); // one past the pages
    EXPECT_TRUE(f.pages[1]->isVisible());
    EXPECT_EQ(f.shownPages(), 1);
}

// Regression: removing a page in front of the active one left the active
// index pointing one page too far, so two pages ended up shown.
TEST(TabView, RemovingAPageBeforeTheActiveOneKeepsOnePageShown)
{
    TabFixture f({ "一", "二", "三" });
    f.clickTab(1);
    // Page 1 was active at index 1; after index 0 is removed it sits at index 0, and the active
    // index has to follow it.
    f.view->RemoveItem(0);
    EXPECT_EQ(f.shownPages(), 1);
    EXPECT_TRUE(f.pages[1]->isVisible());
    EXPECT_EQ(f.view->GetActiveItem(), 0);
    EXPECT_EQ(f.view->GetItemText(0), QStringLiteral("二"));
    f.clickTab(1);
    EXPECT_EQ(f.shownPages(), 1);
    EXPECT_TRUE(f.pages[2]->isVisible());
}

TEST(TabView, RemovingTheActiveLastPageActivatesTheNewLastOne)
{
    TabFixture f({ "一", "二", "三" });
    f.clickTab(2);
    f.view->RemoveItem(2);
    EXPECT_EQ(f.view->GetActiveItem(), 1);
    EXPECT_TRUE(f.pages[1]->isVisible());
    EXPECT_EQ(f.shownPages(), 1);
    // Out-of-range indexes, past the end or negative, remove nothing and return 0.
    EXPECT_EQ(f.view->RemoveItem(5), 0);
    EXPECT_EQ(f.view->RemoveItem(-1), 0);
    f.view->RemoveItem(0);
    f.view->RemoveItem(0);
    EXPECT_EQ(f.view->GetItemCount(), 0);
    EXPECT_EQ(f.shownPages(), 0);
}

TEST(TabView, HandedOverPagesOutliveRemovalAndTheView)
{
    QPointer<QLineEdit> kept;
    QPointer<QLineEdit> destroyed;
    QList<QWidget *> called;
    {
        TabFixture f({ "カード表示", "一覧表示" });
        kept = f.pages[0];
        auto *third = new QLineEdit(f.view);
        destroyed = third;
        // The third argument is a deleter the view calls on removal instead of giving the page
        // back; this one records each widget it gets and deletes it.
        f.view->CreateItem(QStringLiteral("別"), third, [&called](QWidget *w) {
            called << w;
            delete w;
            return 0;
        });
        f.view->RemoveAll();
        EXPECT_EQ(f.view->GetItemCount(), 0);
        EXPECT_EQ(called, QList<QWidget *>({ third }));
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->isVisible());
        EXPECT_EQ(kept->parentWidget(), nullptr) << "given back to its maker";
        // Dropping page 0 from the list keeps the fixture destructor from deleting it, so its
        // survival can still be checked after the scope.
        f.pages.removeFirst();
        delete f.view.data(); // the module's windows must survive the view
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(destroyed);
    ASSERT_TRUE(kept);
    delete kept.data();
}

TEST(TabView, CardFormIsTheLastPageWithTheCardTitle)
{
    TabFixture f({ "カード表示", "一覧表示", "カード表示" });
    EXPECT_EQ(f.view->GetCardForm(), f.pages[2]);
    f.view->SetItemText(QStringLiteral("別"), 2);
    EXPECT_EQ(f.view->GetCardForm(), f.pages[0]);
    f.view->RemoveItem(0);
    EXPECT_EQ(f.view->GetCardForm(), nullptr);
}

TEST(TabView, AReceiverCanKeepTheUserOnTheCardTab)
{
    TabFixture f({ "カード表示", "一覧表示" });
    // The receiver gets a bool pointer; setting it true after switching back tells the view the
    // change was handled.
    QObject::connect(f.view, &CHrbTabView::selChange, f.view, [&f](bool *handled) {
        if (f.view->GetActiveItem() == 1) {
            f.view->SetActiveItem(0);
            *handled = true;
        }
    });
    f.clickTab(1);
    EXPECT_EQ(f.view->GetActiveItem(), 0);
    EXPECT_TRUE(f.pages[0]->isVisible());
    EXPECT_FALSE(f.pages[1]->isVisible());
}

TEST(TabView, FactoryPagesBelongToTheView)
{
    QWidget window;
    auto *view = new CHrbTabView(&window);
    window.resize(300, 200);
    view->resize(300, 200);
    window.show();
    QPointer<QWidget> made;
    // The factory receives the parent to create the page under; pages made this way belong to the
    // view and are destroyed when removed.
    view->CreateItem(QStringLiteral("頁"), [&made](QWidget *parent) {
        made = new QLineEdit(parent);
        return made.data();
    });
    // A factory that returns nullptr adds no item, so the count stays 1.
    view->CreateItem(QStringLiteral("無"), [](QWidget *) { return nullptr; });
    EXPECT_EQ(view->GetItemCount(), 1);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isVisible());
    view->RemoveItem(0);
    EXPECT_FALSE(made);
}

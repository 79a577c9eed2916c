/*
 * Tests CTreeListItem ordering and CTreeListView hit-testing, selection, scrolling, top-row
 * handling and painting. Receiver stands in for the view's parent and records each
 * hrb::WindowMessageEvent it gets, which is how selection reports are observed. Because those
 * reports are posted, tests call processEvents before reading them. TwoGroups builds two top-level
 * groups of three entries each and computes row heights as the tests expect the view to. A group
 * row is at least 32 pixels and an entry row at least 16, each plus 6, and a one-pixel line
 * separates the rows.
 */
#include "gui/controls/TreeListView.h"
#include "gui/controls/tests/Captions.h"
#include "platform/winmsg/WindowMessage.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A parent widget that counts the selection messages it receives.
class Receiver final : public QWidget
{
public:
    QList<std::tuple<unsigned, hrb::WParam, hrb::LParam>> received;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == hrb::WindowMessageEvent::eventType()) {
            const auto *m = static_cast<hrb::WindowMessageEvent *>(event);
            received.append({m->message(), m->wParam(), m->lParam()});
            // Accepting the event keeps it from reaching QWidget::event; other events go through
            // as usual.
            return true;
        }
        return QWidget::event(event);
    }
};

// Two groups of three entries each, in a tree that is tall enough for all rows.
struct TwoGroups
{
    Receiver parent;
    CTreeListView *tree = new CTreeListView(&parent);
    CTreeListItem *groups[2] = {};
    CTreeListItem *entries[2][3] = {};

    explicit TwoGroups(int height = 400)
    {
        parent.resize(200, height);
        tree->setGeometry(0, 0, 200, height);
        for (int g = 0; g < 2; ++g) {
            groups[g] = tree->InsertItem(new CTreeListItem(QStringLiteral("群%1").arg(g)));
            for (int e = 0; e < 3; ++e) {
                entries[g][e] = new CTreeListItem(QStringLiteral("項%1-%2").arg(g).arg(e));
                // InsertAfter with -1 appends, so for e = 0 the entry goes at the end of the empty
                // group and each later entry goes after the one before; the entries end up in
                // order 0, 1, 2.
                groups[g]->InsertAfter(e - 1, entries[g][e]);
            }
        }
        parent.show();
    }

    // With a font no taller than 32 pixels this is 38; entryRowHeight is then 22 when the font is
    // at most 16 pixels.
    int groupRowHeight() const { return qMax(32, tree->fontMetrics().height()) + 6; }
    int entryRowHeight() const { return qMax(16, tree->fontMetrics().height()) + 6; }
};

} // namespace

TEST(TreeListItem, InsertAfterAndBeforeFollowTheIndexOrTheEnds)
{
    CTreeListItem parent(QStringLiteral("p"));
    // On an empty parent InsertAfter(0) still appends, and the next InsertAfter(0) puts b after a.
    parent.InsertAfter(0, new CTreeListItem(QStringLiteral("a")));
    parent.InsertAfter(0, new CTreeListItem(QStringLiteral("b")));
    EXPECT_EQ(captions(parent), QStringList({"a", "b"}));
    parent.InsertAfter(0, new CTreeListItem(QStringLiteral("x")));
    EXPECT_EQ(captions(parent), QStringList({"a", "x", "b"}));
    // An index past the end makes InsertBefore put the item first, while InsertAfter with -1 puts
    // it last.
    parent.InsertBefore(99, new CTreeListItem(QStringLiteral("first")));
    parent.InsertAfter(-1, new CTreeListItem(QStringLiteral("last")));
    EXPECT_EQ(captions(parent), QStringList({"first", "a", "x", "b", "last"}));

    CTreeListItem other;
    // Inserting returns nullptr when the item already has a parent.
    EXPECT_EQ(other.InsertAfter(0, parent.SubItemAt(0)), nullptr) << "an item with a parent is refused";
    EXPECT_EQ(parent.RemoveAt(7), nullptr);
    CTreeListItem *removed = parent.RemoveAt(0);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetParentItem(), nullptr);
    delete removed;
    // Children of a parentless item report level 1.
    EXPECT_EQ(parent.SubItemAt(0)->GetLevel(), 1);
}

TEST(TreeListView, ClickOnAGroupSelectsItsFirstEntryAndCollapsesTheOtherGroup)
{
    TwoGroups t;
    t.tree->SetSelectItem(t.entries[0][1]);
    QCoreApplication::processEvents();
    t.parent.received.clear();

    // Rows: group 0, its three entries, group 1.
    const int y = t.groupRowHeight() + 1 + 3 * (t.entryRowHeight() + 1) + 2;
    // With 38-pixel groups and 22-pixel entries, y is 38 + 1 + 3 * 23 + 2 = 110, two pixels into
    // group 1's row, which begins at 108.
    QTest::mouseClick(t.tree, Qt::LeftButton, {}, QPoint(50, y));
    EXPECT_EQ(t.tree->GetSelectItem(), t.entries[1][0]);
    EXPECT_TRUE(t.groups[1]->IsExpandItem());
    EXPECT_FALSE(t.groups[0]->IsExpandItem());
    EXPECT_TRUE(t.groups[1]->IsSelectSubItem());
    EXPECT_FALSE(t.groups[0]->IsSelectSubItem());
    // Selecting the other group's first entry also drops the old selection in the group that
    // collapses.
    EXPECT_FALSE(t.entries[0][1]->IsSelectItem());

    EXPECT_TRUE(t.parent.received.isEmpty()) << "posted, not sent";
    QCoreApplication::processEvents();
    ASSERT_EQ(t.parent.received.size(), 1);
    EXPECT_EQ(std::get<0>(t.parent.received.at(0)), CTreeListView::SelectMessageID());
    EXPECT_EQ(std::get<1>(t.parent.received.at(0)), 0u);
    EXPECT_EQ(std::get<2>(t.parent.received.at(0)), 0);
}

TEST(TreeListView, EverySelectionIsReportedButClickingTheSelectedRowIsNot)
{
    TwoGroups t;
    t.tree->SetSelectItem(t.entries[0][0]);
    // Setting the same item twice posts two messages; only a mouse click on the already selected
    // row is silent.
    t.tree->SetSelectItem(t.entries[0][0]);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.parent.received.size(), 2) << "the program's selection is reported even when unchanged";

    t.parent.received.clear();
    // g + 3 lies inside the row of entries[0][0], which is the selected one.
    QTest::mouseClick(t.tree, Qt::LeftButton, {}, QPoint(50, t.groupRowHeight() + 3));
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.parent.received.isEmpty());
}

TEST(TreeListView, RowsAreOnePixelApartAndEachPixelRowHitsItsOwnItem)
{
    TwoGroups t;
    t.tree->SetSelectItem(t.entries[0][0]);
    const int g = t.groupRowHeight();
    const int e = t.entryRowHeight();
    EXPECT_EQ(t.tree->HitItem(QPoint(5, 0)), t.groups[0]);
    EXPECT_EQ(t.tree->HitItem(QPoint(5, g - 1)), t.groups[0]);
    // Row g is the separator line under the group, which belongs to no item.
    EXPECT_EQ(t.tree->HitItem(QPoint(5, g)), nullptr) << "the separator line";
    EXPECT_EQ(t.tree->HitItem(QPoint(50, g + 1)), t.entries[0][0]);
    EXPECT_EQ(t.tree->HitItem(QPoint(50, g + 1 + e - 1)), t.entries[0][0]);
    EXPECT_EQ(t.tree->HitItem(QPoint(50, g + 1 + e + 1)), t.entries[0][1]);
    EXPECT_EQ(t.tree->HitItem(QPoint(2, g + 2)), nullptr) << "left of the entry's indentation";
    // g + 1 + 3 * (e + 1) is where group 1's row starts; adding g + 5 passes its separator, and
    // nothing lies below.
    EXPECT_EQ(t.tree->HitItem(QPoint(5, g + 1 + 3 * (e + 1) + g + 5)), nullptr) << "below the last row";
}

TEST(TreeListView, TenthRowIsHitAtEveryHeightInsideIt)
{
    Receiver parent;
    auto *tree = new CTreeListView(&parent);
    tree->setGeometry(0, 0, 200, 800);
    QList<CTreeListItem *> items;
    for (int i = 0; i < 12; ++i)
        items << tree->InsertItem(new CTreeListItem(QStringLiteral("行%1").arg(i)));
    parent.show();
    const int h = qMax(32, tree->fontMetrics().height()) + 6;
    // Nine rows of h pixels plus their separators lie above row 9; with h = 38 it starts at y =
    // 351, and the loop checks every pixel up to 388.
    const int top = 9 * (h + 1);
    for (int y = top; y < top + h; ++y)
        EXPECT_EQ(tree->HitItem(QPoint(10, y)), items.at(9)) << "y " << y;
    // The last pixel row of row 9 must still select it, not the separator or row 10.
    QTest::mouseClick(tree, Qt::LeftButton, {}, QPoint(10, top + h - 1));
    EXPECT_EQ(tree->GetSelectItem(), items.at(9));
}

TEST(TreeListView, RemovingTheTopItemMovesTheTopToANeighbour)
{
    TwoGroups t;
    t.tree->SetTopItem(t.groups[0]);
    delete t.tree->RemoveItem(t.groups[0]);
    // The next sibling of the removed top row becomes the top.
    EXPECT_EQ(t.tree->GetTopItem(), t.groups[1]) << "next sibling";

    t.groups[1]->SetExpandItem(true);
    // entries[1][2] is the last child of group 1, so removing it can only fall back to the
    // previous sibling.
    t.tree->SetTopItem(t.entries[1][2]);
    delete t.tree->RemoveItem(t.entries[1][2]);
    EXPECT_EQ(t.tree->GetTopItem(), t.entries[1][1]) << "previous sibling for the last child";
}

// Regression: the top row was moved only when its caption contained the
// removed item's caption, so a top row inside a removed group pointed into
// deleted items and the next paint used them.
TEST(TreeListView, RemovingAGroupThatHoldsTheTopRowMovesTheTopOffIt)
{
    TwoGroups t;
    t.tree->SetSelectItem(t.entries[0][1]);
    t.tree->SetTopItem(t.entries[0][2]);
    t.tree->SetTopItem(t.entries[0][2]);
    delete t.tree->RemoveItem(t.groups[0]);
    EXPECT_EQ(t.tree->GetTopItem(), t.groups[1]);
    // The selected entry was inside the removed group, so the selection is cleared as well.
    EXPECT_EQ(t.tree->GetSelectItem(), nullptr);
    t.tree->repaint(); // must not touch the deleted items

    // A caption that merely contains the removed one leaves the top alone.
    CTreeListItem *longName = t.tree->InsertItem(new CTreeListItem(QStringLiteral("群1の続き")));
    t.tree->SetTopItem(longName);
    delete t.tree->RemoveItem(t.groups[1]);
    EXPECT_EQ(t.tree->GetTopItem(), longName);
}

TEST(TreeListView, ScrollsThroughVisibleRowsAndStopsAtTheEnds)
{
    // A 60-pixel tree holds only about one row, so scrolling is possible in both directions.
    TwoGroups t(60);
    t.tree->SetSelectItem(t.entries[0][0]);
    EXPECT_FALSE(t.tree->IsScrollUp());
    EXPECT_TRUE(t.tree->IsScrollDown());
    // ScrollDown returns the new top row; group 0 is expanded because its entry is selected, so
    // its entries are stepped through one by one.
    EXPECT_EQ(t.tree->ScrollDown(), t.entries[0][0]);
    EXPECT_TRUE(t.tree->IsScrollUp());
    t.tree->ScrollDown();
    t.tree->ScrollDown();
    EXPECT_EQ(t.tree->ScrollDown(), t.groups[1]) << "from the last entry to the next group";
    EXPECT_EQ(t.tree->ScrollDown(), nullptr) << "group 1 is collapsed and last";
    EXPECT_EQ(t.tree->ScrollUp(), t.entries[0][2]) << "into the expanded group's last entry";
    t.tree->SetTopItem(t.entries[0][0]);
    EXPECT_EQ(t.tree->ScrollUp(), t.groups[0]);
}

TEST(TreeListView, EmptyTreeNeitherScrollsNorSelectsOnClick)
{
    Receiver parent;
    auto *tree = new CTreeListView(&parent);
    tree->setGeometry(0, 0, 100, 100);
    parent.show();
    EXPECT_FALSE(tree->IsScrollUp());
    EXPECT_FALSE(tree->IsScrollDown());
    QTest::mouseClick(tree, Qt::LeftButton, {}, QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->GetSelectItem(), nullptr);
    EXPECT_TRUE(parent.received.isEmpty());
}

TEST(TreeListView, SelectedRowAndItsGroupAreFilledTheirOwnColours)
{
    TwoGroups t;
    t.tree->SetBackColor(QColor(100, 100, 100));
    t.tree->SetSelectItem(t.entries[0][1]);
    const QImage image = t.tree->grab().toImage();
    const int g = t.groupRowHeight();
    const int e = t.entryRowHeight();
    const int x = 195; // right of every caption
    // The group holding the selection is filled with the average of the selection colour and the
    // back colour, (152, 168, 177) for a back colour of 100.
    EXPECT_EQ(QColor(image.pixel(x, g / 2)), QColor((204 + 100) / 2, (236 + 100) / 2, (255 + 100) / 2));
    // g + 1 + e + 1 + e / 2 is the middle of entries[0][1], the selected row.
    EXPECT_EQ(QColor(image.pixel(x, g + 1 + e + 1 + e / 2)), QColor(204, 236, 255));
    EXPECT_EQ(QColor(image.pixel(x, g + 1 + e / 2)), QColor(100, 100, 100));
    EXPECT_EQ(QColor(image.pixel(x, g)), QColor(100, 100, 100)) << "the separator line";
}

/*
 * Tests the genre list view. It checks how group$/genre paths are filed into the tree, selection
 * by index, path or group name, the selection message arriving through the event loop, and the
 * arrow buttons that scroll by rows. The insert helper asserts that each insertion succeeds.
 */
#include "gui/controls/GenreListView.h"
#include "gui/controls/tests/Captions.h"
#include "platform/winmsg/WindowMessage.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after a
// failed insertion.
void insert(CHrbGenreListView &view, const QStringList &paths)
{
    for (const QString &path : paths)
        ASSERT_TRUE(view.InsertItem(new CTreeListItem(path)));
}

} // namespace

// Groups are top-level items in first-seen order, and a path without $/ becomes a top-level item
// of its own. A group's first genre stays first, and each later one goes straight after it. So
// inserting a, b, c and d gives a, d, c, b, and inserting 定期, 自動引落 and 口座 gives 定期, 口座, 自動引落.
TEST(GenreListView, GenresAreFiledUnderTheirGroupsAfterTheFirstChild)
{
    CHrbGenreListView view;
    insert(view, {"記録$/ゴルフ"});
    CTreeListItem &root = view.treeList().GetRootItem();
    ASSERT_EQ(captions(root), QStringList({"記録"}));
    EXPECT_EQ(captions(*root.SubItemAt(0)), QStringList({"ゴルフ"}));

    insert(view, {"口座$/定期", "口座$/自動引落", "口座$/口座"});
    insert(view, {"資産$/a", "資産$/b", "資産$/c", "資産$/d", "単独"});
    EXPECT_EQ(captions(root), QStringList({"記録", "口座", "資産", "単独"}));
    EXPECT_EQ(captions(*root.SubItemAt(1)), QStringList({"定期", "口座", "自動引落"}));
    EXPECT_EQ(captions(*root.SubItemAt(2)), QStringList({"a", "d", "c", "b"}));
    // Here the name is both a group and one of that group's genres, and the search returns the
    // group.
    EXPECT_EQ(view.FindItem(QStringLiteral("口座")), root.SubItemAt(1)) << "depth first, the group first";
}

// SetSelectItem fails on an empty list, and then no path is selected. A group name selects its
// first genre. An unknown genre, an unknown group or an empty path fails and keeps the previous
// selection.
TEST(GenreListView, PathsSelectAndReportGenres)
{
    CHrbGenreListView view;
    view.resize(170, 400);
    EXPECT_FALSE(view.SetSelectItem(0)) << "an empty list";
    EXPECT_EQ(view.GetSelectItem(), QString());
    insert(view, {"口座$/定期", "資産$/土地", "資産$/建物"});

    EXPECT_TRUE(view.SetSelectItem(0));
    EXPECT_EQ(view.GetSelectItem(), QStringLiteral("口座$/定期"));
    EXPECT_TRUE(view.SetSelectItem(QStringLiteral("資産$/建物")));
    EXPECT_EQ(view.GetSelectItem(), QStringLiteral("資産$/建物"));
    EXPECT_TRUE(view.SetSelectItem(QStringLiteral("資産")));
    EXPECT_EQ(view.GetSelectItem(), QStringLiteral("資産$/土地")) << "a group selects its first genre";

    for (const char *missing : {"資産$/船", "保険", "保険$/生命", ""})
        EXPECT_FALSE(view.SetSelectItem(QString::fromUtf8(missing))) << missing;
    EXPECT_EQ(view.GetSelectItem(), QStringLiteral("資産$/土地"));

    int index = 2;
    // Index 2 lands on the 資産 group, not on a genre.
    EXPECT_EQ(view.GetReferenceFromIndex(&view.treeList().GetRootItem(), index)->GetCaption(), "資産");
}

// The selection message is posted rather than delivered at once. The signal count stays 0 until
// processEvents runs, and then it is exactly one, carrying SelectMessageID.
TEST(GenreListView, SelectionMessageArrivesAtTheViewThroughTheEventLoop)
{
    CHrbGenreListView view;
    view.resize(170, 300);
    insert(view, {"口座$/定期", "資産$/土地"});
    view.show();
    QSignalSpy spy(&view, &CHrbGenreListView::windowMessage);

    // The main frame's way in: a filter on the view sees it before the view.
    struct Filter : QObject
    {
        QStringList paths;
        CHrbGenreListView *view = nullptr;
        // Records the selected path when the message arrives, which shows the selection is already
        // set by then. Returning false lets the view still handle the event.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == view && event->type() == hrb::WindowMessageEvent::eventType()
                && static_cast<hrb::WindowMessageEvent *>(event)->message()
                    == CHrbGenreListView::SelectMessageID()) {
                paths << view->GetSelectItem();
            }
            return false;
        }
    } filter;
    filter.view = &view;
    view.installEventFilter(&filter);

    view.SetSelectItem(QStringLiteral("資産$/土地"));
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), CHrbGenreListView::SelectMessageID());
    EXPECT_EQ(filter.paths, QStringList({"資産$/土地"}));
}

TEST(GenreListView, ArrowButtonsScrollOneRowPerPressAndGreyAtTheEnds)
{
    CHrbGenreListView view;
    insert(view, {"A$/1", "B$/1", "C$/1", "D$/1", "E$/1", "F$/1"});
    // Room for about three group rows.
    const int groupRow = qMax(32, view.treeList().fontMetrics().height()) + 6;
    // Before layout the button may report height 0, so 16 is used instead.
    const int buttonHeight = view.upButton().height() > 0 ? view.upButton().height() : 16;
    view.resize(170, 3 * (groupRow + 1) + 2 * buttonHeight + 4);
    view.show();
    QCoreApplication::processEvents();
    // Runs a paint at once before the arrow states are read.
    view.repaint();
    EXPECT_FALSE(view.upButton().IsArrowEnabled());
    EXPECT_TRUE(view.downButton().IsArrowEnabled());

    CTreeListItem &root = view.treeList().GetRootItem();
    QTest::mouseClick(&view.downButton(), Qt::LeftButton);
    EXPECT_EQ(view.treeList().GetTopItem(), root.SubItemAt(1));
    // Through the window, so that the double click comes as the platform
    // delivers it: press, release, press, double click, release.
    QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, {},
        view.downButton().mapTo(&view, view.downButton().rect().center()));
    // The press and the double click each scroll one row, so the top moves from the second item to
    // the fourth.
    EXPECT_EQ(view.treeList().GetTopItem(), root.SubItemAt(3))
        << "press and double click: one row each; top is "
        << view.treeList().GetTopItem()->GetCaption().toStdString();

    // Ten more clicks are more than enough to reach the end, where the down arrow greys.
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(&view.downButton(), Qt::LeftButton);
    view.repaint();
    EXPECT_FALSE(view.downButton().IsArrowEnabled());
    CTreeListItem *last = view.treeList().GetTopItem();
    QTest::mouseClick(&view.downButton(), Qt::LeftButton);
    EXPECT_EQ(view.treeList().GetTopItem(), last) << "a grey arrow does nothing";
    EXPECT_TRUE(view.upButton().IsArrowEnabled());

    QTest::mouseClick(&view.upButton(), Qt::LeftButton);
    EXPECT_NE(view.treeList().GetTopItem(), last);
}

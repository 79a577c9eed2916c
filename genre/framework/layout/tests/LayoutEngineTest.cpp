/*
 * Checks the layout engine against tables built in code: each test builds an entry list ended by
 * an end entry, measures it with CHrbFormLayout, then places line edits whose control IDs match
 * the entries and compares their geometry. The constants give the measuring rule the expectations
 * rely on: a control is kEdge + width + kGap wide and rows x kRow + kEdge + kGap high. MoveItems
 * places the root in a given area with no border, while Arrange adds a kGap border and reports the
 * size it used, which is the measured size or the client less the border, whichever is larger.
 */
#include "genre/framework/layout/FormLayout.h"
#include "platform/ui/DialogUnits.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// Readable failures.
void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
// Lets gtest print sizes and rectangles in failure messages instead of raw bytes.
void PrintTo(const QSize &s, std::ostream *os)
{
    *os << "QSize(" << s.width() << ", " << s.height() << ")";
}

namespace {

// Every measured control is the system edge (2) + its width + the gap (16)
// wide and rows x 20 + 2 + 16 high at the default row height.
constexpr int kEdge = 2;
constexpr int kGap = 16;
constexpr int kRow = 20;

constexpr int kLabelFlags = LI_CONTROL | LI_FIXEDWIDTH | LI_FIXEDHEIGHT;
constexpr int kFieldFlags = LI_CONTROL | LI_FIXEDHEIGHT;

// Adds the end entry itself, so each test lists only the entries it cares about.
struct Table
{
    std::vector<st_Layout_Infomation> entries;
    Table(std::initializer_list<st_Layout_Infomation> rows)
        : entries(rows)
    {
        entries.push_back({0, 0, 0, LI_END});
    }
    const st_Layout_Infomation *data() const { return entries.data(); }
};

st_Layout_Infomation open(std::uint32_t kind, int id = 0)
{
    return {id, 0, 0, LI_OPEN | kind};
}
st_Layout_Infomation close(std::uint32_t kind)
{
    return {0, 0, 0, LI_CLOSE | kind};
}
st_Layout_Infomation control(int id, int width, int rows, std::uint32_t flags)
{
    return {id, width, rows, flags};
}

// A card whose controls are line edits with the given IDs (1 to controls
// when a count is given).
struct Card
{
    // The default constructor adds no controls, for tests that need other parents or types.
    Card() = default;
    explicit Card(int controls)
    {
        for (int id = 1; id <= controls; ++id)
            add(id);
    }

    QWidget widget;
    // With no parent the control goes straight onto the card, where MoveItems looks for it by ID;
    // a parent lets a test hide a control inside another widget.
    QWidget *add(int id, QWidget *parent = nullptr)
    {
        auto *control = new QLineEdit(parent ? parent : &widget);
        hrb::setControlId(control, id);
        return control;
    }
    QRect at(int id) const { return hrb::controlById(&widget, id)->geometry(); }
};

// Label 58 (2 + 40 + 16), field 118, so 176 x 38 measured; in 400 pixels the label keeps 58 and
// the field gets 400 - 58 = 342, each drawn without its trailing gap (42 and 326).
TEST(LayoutEngine, FixedLabelKeepsItsWidthAndTheFieldTakesTheRestOfTheRow)
{
    const Table table {
        open(LI_ROW), control(1, 40, 1, kLabelFlags), control(2, 100, 1, kFieldFlags), close(LI_ROW)};
    CHrbFormLayout layout(table.data());
    Card card(2);
    const int labelWidth = kEdge + 40 + kGap;
    ASSERT_EQ(layout.GetSize(), QSize(labelWidth + kEdge + 100 + kGap, kRow + kEdge + kGap));

    layout.GetRoot().MoveItems(&card.widget, QRect(0, 0, 400, layout.GetSize().height()));
    EXPECT_EQ(card.at(1), QRect(0, 0, labelWidth - kGap, kRow + kEdge));
    EXPECT_EQ(card.at(2), QRect(labelWidth, 0, 400 - labelWidth - kGap, kRow + kEdge));
}

// The two sizes are chosen so that the measured widths come out at exactly 300 and 50.
TEST(LayoutEngine, StretchableWiderThanItsShareKeepsItsWidthAndLeavesTheRest)
{
    // Measured 300 and 50: the first share of 200 is smaller than 300, so the
    // first keeps 300 and the second gets the remaining 100.
    const Table table {
        control(1, 300 - kEdge - kGap, 1, kFieldFlags), control(2, 50 - kEdge - kGap, 1, kFieldFlags)};
    CHrbFormLayout layout(table.data());
    Card card(2);
    layout.GetRoot().MoveItems(&card.widget, QRect(0, 0, 400, layout.GetSize().height()));
    EXPECT_EQ(card.at(1).x(), 0);
    EXPECT_EQ(card.at(1).width(), 300 - kGap);
    EXPECT_EQ(card.at(2).x(), 300);
    EXPECT_EQ(card.at(2).width(), 100 - kGap);
}

// A frame adds 32 to the width and 2 x kRow to the height: 118 + 32 by 38 + 40, so 150 x 78; the
// box loses the trailing gap and one row (134 x 58), and the control sits kGap right and kRow down
// inside it.
TEST(LayoutEngine, FramedGroupAddsTheFrameAroundItsChildren)
{
    const Table table {open(LI_FRAME, 9), control(1, 100, 1, kFieldFlags), close(LI_FRAME)};
    CHrbFormLayout layout(table.data());
    ASSERT_EQ(layout.GetSize(), QSize((kEdge + 100 + kGap) + 32, (kRow + kEdge + kGap) + 2 * kRow));

    Card card;
    card.add(1);
    // Created after control 1, so by stacking order it starts above it; the childAt check below
    // shows that placing puts it underneath.
    auto *box = new QGroupBox(QStringLiteral("枠"), &card.widget); // created on top of the control
    hrb::setControlId(box, 9);
    const QSize size = layout.GetSize();
    layout.GetRoot().MoveItems(&card.widget, QRect(QPoint(10, 10), size));
    EXPECT_EQ(box->geometry(), QRect(10, 10, size.width() - kGap, size.height() - kRow));
    EXPECT_EQ(card.at(1), QRect(10 + kGap, 10 + kRow, 100 + kEdge, kRow + kEdge));
    // The box lies beneath the control it frames, so clicks reach the control.
    EXPECT_EQ(card.widget.childAt(card.at(1).center()), hrb::controlById(&card.widget, 1));
}

// Both lines measure 58 + 118 wide; the second line is 5 rows tall, so it measures 118 high and
// the memo gets 102. With a client of 60 x 40 the card keeps the measured positions, shifted only
// by the kGap border.
TEST(LayoutEngine, AreaSmallerThanTheMeasuredSizeKeepsTheMeasuredPositions)
{
    const Table table {open(LI_ROW), control(1, 40, 1, kLabelFlags), control(2, 100, 1, kFieldFlags),
        close(LI_ROW), open(LI_ROW), control(3, 40, 1, kLabelFlags), control(4, 100, 5, LI_CONTROL),
        close(LI_ROW)};
    CHrbFormLayout layout(table.data());
    Card card(4);
    const QSize used = layout.Arrange(&card.widget, QSize(60, 40));
    EXPECT_EQ(used, layout.GetSize());
    EXPECT_EQ(card.at(1).topLeft(), QPoint(kGap, kGap));
    EXPECT_EQ(card.at(2), QRect(kGap + 58, kGap, 100 + kEdge, kRow + kEdge));
    EXPECT_EQ(card.at(4), QRect(kGap + 58, kGap + 38, 100 + kEdge, 5 * kRow + kEdge));

    // A larger client area: the scroll extent is the client area less the
    // border, and the memo takes the spare width and height.
    EXPECT_EQ(layout.Arrange(&card.widget, QSize(600, 500)), QSize(600 - 2 * kGap, 500 - 2 * kGap));
    EXPECT_EQ(
        card.at(4), QRect(kGap + 58, kGap + 38, 600 - 2 * kGap - 58 - kGap, 500 - 2 * kGap - 38 - kGap));
    EXPECT_EQ(card.at(2).height(), kRow + kEdge); // fixed height
}

TEST(LayoutEngine, TableWithoutGroupsLaysEverythingOnOneLine)
{
    const Table table {control(1, 40, 1, kLabelFlags), control(0, 10, 1, LI_SPACER | LI_FIXEDWIDTH),
        control(2, 60, 2, kLabelFlags), control(3, 40, 1, kLabelFlags)};
    CHrbFormLayout layout(table.data());
    Card card(3);
    EXPECT_EQ(layout.GetSize(), QSize(58 + 28 + 78 + 58, 2 * kRow + kEdge + kGap));
    layout.Arrange(&card.widget, QSize(1000, 1000));
    EXPECT_EQ(card.at(1).topLeft(), QPoint(kGap, kGap));
    EXPECT_EQ(card.at(2).topLeft(), QPoint(kGap + 58 + 28, kGap));
    EXPECT_EQ(card.at(3).topLeft(), QPoint(kGap + 58 + 28 + 78, kGap));
}

// Lines are 38 high each (114 in all); with 100 spare the fixed first line keeps 38 and the other
// two share 214 - 38 = 176, 88 each, so controls 2 and 3 are 72 high at y 38 and 126.
TEST(LayoutEngine, OnlyLinesWithAStretchableItemShareTheSpareHeight)
{
    // Three lines: fixed, stretchable, stretchable; 100 spare pixels go half
    // to each stretchable line.
    const Table table {open(LI_ROW), control(1, 40, 1, kLabelFlags), close(LI_ROW), open(LI_ROW),
        control(2, 40, 1, LI_CONTROL | LI_FIXEDWIDTH), close(LI_ROW), open(LI_ROW),
        control(3, 40, 1, LI_CONTROL | LI_FIXEDWIDTH), close(LI_ROW)};
    CHrbFormLayout layout(table.data());
    Card card(3);
    const QSize size = layout.GetSize();
    layout.GetRoot().MoveItems(&card.widget, QRect(QPoint(0, 0), size + QSize(0, 100)));
    const int rowHeight = kRow + kEdge + kGap;
    const int share = (3 * rowHeight + 100 - rowHeight) / 2;
    EXPECT_EQ(card.at(1), QRect(0, 0, 42, kRow + kEdge));
    EXPECT_EQ(card.at(2), QRect(0, rowHeight, 42, share - kGap));
    EXPECT_EQ(card.at(3), QRect(0, rowHeight + share, 42, share - kGap));
}

// A stretchable line taller than the share once kept its height and still
// counted in the share, so the lines below it ran past the area's bottom.
TEST(LayoutEngine, StretchableLineTallerThanTheShareLeavesTheRestToTheOthers)
{
    const Table table {control(1, 40, 1, kLabelFlags), open(LI_ROW),
        control(2, 40, 5, LI_CONTROL | LI_FIXEDWIDTH), close(LI_ROW), open(LI_ROW),
        control(3, 40, 1, LI_CONTROL | LI_FIXEDWIDTH), close(LI_ROW)};
    CHrbFormLayout layout(table.data());
    Card card(3);
    const int oneRow = kRow + kEdge + kGap;
    const int fiveRows = 5 * kRow + kEdge + kGap;
    ASSERT_EQ(layout.GetSize().height(), 2 * oneRow + fiveRows);
    const QRect area(QPoint(0, 0), layout.GetSize() + QSize(0, 20));
    layout.GetRoot().MoveItems(&card.widget, area);
    EXPECT_EQ(card.at(2), QRect(0, oneRow, 42, fiveRows - kGap));
    EXPECT_EQ(card.at(3).top(), oneRow + fiveRows);
    EXPECT_EQ(card.at(3).bottom() + 1 + kGap, area.bottom() + 1);
}

// Control 32700 exists twice: inside the child dialog with ID 50 and directly on the card. Only
// the one inside the dialog may move. The group still takes its 78 pixels on the line, so control
// 1 starts at 16 + 78.
TEST(LayoutEngine, ChildDialogGroupPlacesItsChildrenInsideTheChildDialog)
{
    const Table table {open(LI_CHILDDLG, 50), control(32700, 60, 1, kLabelFlags), close(LI_CHILDDLG),
        control(1, 40, 1, kLabelFlags)};
    CHrbFormLayout layout(table.data());
    Card card;
    auto *dialog = new QWidget(&card.widget);
    hrb::setControlId(dialog, 50);
    QWidget *inner = card.add(32700, dialog);
    QWidget *sameIdOnCard = card.add(32700);
    const QRect before = sameIdOnCard->geometry();
    card.add(1);

    layout.Arrange(&card.widget, QSize(400, 200));
    EXPECT_EQ(inner->geometry(), QRect(kGap, kGap, 62, kRow + kEdge));
    EXPECT_EQ(sameIdOnCard->geometry(), before);
    EXPECT_EQ(card.at(1).topLeft(), QPoint(kGap + 78, kGap));

    // Without its child dialog the group places nothing, and nothing fails.
    delete dialog;
    layout.Arrange(&card.widget, QSize(500, 200));
    EXPECT_EQ(sameIdOnCard->geometry(), before);
    EXPECT_EQ(card.at(1).topLeft(), QPoint(kGap + 78, kGap));
}

// The nested table gives the root two items: the row holding two groups, then control 4. The row
// is not fixed-width, because the field in its second group stretches. It is fixed-height, because
// every control in it is.
TEST(LayoutEngine, TreeFollowsTheBracketsAndSurvivesBadTables)
{
    const Table nested {open(LI_ROW), open(LI_GROUP), control(1, 40, 1, kLabelFlags), close(LI_GROUP),
        open(LI_GROUP), control(2, 40, 1, kLabelFlags), control(3, 40, 1, kFieldFlags), close(LI_GROUP),
        close(LI_ROW), control(4, 40, 1, kLabelFlags)};
    CHrbFormLayout layout(nested.data());
    const CHrbLayoutItem &root = layout.GetRoot();
    ASSERT_EQ(root.GetItemCount(), 2);
    ASSERT_EQ(root.GetItem(0)->GetItemCount(), 2);
    EXPECT_EQ(root.GetItem(0)->GetItem(1)->GetItemCount(), 2);
    EXPECT_EQ(root.GetItem(0)->GetItem(1)->GetParent(), root.GetItem(0));
    EXPECT_EQ(root.GetItem(1)->GetEntry().nCtrlID, 4);
    EXPECT_TRUE(root.GetItem(0)->GetItem(0)->IsFixedWidth());
    EXPECT_FALSE(root.GetItem(0)->IsFixedWidth()); // one field stretches
    EXPECT_TRUE(root.GetItem(0)->IsFixedHeight());

    // A group left open ends with the table; a stray closing entry ends it.
    const Table unclosed {open(LI_ROW), control(1, 40, 1, kLabelFlags)};
    // The open row takes control 1 and then ends with the table; a stray closing entry ends the
    // whole table, so control 2 is never read.
    EXPECT_EQ(CHrbFormLayout(unclosed.data()).GetRoot().GetItem(0)->GetItemCount(), 1);
    const Table stray {control(1, 40, 1, kLabelFlags), close(LI_ROW), control(2, 40, 1, kLabelFlags)};
    EXPECT_EQ(CHrbFormLayout(stray.data()).GetRoot().GetItemCount(), 1);
    // A null table gives an empty root, which counts as fixed-width and measures 0 x 0; Arrange
    // then returns the client less the border, 100 - 32 by 80 - 32.
    CHrbFormLayout empty(nullptr);
    EXPECT_EQ(empty.GetSize(), QSize(0, 0));
    EXPECT_TRUE(empty.GetRoot().IsFixedWidth());
    QWidget window;
    EXPECT_EQ(empty.Arrange(&window, QSize(100, 80)), QSize(100 - 2 * kGap, 80 - 2 * kGap));
}

// The copy must own new children whose parent is the copy, so that changing it leaves the original
// as it was.
TEST(LayoutEngine, CopiesAreDeep)
{
    const Table table {open(LI_GROUP), control(1, 40, 1, kLabelFlags), close(LI_GROUP)};
    CHrbFormLayout layout(table.data());
    CHrbLayoutItem copy(layout.GetRoot());
    ASSERT_EQ(copy.GetItemCount(), 1);
    EXPECT_EQ(copy.GetItem(0)->GetParent(), &copy);
    EXPECT_NE(copy.GetItem(0), layout.GetRoot().GetItem(0));
    copy.GetItem(0)->RemoveAllItems();
    EXPECT_EQ(layout.GetRoot().GetItem(0)->GetItemCount(), 1);

    // Assignment into an existing item rebuilds the tree the same way, and measuring the result
    // matches the original.
    CHrbLayoutItem assigned;
    assigned = layout.GetRoot();
    EXPECT_EQ(assigned.GetItem(0)->GetItem(0)->GetParent(), assigned.GetItem(0));
    EXPECT_EQ(assigned.CalcSize(), layout.GetSize());
}

// A 30-pixel font makes the row height depend on the font rather than on kRow, which is the height
// when no window is given.
TEST(LayoutEngine, RowHeightFollowsTheFont)
{
    QWidget window;
    QFont font = window.font();
    font.setPixelSize(30);
    window.setFont(font);
    const int textHeight = QFontMetrics(font).height();
    const Table table {control(1, 40, 2, kLabelFlags)};

    // The expectations differ by path: building with the window gives textHeight + kEdge + 8,
    // while RecalcRowHeight afterwards gives textHeight + 4, and the measured height then follows
    // as 2 rows of that + 18.
    CHrbFormLayout withWindow(table.data(), &window);
    EXPECT_EQ(withWindow.GetRoot().GetItem(0)->GetRowHeight(), textHeight + kEdge + 8);
    CHrbFormLayout layout(table.data());
    EXPECT_EQ(layout.GetRoot().GetItem(0)->GetRowHeight(), kRow);
    layout.RecalcRowHeight(&window);
    EXPECT_EQ(layout.GetRoot().GetItem(0)->GetRowHeight(), textHeight + 4);
    EXPECT_EQ(layout.GetSize().height(), 2 * (textHeight + 4) + kEdge + kGap);
}

// Both entries are stretchable controls, but the button that shows only a picture keeps its size
// hint; the text button is stretched like any other control.
TEST(LayoutEngine, PictureButtonKeepsThePictureSize)
{
    const Table table {control(1, 100, 2, LI_CONTROL), control(2, 100, 2, LI_CONTROL)};
    CHrbFormLayout layout(table.data());
    QWidget card;
    auto *picture = new QToolButton(&card);
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::blue);
    picture->setIcon(QIcon(pixmap));
    hrb::setControlId(picture, 1);
    auto *text = new QToolButton(&card);
    text->setText(QStringLiteral("〒"));
    hrb::setControlId(text, 2);
    layout.Arrange(&card, QSize(400, 200));
    EXPECT_EQ(picture->size(), picture->sizeHint());
    EXPECT_EQ(picture->pos(), QPoint(kGap, kGap));
    EXPECT_GT(text->width(), 100); // stretched like any control
}

} // namespace

/*
 * Tests CHrbListGrid as the lists set it up: three columns and three rows, with one fixed header
 * row and one fixed row-number column. The grid is shown before each test so that widths and
 * heights are measured on a real viewport. The checks cover the settings InitializeGrid leaves,
 * the data kept for each row, and AutoSizeAll.
 */
#include "genre/framework/list/ListGrid.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ListGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(600, 300);
        grid.InitializeGrid();
        grid.setCols(3);
        grid.setRows(3);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Widths and heights are in twips. For example, 1500 twips at 15 twips per pixel give 100
    // pixels, and the max guards the division against zero.
    int px(int twips) const { return twips / std::max(1, grid.twipsPerPixelX()); }

    CHrbListGrid grid;
};

TEST_F(ListGridTest, InitializedForWholeRowsWithoutEditingAndSortableByHeader)
{
    // The same size as the cards around it.
    EXPECT_EQ(grid.fontSize(), QFontInfo(QApplication::font()).pointSize());
    EXPECT_FALSE(grid.allowSelection());
    EXPECT_EQ(grid.gridSelectionMode(), 1);
    EXPECT_EQ(grid.explorerBar(), 5);
    EXPECT_TRUE(grid.isWordWrap());
    EXPECT_EQ(grid.editable(), 0);
}

TEST_F(ListGridTest, RowDataHoldsTheRecordId)
{
    grid.SetData(2, 4711);
    EXPECT_EQ(grid.GetData(2), 4711);
    // A row whose data was never set reads 0.
    EXPECT_EQ(grid.GetData(1), 0);
}

TEST_F(ListGridTest, AutoSizeFitsTextsExtendsTheLastColumnAndGrowsMultiLineRows)
{
    const QString wide = QStringLiteral("とても長い備考のテキストです");
    grid.setTextMatrix(0, 1, QStringLiteral("氏名"));
    grid.setTextMatrix(1, 1, wide);
    grid.setTextMatrix(2, 2, QStringLiteral("一行目\n二行目\n三行目"));
    grid.AutoSizeAll();
    const QFontMetrics fm(grid.font());
    EXPECT_GE(px(grid.colWidth(1)), fm.horizontalAdvance(wide));
    // The columns fill the grid's width.
    EXPECT_GE(px(grid.GetColWidthTotal(0, 2)) + 2, grid.viewport()->width());
    EXPECT_GE(px(grid.rowHeight(2)), 3 * fm.height());
    // Row 1 stays under two lines because AutoSizeAll widens its column to fit the wide text
    // instead of wrapping it.
    EXPECT_LT(px(grid.rowHeight(1)), 2 * fm.height());
}

} // namespace

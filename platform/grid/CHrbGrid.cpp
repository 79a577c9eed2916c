/*
 * Sets one cell's text colour once its row and column are checked to lie in the grid, storing the
 * 0x00BBGGRR value as a number.
 */
#include "platform/grid/CHrbGrid.h"

CHrbGrid::CHrbGrid(QWidget *parent)
    : hrb::CardGridBase(parent)
{ }

bool CHrbGrid::SetCellTextColor(int row, int col, quint32 color)
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return false;
    setCell(CellForeColor, row, col, row, col, QVariant::fromValue<qlonglong>(color));
    return true;
}

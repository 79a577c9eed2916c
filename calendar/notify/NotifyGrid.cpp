/*
 * Thin wrappers over the flex grid for the notification dialog: cell setters and a reader that
 * store numbers as 64-bit integers, column sizing, and pixel-to-twips conversion. ExtendCol
 * measures the viewport, plus any visible row header, in twips so that it compares in the same
 * unit as the column widths; AutoSizeAll calls it between two auto-size passes.
 */
#include "calendar/notify/NotifyGrid.h"

#include <QHeaderView>

CNotifyGrid::CNotifyGrid(QWidget *parent)
    : CVSFlexGrid(parent)
{ }

CNotifyGrid::~CNotifyGrid() = default;

void CNotifyGrid::SetCell(int setting, int row1, int col1, int row2, int col2, long value)
{
    // Stored as qlonglong so that GetCell reads it back with toLongLong; a cell whose value cannot
    // convert reads as 0.
    setCell(setting, row1, col1, row2, col2, QVariant::fromValue<qlonglong>(value));
}

void CNotifyGrid::SetCell(int setting, int row1, int col1, int row2, int col2, const QString &value)
{
    setCell(setting, row1, col1, row2, col2, value);
}

void CNotifyGrid::SetCell(int setting, int row, int col, const QString &value)
{
    setCell(setting, row, col, row, col, value);
}

long CNotifyGrid::GetCell(int setting, int row, int col) const
{
    return long(cell(setting, row, col).toLongLong());
}

void CNotifyGrid::AutoSize(int col1, int col2, bool equal, int extraTwips)
{
    autoSize(col1, col2, equal, extraTwips);
}

int CNotifyGrid::GetColWidthTotal(int first, int last) const
{
    int total = 0;
    for (int c = first; c <= last; ++c)
        total += colWidth(c);
    return total;
}

void CNotifyGrid::ExtendCol(int col)
{
    // Nothing changes when the grid stretches its last column itself, or when col is out of range.
    if (extendLastCol() || col < 0 || col >= cols())
        return;
    const int client = PixelToTwipsX(
        viewport()->width() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0));
    const int total = GetColWidthTotal(0, cols() - 1);
    // Only ever widens: with a client width of 9000 twips, total widths of 8000 and col at 2000,
    // col becomes 3000; a grid already wider is left as it is.
    if (total < client)
        setColWidth(col, colWidth(col) + client - total);
}

void CNotifyGrid::AutoSizeAll()
{
    // The last column is sized alone and stretched first, then every column is sized under mode 1,
    // and the mode is set back to 0 afterwards.
    setAutoSizeMode(0);
    AutoSize(cols() - 1, cols() - 1);
    ExtendLastCol();
    setAutoSizeMode(1);
    AutoSize(0, cols() - 1);
    setAutoSizeMode(0);
}

int CNotifyGrid::PixelToTwipsX(int px) const
{
    // 1440 twips make an inch, so at 96 dpi 96 px give 1440 twips; max(1, ...) keeps a reported
    // dpi of 0 from dividing by zero.
    return px * 1440 / std::max(1, logicalDpiX());
}

int CNotifyGrid::PixelToTwipsY(int px) const
{
    return px * 1440 / std::max(1, logicalDpiY());
}

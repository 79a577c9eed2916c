#pragma once

#include "platform/grid/FlexGrid.h"

// The grid of the notification dialog, with the sizing helpers it needs.
class CNotifyGrid : public CVSFlexGrid
{
    Q_OBJECT

public:
    explicit CNotifyGrid(QWidget *parent = nullptr);
    ~CNotifyGrid() override;

    void SetCell(int setting, int row1, int col1, int row2, int col2, long value);
    void SetCell(int setting, int row1, int col1, int row2, int col2, const QString &value);
    void SetCell(int setting, int row, int col, const QString &value);
    long GetCell(int setting, int row, int col) const;
    void AutoSize(int col1, int col2, bool equal = false, int extraTwips = 0);
    int GetColWidthTotal(int first, int last) const;
    // Widens col to fill the client width, unless the grid extends its last
    // column itself.
    void ExtendCol(int col);
    void ExtendLastCol() { ExtendCol(cols() - 1); }
    void AutoSizeAll();
    int PixelToTwipsX(int px) const;
    int PixelToTwipsY(int px) const;
};

#pragma once

#include "platform/grid/CardGridBase.h"

// The grid of the grid library that the lookup and company dialogs place on
// their forms: the card-grid operations plus a text colour per cell.
class CHrbGrid : public hrb::CardGridBase
{
    Q_OBJECT

public:
    explicit CHrbGrid(QWidget *parent = nullptr);

    // color is 0x00BBGGRR.
    bool SetCellTextColor(int row, int col, quint32 color);
    // The dialogs ask whether the mouse is over a data cell.
    bool inNonFixedCell() const override { return hrb::CardGridBase::inNonFixedCell(mouseRow(), mouseCol()); }
    using hrb::CardGridBase::inNonFixedCell;
};

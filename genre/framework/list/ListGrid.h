#pragma once

#include "platform/grid/CardGridBase.h"

// The grid of a genre's record list: row 0 holds the captions, row r shows
// record r - 1 and keeps that record's ID as its row data.
class CHrbListGrid : public hrb::CardGridBase
{
    Q_OBJECT

public:
    explicit CHrbListGrid(QWidget *parent = nullptr);

    // The cards' font size, whole-row selection, sorting by a header click with the
    // sort mark, word wrap, no editing; empties the grid.
    void InitializeGrid();

    using hrb::CardGridBase::GetData;
    using hrb::CardGridBase::SetData;
    // The record ID kept with a row; 0 for a row without one.
    int GetData(int row) const { return int(GetData(row, 0)); }
    void SetData(int row, int id) { SetData(row, 0, id); }

    // Column widths to the contents, the last column to the client width,
    // row heights to the contents.
    void AutoSizeAll();

    // The same when the client width is not the one the list was last sized
    // for: a list filled while its tab is hidden is sized for a width the
    // user never sees.
    void FitToClientWidth();

private:
    int m_sizedWidth = -1; // twips; -1 before the first sizing
};

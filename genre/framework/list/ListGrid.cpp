#include "genre/framework/list/ListGrid.h"

#include <QHeaderView>

CHrbListGrid::CHrbListGrid(QWidget *parent)
    : hrb::CardGridBase(parent)
{ }

void CHrbListGrid::AutoSizeAll()
{
    hrb::CardGridBase::AutoSizeAll(cols() - 1);
}

void CHrbListGrid::InitializeGrid()
{
    setFontSize(12);
    setAllowSelection(false);
    setAutoSizeMouse(false);
    setExplorerBar(5);
    setGridSelectionMode(1);
    setGridWordWrap(true);
    setEditable(0);
    RemoveAll();
    // No column is sorted until the user clicks a header.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

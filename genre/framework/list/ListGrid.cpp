#include "genre/framework/list/ListGrid.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>

#include <algorithm>

CHrbListGrid::CHrbListGrid(QWidget *parent)
    : hrb::CardGridBase(parent)
{ }

// The grid's own sizing shapes every cell's text; a list of 10,000 records
// would take a good part of a second. Widths here add up the advances of the
// characters (each measured once), and only cells that may wrap are laid out.
void CHrbListGrid::AutoSizeAll()
{
    if (cols() > 0)
        hrb::CardGridBase::AutoSizeAll(cols() - 1);
    m_sizedWidth = clientWidthTwips();
}

void CHrbListGrid::FitToClientWidth()
{
    if (cols() > 0 && clientWidthTwips() != m_sizedWidth)
        AutoSizeAll();
}

void CHrbListGrid::InitializeGrid()
{
    // The original's lists and cards share one 12-point face; here the cards
    // use the program's font, so the list takes its size.
    setFontSize(QFontInfo(QApplication::font()).pointSize());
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

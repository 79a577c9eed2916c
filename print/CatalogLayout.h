#pragma once

#include "print/CatalogData.h"
#include "print/PrintDC.h"

namespace hrb::print {

// The three measuring fonts: A titles (12 pt), B column widths and the
// minimum row height, C cells and the line height (10 pt).
struct PrintFonts
{
    QFont a = CHrbPrintDC::gothic(12);
    QFont b = CHrbPrintDC::gothic(10);
    QFont c = CHrbPrintDC::gothic(10);
};

// Checks that the table fits the paper's width and finds the width of the
// wrapping columns. Shows the width message and returns false when it does
// not fit.
bool fitCatalogWidth(CHrbPrintDC &dc, const CHrbCatalogData &data, int *wrapWidth);

// A rectangle for every cell; rows as tall as their tallest cell.
void layoutCatalogCells(CHrbPrintDC &dc, int wrapWidth, CHrbCatalogData *data);

// Cuts rows too tall for the rest of a page, then divides the rows into
// pages and sets the rules between records. False (after a message) when
// not one line fits below the caption row.
bool paginateCatalog(CHrbPrintDC &dc, CHrbCatalogData *data, CHrbCatalogPages *pages);

} // namespace hrb::print

#pragma once

#include "print/CatalogData.h"
#include "print/Chronology.h"
#include "print/PagePainter.h"

#include <QDate>
#include <QList>
#include <QString>

namespace hrb::print {

enum PrintKind { CatalogKind = 1, ListKind = 2, CalendarKind = 3 };

// Where each chronology page found so far starts; pages are found in order
// and the table only grows, so drawing a page again gives the same page.
struct PageTable
{
    struct Start
    {
        QDate day;
        int entry = 0;
        bool grid = true;
    };
    QList<Start> starts;
};

// One print job: what is printed and the page procedures of its kind, shared
// by the preview and the printer.
class CHrbPrintJob final
{
public:
    int kind = CatalogKind;
    QString genreName;
    CHrbCatalogData catalog;
    CHrbCatalogPages pages;
    CHrbChronologyEntries entries;
    QString start; // "%Y/%m/%d"
    QString end;
    bool compactPrint = false;

    // Draws page p (from 1; pages in order) with its number; true when
    // another page follows.
    bool drawPage(CHrbPrintDC &dc, CHrbPagePainter &painter, int p, PageTable &table) const;

private:
    bool drawCatalogPage(CHrbPrintDC &dc, CHrbPagePainter &painter, int p) const;
    bool drawChronologyPage(CHrbPrintDC &dc, CHrbPagePainter &painter, int p, PageTable &table) const;
};

} // namespace hrb::print

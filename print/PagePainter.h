#pragma once

#include "print/Chronology.h"
#include "print/PrintDC.h"

#include <QDate>
#include <QFont>
#include <QIcon>
#include <QString>

namespace hrb::print {

// Draws the pieces of a print page: title, catalog cells, page number,
// chronology list and month calendar. Every operation puts back the font it
// found; lines use the surface's pen. The same painter draws preview and
// paper pages, so both look alike.
class CHrbPagePainter final
{
public:
    CHrbPagePainter();

    void DrawCellFrame(CHrbPrintDC &dc, const URect &r, bool top, bool bottom);
    int DrawCatalogHeader(CHrbPrintDC &dc, const QString &genreName);
    void DrawHeaderCell(CHrbPrintDC &dc, const QString &caption, URect r);
    void DrawDataCell(CHrbPrintDC &dc, const QString &text, URect r, bool wrap, int alignment, bool bottom,
        int memoLineBytes);
    void DrawPageNumber(CHrbPrintDC &dc, int page);
    int GetContentBottom(CHrbPrintDC &dc);

    int DrawListHeader(CHrbPrintDC &dc, const QString &monthText);
    int DrawListRow(
        CHrbPrintDC &dc, const QDate &date, const QString &text, const QIcon &icon, int y, bool same);
    void DrawDayRule(CHrbPrintDC &dc, int y);
    int DrawCalendarHeader(CHrbPrintDC &dc, const QString &monthText);
    int DrawCalendarGrid(CHrbPrintDC &dc, const CHrbChronologyEntries &entries, int first,
        const QString &monthText, int days, int y, int bottom);
    int DrawCompactRow(CHrbPrintDC &dc, const QDate &date, const QString &text, const QIcon &icon, int y);

    // The text on one line of the rectangle in the current font.
    static QString FitToWidth(const QString &text, CHrbPrintDC &dc, const URect &r);
    // The text wrapped to n bytes a line with CR LF; the number of lines.
    static int WrapLines(QString *text, int n);

    static QString weekdayName(const QDate &date);

private:
    URect drawTitle(CHrbPrintDC &dc);
    QSize extent(CHrbPrintDC &dc, const QFont &font, const QString &text);

    QFont m_titleFont = CHrbPrintDC::gothic(12);
    QFont m_headingFont = CHrbPrintDC::gothic(10);
    QFont m_cellFont = CHrbPrintDC::gothic(10);
    QFont m_rowFont = CHrbPrintDC::gothic(10);
    QFont m_footerFont = CHrbPrintDC::gothic(10);
    URect m_dateColumn;
    URect m_weekdayColumn;
    URect m_eventColumn;
};

} // namespace hrb::print

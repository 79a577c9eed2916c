/*
 * Draws one page of a job. Catalog pages come from ready page breaks and cell rectangles. List and
 * calendar pages walk the entries in date order, starting where the page table says the page
 * starts. Drawing chronology page p appends page p+1's start when p is the last page known. So
 * pages must first be drawn, or measured, in order; drawing a page again only reads its start.
 * Each page gets its number whatever its kind.
 */
#include "print/PrintJob.h"

namespace hrb::print {

namespace {

QDate firstOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

} // namespace

bool CHrbPrintJob::drawPage(CHrbPrintDC &dc, CHrbPagePainter &painter, int p, PageTable &table) const
{
    bool more = false;
    // A kind other than these three draws only the page number and reports no further page.
    if (kind == CatalogKind)
        more = drawCatalogPage(dc, painter, p);
    else if (kind == ListKind || kind == CalendarKind)
        more = drawChronologyPage(dc, painter, p, table);
    painter.DrawPageNumber(dc, p);
    return more;
}

bool CHrbPrintJob::drawCatalogPage(CHrbPrintDC &dc, CHrbPagePainter &painter, int p) const
{
    // The header is drawn even for a page past the end.
    painter.DrawCatalogHeader(dc, genreName);
    const int count = int(pages.m_pageBreakRows.size());
    if (p < 1 || p > count || catalog.m_columns.isEmpty())
        return false;
    // Each break is the last row before its page, so a page runs from its break plus one to the
    // next break; the last page runs to the last row.
    const int firstRow = pages.m_pageBreakRows[p - 1] + 1;
    const int lastRow = p < count ? pages.m_pageBreakRows[p] : catalog.rowCount() - 1;
    // The rows keep their rects from one long layout, and the page's offset moves them onto this
    // page.
    const int shift = pages.m_pageOffsets[p - 1];
    for (int c = 0; c < catalog.m_columns.size(); ++c) {
        const QStringList &column = catalog.m_columns[c];
        const QList<URect> &rects = catalog.m_cellRects[c];
        // Every page repeats each column's first entry in its header cell.
        painter.DrawHeaderCell(dc, column.first(), rects.first());
        for (int r = firstRow; r <= lastRow && r < column.size(); ++r) {
            URect rect = rects[r];
            rect.top += shift;
            rect.bottom += shift;
            // A row without a rule entry counts as ruled, and the last row of a page is always
            // ruled.
            const bool rule = r == lastRow || catalog.m_rowRules.value(r, 1) != 0;
            painter.DrawDataCell(dc, column[r], rect, catalog.m_wrapFlags[c] != 0, catalog.m_alignments[c],
                rule, catalog.m_memoLineBytes);
        }
    }
    return p < count;
}

bool CHrbPrintJob::drawChronologyPage(
    CHrbPrintDC &dc, CHrbPagePainter &painter, int p, PageTable &table) const
{
    const bool calendar = kind == CalendarKind;
    // Compact printing ends at the last entry's date instead of the job's end.
    const QString endText = compactPrint && !entries.isEmpty()
        ? entries.last().date.toString(QStringLiteral("yyyy/MM/dd"))
        : end;
    // The first seven characters, the year and month, are compared as text with each page's month.
    const QString endMonth = endText.left(7);

    // The first call seeds page 1 with the first entry's month when compact. Otherwise it uses the
    // month in start: the year from its first four characters, the month from its sixth and
    // seventh.
    if (table.starts.isEmpty()) {
        QDate first = compactPrint && !entries.isEmpty()
            ? firstOfMonth(entries.first().date)
            : QDate(start.left(4).toInt(), start.mid(5, 2).toInt(), 1);
        table.starts.append({first, 0, true});
    }
    if (p < 1 || p > table.starts.size())
        return false;
    // A copy, since appending to the table below may reallocate it.
    const PageTable::Start at = table.starts[p - 1];
    const QDate month = at.day;
    int n = at.entry;
    const int size = int(entries.size());

    int y = calendar ? painter.DrawCalendarHeader(dc, month.toString(QStringLiteral("yyyy/MM/dd")))
                     : painter.DrawListHeader(dc, month.toString(QStringLiteral("yyyy/MM/dd")));
    const int bottom = painter.GetContentBottom(dc);
    const int days = month.daysInMonth();
    // A calendar draws its grid only on a page that starts a month; a continuation page goes on
    // mid-month without one.
    if (calendar && at.grid)
        y = painter.DrawCalendarGrid(
            dc, entries, n, month.toString(QStringLiteral("yyyy/MM/dd")), days, y, bottom);

    bool full = false;
    bool endedOnEmpty = false;
    QDate day = month;
    // The loop runs from the page's starting day, which is mid-month on a continuation page.
    for (int d = month.day(); d <= days; ++d) {
        day = QDate(month.year(), month.month(), d);
        while (n < size && entries[n].date < day)
            ++n;
        if (calendar) {
            bool finished = false;
            while (n < size && entries[n].date == day) {
                y = painter.DrawCompactRow(dc, day, entries[n].text, entries[n].icon, y);
                ++n;
                // y falls as rows are drawn, and reaching bottom ends the page. If that row was
                // the month's last entry, the month is finished; otherwise the next page goes on
                // from this day.
                if (y <= bottom) {
                    if (n >= size || firstOfMonth(entries[n].date) != firstOfMonth(month))
                        finished = true;
                    else
                        full = true;
                    break;
                }
            }
            if (full || finished)
                break;
            continue;
        }
        // drawn > 0 marks the second and later rows of a day.
        int drawn = 0;
        while (n < size && entries[n].date == day) {
            y = painter.DrawListRow(dc, day, entries[n].text, entries[n].icon, y, drawn > 0);
            ++drawn;
            ++n;
            if (y <= bottom) {
                full = true;
                break;
            }
        }
        if (full)
            break;
        // A day without entries still gets an empty row and a rule. If that fills the page on the
        // month's last day, the month counts as done rather than full.
        if (drawn == 0) {
            y = painter.DrawListRow(dc, day, QString(), QIcon(), y, false);
            painter.DrawDayRule(dc, y);
            if (y <= bottom) {
                endedOnEmpty = true;
                full = d != days;
                break;
            }
            continue;
        }
        painter.DrawDayRule(dc, y);
    }
    if (!calendar)
        painter.DrawDayRule(dc, y);

    bool more = true;
    PageTable::Start next;
    if (full) {
        // A full page goes on at the next undrawn entry, on the same day or on the next day after
        // an empty row. It has no grid, because it starts mid-month.
        next = {endedOnEmpty ? day.addDays(1) : day, n, false};
    } else if (month.toString(QStringLiteral("yyyy/MM")) >= endMonth) {
        more = false;
    } else {
        next = {firstOfMonth(month).addMonths(1), n, true};
        // Months without entries get no page.
        if (compactPrint && n < size)
            next.day = firstOfMonth(entries[n].date);
    }
    // Only calendars skip the grid; every list page gets one.
    if (!calendar)
        next.grid = true;
    // A start is appended only when p is the last page known, so drawing an earlier page again
    // leaves the table as it is.
    if (more && table.starts.size() == p)
        table.starts.append(next);
    return more;
}

} // namespace hrb::print

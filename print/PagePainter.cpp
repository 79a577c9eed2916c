/*
 * Draws the parts of a page on a CHrbPrintDC whose y values fall below zero going down the page,
 * so a rectangle's top is greater than its bottom and moving down subtracts. Header methods return
 * the y where content begins, and row methods return the y under what they drew, so calls chain
 * down the page toward GetContentBottom. DrawListHeader and DrawCalendarHeader store column
 * rectangles that DrawListRow, DrawDayRule and DrawCompactRow read, so a header must be drawn
 * before its rows. Each method selects its fonts through FontScope.
 */
#include "print/PagePainter.h"

#include "print/PrintText.h"

#include "platform/text/TextCodec.h"

namespace hrb::print {

namespace {

// Selects a font for one scope and puts the previous one back.
class FontScope
{
public:
    // The previous font comes from selectFont's return and is restored by the destructor, so
    // nested scopes unwind in reverse order.
    FontScope(CHrbPrintDC &dc, const QFont &font)
        : m_dc(dc)
        , m_old(dc.selectFont(font))
    { }
    ~FontScope() { m_dc.selectFont(m_old); }

private:
    CHrbPrintDC &m_dc;
    QFont m_old;
};

// Characters 0–3 become the year and 5–6 the month of a yyyy/MM/... text; the month keeps its
// leading zero.
QString monthLine(const QString &monthText)
{
    return QStringLiteral("%1年%2月").arg(monthText.left(4), monthText.mid(5, 2));
}

} // namespace

CHrbPagePainter::CHrbPagePainter() = default;

QString CHrbPagePainter::weekdayName(const QDate &date)
{
    // dayOfWeek gives 1 for Monday through 7 for Sunday; % 7 turns Sunday into 0, matching a table
    // that starts with Sunday.
    static const char16_t *names[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    return QString::fromUtf16(names[date.dayOfWeek() % 7]);
}

// Measures in a font without leaving that font selected.
QSize CHrbPagePainter::extent(CHrbPrintDC &dc, const QFont &font, const QString &text)
{
    FontScope scope(dc, font);
    return dc.textExtent(text);
}

// Both sides are always drawn, but top and bottom are optional, so stacked cells can share one
// rule.
void CHrbPagePainter::DrawCellFrame(CHrbPrintDC &dc, const URect &r, bool top, bool bottom)
{
    if (top)
        dc.line(r.left, r.top, r.right, r.top);
    dc.line(r.left, r.top, r.left, r.bottom);
    dc.line(r.right, r.top, r.right, r.bottom);
    if (bottom)
        dc.line(r.left, r.bottom, r.right, r.bottom);
}

URect CHrbPagePainter::drawTitle(CHrbPrintDC &dc)
{
    FontScope scope(dc, m_titleFont);
    const QString title = QStringLiteral("ドミバ");
    const QSize size = dc.textExtent(title);
    // Placed 100 units in and 200 units down, sized to the text; the rectangle is returned so
    // headings can be placed from its right and bottom edges.
    const URect r {100, -200, 100 + size.width(), -200 - size.height()};
    dc.drawText(r, CHrbPrintDC::Center, title);
    return r;
}

int CHrbPagePainter::DrawCatalogHeader(CHrbPrintDC &dc, const QString &genreName)
{
    URect r = drawTitle(dc);
    FontScope scope(dc, m_headingFont);
    // A "$/" in the genre name prints as a plain slash.
    QString line = QStringLiteral("ジャンル名：%1").arg(genreName);
    line.replace(QStringLiteral("$/"), QStringLiteral("/"));
    const QSize size = dc.textExtent(line);
    // The genre line starts 100 units right of the title and shares its bottom edge; content
    // begins 100 units below that edge.
    r.left = r.right + 100;
    r.top = r.bottom + size.height();
    r.right = r.left + size.width();
    dc.drawText(r, CHrbPrintDC::Center, line);
    return r.bottom - 100;
}

void CHrbPagePainter::DrawHeaderCell(CHrbPrintDC &dc, const QString &caption, URect r)
{
    FontScope scope(dc, m_cellFont);
    DrawCellFrame(dc, r, true, true);
    // A 4-unit inset from the top and left keeps the caption off the frame.
    r.top -= 4;
    r.left += 4;
    dc.drawText(r, CHrbPrintDC::Center, caption);
}

void CHrbPagePainter::DrawDataCell(
    CHrbPrintDC &dc, const QString &text, URect r, bool wrap, int alignment, bool bottom, int memoLineBytes)
{
    // No top rule is drawn; the cell above, or the header, supplies it.
    DrawCellFrame(dc, r, false, bottom);
    r.top -= 4;
    r.left += 4;
    FontScope scope(dc, m_cellFont);
    CHrbPrintDC::Align align = CHrbPrintDC::Left;
    // Alignment 2 centres the text; 3 to 7 right-align it and shift the rectangle 2 units left;
    // any other value aligns left.
    if (alignment == 2) {
        align = CHrbPrintDC::Center;
    } else if (alignment >= 3 && alignment <= 7) {
        align = CHrbPrintDC::Right;
        r.left -= 2;
        r.right -= 2;
    }
    // Text longer than memoLineBytes in Shift JIS bytes is split, and each piece is drawn one W
    // height lower. Text that fits, or any text with wrap off, is drawn once.
    if (wrap && sjisLength(text) > memoLineBytes) {
        const int line = dc.textExtent(QStringLiteral("W")).height();
        for (const QString &piece : wrapLines(text, memoLineBytes)) {
            dc.drawText(r, align, piece);
            r.top -= line;
            r.bottom -= line;
        }
        return;
    }
    dc.drawText(r, align, text);
}

void CHrbPagePainter::DrawPageNumber(CHrbPrintDC &dc, int page)
{
    FontScope scope(dc, m_footerFont);
    const QString text = QStringLiteral("- %1 -").arg(page);
    const QSize size = dc.textExtent(text);
    const int v = dc.pageHeight();
    // Centred over the full page width, with its bottom 200 units above the page bottom.
    dc.drawText(URect {0, -(v - 200 - size.height()), dc.pageWidth(), -(v - 200)}, CHrbPrintDC::Center, text);
}

int CHrbPagePainter::GetContentBottom(CHrbPrintDC &dc)
{
    // 300 units plus one footer line above the page bottom: 100 units above the top of the number
    // DrawPageNumber draws.
    return 300 + extent(dc, m_footerFont, QStringLiteral("W")).height() - dc.pageHeight();
}

int CHrbPagePainter::DrawListHeader(CHrbPrintDC &dc, const QString &monthText)
{
    URect r = drawTitle(dc);
    {
        FontScope scope(dc, m_headingFont);
        const QString month = monthLine(monthText);
        const QSize size = dc.textExtent(month);
        // The month starts 100 units right of the title and shares its bottom edge.
        const URect m {r.right + 100, r.bottom + size.height(), r.right + 100 + size.width(), r.bottom};
        dc.drawText(m, CHrbPrintDC::Center, month);
    }
    const int y0 = r.bottom - 100;
    FontScope scope(dc, m_cellFont);
    // The date column is sized by a sample of the date form, the weekday column by its caption,
    // each with 10 units of padding; the event column runs to 200 short of the page width.
    const QSize dateSize = dc.textExtent(QStringLiteral("XX月XX日"));
    const int h = dateSize.height() + 10;
    m_dateColumn = {100, y0, 100 + dateSize.width() + 10, y0 - h};
    m_weekdayColumn = {m_dateColumn.right, y0,
        m_dateColumn.right + dc.textExtent(QStringLiteral("曜日")).width() + 10, y0 - h};
    m_eventColumn = {m_weekdayColumn.right, y0, dc.pageWidth() - 200, y0 - h};
    const std::pair<URect, QString> cells[] = {{m_dateColumn, QStringLiteral("月日")},
        {m_weekdayColumn, QStringLiteral("曜日")}, {m_eventColumn, QStringLiteral("出来事")}};
    for (const auto &[cell, caption] : cells) {
        DrawCellFrame(dc, cell, true, true);
        URect text = cell;
        text.top -= 4;
        text.right += 4;
        dc.drawText(text, CHrbPrintDC::Center, caption);
    }
    // The header row's bottom is where the first list row starts.
    return y0 - h;
}

int CHrbPagePainter::DrawListRow(
    CHrbPrintDC &dc, const QDate &date, const QString &text, const QIcon &icon, int y, bool same)
{
    FontScope scope(dc, m_rowFont);
    const QString dateText = date.toString(QStringLiteral("MM月dd日"));
    const int h = dc.textExtent(dateText).height() + 10;

    URect cell {m_dateColumn.left, y, m_dateColumn.right, y - h};
    dc.line(cell.left, cell.top, cell.left, cell.bottom);
    dc.line(cell.right, cell.top, cell.right, cell.bottom);
    // With same set, the date and weekday cells get rules but no text, so the date shows only on
    // the row drawn without it.
    if (!same)
        dc.drawText(URect {cell.left, cell.top - 4, cell.right, cell.bottom}, CHrbPrintDC::Center, dateText);

    cell = {m_weekdayColumn.left, y, m_weekdayColumn.right, y - h};
    // Only a right rule is drawn, because the date column's right rule is this column's left.
    dc.line(cell.right, cell.top, cell.right, cell.bottom);
    if (!same)
        dc.drawText(
            URect {cell.left, cell.top - 4, cell.right, cell.bottom}, CHrbPrintDC::Center, weekdayName(date));

    cell = {m_eventColumn.left, y, m_eventColumn.right, y - h};
    // An icon is drawn 15 units in and moves the text 64 units right.
    if (!icon.isNull()) {
        dc.drawIcon(cell.left + 15, y - 4, icon);
        cell.left += 64;
    }
    dc.line(cell.right, cell.top, cell.right, cell.bottom);
    const URect textRect {cell.left + 4, cell.top - 4, cell.right - 4, cell.bottom};
    // FitToWidth cuts the text to one line instead of wrapping it, so every row has the same
    // height.
    dc.drawText(textRect, CHrbPrintDC::Left, FitToWidth(text, dc, textRect));
    return y - h;
}

void CHrbPagePainter::DrawDayRule(CHrbPrintDC &dc, int y)
{
    dc.line(m_dateColumn.left, y, m_eventColumn.right, y);
}

int CHrbPagePainter::DrawCalendarHeader(CHrbPrintDC &dc, const QString &monthText)
{
    // The title's rectangle becomes m_dateColumn, so DrawCompactRow starts its rows at the title's
    // left edge.
    const URect title = drawTitle(dc);
    m_dateColumn = title;
    FontScope scope(dc, m_headingFont);
    const QString month = monthLine(monthText);
    const int h = dc.textExtent(month).height();
    // Centred over pageWidth - 210, the same width DrawCalendarGrid divides into seven columns.
    const URect r {0, title.bottom, dc.pageWidth() - 210, title.bottom - h};
    dc.drawText(r, CHrbPrintDC::Center, month);
    return r.bottom - 100;
}

int CHrbPagePainter::DrawCalendarGrid(CHrbPrintDC &dc, const CHrbChronologyEntries &entries, int first,
    const QString &monthText, int days, int y, int bottom)
{
    const int w = dc.pageWidth() - 210;
    int cw = 0;
    int ch = 0;
    // Portrait pages size cells from the width: seven columns of (w - 56)/7, each 3/4 as tall.
    // Landscape pages size cells from the height between y and bottom in eight slices, each 4/3 as
    // wide. For example, w 2000 gives cw 277 and ch 207, then 285 and 215 after the 8 added below.
    if (dc.pageHeight() > dc.pageWidth()) {
        cw = (w - 56) / 7;
        ch = cw * 3 / 4;
    } else {
        ch = (y - bottom - 64) / 8;
        cw = ch * 4 / 3;
    }
    cw += 8;
    ch += 8;
    const QDate firstDay = QDate::fromString(monthText, QStringLiteral("yyyy/MM/dd"));
    const int startColumn = firstDay.dayOfWeek() % 7;
    // Measured in the font the surface holds when the grid begins.
    const QSize wSize = dc.textExtent(QStringLiteral("W"));
    // qMax keeps a zero measurement from dividing by zero below.
    const int ww = qMax(1, wSize.width());
    const int wh = qMax(1, wSize.height());
    // The number of W widths that fit beside the 64-unit icon and 8 units of padding, made even
    // and at least 2. For example, cw 285 and a W width of 20 give (285 - 72)/20 = 10.
    int lineBytes = (cw - 64 - 8) / ww;
    if (lineBytes % 2)
        --lineBytes;
    lineBytes = qMax(lineBytes, 2);
    // The lines a cell can hold under its day number.
    const int linesPerCell = (ch - wh - 8) / wh;

    int day = 0;
    int lastBottom = y;
    bool finished = false;
    for (int r = 0; r < 6 && !finished; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int left = 100 + c * cw;
            const int right = 100 + (c + 1) * cw;
            // Row 0 also draws each column's weekday caption above the grid in the title font,
            // naming the weekday of the first day shifted by the column.
            if (r == 0) {
                FontScope scope(dc, m_titleFont);
                const URect caption {left, y + wh + 8, right, y};
                DrawCellFrame(dc, caption, true, true);
                dc.drawText(URect {left + 4, caption.top - 4, right + 4, caption.bottom - 4},
                    CHrbPrintDC::Center, weekdayName(firstDay.addDays(c - startColumn)));
            }
            FontScope scope(dc, m_rowFont);
            const URect cell {left, y - r * ch, right, y - (r + 1) * ch};
            DrawCellFrame(dc, cell, true, true);
            URect area {cell.left + 4, cell.top - 4, cell.right - 8, cell.bottom + 8};
            // Cells before startColumn in row 0, and cells after the last day, are framed but stay
            // empty.
            if ((r > 0 || c >= startColumn) && day < days) {
                ++day;
                dc.drawText(area, CHrbPrintDC::Left, QString::number(day));
                area.top -= wh;
                const QDate date = firstDay.addDays(day - 1);
                int remaining = linesPerCell;
                // Every entry from first onward is checked against this date, but more looks only
                // at the next entry.
                for (int i = first; i < entries.size(); ++i) {
                    if (entries[i].date != date)
                        continue;
                    const bool more = i + 1 < entries.size() && entries[i + 1].date == date;
                    QString text = joinLines(entries[i].text);
                    const int lines = WrapLines(&text, lineBytes);
                    // Each entry costs its lines plus one reserved when another entry of that date
                    // follows; the reserve is given back after drawing. If remaining drops below
                    // 0, "etc..." is drawn without an icon and the cell stops. For example, 4
                    // lines and a 2-line entry with more leave 1, then 2.
                    remaining -= lines + (more ? 1 : 0);
                    const int savedLeft = area.left;
                    bool last = false;
                    if (remaining < 0) {
                        text = QStringLiteral("etc...");
                        last = true;
                    } else {
                        dc.drawIcon(area.left + 15, area.top, entries[i].icon);
                        area.left += 64;
                    }
                    dc.drawText(area, CHrbPrintDC::Left, text);
                    // The text moves down by the lines drawn, and the left edge returns to where
                    // it was before the icon.
                    area.top -= lines * wh;
                    area.bottom -= lines * wh;
                    area.left = savedLeft;
                    if (more)
                        ++remaining;
                    if (last)
                        break;
                }
                // No row starts after the last day, but the current row still frames all seven
                // cells.
                if (day == days)
                    finished = true;
            }
            // The text area's bottom in the last cell visited; the returned value is 8 below it.
            lastBottom = area.bottom;
        }
    }
    return lastBottom - 8;
}

int CHrbPagePainter::DrawCompactRow(
    CHrbPrintDC &dc, const QDate &date, const QString &text, const QIcon &icon, int y)
{
    FontScope scope(dc, m_rowFont);
    const QString dateText = date.toString(QStringLiteral("MM月dd日"));
    const QSize size = dc.textExtent(dateText);
    dc.drawText(URect {m_dateColumn.left, y, m_dateColumn.left + size.width(), y - size.height()},
        CHrbPrintDC::Left, dateText);
    // The text runs from just after the date to 104 units short of the page width, on one line.
    URect textRect {m_dateColumn.left + size.width() + 4, y, dc.pageWidth() - 104, y - size.height()};
    if (!icon.isNull()) {
        dc.drawIcon(textRect.left + 15, y, icon);
        textRect.left += 64;
    }
    dc.drawText(textRect, CHrbPrintDC::Left, FitToWidth(text, dc, textRect));
    return y - size.height();
}

QString CHrbPagePainter::FitToWidth(const QString &text, CHrbPrintDC &dc, const URect &r)
{
    // The budget is the number of W widths that fit in the rectangle, less 2; joinLines makes the
    // text one line before fitBytes cuts it.
    const int n = r.width() / qMax(1, dc.textExtent(QStringLiteral("W")).width()) - 2;
    return fitBytes(joinLines(text), n);
}

int CHrbPagePainter::WrapLines(QString *text, int n)
{
    // Text that fits is left untouched, its own line breaks included, and counts as one line.
    if (sjisLength(*text) <= n)
        return 1;
    const QStringList lines = wrapLines(*text, n);
    *text = lines.join(QStringLiteral("\r\n"));
    return int(lines.size());
}

} // namespace hrb::print

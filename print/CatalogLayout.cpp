/*
 * Lays out a catalog table for printing in three steps that must run in order: fitCatalogWidth
 * checks the paper width and finds the width of the wrapping columns, layoutCatalogCells gives
 * every cell a rectangle from that width, and paginateCatalog cuts rows too tall for a page and
 * divides the rows into pages. Coordinates go down as negative y from a top offset below the
 * title, so a cell's bottom is lower than its top. Row 0 of every column is the caption row, whose
 * height each page reserves, and each later row r pairs with m_rowKeys[r - 1]. Every step measures
 * with the PrintFonts fonts, and the line height is the height of "W" in font C.
 */
#include "print/CatalogLayout.h"

#include "print/PrintMessages.h"
#include "print/PrintText.h"

#include "platform/text/TextCodec.h"

#include <optional>

namespace hrb::print {

namespace {

// The width message, also shown by splitTallRows when not one line fits below the caption row.
const QString kTooWide = QStringLiteral(
    "印刷項目が多すぎて用紙幅に収まりません。\n幅の広い用紙にするか、項目を減らして下さい。");

// Selects the font only for this measurement and puts the caller's font back, so the callers' own
// font selections stay as they were.
QSize extentIn(CHrbPrintDC &dc, const QFont &font, const QString &text)
{
    const QFont old = dc.selectFont(font);
    const QSize size = dc.textExtent(text);
    dc.selectFont(old);
    return size;
}

// A row is as tall as its tallest cell.
void growRowHeight(QList<int> &heights, int row, const URect &cell)
{
    // Callers pass rows 0, 1, 2… in order within each column, so row is at most heights.size();
    // the first column to reach a row creates its entry.
    if (row >= heights.size())
        heights.append(cell.height());
    else
        heights[row] = qMax(heights[row], cell.height());
}

// The cases in which splitRow cuts a text by its wrap pieces: more Shift-JIS bytes than one line
// holds, or a CRLF in the text.
bool breaksAtCut(const QString &text, int lineBytes)
{
    return sjisLength(text) > lineBytes || text.contains(QStringLiteral("\r\n"));
}

} // namespace

// Each fixed column costs its widest text in font B plus 10, on top of a 100 left margin; the page
// width less 200 is what is available. Wrapping columns share what is left equally: available
// 1800, fixed sum 1200 and two wrapping columns give 300 each. *wrapWidth is written only when
// some column wraps.
bool fitCatalogWidth(CHrbPrintDC &dc, const CHrbCatalogData &data, int *wrapWidth)
{
    const PrintFonts fonts;
    int sum = 100;
    int wrapping = 0;
    for (int c = 0; c < data.m_columns.size(); ++c) {
        if (data.m_wrapFlags[c]) {
            ++wrapping;
            continue;
        }
        int width = 0;
        const QFont old = dc.selectFont(fonts.b);
        for (const QString &text : data.m_columns[c])
            width = qMax(width, dc.textExtent(text).width());
        dc.selectFont(old);
        sum += width + 10;
    }
    const int available = dc.pageWidth() - 200;
    if (available < sum) {
        showMessage(kTooWide, MsgIcon::Information);
        return false;
    }
    if (wrapping == 0)
        return true;
    *wrapWidth = (available - sum) / wrapping;
    // A wrapping line must hold a double-byte character, or the wrapping
    // could not move on.
    const int lineBytes = (*wrapWidth - 3) / qMax(1, extentIn(dc, fonts.c, QStringLiteral("W")).width());
    bool fits = lineBytes >= 2;
    for (int c = 0; c < data.m_columns.size() && fits; ++c) {
        // A wrapping column's first text, its caption, must also fit in font B with 6 to spare.
        if (data.m_wrapFlags[c] && *wrapWidth < extentIn(dc, fonts.b, data.m_columns[c].first()).width() + 6)
            fits = false;
    }
    if (!fits) {
        showMessage(kTooWide, MsgIcon::Information);
        return false;
    }
    return true;
}

// Columns go left to right from x = 100, and y0 lies below a 200 top margin, the title's height
// and a 100 gap. Fixed cells take their text extent plus 10, at least minRow, and every cell of a
// column is widened to the widest. Wrapping cells are wrapWidth wide and one line per wrap piece
// tall. wrapWidth must come from fitCatalogWidth when a column wraps.
void layoutCatalogCells(CHrbPrintDC &dc, int wrapWidth, CHrbCatalogData *data)
{
    const PrintFonts fonts;
    int x = 100;
    const int titleHeight = extentIn(dc, fonts.a, QStringLiteral("ドミ")).height();
    const int y0 = -200 - titleHeight - 100;
    const int minRow = extentIn(dc, fonts.b, QStringLiteral("W")).height() + 10;
    const QSize w = extentIn(dc, fonts.c, QStringLiteral("W"));
    const int line = qMax(1, w.height());
    const int linesPerPage = qMax(1, (dc.pageHeight() + y0 - 100 - line - 200) / line);

    QList<int> heights;
    data->m_cellRects.clear();
    const QFont old = dc.selectFont(fonts.c);
    for (int c = 0; c < data->m_columns.size(); ++c) {
        const QStringList &column = data->m_columns[c];
        QList<URect> cells;
        int y = y0;
        if (data->m_wrapFlags[c]) {
            // The same bytes-per-line rule as fitCatalogWidth; splitRow reads this value when it
            // cuts a row.
            data->m_memoLineBytes = (wrapWidth - 3) / qMax(1, w.width());
            for (int k = 0; k < column.size(); ++k) {
                const int lines = int(wrapPieces(column[k], data->m_memoLineBytes).size());
                // 10 more for each full page of lines: 120 lines at 55 a page add 2 × 10.
                const int extra = lines > linesPerPage ? lines / linesPerPage : 0;
                const URect cell {x, y, x + wrapWidth, y - line * lines - extra * 10 - 10};
                growRowHeight(heights, k, cell);
                cells.append(cell);
                y = cell.bottom;
            }
            x += wrapWidth;
        } else {
            int right = x;
            for (int k = 0; k < column.size(); ++k) {
                const QSize size = dc.textExtent(column[k]);
                URect cell {x, y, x + size.width() + 10, y - size.height() - 10};
                // minRow is the height of "W" in font B plus 10.
                if (cell.height() < minRow)
                    cell.bottom = y - minRow;
                growRowHeight(heights, k, cell);
                cells.append(cell);
                right = qMax(right, cell.right);
                y = cell.bottom;
            }
            // Done after the column is measured, since its width is known only then.
            for (URect &cell : cells)
                cell.right = right;
            x = right;
        }
        data->m_cellRects.append(cells);
    }
    dc.selectFont(old);
    // The rows stacked from the top, each as tall as its tallest cell.
    QList<int> tops;
    int top = y0;
    for (const int height : std::as_const(heights)) {
        tops.append(top);
        top -= height;
    }
    // Every column has at most heights.size() rows, so tops[k] exists, and each cell of row k now
    // spans the whole row.
    for (QList<URect> &cells : data->m_cellRects) {
        for (int k = 0; k < cells.size(); ++k) {
            cells[k].top = tops[k];
            cells[k].bottom = tops[k] - heights[k];
        }
    }
}

namespace {

// One row of the table across its columns, and its key when it has one.
struct CatalogRow
{
    QStringList texts;
    QList<URect> rects;
    std::optional<QString> key;
};

// Cuts row after room lines; returns the continuation row.
CatalogRow splitRow(const CHrbCatalogData &data, CatalogRow &row, int room, int line)
{
    CatalogRow rest;
    rest.key = row.key;
    for (int c = 0; c < row.texts.size(); ++c) {
        URect &first = row.rects[c];
        URect continuation = first;
        first.bottom = first.top - room * line - 5;
        continuation.top = first.bottom;
        rest.rects.append(continuation);

        const QString text = row.texts[c];
        QString continued;
        if (breaksAtCut(text, data.m_memoLineBytes)) {
            const QList<WrapPiece> pieces = wrapPieces(text, data.m_memoLineBytes);
            // A text with no more pieces than room stays whole in the first part, and its
            // continuation is empty; the detail date column instead repeats its whole text in the
            // continuation.
            if (room < pieces.size()) {
                const WrapPiece &last = pieces[room - 1];
                row.texts[c] = text.left(last.start + last.length);
                continued = text.mid(pieces[room].start);
            }
        } else if (c == data.m_detailDateColumn) {
            continued = text;
        }
        rest.texts.append(continued);
    }
    return rest;
}

// False when a row cannot be placed on any page. The rows are placed into
// new columns front to back: a long catalog splits a row at most pages'
// ends, and inserting each continuation would move every row below it.
bool splitTallRows(CHrbPrintDC &dc, CHrbCatalogData *data)
{
    // A catalog with no cells has nothing to split.
    if (data->m_cellRects.isEmpty())
        return true;
    const PrintFonts fonts;
    const int line = qMax(1, extentIn(dc, fonts.c, QStringLiteral("W")).height());
    const URect caption = data->m_cellRects[0][0];
    const int captionHeight = caption.height();
    // caption.top is negative, so this is the height from the caption's top down to 300 plus one
    // line above the page's bottom; every page holds the caption and then up to usable in rows.
    const int usable = dc.pageHeight() + caption.top - 300 - line;
    if ((usable - captionHeight) / line <= 0) {
        showMessage(kTooWide, MsgIcon::Information);
        return false;
    }
    const int rows = data->rowCount();
    const qsizetype cols = data->m_columns.size();
    // Copies row r of every column; r - 1 indexes the keys, since row 0 is the caption.
    auto rowAt = [&](int r) {
        CatalogRow row;
        for (qsizetype c = 0; c < cols; ++c) {
            row.texts.append(data->m_columns[c][r]);
            row.rects.append(data->m_cellRects[c][r]);
        }
        if (r - 1 < data->m_rowKeys.size())
            row.key = data->m_rowKeys[r - 1];
        return row;
    };
    // The rebuilt lists start with the caption row; value(0) gives an empty text or rectangle for
    // an empty column.
    QList<QStringList> columns(cols);
    QList<QList<URect>> rects(cols);
    QStringList keys;
    for (qsizetype c = 0; c < cols; ++c) {
        columns[c].reserve(rows);
        rects[c].reserve(rows);
        columns[c].append(data->m_columns[c].value(0));
        rects[c].append(data->m_cellRects[c].value(0));
    }
    auto place = [&](const CatalogRow &row) {
        for (qsizetype c = 0; c < cols; ++c) {
            columns[c].append(row.texts[c]);
            rects[c].append(row.rects[c]);
        }
        if (row.key)
            keys.append(*row.key);
    };

    // used is the height filled on the current page, caption included, and goes back to
    // captionHeight at each new page.
    int used = captionHeight;
    int next = 1;
    std::optional<CatalogRow> current;
    while (current || next < rows) {
        if (!current) {
            // Most rows fit below the one above, and go over as they are.
            const int height = data->m_cellRects[0][next].height();
            // Moving the text out is fine as each index is visited once and data's columns are
            // replaced at the end.
            if (used + height < usable) {
                used += height;
                for (qsizetype c = 0; c < cols; ++c) {
                    columns[c].append(std::move(data->m_columns[c][next]));
                    rects[c].append(data->m_cellRects[c][next]);
                }
                if (next - 1 < data->m_rowKeys.size())
                    keys.append(data->m_rowKeys[next - 1]);
                ++next;
                continue;
            }
            current = rowAt(next++);
        }
        CatalogRow &row = *current;
        const int height = row.rects[0].height();
        const int before = used;
        used += height;
        if (used < usable) {
            place(row);
            current.reset();
            continue;
        }
        const int room = (usable - before) / line;
        const int over = (used - usable) / line;
        if (over > 0 && room > 0) {
            CatalogRow rest = splitRow(*data, row, room, line);
            place(row);
            current = std::move(rest);
            used = captionHeight;
            continue;
        }
        // No cut: a row that has no room while other rows are on the page stays current and is
        // tried again on a new page; otherwise it is placed whole.
        used = captionHeight;
        // A row that does not fit below the rows above starts the next page.
        if (room <= 0 && before > captionHeight)
            continue;
        place(row);
        current.reset();
    }
    // Keys beyond the rows stay after them, as they were.
    for (qsizetype k = qMax(0, rows - 1); k < data->m_rowKeys.size(); ++k)
        keys.append(data->m_rowKeys[k]);
    // Replaces the data only after every row is placed, so an early return leaves it unchanged.
    data->m_columns = std::move(columns);
    data->m_cellRects = std::move(rects);
    data->m_rowKeys = std::move(keys);
    return true;
}

} // namespace

// limit is the lowest y a row may reach: 300 plus a line above the page's bottom. Column 0's rows
// are walked with the page's offset added; when a row's shifted bottom falls below limit - line,
// the previous row ends a page and the offset moves this row's top to the caption's bottom.
// m_pageOffsets holds one offset per page and m_pageBreakRows one entry per page, each starting
// with 0.
bool paginateCatalog(CHrbPrintDC &dc, CHrbCatalogData *data, CHrbCatalogPages *pages)
{
    if (!splitTallRows(dc, data))
        return false;
    const PrintFonts fonts;
    const int line = extentIn(dc, fonts.c, QStringLiteral("W")).height();
    const int limit = 300 + line - dc.pageHeight();
    pages->m_pageBreakRows = {0};
    pages->m_pageOffsets = {0};
    data->m_rowRules = {1};
    // With no cells there is one page and one rule, for the caption.
    if (data->m_cellRects.isEmpty())
        return true;
    const QList<URect> &rects = data->m_cellRects[0];
    const int captionBottom = rects[0].bottom;
    int offset = 0;
    for (int i = 1; i < rects.size(); ++i) {
        const int bottom = rects[i].bottom + offset;
        if (bottom < limit - line) {
            pages->m_pageBreakRows.append(i - 1);
            // captionBottom -400 and a row top of -2600 give an offset of 2200, lifting that row
            // to just below the caption.
            offset = captionBottom - rects[i].top;
            pages->m_pageOffsets.append(offset);
        }
    }
    for (int i = 1; i < rects.size(); ++i) {
        // Row i's key is m_rowKeys[i - 1], so this compares it with the next row's key; a rule
        // follows a row whose key changes after it or that has no next key.
        const bool last = i >= data->m_rowKeys.size();
        data->m_rowRules.append(last || data->m_rowKeys[i - 1] != data->m_rowKeys[i] ? 1 : 0);
    }
    return true;
}

} // namespace hrb::print

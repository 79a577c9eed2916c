#include "print/CatalogLayout.h"

#include "print/PrintMessages.h"
#include "print/PrintText.h"

#include "platform/text/TextCodec.h"

namespace hrb::print {

namespace {

const QString kTooWide = QStringLiteral(
    "印刷項目が多すぎて用紙幅に収まりません。\n幅の広い用紙にするか、項目を減らして下さい。");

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
    if (row >= heights.size())
        heights.append(cell.height());
    else
        heights[row] = qMax(heights[row], cell.height());
}

bool breaksAtCut(const QString &text, int lineBytes)
{
    return sjisLength(text) > lineBytes || text.contains(QStringLiteral("\r\n"));
}

} // namespace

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
        if (data.m_wrapFlags[c] && *wrapWidth < extentIn(dc, fonts.b, data.m_columns[c].first()).width() + 6)
            fits = false;
    }
    if (!fits) {
        showMessage(kTooWide, MsgIcon::Information);
        return false;
    }
    return true;
}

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
            data->m_memoLineBytes = (wrapWidth - 3) / qMax(1, w.width());
            for (int k = 0; k < column.size(); ++k) {
                const int lines = int(wrapLines(column[k], data->m_memoLineBytes).size());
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
                if (cell.height() < minRow)
                    cell.bottom = y - minRow;
                growRowHeight(heights, k, cell);
                cells.append(cell);
                right = qMax(right, cell.right);
                y = cell.bottom;
            }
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
    for (QList<URect> &cells : data->m_cellRects) {
        for (int k = 0; k < cells.size(); ++k) {
            cells[k].top = tops[k];
            cells[k].bottom = tops[k] - heights[k];
        }
    }
}

namespace {

// Cuts row r after room lines into itself and a continuation row r + 1.
void splitRow(CHrbCatalogData *data, int r, int room, int line)
{
    for (int c = 0; c < data->m_columns.size(); ++c) {
        QStringList &column = data->m_columns[c];
        QList<URect> &rects = data->m_cellRects[c];
        URect first = rects[r];
        URect rest = first;
        first.bottom = first.top - room * line - 5;
        rest.top = first.bottom;
        rects[r] = first;
        rects.insert(r + 1, rest);

        const QString text = column[r];
        QString continued;
        if (breaksAtCut(text, data->m_memoLineBytes)) {
            const QList<WrapPiece> pieces = wrapPieces(text, data->m_memoLineBytes);
            if (room < pieces.size()) {
                const WrapPiece &last = pieces[room - 1];
                column[r] = text.left(last.start + last.length);
                continued = text.mid(pieces[room].start);
            }
        } else if (c == data->m_detailDateColumn) {
            continued = text;
        }
        column.insert(r + 1, continued);
        if (c == 0 && r - 1 < data->m_rowKeys.size())
            data->m_rowKeys.insert(r, data->m_rowKeys.value(r - 1));
    }
}

// False when a row cannot be placed on any page.
bool splitTallRows(CHrbPrintDC &dc, CHrbCatalogData *data)
{
    if (data->m_cellRects.isEmpty())
        return true;
    const PrintFonts fonts;
    const int line = qMax(1, extentIn(dc, fonts.c, QStringLiteral("W")).height());
    const URect caption = data->m_cellRects[0][0];
    const int captionHeight = caption.height();
    const int usable = dc.pageHeight() + caption.top - 300 - line;
    if ((usable - captionHeight) / line <= 0) {
        showMessage(kTooWide, MsgIcon::Information);
        return false;
    }
    int used = captionHeight;
    for (int r = 1; r < data->rowCount(); ++r) {
        const int height = data->m_cellRects[0][r].height();
        const int before = used;
        used += height;
        if (used < usable)
            continue;
        const int room = (usable - before) / line;
        const int over = (used - usable) / line;
        if (over > 0 && room > 0) {
            splitRow(data, r, room, line);
            used = captionHeight;
            continue;
        }
        used = captionHeight;
        // A row that does not fit below the rows above starts the next page.
        if (room <= 0 && before > captionHeight)
            --r;
    }
    return true;
}

} // namespace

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
    if (data->m_cellRects.isEmpty())
        return true;
    const QList<URect> &rects = data->m_cellRects[0];
    const int captionBottom = rects[0].bottom;
    int offset = 0;
    for (int i = 1; i < rects.size(); ++i) {
        const int bottom = rects[i].bottom + offset;
        if (bottom < limit - line) {
            pages->m_pageBreakRows.append(i - 1);
            offset = captionBottom - rects[i].top;
            pages->m_pageOffsets.append(offset);
        }
    }
    for (int i = 1; i < rects.size(); ++i) {
        const bool last = i >= data->m_rowKeys.size();
        data->m_rowRules.append(last || data->m_rowKeys[i - 1] != data->m_rowKeys[i] ? 1 : 0);
    }
    return true;
}

} // namespace hrb::print

/*
 * Draws and edits a spreadsheet-like grid. Cells live row by row in m_rows, each row's height is
 * in m_heights, each column's record with its width is in m_columns, and every row holds
 * m_nColumns cells. The first m_nFixedRows rows and m_nFixedColumns columns are always laid out
 * first; the rest are shown from m_nStartRow and m_nStartColumn on, and painting, hit-testing and
 * GetCellRect all skip what lies between. AdjustScrollBar turns these sizes into the client
 * rectangle, the largest start indexes and the bar ranges, so it must run after rows, widths or
 * the widget size change. Typing or a double click opens a CGridEdit child on the selected cell;
 * its result returns through NotifyProc, is stored and refitted, and is reported to the parent
 * with the registered grid-change message.
 */
#include "gui/grids/CGridCtrl.h"

#include "gui/grids/CGridEdit.h"
#include "platform/winmsg/Messages.h"
#include "platform/winmsg/WindowCommand.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <algorithm>

CGridCtrl::CGridCtrl(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    // The bars never take focus, so keys keep going to the grid.
    m_vBar->setFocusPolicy(Qt::NoFocus);
    m_hBar->setFocusPolicy(Qt::NoFocus);
    m_vBar->hide();
    m_hBar->hide();
    // m_scrolling is set while the code itself moves the bars, so only user scrolling reaches
    // SetStartRow and SetStartColumn.
    connect(m_vBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_scrolling)
            SetStartRow(value);
    });
    connect(m_hBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_scrolling)
            SetStartColumn(value);
    });
    // Called by its qualified name, so the grid's own version runs from the constructor.
    CGridCtrl::InitInstance();
    // Message ids are registered by name; m_nGridChangeID is what notifyParent sends after an edit
    // is stored.
    m_nGridChangeID = hrb::registerMessage(QStringLiteral("HRB_GRID_CHANGE"));
    m_nGridErrorID = hrb::registerMessage(QStringLiteral("HRB_GRID_ERROR"));
    m_nMemoErrorID = hrb::registerMessage(QStringLiteral("HRB_MEMO_ERROR"));
    m_nMemoErrorSetID = hrb::registerMessage(QStringLiteral("HRB_MEMO_ERROR_SET"));
}

CGridCtrl::~CGridCtrl()
{
    CGridCtrl::ExitInstance();
}

void CGridCtrl::InitInstance()
{
    m_nColumns = m_nRows = m_nFixedColumns = m_nFixedRows = 0;
    m_nStartColumn = m_nStartRow = m_nMaxStartColumn = m_nMaxStartRow = 0;
    m_nSelectColumn = m_nSelectRow = 0;
    ClearSelected();
    const QPalette pal = palette();
    m_crGridBack = pal.color(QPalette::Dark);
    m_crCellBack = pal.color(QPalette::Base);
    m_crGridLine = pal.color(QPalette::Midlight);
    m_crFace = pal.color(QPalette::Button);
    m_crFaceLight = pal.color(QPalette::Light);
    m_crFaceShadow = pal.color(QPalette::Shadow);
    // New cells are read-only but selectable single-line text, so EditCell opens nothing until a
    // caller clears AttrReadOnly.
    m_cellDefault = st_GridCtrlCell {QString(), DtSingleLine, AttrReadOnly | AttrSelectable, 0};
    m_columnDefault = st_GridCtrlColumn {0, 50};
    // The Japanese gothic face installed in place of the original's.
    m_font = QFont(QStringLiteral("Noto Sans CJK JP"), 12);
    m_rcClient = QRect();
    m_bVerticalLineSelect = m_bHorizontalLineSelect = false;
    m_bCellSelect = m_bDoubleBuffer = true;
    // The default row height must be set before any row is inserted, since InsertRow copies it
    // into m_heights.
    AdjustHeight();
    RemoveAll();
    m_bFocus = false;
}

void CGridCtrl::ExitInstance()
{
    RemoveAll();
}

int CGridCtrl::AdjustHeight()
{
    // The height a line of the font really takes, leading included.
    m_nDefaultHeight = QFontMetrics(m_font).lineSpacing();
    return 1;
}

// Accepts every selection; SetSelectColumn, SetSelectRow and SetSelectOffset change nothing when
// it returns 0.
int CGridCtrl::OnSelected(int, int)
{
    return 1;
}

// --- rows and columns ------------------------------------------------------

int CGridCtrl::InsertRow(int index, int count)
{
    // index may equal m_nRows to append; a bad index or count still refreshes the scroll bars and
    // returns 3.
    if (index < 0 || index > m_nRows || count <= 0) {
        AdjustScrollBar();
        return 3;
    }
    for (int i = 0; i < count; ++i) {
        // New rows take m_nColumns copies of the default cell and the default height, so every row
        // keeps the same cell count. InsertRow(2, 3) on four rows adds rows 2 to 4 and moves the
        // old rows 2 and 3 to 5 and 6.
        m_rows.insert(
            m_rows.begin() + index + i, std::vector<st_GridCtrlCell>(std::size_t(m_nColumns), m_cellDefault));
        m_heights.insert(m_heights.begin() + index + i, UINT(m_nDefaultHeight));
        ++m_nRows;
    }
    AdjustScrollBar();
    return 0;
}

int CGridCtrl::RemoveRow(int row)
{
    if (row < 0 || row >= m_nRows)
        return 3;
    // Only the cells, the height and the count change here; the scroll bars, start and selection
    // indexes are left as they are.
    m_rows.erase(m_rows.begin() + row);
    m_heights.erase(m_heights.begin() + row);
    --m_nRows;
    return 0;
}

int CGridCtrl::InsertColumn(int index, int count, const st_GridCtrlColumn *pColumn)
{
    // A count of 0 is accepted and inserts nothing; success returns 1 here, not 0.
    if (index < 0 || index > m_nColumns || count < 0) {
        AdjustScrollBar();
        return 3;
    }
    for (auto &row : m_rows)
        row.insert(row.begin() + index, std::size_t(count), m_cellDefault);
    m_columns.insert(m_columns.begin() + index, std::size_t(count), pColumn ? *pColumn : m_columnDefault);
    m_nColumns += count;
    AdjustScrollBar();
    return 1;
}

int CGridCtrl::RemoveColumn(int col)
{
    if (col < 0 || col >= m_nColumns)
        return 3;
    for (auto &row : m_rows)
        row.erase(row.begin() + col);
    m_columns.erase(m_columns.begin() + col);
    --m_nColumns;
    return 0;
}

int CGridCtrl::RemoveAll()
{
    // Also resets the fixed counts, start indexes and selection; the scroll bars are not
    // recomputed.
    m_rows.clear();
    m_heights.clear();
    m_columns.clear();
    m_nColumns = m_nRows = m_nFixedColumns = m_nFixedRows = 0;
    m_nStartColumn = m_nStartRow = m_nMaxStartColumn = m_nMaxStartRow = 0;
    m_nSelectColumn = m_nSelectRow = 0;
    ClearSelected();
    return 0;
}

int CGridCtrl::SetHeight(int row, UINT height)
{
    int result = 3;
    if (row >= 0 && row < m_nRows) {
        m_heights[std::size_t(row)] = height;
        result = 0;
    }
    // The scroll bars are recomputed even when the row is out of range.
    AdjustScrollBar();
    return result;
}

int CGridCtrl::SetWidth(int col, UINT width)
{
    int result = 3;
    if (col >= 0 && col < m_nColumns) {
        m_columns[std::size_t(col)].nWidth = width;
        result = 0;
    }
    AdjustScrollBar();
    return result;
}

// --- cells -----------------------------------------------------------------

bool CGridCtrl::SetCellText(int col, int row, const QString &text)
{
    if (!inGrid(col, row))
        return false;
    Cell(col, row).strText = text;
    return true;
}

UINT CGridCtrl::GetFormat(int col, int row) const
{
    // Out-of-grid positions read as a single-line format and the AttrOutside attribute instead of
    // failing.
    return inGrid(col, row) ? m_rows[std::size_t(row)][std::size_t(col)].nFormat : DtSingleLine;
}

UINT CGridCtrl::GetAttribute(int col, int row) const
{
    return inGrid(col, row) ? m_rows[std::size_t(row)][std::size_t(col)].nAttribute : AttrOutside;
}

int CGridCtrl::SetFormatCell(int col, int row, UINT format)
{
    if (!inGrid(col, row))
        return 3;
    Cell(col, row).nFormat = format;
    return 0;
}

int CGridCtrl::SetAttributeCell(int col, int row, UINT attribute)
{
    if (!inGrid(col, row))
        return 3;
    Cell(col, row).nAttribute = attribute;
    return 0;
}

namespace {

// Both corners must lie in the grid; they may come in any order, and the range includes both. (3,
// 5) to (1, 2) sets columns 1 to 3 in rows 2 to 5.
template<typename Setter> int setRange(CGridCtrl &grid, int col1, int row1, int col2, int row2, Setter set)
{
    auto inside
        = [&](int c, int r) { return c >= 0 && c < grid.GetColumns() && r >= 0 && r < grid.GetRows(); };
    if (!inside(col1, row1) || !inside(col2, row2))
        return 3;
    if (col1 > col2)
        std::swap(col1, col2);
    if (row1 > row2)
        std::swap(row1, row2);
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c)
            set(grid.Cell(c, r));
    }
    return 0;
}

} // namespace

int CGridCtrl::SetFormatRange(int col1, int row1, int col2, int row2, UINT value)
{
    return setRange(*this, col1, row1, col2, row2, [value](st_GridCtrlCell &cell) { cell.nFormat = value; });
}

int CGridCtrl::SetAttributeRange(int col1, int row1, int col2, int row2, UINT value)
{
    return setRange(
        *this, col1, row1, col2, row2, [value](st_GridCtrlCell &cell) { cell.nAttribute = value; });
}

int CGridCtrl::SetLimitRange(int col1, int row1, int col2, int row2, UINT value)
{
    return setRange(*this, col1, row1, col2, row2, [value](st_GridCtrlCell &cell) { cell.nLimit = value; });
}

// --- geometry --------------------------------------------------------------

int CGridCtrl::GetCellRect(int col, int row, QRect &rect) const
{
    // rect is emptied first, so callers that ignore the result get an empty rectangle on failure.
    rect = QRect();
    if (!inGrid(col, row))
        return 3;
    // 4 means the cell is scrolled out of view: it lies between the fixed part and the start row
    // or column.
    if ((col >= m_nFixedColumns && col < m_nStartColumn) || (row >= m_nFixedRows && row < m_nStartRow))
        return 4;
    int top = 0;
    // Tops and lefts add up only the rows and columns on screen. With one fixed row, start row 3
    // and rows of 20 pixels, row 4's top is 20 (row 0) + 20 (row 3) = 40.
    for (int r = 0; r < row; ++r) {
        if (r < m_nFixedRows || r >= m_nStartRow)
            top += int(m_heights[std::size_t(r)]);
    }
    int left = 0;
    for (int c = 0; c < col; ++c) {
        if (c < m_nFixedColumns || c >= m_nStartColumn)
            left += int(m_columns[std::size_t(c)].nWidth);
    }
    // A cell whose left edge is past the client's right edge also counts as off screen; the bottom
    // edge is not checked.
    if (left > m_rcClient.right())
        return 4;
    // Rectangles are inclusive, so a 50-pixel column starting at 0 ends at 49.
    rect = QRect(QPoint(left, top),
        QPoint(
            left + int(m_columns[std::size_t(col)].nWidth) - 1, top + int(m_heights[std::size_t(row)]) - 1));
    return 0;
}

QPoint CGridCtrl::GetPtInCell(QPoint point) const
{
    if (!rect().contains(point))
        return QPoint(-1, -1);
    int foundRow = -1;
    int bottom = 0;
    // The row is the first visible one whose running bottom reaches y. With 20-pixel rows and no
    // scrolling, y = 20 gives row 0 and y = 21 gives row 1.
    for (int r = 0; r < m_nRows; ++r) {
        if (r >= m_nFixedRows && r < m_nStartRow)
            continue;
        bottom += int(m_heights[std::size_t(r)]);
        if (bottom >= point.y()) {
            foundRow = r;
            break;
        }
    }
    int foundCol = -1;
    int right = 0;
    for (int c = 0; c < m_nColumns; ++c) {
        if (c >= m_nFixedColumns && c < m_nStartColumn)
            continue;
        right += int(m_columns[std::size_t(c)].nWidth);
        if (right >= point.x()) {
            foundCol = c;
            break;
        }
    }
    // A point below the last row or right of the last column gives (-1, -1), like a point outside
    // the widget.
    if (foundRow < 0 || foundCol < 0)
        return QPoint(-1, -1);
    return QPoint(foundCol, foundRow);
}

// --- selection -------------------------------------------------------------

int CGridCtrl::SetSelectCell(int col, int row)
{
    if (!inGrid(col, row))
        return 3;
    // Re-selecting the current cell does not call OnSelected; nothing here scrolls or repaints.
    if (col == m_nSelectColumn && row == m_nSelectRow)
        return 0;
    m_nSelectColumn = col;
    m_nSelectRow = row;
    OnSelected(col, row);
    return 0;
}

int CGridCtrl::SetSelectColumn(int col)
{
    // Only an index outside the grid is taken (-1 clears the column).
    if (col >= 0 && col < m_nColumns)
        return 1;
    if (OnSelected(col, -1)) {
        m_nSelectColumn = col;
        return 0;
    }
    return 1;
}

int CGridCtrl::SetSelectRow(int row)
{
    // As with columns, an in-range row returns 1 and changes nothing.
    if (row >= 0 && row < m_nRows)
        return 1;
    if (OnSelected(-1, row)) {
        m_nSelectRow = row;
        return 0;
    }
    return 1;
}

int CGridCtrl::SetSelectOffset(int dx, int dy)
{
    const int col = m_nSelectColumn + dx;
    const int row = m_nSelectRow + dy;
    // A target outside the grid returns 1; a veto from OnSelected returns 0 with nothing changed.
    if (!inGrid(col, row))
        return 1;
    if (!OnSelected(col, row))
        return 0;
    // A selectable target becomes the selection and is scrolled into view. Otherwise the selection
    // stays and the view scrolls by the same offset, so arrow keys still move past cells that
    // cannot be selected.
    if (GetAttribute(col, row) & AttrSelectable) {
        SetSelectCell(col, row);
        AdjustSelected();
        update();
        return 0;
    }
    SetStartColumn(m_nStartColumn + dx);
    SetStartRow(m_nStartRow + dy);
    return 1;
}

void CGridCtrl::ClearSelected()
{
    if (OnClearSelected()) {
        m_nSelectColumn = -1;
        m_nSelectRow = -1;
    }
}

// --- scrolling -------------------------------------------------------------

void CGridCtrl::setStartRaw(int col, int row)
{
    // The members are set first; the bar values follow with m_scrolling set, so their valueChanged
    // handlers do not call back into SetStartColumn or SetStartRow.
    m_nStartColumn = col;
    m_nStartRow = row;
    m_scrolling = true;
    m_hBar->setValue(col);
    m_vBar->setValue(row);
    m_scrolling = false;
}

int CGridCtrl::SetStartColumn(int col)
{
    // Only a scrollable column is taken, and any open editor is closed without committing before
    // the view moves.
    if (col < m_nFixedColumns || col >= m_nColumns)
        return 3;
    EndEditCell(false);
    // A column outside the bar's range is replaced by the bar's current value: with a range of 1
    // to 4, asking for 6 keeps the current start.
    int start = (col >= m_hBar->minimum() && col <= m_hBar->maximum()) ? col : m_hBar->value();
    start = std::max(start, m_nFixedColumns);
    setStartRaw(start, m_nStartRow);
    update();
    return 0;
}

int CGridCtrl::SetStartRow(int row)
{
    if (row < m_nFixedRows || row >= m_nRows)
        return 3;
    EndEditCell(false);
    int start = (row >= m_vBar->minimum() && row <= m_vBar->maximum()) ? row : m_vBar->value();
    start = std::max(start, m_nFixedRows);
    setStartRaw(m_nStartColumn, start);
    update();
    return 0;
}

int CGridCtrl::SetStartOffset(int dx, int dy)
{
    // Offsets are clamped to the fixed part at the low end and to the largest start index at the
    // high end. With start row 2, one fixed row and dy = -5, the row becomes 1.
    int col = std::max(m_nStartColumn + dx, m_nFixedColumns);
    if (col >= m_nColumns)
        col = std::min(m_nMaxStartColumn, m_nColumns - 1);
    int row = std::max(m_nStartRow + dy, m_nFixedRows);
    if (row >= m_nRows)
        row = std::min(m_nMaxStartRow, m_nRows - 1);
    row = std::min(row, m_nMaxStartRow);
    col = std::min(col, m_nMaxStartColumn);
    SetStartColumn(col);
    SetStartRow(row);
    return 0;
}

int CGridCtrl::SetFixedColumns(int n)
{
    // The fixed count can only grow, and at least one column must stay scrollable; the start is
    // pushed past the new fixed part.
    if (n < m_nFixedColumns || n >= m_nColumns)
        return 3;
    m_nFixedColumns = n;
    if (n > m_nStartColumn)
        SetStartColumn(n);
    AdjustScrollBar();
    return 0;
}

int CGridCtrl::SetFixedRows(int n)
{
    if (n < m_nFixedRows || n >= m_nRows)
        return 3;
    m_nFixedRows = n;
    if (n > m_nStartRow)
        SetStartRow(n);
    AdjustScrollBar();
    return 0;
}

int CGridCtrl::clientHeight() const
{
    return m_rcClient.height();
}

int CGridCtrl::clientWidth() const
{
    return m_rcClient.width();
}

int CGridCtrl::AdjustScrollBar()
{
    // Which bars are needed decides the client area, which decides the rest.
    const int barW = m_vBar->sizeHint().width();
    const int barH = m_hBar->sizeHint().height();
    long totalHeight = 0, totalWidth = 0;
    for (UINT h : m_heights)
        totalHeight += h;
    for (const auto &c : m_columns)
        totalWidth += c.nWidth;
    // Two passes handle bars that need each other. With a height of 100, a 16-pixel bar and rows
    // totalling 90, no vertical bar is needed until a horizontal bar appears; then only 84 pixels
    // remain and 90 no longer fits.
    bool needV = totalHeight > height();
    bool needH = totalWidth > width() - (needV ? barW : 0);
    needV = totalHeight > height() - (needH ? barH : 0);
    m_rcClient = QRect(0, 0, width() - (needV ? barW : 0), height() - (needH ? barH : 0));

    // The largest start row is found by adding rows from the bottom to the fixed rows while the
    // sum stays under the client height. With a 100-pixel client, one fixed row and ten 20-pixel
    // rows, rows 9, 8 and 7 fit (80 pixels) and row 6 reaches 100, so the largest start is 7.
    m_nMaxStartRow = m_nRows;
    long running = 0;
    for (int r = 0; r < m_nFixedRows && r < m_nRows; ++r)
        running += m_heights[std::size_t(r)];
    for (int r = m_nRows - 1; r >= m_nFixedRows; --r) {
        running += m_heights[std::size_t(r)];
        if (running < m_rcClient.height())
            --m_nMaxStartRow;
        else
            break;
    }
    m_nMaxStartRow = std::min(m_nMaxStartRow, m_nRows - 1);
    // Without a vertical bar everything fits, so the view is pinned to the first scrollable row.
    if (!needV) {
        m_nMaxStartRow = m_nFixedRows;
        m_nStartRow = m_nFixedRows;
    }
    m_nMaxStartColumn = m_nColumns;
    running = 0;
    for (int c = 0; c < m_nFixedColumns && c < m_nColumns; ++c)
        running += m_columns[std::size_t(c)].nWidth;
    for (int c = m_nColumns - 1; c >= m_nFixedColumns; --c) {
        running += m_columns[std::size_t(c)].nWidth;
        // Columns count as fitting while the sum is at most the client width.
        if (running <= m_rcClient.width())
            --m_nMaxStartColumn;
        else
            break;
    }
    m_nMaxStartColumn = std::min(m_nMaxStartColumn, m_nColumns - 1);
    if (!needH) {
        m_nMaxStartColumn = m_nFixedColumns;
        m_nStartColumn = m_nFixedColumns;
    }
    // The bars are updated with m_scrolling set, so the new ranges and values do not re-enter
    // SetStartRow or SetStartColumn. A page step of 1 makes a click on the track move one row or
    // column.
    m_scrolling = true;
    m_vBar->setRange(m_nFixedRows, std::max(m_nFixedRows, std::min(m_nMaxStartRow, m_nRows - 1)));
    m_hBar->setRange(m_nFixedColumns, std::max(m_nFixedColumns, std::min(m_nMaxStartColumn, m_nColumns - 1)));
    m_vBar->setPageStep(1);
    m_hBar->setPageStep(1);
    m_vBar->setValue(m_nStartRow);
    m_hBar->setValue(m_nStartColumn);
    m_scrolling = false;
    // The vertical bar sits at the right edge and the horizontal one along the bottom, each as
    // long as the client side next to it.
    m_vBar->setGeometry(width() - barW, 0, barW, m_rcClient.height());
    m_hBar->setGeometry(0, height() - barH, m_rcClient.width(), barH);
    m_vBar->setVisible(needV);
    m_hBar->setVisible(needH);
    update();
    return 1;
}

int CGridCtrl::AdjustSelected()
{
    // A selection in the fixed corner needs no scrolling, so the view is not moved.
    if (m_nSelectColumn < m_nFixedColumns && m_nSelectRow < m_nFixedRows)
        return 0;
    int startRow = m_nStartRow;
    // A selected row above the start becomes the new start row.
    if (m_nSelectRow >= 0 && m_nSelectRow < startRow && m_nSelectRow >= m_nFixedRows) {
        startRow = m_nSelectRow;
    } else if (m_nSelectRow >= m_nFixedRows && m_nSelectRow < m_nRows) {
        // Otherwise the bottom is summed from the fixed rows and the start row onward. The start
        // moves down one row at a time while the sum is past the client bottom, and the result is
        // capped at the largest start row.
        long bottom = m_rcClient.top();
        for (int r = 0; r < m_nFixedRows; ++r)
            bottom += m_heights[std::size_t(r)];
        if (startRow < m_nRows)
            bottom += m_heights[std::size_t(startRow)];
        for (int r = startRow + 1; r < m_nSelectRow; ++r) {
            bottom += m_heights[std::size_t(r)];
            while (bottom > m_rcClient.bottom() && startRow < m_nSelectRow) {
                bottom -= m_heights[std::size_t(startRow)];
                ++startRow;
            }
        }
        startRow = std::min(startRow, m_nMaxStartRow);
    }
    // An invalid start falls back to the first scrollable row.
    if (startRow < 0 || startRow >= m_nRows)
        startRow = m_nFixedRows;
    int startCol = m_nStartColumn;
    if (m_nSelectColumn >= m_nFixedColumns && m_nSelectColumn < startCol) {
        startCol = m_nSelectColumn;
    } else if (m_nSelectColumn >= m_nFixedColumns && m_nSelectColumn < m_nColumns) {
        long right = m_rcClient.left();
        for (int c = 0; c < m_nFixedColumns; ++c)
            right += m_columns[std::size_t(c)].nWidth;
        if (startCol < m_nColumns)
            right += m_columns[std::size_t(startCol)].nWidth;
        for (int c = startCol + 1; c < m_nSelectColumn; ++c) {
            right += m_columns[std::size_t(c)].nWidth;
            while (right > m_rcClient.right() && startCol < m_nSelectColumn) {
                right -= m_columns[std::size_t(startCol)].nWidth;
                ++startCol;
            }
        }
        startCol = std::min(startCol, m_nMaxStartColumn);
    }
    if (startCol < 0 || startCol >= m_nColumns)
        startCol = m_nFixedColumns;
    // repaint draws at once instead of queueing an update.
    setStartRaw(startCol, startRow);
    repaint();
    return 1;
}

// --- sizing ----------------------------------------------------------------

namespace {

QStringList linesOf(const QString &text)
{
    // Only CRLF separates lines; a lone LF stays inside a line.
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

// The tallest cell in the row decides, plus rowPadding.
UINT CGridCtrl::fittedHeight(int row)
{
    int height = 0;
    for (int c = 0; c < m_nColumns; ++c)
        height = std::max(height, cellHeight(Cell(c, row)));
    return UINT(height + rowPadding());
}

void CGridCtrl::AutoAllAdjust()
{
    const QFontMetrics fm(m_font);
    // Each SetHeight and SetWidth call also recomputes the scroll bars.
    for (int r = m_nRows - 1; r >= 0; --r)
        SetHeight(r, fittedHeight(r));
    for (int c = m_nColumns - 1; c >= 0; --c) {
        int width = 0;
        for (int r = 0; r < m_nRows; ++r)
            width = std::max(width, cellWidth(fm, c, Cell(c, r)));
        // A column's width ends up as the widest cell's text extent plus 10: 6 from cellWidth and
        // 4 here.
        SetWidth(c, UINT(width + 4));
    }
}

int CGridCtrl::cellHeight(const st_GridCtrlCell &cell) const
{
    // A cell without DtSingleLine is as many default line heights as it has CRLF-separated lines,
    // so a text with two CRLFs is three lines high.
    const int lines = (cell.nFormat & DtSingleLine) ? 1 : int(linesOf(cell.strText).size());
    return m_nDefaultHeight * lines;
}

int CGridCtrl::cellWidth(const QFontMetrics &fm, int, const st_GridCtrlCell &cell) const
{
    // One extra pixel is added only when the format is exactly single-line and right-aligned.
    return textExtent(fm, cell.strText, cell.nFormat & DtSingleLine) + 6
        + (cell.nFormat == (DtSingleLine | DtRight) ? 1 : 0);
}

int CGridCtrl::textExtent(const QFontMetrics &fm, const QString &text, bool singleLine)
{
    if (singleLine)
        return fm.horizontalAdvance(text);
    int extent = 0;
    // Multi-line text is as wide as its widest non-empty line.
    for (const QString &line : linesOf(text)) {
        if (!line.isEmpty())
            extent = std::max(extent, fm.horizontalAdvance(line));
    }
    return extent;
}

void CGridCtrl::AutoAdjust(int col, int row)
{
    if (!inGrid(col, row))
        return;
    // Fits only this row and this column, then refreshes the bars.
    fitRowAndColumn(col, row, true);
    AdjustScrollBar();
}

void CGridCtrl::fitRowAndColumn(int col, int row, bool rightPixel)
{
    const QFontMetrics fm(m_font);
    // Heights and widths are written directly, without SetHeight and SetWidth, so the caller has
    // to refresh the bars.
    m_heights[std::size_t(row)] = fittedHeight(row);
    int width = 0;
    for (int r = 0; r < m_nRows; ++r) {
        const st_GridCtrlCell &cell = Cell(col, r);
        int extent = 0;
        // Every line is measured here whatever the format. Lines of 40 and 55 pixels give a column
        // width of 59, or 60 when rightPixel is set and the format is exactly single-line and
        // right-aligned.
        for (const QString &line : linesOf(cell.strText))
            extent = std::max(extent, fm.horizontalAdvance(line));
        width = std::max(width, extent + (rightPixel && cell.nFormat == (DtSingleLine | DtRight) ? 1 : 0));
    }
    m_columns[std::size_t(col)].nWidth = UINT(width + 4);
}

// --- editing ---------------------------------------------------------------

QWidget *CGridCtrl::editor() const
{
    // The open editor is the first child with a non-zero hrbEditorId property that is not marked
    // as closing; a closing one is treated as gone.
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->property("hrbEditorId").toInt() != 0
            && !widget->property("hrbClosing").toBool())
            return widget;
    }
    return nullptr;
}

bool CGridCtrl::beginEdit(int col, int row, QRect &rect)
{
    // Only the selected cell can be edited. It is scrolled into view before its rectangle is
    // taken, and the rectangle stays empty if the cell is still off screen.
    if (!inGrid(col, row) || col != m_nSelectColumn || row != m_nSelectRow)
        return false;
    AdjustSelected();
    GetCellRect(col, row, rect);
    return true;
}

void CGridCtrl::openTextEditor(int col, int row, const QRect &rect, const QKeyEvent *startKey, UINT limit)
{
    st_GridCtrlCell &cell = Cell(col, row);
    // The editor is not stored; it is found again through editor(). It is multi-line when the cell
    // lacks DtSingleLine, and startKey passes it the typed key.
    new CGridEdit(this, rect, UINT(editorId()), cell.strText, col, row, startKey,
        !(cell.nFormat & DtSingleLine), limit);
}

bool CGridCtrl::EditCell(int col, int row, const QKeyEvent *startKey)
{
    QRect rect;
    if (!beginEdit(col, row, rect))
        return false;
    const st_GridCtrlCell &cell = Cell(col, row);
    // A read-only cell counts as handled but opens nothing.
    if (cell.nAttribute & AttrReadOnly)
        return true;
    // Without AttrLengthLimited the editor gets a limit of 255.
    openTextEditor(col, row, rect, startKey, (cell.nAttribute & AttrLengthLimited) ? cell.nLimit : 255);
    return true;
}

bool CGridCtrl::EndEditCell(bool bCommit)
{
    auto *edit = qobject_cast<CGridEdit *>(editor());
    // Returns false when no editor is open, so callers can end editing without checking first.
    if (!edit)
        return false;
    edit->EditEnd(bCommit);
    update();
    return true;
}

int CGridCtrl::NotifyProc(UINT nID, NOTIFYCELL *pCell)
{
    // Only notifications carrying this grid's editor id are taken; others, or a null cell, return
    // 0.
    if (nID != UINT(editorId()) || !pCell)
        return 0;
    return cellEdited(*pCell);
}

int CGridCtrl::cellEdited(const NOTIFYCELL &cell)
{
    storeEditedText(cell, true);
    return 0;
}

void CGridCtrl::storeEditedText(const NOTIFYCELL &cell, bool fit)
{
    SetCellText(cell.nColumn, cell.nRow, cell.strText);
    // Refitting re-measures every row and column through SetHeight and SetWidth, which also
    // recomputes the scroll bars.
    if (fit)
        AutoAllAdjust();
    notifyParent(m_nGridChangeID);
    update();
}

void CGridCtrl::notifyParent(UINT message)
{
    // The message goes to the parent through sendWindowCommand with 0 as its argument.
    hrb::sendWindowCommand(parentWidget(), message, 0);
}

// --- painting --------------------------------------------------------------

void CGridCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Everything outside the cells shows the grid background; the client frame is drawn only while
    // m_bFocus is set.
    painter.fillRect(rect(), m_crGridBack);
    if (m_bFocus) {
        painter.setPen(Qt::black);
        painter.drawRect(m_rcClient.adjusted(0, 0, -1, -1));
    }
    int x = m_rcClient.left();
    // Columns are walked left to right and rows top to bottom, skipping scrolled-away ones. A
    // column or row that starts outside the client area ends its loop, while one that only ends
    // outside it is still drawn.
    for (int c = 0; c < m_nColumns; ++c) {
        if (c >= m_nFixedColumns && c < m_nStartColumn)
            continue;
        if (!m_rcClient.contains(QPoint(x, m_rcClient.top())))
            break;
        const int width = int(m_columns[std::size_t(c)].nWidth);
        int y = m_rcClient.top();
        for (int r = 0; r < m_nRows; ++r) {
            if (r >= m_nFixedRows && r < m_nStartRow)
                continue;
            if (!m_rcClient.contains(QPoint(x, y)))
                break;
            const int height = int(m_heights[std::size_t(r)]);
            DrawItem(painter, c, r, QRect(QPoint(x, y), QPoint(x + width - 1, y + height - 1)));
            y += height;
        }
        x += width;
    }
}

void CGridCtrl::DrawItem(QPainter &painter, int col, int row, const QRect &cellRect)
{
    const st_GridCtrlCell &cell = Cell(col, row);
    QRect rect = cellRect;
    // Draws a one-pixel bevel, light on the top and left and dark on the bottom and right, then
    // shrinks rect so that a second call draws inside the first.
    auto frame3d = [&](const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        rect.adjust(1, 1, -1, -1);
    };
    QColor fill = m_crFace;
    switch (cell.nAttribute & AttrFrameMask) {
    case AttrFlat:
        break;
    case AttrRaised:
        frame3d(m_crFaceLight, m_crFaceShadow);
        break;
    case AttrDoubleRaised:
        frame3d(m_crFaceLight, m_crFaceShadow);
        frame3d(m_crFaceLight, m_crFaceShadow);
        break;
    // Any other frame value is drawn as an ordinary cell: an inset in the cell and grid-line
    // colours, filled with the cell background.
    default:
        frame3d(m_crCellBack, m_crGridLine);
        fill = m_crCellBack;
        break;
    }
    painter.fillRect(rect, fill);
    // A further pixel on each side is kept clear of the text, and the text never runs past the
    // widget's right edge.
    rect.adjust(1, 1, -1, -1);
    rect.setRight(std::min(rect.right(), width() - 1));
    painter.setFont(m_font);
    painter.setPen(palette().color(QPalette::Text));
    Qt::Alignment align = (cell.nFormat & DtRight) ? Qt::AlignRight
        : (cell.nFormat & DtCenter)                ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    if (cell.nFormat & DtSingleLine) {
        align |= (cell.nFormat & DtBottom) ? Qt::AlignBottom
            : (cell.nFormat & DtVCenter)   ? Qt::AlignVCenter
                                           : Qt::AlignTop;
        // Single-line text too long for the cell is cut with an ellipsis.
        const QString shown = QFontMetrics(m_font).elidedText(cell.strText, Qt::ElideRight, rect.width());
        painter.drawText(rect, int(align), shown);
    } else {
        QString text = cell.strText;
        // Multi-line text is top-aligned, and CRLF becomes LF so that QPainter breaks lines there.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        painter.drawText(
            rect, int(align | Qt::AlignTop) | ((cell.nFormat & DtWordBreak) ? Qt::TextWordWrap : 0), text);
    }

    const bool gridFocused = hasFocus();
    // invert XORs the cell with white, turning (204, 236, 255) into (51, 19, 0); it needs focus,
    // and without it a focus frame is drawn instead.
    auto mark = [&](bool invert) {
        if (invert && gridFocused) {
            painter.save();
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(cellRect, Qt::white);
            painter.restore();
        } else {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = cellRect.adjusted(0, 0, -1, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    };
    // Line selection marks the selected row or column in each of its cells; without focus this
    // shows as focus frames.
    if (m_bHorizontalLineSelect && row == m_nSelectRow)
        mark(true);
    if (m_bVerticalLineSelect && col == m_nSelectColumn)
        mark(true);
    // The selected cell gets its own mark only while the grid has focus: it is inverted when no
    // line mode is on and framed in every case.
    if (m_bCellSelect && gridFocused && col == m_nSelectColumn && row == m_nSelectRow) {
        if (!m_bHorizontalLineSelect && !m_bVerticalLineSelect)
            mark(true);
        mark(false);
    }
}

void CGridCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    AdjustScrollBar();
}

// --- mouse, keys, focus ----------------------------------------------------

void CGridCtrl::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    const QPoint cell = GetPtInCell(event->position().toPoint());
    // A press outside every cell changes no selection.
    if (cell.x() < 0)
        return;
    // Any hit cell takes focus, but only selectable cells become the selection.
    if (GetAttribute(cell.x(), cell.y()) & AttrSelectable)
        SetSelectCell(cell.x(), cell.y());
    setFocus(Qt::MouseFocusReason);
    update();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    const QPoint cell = GetPtInCell(event->position().toPoint());
    // Only the selected cell opens an editor, and the first click of the double click has just
    // selected it; a miss gives (-1, -1), which EditCell refuses.
    EditCell(cell.x(), cell.y());
    update();
}

bool CGridCtrl::keyIsForGrid() const
{
    // While an editor is open, keys that reach the grid are ignored.
    return hasFocus() && !editor();
}

void CGridCtrl::moveFocusInParent(bool backwards)
{
    // Calls the base class directly, since the override below refuses to move focus.
    QWidget::focusNextPrevChild(!backwards);
}

// Returning false makes Qt deliver Tab and Backtab to keyPressEvent instead of moving focus first.
bool CGridCtrl::focusNextPrevChild(bool)
{
    // Tab is the grid's own key (it moves on through the parent's order).
    return false;
}

void CGridCtrl::keyPressEvent(QKeyEvent *event)
{
    // Keys an open editor passed on never start another edit.
    if (!keyIsForGrid()) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter move focus like Tab, and Shift reverses the direction.
        moveFocusInParent(event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier));
        return;
    // Escape is swallowed here.
    case Qt::Key_Escape:
        return;
    case Qt::Key_Left:
        // Arrow keys move the selection through SetSelectOffset, which also scrolls.
        SetSelectOffset(-1, 0);
        return;
    case Qt::Key_Up:
        SetSelectOffset(0, -1);
        return;
    case Qt::Key_Right:
        SetSelectOffset(1, 0);
        return;
    case Qt::Key_Down:
        SetSelectOffset(0, 1);
        return;
    case Qt::Key_F2:
        EditCell(m_nSelectColumn, m_nSelectRow);
        return;
    default:
        break;
    }
    // With Ctrl or Alt held a key is a command, not the first character.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // A printable key opens the editor on the selected cell and is passed along as its first
    // character.
    if (!command && !event->text().isEmpty() && event->text()[0].isPrint()) {
        EditCell(m_nSelectColumn, m_nSelectRow, event);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CGridCtrl::keyReleaseEvent(QKeyEvent *event)
{
    // Releasing Return or Enter commits an open editor; with none open, nothing happens.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        EndEditCell(true);
    event->accept();
}

void CGridCtrl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_bFocus = true;
    int col = m_nSelectColumn;
    int row = m_nSelectRow;
    // A selection outside rows and columns 1 onward is reset to (1, 1), so after ClearSelected
    // leaves (-1, -1), focusing selects (1, 1); with fewer than two rows or columns, SetSelectCell
    // refuses it.
    if (col < 1 || col >= m_nColumns)
        col = 1;
    if (row < 1 || row >= m_nRows)
        row = 1;
    SetSelectCell(col, row);
    repaint();
}

void CGridCtrl::focusOutEvent(QFocusEvent *event)
{
    // Repaints only when the focus flag was set, to drop the client frame and the selection marks.
    if (m_bFocus) {
        m_bFocus = false;
        repaint();
    }
    QWidget::focusOutEvent(event);
}

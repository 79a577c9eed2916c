/*
 * Turns the grid control's primitive calls into the card-grid operations, each returning true or
 * false. Cell, title and selection calls check their bounds before they reach FlexGrid. Column and
 * row sizing works in twips, converted from pixels through the logical DPI. The bottom-row helpers
 * keep at most one empty row at the end of the list. Focus changes send window commands to the
 * widget given by SetParentParent, and key presses and releases keep the set of keys that
 * isNonSpecialKeyDown judges.
 */
#include "platform/grid/CardGridBase.h"

#include "platform/winmsg/Messages.h"
#include "platform/winmsg/WindowCommand.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace hrb {

CardGridBase::CardGridBase(QWidget *parent)
    : FlexGrid(parent)
{ }

// Highlight mode 2 shows the selection only while the grid has focus. Editable mode 2 lets both
// keys and a double click open the editor. The focus flag starts cleared until the first focus-in
// event.
void CardGridBase::InitializeGrid()
{
    setFontSize(12);
    setAutoSizeMouse(false);
    setHighLight(2);
    setGridWordWrap(true);
    setEditable(2);
    m_bFocused = false;
}

void CardGridBase::SetParentParent(QWidget *notify, QWidget *keep)
{
    m_pNotifyWnd = notify;
    m_hFocusKeepWnd = keep;
}

// An align below 0 or a null format leaves the column as it was; both set the whole column's
// alignment or format, not only this cell's.
bool CardGridBase::SetCellText(int row, int col, const QString &text, int align, const char *format)
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return false;
    setTextMatrix(row, col, text);
    if (align >= 0)
        setColAlignment(col, align);
    if (format)
        setColFormat(col, QString::fromLocal8Bit(format));
    return true;
}

bool CardGridBase::GetCellText(int row, int col, QString &text) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return false;
    text = textMatrix(row, col);
    return true;
}

// Writes row 0, the title row, so the grid needs at least one row. align must lie in 0..9 and
// becomes the column's fixed alignment.
bool CardGridBase::SetTitleText(int col, const QString &text, int align)
{
    if (col < 0 || col >= cols() || align < 0 || align > 9 || rows() < 1)
        return false;
    setTextMatrix(0, col, text);
    setFixedAlignment(col, align);
    return true;
}

// Always reports success: FlexGrid::setCell swaps and clamps the range itself. The long arguments
// are narrowed to int on the way.
bool CardGridBase::SetCell(long setting, long row1, long col1, long row2, long col2, qint64 value)
{
    setCell(int(setting), int(row1), int(col1), int(row2), int(col2), QVariant::fromValue<qlonglong>(value));
    return true;
}

void CardGridBase::SetCell(long setting, long row, long col, qint64 value)
{
    SetCell(setting, row, col, row, col, value);
}

void CardGridBase::SetCell(long setting, long row, long col, const QString &value)
{
    setCell(int(setting), int(row), int(col), int(row), int(col), value);
}

// where and what pass straight to FlexGrid::clear; RemoveAll's 0, 0 clears text, data and style of
// every cell.
bool CardGridBase::Clear(long where, long what)
{
    clear(int(where), int(what));
    return true;
}

// Spans columns 0 through the last, fixed ones included; FlexGrid::select highlights only the data
// part of that range. A grid with no columns selects nothing.
bool CardGridBase::SelectRow(int row)
{
    if (row < 0 || row >= rows() || cols() < 1)
        return false;
    select(row, 0, row, cols() - 1);
    return true;
}

bool CardGridBase::SelectCell(int row, int col)
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return false;
    select(row, col);
    return true;
}

// The sort column is the current cell's, so the cell is selected first; a cell outside the grid
// sorts nothing.
bool CardGridBase::SortAscending(int row, int col)
{
    if (!SelectCell(row, col))
        return false;
    setSort(SortGenericAscending);
    return true;
}

bool CardGridBase::SortDescending(int row, int col)
{
    if (!SelectCell(row, col))
        return false;
    setSort(SortGenericDescending);
    return true;
}

// The first selected row in grid numbering, fixed rows counted. Nothing selected gives 0, which is
// also the first fixed row's number.
int CardGridBase::GetSelectLine() const
{
    return selectedRows() >= 1 ? selectedRow(0) : 0;
}

// Row 1 is the first row below a single title row. With fewer than two rows SelectRow refuses, and
// the selection stays cleared.
void CardGridBase::NoEdit()
{
    setEditable(0);
    selectionModel()->clearSelection();
    SelectRow(1);
}

// cellBackColor reads the current cell, so the title cell of col is made current first and stays
// current afterwards. For an out-of-range col the select is refused, and the colour of whatever
// cell was current is returned.
quint32 CardGridBase::GetFixBkColor(int col)
{
    SelectCell(0, col);
    return toColorRef(cellBackColor());
}

void CardGridBase::SetFixBkColor(int col, quint32 color)
{
    if (SelectCell(0, col))
        setCell(CellBackColor, 0, col, 0, col, QVariant::fromValue<qlonglong>(color));
}

// True only inside the data area: past the fixed rows and columns and within the grid.
bool CardGridBase::inNonFixedCell(int row, int col) const
{
    return row >= fixedRows() && row < rows() && col >= fixedCols() && col < cols();
}

// A whole data row is selected when the cell checked by the inNonFixedCell override lies in the
// data area, and the selection is one row that starts at or before the first data column and
// reaches the last column.
bool CardGridBase::isRowSelected() const
{
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    getSelection(&row1, &col1, &row2, &col2);
    return inNonFixedCell() && row1 == row2 && col1 <= fixedCols() && col2 >= cols() - 1;
}

// A grid with no rows counts as having an empty bottom row, so AddBottomRow adds nothing to it.
bool CardGridBase::isEmptyBottomRow() const
{
    const int last = rows() - 1;
    if (last < 0)
        return true;
    for (int c = 0; c < cols(); ++c) {
        if (!textMatrix(last, c).isEmpty())
            return false;
    }
    return true;
}

// Keeps at most one empty row at the end of the list. It then drops any fixed columns and moves
// the current row to the new row. Finally it sends the main window the HRB2_DATA_NOTIFY command.
void CardGridBase::AddBottomRow()
{
    if (isEmptyBottomRow())
        return;
    setRows(rows() + 1);
    setFixedCols(0);
    setRow(rows() - 1);
    MainWindow::sendCommand(registerMessage(QStringLiteral("HRB2_DATA_NOTIFY")), 0);
}

// The last remaining row is never removed.
void CardGridBase::DeleteBottomRow()
{
    if (rows() > 1)
        setRows(rows() - 1);
}

// Column widths are fitted to the text in mode 0, and ExtendCol then widens col to fill the spare
// room. Mode 1 then fits the row heights to those widths, since wrapped heights depend on them.
// Mode 0 is restored afterwards for later AutoSize calls.
void CardGridBase::AutoSizeAll(int col)
{
    setAutoSizeMode(0);
    AutoSize(0, cols() - 1, false, 0);
    ExtendCol(col);
    setAutoSizeMode(1);
    AutoSize(0, cols() - 1, false, 0);
    setAutoSizeMode(0);
}

// The width the columns share, in twips: the viewport plus the row header when that header is
// shown.
int CardGridBase::clientWidthTwips() const
{
    const int header = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    return PixelToTwipsX(viewport()->width() + header);
}

int CardGridBase::clientHeightTwips() const
{
    const int header = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    return PixelToTwipsY(viewport()->height() + header);
}

// Spare room goes to col. For example, with a client width of 9000 twips and columns totalling
// 7000, col grows by 2000. A stretching last column, or a col outside the grid, leaves the widths
// as they are.
void CardGridBase::ExtendCol(int col)
{
    if (extendLastCol() || col < 0 || col >= cols())
        return;
    const int width = clientWidthTwips();
    const int total = GetColWidthTotal(0, cols() - 1);
    if (total < width)
        setColWidth(col, colWidth(col) + width - total);
    // The fixed columns never scroll away: a column wider than the room
    // beside them could never be seen whole (each line of a long memo
    // would lose its first or last characters).
    const int room = col < fixedCols() ? width : width - GetColWidthTotal(0, fixedCols() - 1);
    if (room > 0 && colWidth(col) > room)
        setColWidth(col, room);
}

int CardGridBase::GetColWidthTotal(int col1, int col2) const
{
    int total = 0;
    for (int c = col1; c <= col2; ++c)
        total += colWidth(c);
    return total;
}

// Fits col to its text first. A nonzero px then makes the column at least that many pixels wide; a
// px of 0 adds 16 pixels of room for a cell button.
void CardGridBase::AddCellWidthButton(int col, int px)
{
    AutoSize(col, col, false, 0);
    if (px != 0) {
        const int twips = PixelToTwipsX(px);
        if (twips > colWidth(col))
            setColWidth(col, twips);
    } else {
        setColWidth(col, colWidth(col) + PixelToTwipsX(16));
    }
}

// Caps the row at the client height less the title row and 50 twips, so the whole row can be seen
// below the titles. A shorter row is left as it is.
void CardGridBase::FitRowHeight(int row)
{
    const int limit = clientHeightTwips() - rowHeight(0) - 50;
    if (rowHeight(row) > limit)
        setRowHeight(row, limit);
}

QString CardGridBase::GetTextFromClipboard()
{
    return QApplication::clipboard()->text();
}

bool CardGridBase::SetTextToClipboard(const QString &text)
{
    QApplication::clipboard()->setText(text);
    return true;
}

bool CardGridBase::isNonSpecialKeyDown() const
{
    return isNonSpecialKeyDown(m_keysDown, QApplication::queryKeyboardModifiers());
}

// Control or Alt held, or the Menu or Escape key down, rules out editing even while a printable
// key is also down. Shift is not checked.
bool CardGridBase::isNonSpecialKeyDown(const QSet<int> &keysDown, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    for (int key : keysDown) {
        if (key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Menu || key == Qt::Key_Escape)
            return false;
    }
    for (int key : keysDown) {
        // Letters, digits, punctuation and the keypad all arrive as their
        // printable characters; Shift does not matter.
        if ((key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) || key == Qt::Key_yen || key == Qt::Key_Delete
            || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2)
            return true;
    }
    return false;
}

void CardGridBase::focusInEvent(QFocusEvent *event)
{
    // Focus coming in marks the grid focused and sends HRB2_END_EDIT_GRID to the notify widget, if
    // there is one.
    FlexGrid::focusInEvent(event);
    m_bFocused = true;
    if (m_pNotifyWnd)
        sendWindowCommand(m_pNotifyWnd, registerMessage(QStringLiteral("HRB2_END_EDIT_GRID")), 0);
}

void CardGridBase::focusOutEvent(QFocusEvent *event)
{
    FlexGrid::focusOutEvent(event);
    // Key releases that happen after the focus has left never arrive here, so the set is emptied
    // now.
    m_keysDown.clear();
    QWidget *next = QApplication::focusWidget();
    // Focus moving to the keep widget, or to no widget of this application, leaves isFocused()
    // true.
    if (next && next != m_hFocusKeepWnd)
        m_bFocused = false;
    if (m_pNotifyWnd)
        sendWindowCommand(m_pNotifyWnd, registerMessage(QStringLiteral("HRB2_BEGIN_EDIT_GRID")), 0);
}

void CardGridBase::keyPressEvent(QKeyEvent *event)
{
    // Repeats of a held key add nothing new to the set, and only a real release takes a key out of
    // it.
    m_keysDown.insert(event->key());
    FlexGrid::keyPressEvent(event);
}

void CardGridBase::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        m_keysDown.remove(event->key());
    FlexGrid::keyReleaseEvent(event);
}

} // namespace hrb

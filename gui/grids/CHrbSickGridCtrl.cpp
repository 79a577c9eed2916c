/*
 * Runs a grid of dated lines. Row 0 is a read-only title row. Column 0 holds a date that is edited
 * in a CGridDateEdit picker, and columns 1 and 2 hold texts that must stay within TextLimit and
 * MemoLimit as hrb::sjisLength counts them. m_pDateEdit tracks the one open picker: EditCell sets
 * it, and dateEditGone clears it when the picker closes. Keys add, delete, copy and paste whole
 * rows or single cells, and the row copies go through private clipboard formats. Every change is
 * reported to the parent with the grid-change message.
 */
#include "gui/grids/CHrbSickGridCtrl.h"

#include "gui/grids/CGridEdit.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/ClipboardFormat.h"
#include "platform/ui/InputMode.h"
#include "platform/winmsg/Messages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace {

const QString kGridFormat = QStringLiteral("FamilyGrid");
const QString kCellFormat = QStringLiteral("FamilyCell");
const QString kCaption = QStringLiteral("ドミバ");

// Clipboard data is outside input: anything larger than a full row of the
// longest texts the grid takes is not a block this grid wrote.
constexpr qsizetype kMaxBlockBytes = 3 * (CHrbSickGridCtrl::MemoLimit + 1) + 1;

} // namespace

hrb::DateTime TextToDate(QString &text)
{
    // An empty text yields an invalid date. The caller then uses the picker's own default date.
    if (text.isEmpty())
        return hrb::DateTime::invalid();
    const qsizetype paren = text.indexOf(u'(');
    // Everything from the first '(' on is dropped and the rest is trimmed. The caller's string is
    // changed in place.
    if (paren >= 0)
        text = text.left(paren).trimmed();
    hrb::DateTime date;
    if (!date.parseDateTime(text))
        return hrb::DateTime::invalid();
    return date;
}

// --- the date picker -------------------------------------------------------

CGridDateEdit::CGridDateEdit(
    CHrbSickGridCtrl *grid, const QRect &rect, QString &cellText, const QFont &font, int col, int row)
    : QDateEdit(grid)
    , m_grid(grid)
    , m_nColumn(col)
    , m_nRow(row)
{
    setProperty("hrbEditorId", EditorId);
    setAttribute(Qt::WA_DeleteOnClose);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setFont(font);
    calendarWidget()->setFont(font);
    // The picker is 16 pixels wider and 4 pixels taller than the cell.
    setGeometry(rect.adjusted(0, 0, 16, 4));
    // cellText is the cell's own text, so TextToDate may shorten the stored text too. An empty
    // cell starts on today's date.
    hrb::DateTime date = cellText.isEmpty() ? hrb::DateTime(hrb::Clock::today()) : TextToDate(cellText);
    if (date.isValid())
        setDate(date.date());
    show();
    setFocus();
}

void CGridDateEdit::EndEdit(bool bCommit)
{
    if (m_ended)
        return;
    // Set first, so the focus loss caused by hide() and close() cannot end the picker again.
    m_ended = true;
    if (bCommit) {
        NOTIFYCELL cell {text(), m_nColumn, m_nRow};
        m_grid->NotifyProc(EditorId, &cell);
    }
    setProperty("hrbClosing", true);
    hide();
    // The grid forgets the picker before close() deletes it, so the grid never uses a pointer to a
    // deleted picker.
    m_grid->dateEditGone(this);
    close();
}

void CGridDateEdit::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // interpretText turns a typed but unfinished date into the value before text() is read.
        interpretText();
        EndEdit(true);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        EndEdit(false);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void CGridDateEdit::focusOutEvent(QFocusEvent *event)
{
    QDateEdit::focusOutEvent(event);
    QWidget *next = QApplication::focusWidget();
    // When the focus moves into the calendar popup or into the picker's own children, the edit is
    // still going on.
    if (next && (next == calendarWidget() || calendarWidget()->isAncestorOf(next) || isAncestorOf(next)))
        return;
    if (calendarWidget()->isVisible())
        return;
    // The focus went anywhere else, so the picker commits its date.
    EndEdit(true);
}

// --- the grid --------------------------------------------------------------

CHrbSickGridCtrl::CHrbSickGridCtrl(QWidget *parent)
    : CGridCtrl(parent)
{
    // Example: a line spacing of 16 gives a default row height of 20.
    m_nDefaultHeight = QFontMetrics(m_font).lineSpacing() + 4;
}

CHrbSickGridCtrl::~CHrbSickGridCtrl()
{
    if (m_pDateEdit) {
        m_pDateEdit->setProperty("hrbClosing", true);
        delete m_pDateEdit;
    }
}

void CHrbSickGridCtrl::dateEditGone(CGridDateEdit *edit)
{
    if (m_pDateEdit == edit)
        m_pDateEdit = nullptr;
}

int CHrbSickGridCtrl::SetSelectCell(int col, int row)
{
    if (!inGrid(col, row))
        return 3;
    // Worked out before the fields change, so that a date cell opens its picker only when the
    // selection moves onto it.
    const bool changed = col != m_nSelectColumn || row != m_nSelectRow;
    m_nSelectColumn = col;
    m_nSelectRow = row;
    OnSelected(col, row);
    // Row 0 is the title row, so only the date cells of data rows open the picker as soon as they
    // are selected.
    if (col == 0 && row >= 1) {
        hrb::setInputMode(this, hrb::InputMode::Closed);
        if (changed)
            EditCell(col, row, nullptr);
    } else {
        hrb::setInputMode(this, hrb::InputMode::OpenNative);
        setFocus();
    }
    return 0;
}

int CHrbSickGridCtrl::SetSelectColumn(int col)
{
    const int result = CGridCtrl::SetSelectColumn(col);
    // Selecting a column selects no row.
    m_nSelectRow = -1;
    return result;
}

int CHrbSickGridCtrl::SetSelectRow(int row)
{
    if (!OnSelected(-1, row))
        return 1;
    // A whole-row selection has column -1, and it is stored only when OnSelected returns nonzero.
    m_nSelectColumn = -1;
    m_nSelectRow = row;
    return 0;
}

bool CHrbSickGridCtrl::EditCell(int col, int row, const QKeyEvent *startKey)
{
    QRect rect;
    if (!beginEdit(col, row, rect))
        return false;
    st_GridCtrlCell &cell = Cell(col, row);
    // A read-only cell counts as handled, but no editor opens.
    if (cell.nAttribute & AttrReadOnly)
        return true;
    if (col == 0 && row >= 1) {
        hrb::setInputMode(this, hrb::InputMode::Closed);
        // The picker is kept 2 pixels above the bottom of the client area.
        rect.setBottom(std::min(rect.bottom(), m_rcClient.bottom() - 2));
        // An open picker commits first; the new one replaces it.
        if (m_pDateEdit)
            m_pDateEdit->EndEdit(true);
        m_pDateEdit = new CGridDateEdit(this, rect, cell.strText, m_font, col, row);
        return true;
    }
    const bool limited = cell.nAttribute & AttrLengthLimited;
    if (!limited)
        rect.setRight(std::min(rect.right(), m_rcClient.right() - 2));
    // A length-limited cell passes its own nLimit. Any other cell gets 255 and is clipped at the
    // client's right edge.
    openTextEditor(col, row, rect, startKey, limited ? cell.nLimit : 255);
    return true;
}

bool CHrbSickGridCtrl::EndEditCell(bool bCommit)
{
    // The text editor ends as on any grid; else the date picker, if open.
    if (!CGridCtrl::EndEditCell(bCommit)) {
        if (m_pDateEdit)
            m_pDateEdit->EndEdit(bCommit);
        update();
    }
    return true;
}

int CHrbSickGridCtrl::cellEdited(const NOTIFYCELL &cell)
{
    // These results make CGridEdit show its limit message and keep the text. Example: a column-2
    // text longer than MemoLimit returns 2.
    if (cell.nColumn == 1 && hrb::sjisLength(cell.strText) > TextLimit)
        return 1;
    if (cell.nColumn == 2 && hrb::sjisLength(cell.strText) > MemoLimit)
        return 2;
    // Stored dates don't refit the columns. After a date, the focus goes back to the grid, away
    // from the closing picker.
    storeEditedText(cell, cell.nColumn != 0);
    if (cell.nColumn == 0)
        setFocus();
    return 0;
}

void CHrbSickGridCtrl::AutoAllAdjust()
{
    const int selCol = m_nSelectColumn;
    const int selRow = m_nSelectRow;
    CGridCtrl::AutoAllAdjust();
    if (parentWidget())
        parentWidget()->update();
    // The selection read before the base fit is applied again, which restores the input mode and
    // the focus that go with it.
    if (inGrid(selCol, selRow))
        SetSelectCell(selCol, selRow);
}

void CHrbSickGridCtrl::AutoAdjust(int col, int row)
{
    if (inGrid(col, row))
        fitRowAndColumn(col, row, false);
}

int CHrbSickGridCtrl::cellHeight(const st_GridCtrlCell &cell) const
{
    const int lines = int(cell.strText.count(QStringLiteral("\r\n"))) + 1;
    // Example: a default height of 20 and a text with two CRLFs (3 lines) give 16*3+4 = 52.
    return (cell.nFormat & DtSingleLine) ? m_nDefaultHeight : (m_nDefaultHeight - 4) * lines + 4;
}

int CHrbSickGridCtrl::cellWidth(const QFontMetrics &fm, int col, const st_GridCtrlCell &cell) const
{
    // An empty date still gets room for one.
    const bool emptyDate = col == 0 && cell.strText.isEmpty() && (cell.nFormat & DtSingleLine);
    return textExtent(
               fm, emptyDate ? QStringLiteral("9999/99/99") : cell.strText, cell.nFormat & DtSingleLine)
        + 6;
}

// --- row operations --------------------------------------------------------

void CHrbSickGridCtrl::InsertGrid()
{
    if (m_nRows < 1)
        return;
    bool anyText = false;
    for (int c = 0; c < m_nColumns; ++c)
        anyText = anyText || !Cell(c, m_nRows - 1).strText.isEmpty();
    // No new row is added after an empty last row.
    if (!anyText)
        return;
    InsertRow(m_nRows, 1);
    if (m_nColumns > 0) {
        // Each call resets the attributes of every row. Row 0 becomes read-only and raised, and
        // the data rows become selectable.
        SetAttributeRange(0, 0, m_nColumns - 1, 0, AttrReadOnly | AttrRaised);
        SetAttributeRange(0, 1, m_nColumns - 1, m_nRows - 1, AttrSelectable);
        // Format 0 means left, top and not single-line, so the last column's texts may take
        // several lines.
        SetFormatRange(m_nColumns - 1, 1, m_nColumns - 1, m_nRows - 1, 0);
        SetFixedRows(1);
        SetHorizontalLineSelect(true);
        repaint();
    }
    AutoAllAdjust();
    // The date cell of the new row is selected, which opens its picker.
    SetSelectCell(0, m_nRows - 1);
    notifyParent(m_nGridChangeID);
}

void CHrbSickGridCtrl::CopyGrid()
{
    if (!hasDataRowSelected())
        return;
    QStringList texts;
    for (int c = 0; c < m_nColumns; ++c)
        texts << Cell(c, m_nSelectRow).strText;
    // Every column's text of the selected row goes into one block in the row format.
    hrb::setClipboardData(kGridFormat, hrb::packClipboardTexts(texts));
    AutoAllAdjust();
}

void CHrbSickGridCtrl::CopyCell()
{
    if (!hasDataRowSelected() || m_nSelectColumn < 0 || m_nSelectColumn >= m_nColumns)
        return;
    hrb::setClipboardData(
        kCellFormat, hrb::packClipboardTexts({Cell(m_nSelectColumn, m_nSelectRow).strText}));
    AutoAllAdjust();
}

void CHrbSickGridCtrl::PastGrid(bool bCell)
{
    if (!hasDataRowSelected())
        return;
    auto finish = [this] {
        AutoAllAdjust();
        notifyParent(m_nGridChangeID);
    };
    const auto bytes = hrb::clipboardData(bCell ? kCellFormat : kGridFormat);
    // A block that is too large, lacks its end byte or holds more texts than
    // the grid has columns is not one this grid wrote: nothing is taken.
    if (!bytes || bytes->size() > kMaxBlockBytes) {
        finish();
        return;
    }
    const auto texts = hrb::unpackClipboardTexts(*bytes, bCell ? 1 : std::max(1, m_nColumns));
    if (!texts || texts->isEmpty()) {
        finish();
        return;
    }
    const int firstCol = bCell ? m_nSelectColumn : 0;
    if (firstCol < 0 || firstCol >= m_nColumns) {
        finish();
        return;
    }
    QStringList values = *texts;
    if (firstCol == 0) {
        // A paste that starts at the date column must begin with a date. Otherwise nothing is
        // pasted.
        if (!IsDateFormat(values[0])) {
            hrb::messageBox(hrb::MainWindow::window(), QStringLiteral("日付を入力して下さい。"),
                hrb::MsgButtons::Ok, hrb::MsgIcon::Information, kCaption);
            return;
        }
    }
    // The texts keep the limits that typing keeps.
    for (int i = 0; i < values.size(); ++i) {
        const int col = firstCol + i;
        const int limit = col == 1 ? TextLimit : (col == 2 ? MemoLimit : -1);
        if (limit >= 0 && hrb::sjisLength(values[i]) > limit) {
            hrb::messageBox(this,
                col == 1 ? QStringLiteral("25文字以下で入力してください。")
                         : QStringLiteral("1024文字以下で入力してください。"),
                hrb::MsgButtons::Ok, hrb::MsgIcon::Information, kCaption);
            return;
        }
    }
    // Texts beyond the last column are dropped.
    for (int i = 0; i < values.size() && firstCol + i < m_nColumns; ++i)
        SetCellText(firstCol + i, m_nSelectRow, values[i]);
    repaint();
    finish();
}

void CHrbSickGridCtrl::DeleteGrid()
{
    if (!hasDataRowSelected())
        return;
    const int answer
        = hrb::messageBox(hrb::MainWindow::window(), QStringLiteral("選択した行を削除しますか？"),
            hrb::MsgButtons::YesNo, hrb::MsgIcon::Question, kCaption);
    // Only a Yes answer deletes anything.
    if (answer != hrb::IdYes)
        return;
    bool anyText = false;
    for (int c = 0; c < m_nColumns; ++c)
        anyText = anyText || !Cell(c, m_nSelectRow).strText.isEmpty();
    // A row without text is not removed, but the grid is still fitted and the change still
    // reported.
    if (anyText) {
        RemoveRow(m_nSelectRow);
        // The selection stays on a row that exists: the last row when the
        // last one went, none when only the title row is left.
        if (m_nSelectRow >= m_nRows)
            m_nSelectRow = m_nRows > 1 ? m_nRows - 1 : -1;
        AdjustScrollBar();
        repaint();
    }
    AutoAllAdjust();
    notifyParent(m_nGridChangeID);
}

// --- keys, mouse, focus ----------------------------------------------------

void CHrbSickGridCtrl::keyPressEvent(QKeyEvent *event)
{
    // A key the grid does not own is accepted, so it goes no further.
    if (!keyIsForGrid()) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier && inGrid(m_nSelectColumn, m_nSelectRow)
            && !(Cell(m_nSelectColumn, m_nSelectRow).nAttribute & AttrReadOnly)) {
            // Only the selected cell is cleared, and only when it is not read-only.
            Cell(m_nSelectColumn, m_nSelectRow).strText.clear();
            repaint();
            // The owner learns of this change like of any other edit.
            notifyParent(m_nGridChangeID);
        }
        return;
    case Qt::Key_D:
    case Qt::Key_E:
    case Qt::Key_N:
    case Qt::Key_P:
        // Only Ctrl alone triggers these: D deletes the row, E copies it, N adds one and P pastes
        // a row.
        if (mods == Qt::ControlModifier) {
            switch (event->key()) {
            case Qt::Key_D:
                DeleteGrid();
                break;
            case Qt::Key_E:
                CopyGrid();
                break;
            case Qt::Key_N:
                InsertGrid();
                break;
            default:
                PastGrid(false);
                break;
            }
        }
        return;
    default:
        break;
    }
    CGridCtrl::keyPressEvent(event);
}

void CHrbSickGridCtrl::keyReleaseEvent(QKeyEvent *event)
{
    // All releases are accepted here, and none reach the base class.
    event->accept();
    // Key releases an open editor passed on are not the grid's.
    if (event->isAutoRepeat() || !keyIsForGrid())
        return;
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter commits on release, just as it does in the editor.
        EndEditCell(true);
        return;
    case Qt::Key_Insert:
        // Ctrl+Insert and Ctrl+C copy one cell, and Shift+Insert and Ctrl+V paste one cell. The
        // row commands act on the press instead.
        if (mods == Qt::ControlModifier)
            CopyCell();
        else if (mods == Qt::ShiftModifier)
            PastGrid(true);
        return;
    case Qt::Key_C:
        if (mods == Qt::ControlModifier)
            CopyCell();
        return;
    case Qt::Key_V:
        if (mods == Qt::ControlModifier)
            PastGrid(true);
        return;
    default:
        return;
    }
}

void CHrbSickGridCtrl::mousePressEvent(QMouseEvent *event)
{
    const QPoint cell = GetPtInCell(event->position().toPoint());
    // Only selectable cells take a click, so the title row ignores clicks. The base class's mouse
    // handling is not called.
    if (cell.x() >= 0 && (GetAttribute(cell.x(), cell.y()) & AttrSelectable))
        SetSelectCell(cell.x(), cell.y());
    repaint();
}

void CHrbSickGridCtrl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_bFocus = true;
    int col = m_nSelectColumn;
    int row = m_nSelectRow;
    // With no valid selection, the focus lands on the date cell of the first data row.
    if (!inGrid(col, row)) {
        col = 0;
        row = 1;
    }
    hrb::setInputMode(this, col == 0 ? hrb::InputMode::Closed : hrb::InputMode::OpenNative);
    // An open picker is left alone. The picker's commit hands the focus back to the grid while
    // m_pDateEdit is still set, so this skip keeps that focus from selecting the cell again.
    if (!m_pDateEdit)
        SetSelectCell(col, row);
    update();
}

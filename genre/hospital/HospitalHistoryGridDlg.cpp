/*
 * Wraps the hospital card's visit grid in a widget and drives its editing. Row 0 holds the
 * captions, and rows 1 onward hold visits in ColumnCount columns. Each data row's date cell
 * carries a heap CEraDate in the grid's item data; this dialog owns it, and ClearRowDates,
 * DeleteVisitRow and the destructor free it. The grid's key and edit signals reach the On
 * handlers, which share the flags m_bEditing, m_endEnter, m_endShift and m_bMoving and report
 * changes to the main window as HRB2_DATA_NOTIFY.
 */
#include "genre/hospital/HospitalHistoryGridDlg.h"

#include "datectrl/HrbCalCtrlUtil.h"
#include "datectrl/HrbCalNormDlg.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/hospital/VisitRules.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>

using namespace visit;

namespace {

// Does nothing when no main window exists; the message name is registered on each call.
void sendToMainWindow(const char *message, hrb::LParam lParam = 0)
{
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(hrb::registerMessage(QString::fromLatin1(message)), lParam);
}

// Parses a copy, so the caller's text is left as it was whatever the parser does to its argument.
hrb::DateTime parsedDate(const QString &text)
{
    QString part = text;
    return HrbParseDateText(part);
}

} // namespace

CHrbHospitalHistoryGridDlg::CHrbHospitalHistoryGridDlg(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Grid = new CHrbCardGrid(this);
    hrb::setControlId(m_Grid, 28021);
    layout->addWidget(m_Grid);
    m_Grid->setFont(QFont(QStringLiteral("MS PGothic"), 12));
    // Tab moves between the cells, not out of the grid.
    m_Grid->setTabKeyNavigation(true);

    // Direct connections make every handler run inside the grid's emit. The key and cancel values
    // a handler writes through its pointers are therefore in place when the emit returns to the
    // grid.
    connect(
        m_Grid, &hrb::FlexGrid::keyDown, this, &CHrbHospitalHistoryGridDlg::OnKeyDown, Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::beforeEdit, this, &CHrbHospitalHistoryGridDlg::OnBeforeEdit,
        Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::setupEditWindow, this, &CHrbHospitalHistoryGridDlg::OnSetupEditWindow,
        Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::keyDownEdit, this, &CHrbHospitalHistoryGridDlg::OnKeyDownEdit,
        Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::validateEdit, this, &CHrbHospitalHistoryGridDlg::OnValidateEdit,
        Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::afterEdit, this, &CHrbHospitalHistoryGridDlg::OnAfterEdit,
        Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::rowColChange, this, &CHrbHospitalHistoryGridDlg::OnRowColChange,
        Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::cellButtonClick, this, &CHrbHospitalHistoryGridDlg::OnCellButtonClick,
        Qt::DirectConnection);
    InitVisitGrid();
}

CHrbHospitalHistoryGridDlg::~CHrbHospitalHistoryGridDlg()
{
    ClearRowDates();
}

// Null for row 0, for rows out of range, and for rows whose date slot is still 0.
CEraDate *CHrbHospitalHistoryGridDlg::RowDate(int row) const
{
    if (row < 1 || row >= m_Grid->rows())
        return nullptr;
    return reinterpret_cast<CEraDate *>(m_Grid->GetData(row, ColDate));
}

// An existing date object is overwritten in place; otherwise a new one is stored, owned by this
// dialog.
void CHrbHospitalHistoryGridDlg::SetRowDate(int row, const CEraDate &date)
{
    if (row < 1 || row >= m_Grid->rows())
        return;
    if (CEraDate *old = RowDate(row))
        *old = date;
    else
        m_Grid->SetData(row, ColDate, reinterpret_cast<qintptr>(new CEraDate(date)));
}

void CHrbHospitalHistoryGridDlg::ClearRowDates()
{
    // Each slot is zeroed after its delete, so a later RowDate cannot return a freed pointer.
    for (int r = 1; r < m_Grid->rows(); ++r) {
        delete RowDate(r);
        m_Grid->SetData(r, ColDate, 0);
    }
    m_strRejected.clear();
}

void CHrbHospitalHistoryGridDlg::DeleteVisitRow(int row)
{
    if (row < 1 || row >= m_Grid->rows())
        return;
    // The date is freed before DelItem, as nothing else deletes it.
    delete RowDate(row);
    m_Grid->SetData(row, ColDate, 0);
    m_Grid->DelItem(row);
}

void CHrbHospitalHistoryGridDlg::InitVisitGrid()
{
    // Dates are freed while the rows still hold them; after RemoveAll their pointers could no
    // longer be reached.
    ClearRowDates();
    m_Grid->RemoveAll();
    m_Grid->InitializeGrid();
    m_Grid->setEditable(2);
    m_Grid->setFixedCols(0);
    m_Grid->setCols(ColumnCount);
    m_Grid->setFixedRows(1);
    // Only the caption row remains, so the grid starts with no visits.
    m_Grid->setRows(1);
    const char *const captions[ColumnCount] = {"日付", "通院内容", "備考"};
    for (int c = 0; c < ColumnCount; ++c) {
        m_Grid->SetCellText(0, c, QString::fromUtf8(captions[c]), 0);
        m_Grid->setFixedAlignment(c, 3);
    }
    // The date column gets the "..." list; its cell button is handled by OnCellButtonClick.
    m_Grid->setColComboList(ColDate, QStringLiteral("..."));
    FitWidths();
    Q_EMIT editStateChanged();
}

void CHrbHospitalHistoryGridDlg::FitWidths()
{
    m_Grid->setAutoSizeMode(0);
    m_Grid->AutoSize(0, ColumnCount - 1, false, 0);
    m_Grid->AddCellWidthButton(ColDate, 0);
    m_Grid->ExtendCol(ColumnCount - 1);
}

void CHrbHospitalHistoryGridDlg::FitHeights()
{
    m_Grid->setAutoSizeMode(1);
    m_Grid->AutoSize(0, ColumnCount - 1, false, 0);
    // Restores mode 0, the mode the grid is left in everywhere else in this file.
    m_Grid->setAutoSizeMode(0);
}

void CHrbHospitalHistoryGridDlg::MoveToNextCell()
{
    const int rows = m_Grid->rows();
    if (rows < 2)
        return;
    // A current row on the caption row counts as row 1. Past the last column the move wraps to
    // column 0 of the next row, and from the last row back to row 1; e.g. with rows() == 3, (2,
    // last column) goes to (1, 0).
    int row = std::max(1, m_Grid->row());
    int col = m_Grid->col() + 1;
    if (col >= ColumnCount) {
        col = 0;
        if (++row >= rows)
            row = 1;
    }
    m_Grid->select(row, col);
}

void CHrbHospitalHistoryGridDlg::MoveToPrevCell()
{
    const int rows = m_Grid->rows();
    if (rows < 2)
        return;
    // Mirrors MoveToNextCell: from (1, 0) it wraps to the last column of row rows() - 1.
    int row = std::max(1, m_Grid->row());
    int col = m_Grid->col() - 1;
    if (col < 0) {
        col = ColumnCount - 1;
        if (--row < 1)
            row = rows - 1;
    }
    m_Grid->select(row, col);
}

void CHrbHospitalHistoryGridDlg::MoveByTab(bool forward)
{
    if (forward)
        MoveToNextCell();
    else
        MoveToPrevCell();
}

void CHrbHospitalHistoryGridDlg::OnKeyDown(int *key, Qt::KeyboardModifiers modifiers)
{
    const bool dataCell = m_Grid->inNonFixedCell();
    const bool editor = m_Grid->editWindow() != nullptr;
    const int col = m_Grid->col();
    // Clearing needs a data cell, no open editor and a column other than the date.
    const bool clearable = dataCell && !editor && col != ColDate;
    // Setting *key to 0 keeps the grid from handling the key itself.
    switch (*key) {
    case Qt::Key_Backspace:
        if (clearable)
            SetCellByUser(m_Grid->row(), col, QString());
        *key = 0;
        return;
    case Qt::Key_Tab:
        MoveToNextCell();
        *key = 0;
        return;
    case Qt::Key_Backtab:
        MoveToPrevCell();
        *key = 0;
        return;
    case Qt::Key_Delete:
        // Row deletion wins when a deleteEnabled callback is set and allows it; otherwise Delete
        // clears the cell like Backspace.
        if (deleteEnabled && deleteEnabled() && !editor)
            Q_EMIT deleteRequested();
        else if (clearable)
            SetCellByUser(m_Grid->row(), col, QString());
        *key = 0;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Return, Enter and F2 open the editor only without modifiers, but the key is swallowed
        // either way.
        if (dataCell && !editor && modifiers == Qt::NoModifier)
            m_Grid->editCell();
        *key = 0;
        return;
    default:
        // Printable keys open the editor with the key as its first
        // character (the grid's own typing start); the cursor keys move.
        return;
    }
}

void CHrbHospitalHistoryGridDlg::OnBeforeEdit(int row, int, bool *cancel)
{
    // Edits on the caption row are refused, and so is the one edit after m_bSkipEdit is set. The
    // flag is reset so it skips only once.
    if (row < 1 || m_bSkipEdit) {
        m_bSkipEdit = false;
        *cancel = true;
        return;
    }
    m_bEditing = true;
    m_endEnter = false;
    Q_EMIT editStateChanged();
    m_Grid->FitRowHeight(row);
    // The card counts as changed from the moment editing starts.
    sendToMainWindow("HRB2_DATA_NOTIFY");
}

void CHrbHospitalHistoryGridDlg::OnSetupEditWindow(int, int col, QWidget *editor, bool)
{
    // Editing ends with the editor also when the edit is cancelled.
    connect(editor, &QObject::destroyed, this, [this] {
        if (!m_bEditing)
            return;
        m_bEditing = false;
        Q_EMIT editStateChanged();
    });
    // Dates are typed in single-byte characters: no input method.
    editor->setAttribute(Qt::WA_InputMethodEnabled, col != ColDate);
    // A rejected text is put back into the new editor fully selected and then dropped, so only one
    // editor gets it.
    if (!m_strRejected.isEmpty()) {
        m_Grid->setEditText(m_strRejected);
        m_Grid->setEditSelStart(0);
        m_Grid->setEditSelLength(int(m_strRejected.size()));
        m_strRejected.clear();
    }
}

void CHrbHospitalHistoryGridDlg::OnKeyDownEdit(int, int, int *key, Qt::KeyboardModifiers modifiers)
{
    // Keys are ignored while OnAfterEdit is moving the current cell.
    if (m_bMoving || (*key != Qt::Key_Return && *key != Qt::Key_Enter))
        return;
    // Visit texts stay on one line: Enter with a modifier neither ends the
    // edit nor breaks the line.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        *key = 0;
        return;
    }
    // Plain Enter is remembered so that OnAfterEdit moves forward to the next cell once the edit
    // ends.
    m_endEnter = true;
    m_endShift = false;
}

void CHrbHospitalHistoryGridDlg::ShowCheckMessage(const QString &text)
{
    // HRB2_CALWND_ENABLE is sent with 0 before the modal box and with 1 after it.
    sendToMainWindow("HRB2_CALWND_ENABLE", 0);
    hrb::messageBox(parentWidget(), text, hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
    sendToMainWindow("HRB2_CALWND_ENABLE", 1);
}

void CHrbHospitalHistoryGridDlg::OnValidateEdit(int row, int col, bool *cancel)
{
    *cancel = false;
    if (m_bMoving)
        return;
    QString text = m_Grid->editText();
    bool trimmed = false;
    // Trailing line breaks are cut, e.g. "2004/04/10\r\n\r\n" becomes "2004/04/10". The cut text
    // is written back so the editor commits it.
    while (text.endsWith(QLatin1String("\r\n"))) {
        text.chop(2);
        trimmed = true;
    }
    if (trimmed)
        m_Grid->setEditText(text);
    QString message;
    if (checkCellText(col, text, message)) {
        // An accepted date also updates the row's date object, made with era choice 1 when the row
        // had none.
        if (col == ColDate) {
            if (CEraDate *rowDate = RowDate(row))
                rowDate->SetDate(parsedDate(text));
            else
                SetRowDate(row, CEraDate(1, parsedDate(text)));
        }
        return;
    }
    ShowCheckMessage(message);
    // The grid keeps the editor open with the refused text for correction.
    *cancel = true;
}

void CHrbHospitalHistoryGridDlg::OnAfterEdit(int, int)
{
    if (m_bMoving)
        return;
    m_bEditing = false;
    sendToMainWindow("HRB2_DATA_NOTIFY");
    FitWidths();
    FitHeights();
    Q_EMIT editStateChanged();
    // m_bMoving makes the handlers called during the move return at once, so this move cannot
    // start another one.
    m_bMoving = true;
    if (m_endEnter) {
        if (m_endShift)
            MoveToPrevCell();
        else
            MoveToNextCell();
    }
    m_endEnter = false;
    m_bMoving = false;
}

void CHrbHospitalHistoryGridDlg::OnRowColChange()
{
    m_Grid->showCell(m_Grid->row(), m_Grid->col());
}

void CHrbHospitalHistoryGridDlg::OnCellButtonClick(int row, int col)
{
    if (col != ColDate || m_bCalendarOpen || row < 1)
        return;
    m_bCalendarOpen = true;
    // The calendar starts from the row's date, or from a default CEraDate when the row has none.
    CEraDate current = RowDate(row) ? *RowDate(row) : CEraDate();
    int choice = current.GetEra();
    int year = current.GetDate().year();
    int month = current.GetDate().month();
    int day = current.GetDate().day();
    // Grid row r is model row r - 1, since the model leaves out the caption row; the popup opens
    // at the cell's top-left corner on screen.
    const QRect cell = m_Grid->visualRect(m_Grid->model()->index(row - 1, col));
    const QPoint at = m_Grid->viewport()->mapToGlobal(cell.topLeft());
    CHrbCalNormDlg popup;
    // On OK, the picked era choice and date become the row's date, and the cell shows them through
    // FromEra.
    if (popup.DoModal(choice, year, month, day, at.x(), at.y()) == hrb::IdOk) {
        const hrb::DateTime date(year, month, day);
        SetRowDate(row, CEraDate(choice, date));
        m_Grid->SetCellText(row, ColDate, CHrbCalCtrlUtil().FromEra(choice, date));
        FitWidths();
    }
    m_bCalendarOpen = false;
    m_Grid->setFocus();
    // The after-edit path runs even when the calendar is cancelled, so the card is reported
    // changed and the grid refitted either way.
    OnAfterEdit(row, ColDate);
}

void CHrbHospitalHistoryGridDlg::EndCellEdit()
{
    if (!m_Grid->editWindow())
        return;
    // Moving the current cell ends the edit, checked as any other.
    m_Grid->setRow(m_Grid->row());
}

// Writes a cell without checkCellText, keeps the row date in step and reports the change;
// out-of-range cells are ignored.
void CHrbHospitalHistoryGridDlg::SetCellByUser(int row, int col, const QString &text)
{
    if (row < 1 || row >= m_Grid->rows() || col < 0 || col >= ColumnCount)
        return;
    m_Grid->SetCellText(row, col, text);
    if (col == ColDate) {
        if (CEraDate *rowDate = RowDate(row))
            rowDate->SetDate(parsedDate(text));
        else
            SetRowDate(row, CEraDate(1, parsedDate(text)));
    }
    FitWidths();
    sendToMainWindow("HRB2_DATA_NOTIFY");
}

/*
 * Wraps the gift grid of the ceremonial-occasions card in a widget and drives its cell editing.
 * The grid's key and edit signals are handled inside its emit, in the order beforeEdit,
 * setupEditWindow, keyDownEdit, validateEdit, afterEdit, and the handlers hand state on through
 * the members: m_bEditing tracks an open editor, m_endEnter remembers an Enter, m_bMoving mutes
 * the handlers while afterEdit moves the cell, m_bSkipEdit refuses one edit and m_strRejected
 * seeds one editor. Each cell change, typed or put by SetCellByUser, is reported to the main
 * window as HRB2_DATA_NOTIFY.
 */
#include "genre/amfw/AmfwGridDlg.h"

#include "genre/amfw/GiftRules.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>

using namespace gift;

namespace {

void sendToMainWindow(const char *message, hrb::LParam lParam = 0)
{
    // Nothing is sent while no main window exists; the message is registered by its name on each
    // send.
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(hrb::registerMessage(QString::fromLatin1(message)), lParam);
}

} // namespace

CHrbAmfwGridDlg::CHrbAmfwGridDlg(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Grid = new CHrbCardGrid(this);
    hrb::setControlId(m_Grid, 28051);
    layout->addWidget(m_Grid);
    m_Grid->setFont(QFont(QStringLiteral("MS PGothic"), 12));
    // Tab moves between the cells, not out of the grid.
    m_Grid->setTabKeyNavigation(true);

    // Direct connections run the handlers inside the grid's emit, so what they write through key
    // and cancel is seen by the grid before it goes on.
    connect(m_Grid, &hrb::FlexGrid::keyDown, this, &CHrbAmfwGridDlg::OnKeyDown, Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::beforeEdit, this, &CHrbAmfwGridDlg::OnBeforeEdit, Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::setupEditWindow, this, &CHrbAmfwGridDlg::OnSetupEditWindow,
        Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::keyDownEdit, this, &CHrbAmfwGridDlg::OnKeyDownEdit, Qt::DirectConnection);
    connect(
        m_Grid, &hrb::FlexGrid::validateEdit, this, &CHrbAmfwGridDlg::OnValidateEdit, Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::afterEdit, this, &CHrbAmfwGridDlg::OnAfterEdit, Qt::DirectConnection);
    connect(
        m_Grid, &hrb::FlexGrid::rowColChange, this,
        [this] { m_Grid->showCell(m_Grid->row(), m_Grid->col()); }, Qt::DirectConnection);
    InitGiftGrid();
}

CHrbAmfwGridDlg::~CHrbAmfwGridDlg() = default;

void CHrbAmfwGridDlg::InitGiftGrid()
{
    m_Grid->RemoveAll();
    m_strRejected.clear();
    m_Grid->InitializeGrid();
    m_Grid->setEditable(2);
    m_Grid->setFixedCols(0);
    m_Grid->setCols(ColumnCount);
    // One fixed caption row and no fixed column; row 0 carries the captions, and the two amount
    // columns get the "#,###" display format.
    m_Grid->setFixedRows(1);
    m_Grid->setRows(1);
    m_Grid->SetCellText(0, ColName, QStringLiteral("氏名"), 0);
    m_Grid->SetCellText(0, ColPayment, QStringLiteral("支払額"), 6, "#,###");
    m_Grid->SetCellText(0, ColReceipt, QStringLiteral("受取額"), 6, "#,###");
    for (int c = 0; c < ColumnCount; ++c)
        m_Grid->setFixedAlignment(c, 3);
    m_Grid->AutoSizeAll(ColName);
    Q_EMIT editStateChanged();
}

void CHrbAmfwGridDlg::FitWidths()
{
    m_Grid->setAutoSizeMode(0);
    m_Grid->AutoSize(0, ColumnCount - 1, false, 0);
    // Each column is first sized to its content, then the name column takes the width that
    // remains.
    m_Grid->ExtendCol(ColName);
}

void CHrbAmfwGridDlg::FitHeights()
{
    m_Grid->setAutoSizeMode(1);
    m_Grid->AutoSize(0, ColumnCount - 1, false, 0);
    // The mode goes back to 0, the mode FitWidths sizes with.
    m_Grid->setAutoSizeMode(0);
}

void CHrbAmfwGridDlg::MoveToNextCell()
{
    const int rows = m_Grid->rows();
    if (rows < 2)
        return;
    // From the caption row the move starts at row 1. With three grid rows, going on from row 2,
    // column 2 wraps to row 1, column 0; with fewer than two rows there is no data cell to go to.
    int row = std::max(1, m_Grid->row());
    int col = m_Grid->col() + 1;
    if (col >= ColumnCount) {
        col = 0;
        if (++row >= rows)
            row = 1;
    }
    m_Grid->select(row, col);
}

void CHrbAmfwGridDlg::MoveToPrevCell()
{
    const int rows = m_Grid->rows();
    if (rows < 2)
        return;
    int row = std::max(1, m_Grid->row());
    int col = m_Grid->col() - 1;
    // From row 1, column 0, the move wraps to the last column of the last row.
    if (col < 0) {
        col = ColumnCount - 1;
        if (--row < 1)
            row = rows - 1;
    }
    m_Grid->select(row, col);
}

void CHrbAmfwGridDlg::MoveByTab(bool forward)
{
    if (forward)
        MoveToNextCell();
    else
        MoveToPrevCell();
}

void CHrbAmfwGridDlg::OnKeyDown(int *key, Qt::KeyboardModifiers modifiers)
{
    const bool dataCell = m_Grid->inNonFixedCell();
    const bool editor = m_Grid->editWindow() != nullptr;
    switch (*key) {
    case Qt::Key_Backspace:
        // Setting the key to 0 keeps the grid from handling it too; Backspace and Delete clear a
        // cell only while no editor is open.
        if (dataCell && !editor)
            SetCellByUser(m_Grid->row(), m_Grid->col(), QString());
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
        // With the card's 削除 enabled, Delete asks for the row instead of clearing the cell.
        if (deleteEnabled && deleteEnabled() && !editor)
            Q_EMIT deleteRequested();
        else if (dataCell && !editor)
            SetCellByUser(m_Grid->row(), m_Grid->col(), QString());
        *key = 0;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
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

void CHrbAmfwGridDlg::OnBeforeEdit(int row, int, bool *cancel)
{
    // The caption row never opens an editor, and a skip request refuses only the next edit.
    if (row < 1 || m_bSkipEdit) {
        m_bSkipEdit = false;
        *cancel = true;
        return;
    }
    m_bEditing = true;
    // Cleared here so an Enter from an earlier edit cannot move the cell after this one.
    m_endEnter = false;
    Q_EMIT editStateChanged();
    m_Grid->FitRowHeight(row);
    // The card counts as changed from the moment editing starts.
    sendToMainWindow("HRB2_DATA_NOTIFY");
}

void CHrbAmfwGridDlg::OnSetupEditWindow(int row, int col, QWidget *editor)
{
    // Editing ends with the editor also when the edit is cancelled.
    connect(editor, &QObject::destroyed, this, [this] {
        // OnAfterEdit may already have cleared the flag; the check keeps editStateChanged from
        // firing twice for one edit.
        if (!m_bEditing)
            return;
        m_bEditing = false;
        Q_EMIT editStateChanged();
    });
    // Amounts are typed in single-byte digits: no input method.
    editor->setAttribute(Qt::WA_InputMethodEnabled, col == ColName);
    // A held rejected text opens the editor again with all of it selected, and is used only once.
    if (!m_strRejected.isEmpty()) {
        m_Grid->setEditText(m_strRejected);
        m_Grid->setEditSelStart(0);
        m_Grid->setEditSelLength(int(m_strRejected.size()));
        m_strRejected.clear();
        return;
    }
    // An amount is edited without its thousands separators.
    const QString shown = m_Grid->textMatrix(row, col);
    // Only when the editor starts with the cell's shown text, not with a typed character: "3,000"
    // opens as "3000", all selected.
    if (isAmount(col) && shown.contains(u',') && m_Grid->editText() == shown) {
        QString plain = shown;
        plain.remove(u',');
        m_Grid->setEditText(plain);
        m_Grid->setEditSelStart(0);
        m_Grid->setEditSelLength(int(plain.size()));
    }
}

void CHrbAmfwGridDlg::OnKeyDownEdit(int, int, int *key, Qt::KeyboardModifiers modifiers)
{
    // Nothing is recorded while afterEdit moves the cell, nor for any key but Enter.
    if (m_bMoving || (*key != Qt::Key_Return && *key != Qt::Key_Enter))
        return;
    // Gift texts stay on one line: Enter with a modifier neither ends the
    // edit nor breaks the line.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        *key = 0;
        return;
    }
    // Read by OnAfterEdit to move on once the edit is accepted.
    m_endEnter = true;
}

void CHrbAmfwGridDlg::ShowCheckMessage(const QString &text)
{
    // The calendar window gets HRB2_CALWND_ENABLE with 0 before the modal message box and with 1
    // after it.
    sendToMainWindow("HRB2_CALWND_ENABLE", 0);
    hrb::messageBox(parentWidget(), text, hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
    sendToMainWindow("HRB2_CALWND_ENABLE", 1);
}

void CHrbAmfwGridDlg::OnValidateEdit(int, int col, bool *cancel)
{
    *cancel = false;
    if (m_bMoving)
        return;
    QString text = m_Grid->editText();
    bool trimmed = false;
    // Trailing CR-LF pairs are dropped, so "5000\r\n\r\n" is checked as "5000".
    while (text.endsWith(QLatin1String("\r\n"))) {
        text.chop(2);
        trimmed = true;
    }
    if (trimmed)
        m_Grid->setEditText(text);
    QString message, normalized;
    if (checkCellText(col, text, message, normalized)) {
        // An accepted amount goes back in its normalized form, so "007" is kept as "7".
        if (normalized != text)
            m_Grid->setEditText(normalized);
        return;
    }
    ShowCheckMessage(message);
    // The grid keeps the editor open with the refused text for correction.
    *cancel = true;
}

void CHrbAmfwGridDlg::OnAfterEdit(int, int)
{
    if (m_bMoving)
        return;
    m_bEditing = false;
    sendToMainWindow("HRB2_DATA_NOTIFY");
    FitWidths();
    FitHeights();
    Q_EMIT editStateChanged();
    // The flag mutes the edit handlers while the move runs, so any edit event the move raises is
    // ignored.
    m_bMoving = true;
    if (m_endEnter)
        MoveToNextCell();
    m_endEnter = false;
    m_bMoving = false;
}

void CHrbAmfwGridDlg::EndCellEdit()
{
    if (!m_Grid->editWindow())
        return;
    // Moving the current cell ends the edit, checked as any other.
    m_Grid->setRow(m_Grid->row());
}

void CHrbAmfwGridDlg::SetCellByUser(int row, int col, const QString &text)
{
    // The caption row and cells outside the grid are ignored.
    if (row < 1 || row >= m_Grid->rows() || col < 0 || col >= ColumnCount)
        return;
    m_Grid->SetCellText(row, col, text);
    m_Grid->AutoSizeAll(ColName);
    sendToMainWindow("HRB2_DATA_NOTIFY");
}

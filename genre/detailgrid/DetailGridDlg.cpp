/*
 * Builds and drives the grid that shows a genre's detail fields: one column per field with a
 * caption, a header in row 0, and data rows from row 1. Each data row's date is a heap CEraDate
 * held as the date cell's data. This class creates, overwrites and deletes those objects itself
 * (SetRowDate, DeleteRow, ClearRowDates, destructor), so other code goes through RowDate and
 * SetRowDate. An edit runs through beforeEdit, setupEditWindow, keyDownEdit, validateEdit and
 * afterEdit, with m_bEditing, m_endKey and m_endShift carrying state between them. m_bMoving stops
 * the cell moves made in OnAfterEdit and OnRowColChange from running those handlers again.
 * Tab-style moves skip computed columns and wrap from row to row.
 */
#include "genre/detailgrid/DetailGridDlg.h"

#include "datectrl/HrbCalCtrlUtil.h"
#include "datectrl/HrbCalNormDlg.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreCard.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// The grid column of the first field that passes test, -1: none.
template<typename Test> int findColumn(std::span<const HrbDetailField> fields, Test test)
{
    // col counts only fields with a caption, so the result is a grid column index, not a field
    // index.
    int col = 0;
    for (const HrbDetailField &field : fields) {
        if (field.isEra())
            continue;
        if (test(field))
            return col;
        ++col;
    }
    return -1;
}

int columnCount(std::span<const HrbDetailField> fields)
{
    return int(
        std::count_if(fields.begin(), fields.end(), [](const HrbDetailField &f) { return !f.isEra(); }));
}

// Without a stretched field, the last column.
int stretchColumn(std::span<const HrbDetailField> fields)
{
    const int col
        = findColumn(fields, [](const HrbDetailField &f) { return f.has(HrbDetailField::Stretch); });
    // With no columns at all this gives -1.
    return col >= 0 ? col : columnCount(fields) - 1;
}

} // namespace

// m_dateColumn and m_multiLineColumn are -1 when no field qualifies. With no date column, RowDate
// always gives nullptr and SetRowDate does nothing.
CHrbDetailGridDlg::CHrbDetailGridDlg(QWidget *parent, int gridId, std::span<const HrbDetailField> fields)
    : QWidget(parent)
    , m_fields(fields)
    , m_columnCount(columnCount(fields))
    , m_dateColumn(findColumn(fields, [](const HrbDetailField &f) { return f.type == HRB_DATE; }))
    , m_stretchColumn(stretchColumn(fields))
    , m_multiLineColumn(
          findColumn(fields, [](const HrbDetailField &f) { return f.has(HrbDetailField::MultiLine); }))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Grid = new CHrbCardGrid(this);
    hrb::setControlId(m_Grid, gridId);
    layout->addWidget(m_Grid);
    // Tab moves between the cells, not out of the grid.
    m_Grid->setTabKeyNavigation(true);

    using Grid = hrb::FlexGrid;
    using Dlg = CHrbDetailGridDlg;
    // Direct connections run the handlers inside the grid's emit, which is why they can change
    // *key and *cancel before the grid acts on them.
    connect(m_Grid, &Grid::keyDown, this, &Dlg::OnKeyDown, Qt::DirectConnection);
    connect(m_Grid, &Grid::beforeEdit, this, &Dlg::OnBeforeEdit, Qt::DirectConnection);
    connect(m_Grid, &Grid::setupEditWindow, this, &Dlg::OnSetupEditWindow, Qt::DirectConnection);
    connect(m_Grid, &Grid::keyDownEdit, this, &Dlg::OnKeyDownEdit, Qt::DirectConnection);
    connect(m_Grid, &Grid::validateEdit, this, &Dlg::OnValidateEdit, Qt::DirectConnection);
    connect(m_Grid, &Grid::afterEdit, this, &Dlg::OnAfterEdit, Qt::DirectConnection);
    connect(m_Grid, &Grid::rowColChange, this, &Dlg::OnRowColChange, Qt::DirectConnection);
    connect(m_Grid, &Grid::cellButtonClick, this, &Dlg::OnCellButtonClick, Qt::DirectConnection);
}

CHrbDetailGridDlg::~CHrbDetailGridDlg()
{
    // The dates live in the grid's cells, so they are freed while the grid still exists.
    ClearRowDates();
    // The grid and its cell editors (an open one, closed ones not yet
    // deleted) go while this object is whole: an editor's end still reaches
    // it, the grid's own signals no longer do.
    m_Grid->disconnect(this);
    delete m_Grid;
}

bool CHrbDetailGridDlg::CheckCellText(
    int col, const QString &text, QString &message, QString &normalized) const
{
    return hrb::detail::checkCell(m_fields, col, text, message, normalized);
}

bool CHrbDetailGridDlg::IsComputed(int col) const
{
    // A column past the last has no field and counts as not computed.
    const HrbDetailField *field = hrb::detail::columnField(m_fields, col);
    return field && field->has(HrbDetailField::Computed);
}

bool CHrbDetailGridDlg::OpensInputMethod(int col) const
{
    const HrbDetailField *field = hrb::detail::columnField(m_fields, col);
    // Only Text-rule columns (text and memo fields) enable the input method. Computed fields get
    // the Computed rule and so never do.
    return field && hrb::detail::cellRuleOf(*field).kind == hrb::detail::CellRule::Text;
}

void CHrbDetailGridDlg::PrepareEditor(int row, int col)
{
    const HrbDetailField *field = hrb::detail::columnField(m_fields, col);
    const QString shown = m_Grid->textMatrix(row, col);
    // This applies only when the editor still shows the cell's own text rather than a first typed
    // character. "1,234" then opens as "1234", fully selected.
    if (field && field->has(HrbDetailField::Grouped) && shown.contains(u',') && m_Grid->editText() == shown) {
        QString plain = shown;
        plain.remove(u',');
        m_Grid->setEditText(plain);
        m_Grid->setEditSelStart(0);
        m_Grid->setEditSelLength(int(plain.size()));
    }
}

CEraDate *CHrbDetailGridDlg::RowDate(int row) const
{
    // Returns nullptr for the header, for rows out of range, with no date column, and for a row
    // whose cell data is still 0.
    if (m_dateColumn < 0 || row < 1 || row >= m_Grid->rows())
        return nullptr;
    return reinterpret_cast<CEraDate *>(m_Grid->GetData(row, m_dateColumn));
}

void CHrbDetailGridDlg::SetRowDate(int row, const CEraDate &date)
{
    if (m_dateColumn < 0 || row < 1 || row >= m_Grid->rows())
        return;
    // An existing object is overwritten in place, so a pointer or reference taken from RowDate
    // stays valid.
    if (CEraDate *old = RowDate(row))
        *old = date;
    else
        m_Grid->SetData(row, m_dateColumn, reinterpret_cast<qintptr>(new CEraDate(date)));
}

void CHrbDetailGridDlg::SetDateFromText(int row, const QString &text)
{
    QString part = text;
    // Unlike StoredDate, an unreadable text is not turned into today. An existing date keeps its
    // era and changes only its day; a new one gets era 1.
    const hrb::DateTime date = HrbParseDateText(part);
    if (CEraDate *rowDate = RowDate(row))
        rowDate->SetDate(date);
    else
        SetRowDate(row, CEraDate(1, date));
}

void CHrbDetailGridDlg::ClearRowDates()
{
    for (int r = 1; m_dateColumn >= 0 && r < m_Grid->rows(); ++r) {
        delete RowDate(r);
        // The data is zeroed so that RowDate never hands back a freed pointer.
        m_Grid->SetData(r, m_dateColumn, 0);
    }
}

void CHrbDetailGridDlg::DeleteRow(int row)
{
    if (row < 1 || row >= m_Grid->rows())
        return;
    // The date is freed before DelItem removes the cell that holds its pointer.
    if (m_dateColumn >= 0) {
        delete RowDate(row);
        m_Grid->SetData(row, m_dateColumn, 0);
    }
    m_Grid->DelItem(row);
}

void CHrbDetailGridDlg::InitGrid()
{
    // ClearRowDates must come before RemoveAll, while the rows still hold the pointers.
    ClearRowDates();
    m_Grid->RemoveAll();
    m_Grid->InitializeGrid();
    // The grid's own face at the cards' size, as in the record lists.
    m_Grid->setFontSize(QFontInfo(QApplication::font()).pointSize());
    m_Grid->setEditable(2);
    m_Grid->setFixedCols(0);
    m_Grid->setCols(ColumnCount());
    m_Grid->setFixedRows(1);
    m_Grid->setRows(1);
    for (int c = 0; c < ColumnCount(); ++c) {
        // c < ColumnCount, so columnField is never null here.
        const HrbDetailField &field = *hrb::detail::columnField(m_fields, c);
        m_Grid->SetCellText(0, c, QString::fromUtf8(field.caption), field.alignment, field.format);
        m_Grid->setFixedAlignment(c, 3);
    }
    if (m_dateColumn >= 0)
        m_Grid->setColComboList(m_dateColumn, QStringLiteral("..."));
    SetUpColumns();
    FitWidths();
    FitHeights();
    // The card refreshes 新規 and 削除 from this signal.
    Q_EMIT editStateChanged();
}

void CHrbDetailGridDlg::FitWidths()
{
    m_Grid->setAutoSizeMode(0);
    m_Grid->AutoSize(0, ColumnCount() - 1, false, 0);
    for (int c = 0; c < ColumnCount(); ++c) {
        // The date's calendar button takes no extra width.
        const HrbDetailField &field = *hrb::detail::columnField(m_fields, c);
        // A buttonWidth of -1 (unset) adds nothing to the column.
        const int buttonWidth = field.type == HRB_DATE ? 0 : field.buttonWidth;
        if (buttonWidth >= 0)
            m_Grid->AddCellWidthButton(c, buttonWidth);
    }
    // ExtendCol runs after the widths are fitted, so the stretch column takes what the others
    // leave.
    m_Grid->ExtendCol(m_stretchColumn);
}

void CHrbDetailGridDlg::FitHeights()
{
    // The mode is switched for this one AutoSize and then set back to 0, the mode FitWidths uses.
    m_Grid->setAutoSizeMode(1);
    m_Grid->AutoSize(0, ColumnCount() - 1, false, 0);
    m_Grid->setAutoSizeMode(0);
}

void CHrbDetailGridDlg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The stretched column fills the grid's width as it is now, also when
    // the rows were filled while the card was hidden or laid out anew.
    if (!m_bEditing)
        FitWidths();
}

void CHrbDetailGridDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_bEditing)
        FitWidths();
}

void CHrbDetailGridDlg::MoveToNextCell()
{
    MoveCell(true);
    // m_bForward records the direction, so OnRowColChange keeps skipping computed columns the same
    // way.
    m_bForward = true;
}

void CHrbDetailGridDlg::MoveToPrevCell()
{
    MoveCell(false);
}

void CHrbDetailGridDlg::MoveCell(bool forward)
{
    const int rows = m_Grid->rows();
    // With only the header there is no data cell to move to.
    if (rows < 2)
        return;
    const int step = forward ? 1 : -1;
    // A current cell in the header counts as row 1.
    int row = std::max(1, m_Grid->row());
    int col = m_Grid->col();
    do {
        col += step;
        // For example, with 3 columns and the current cell at column 2 of the last row, a forward
        // move lands on column 0 of row 1.
        if (col < 0 || col >= ColumnCount()) {
            // Past either end of a row: on to the next row, round from the
            // last row to the first.
            col = forward ? 0 : ColumnCount() - 1;
            row += step;
            if (row < 1 || row >= rows)
                row = forward ? 1 : rows - 1;
        }
    } while (IsComputed(col));
    m_Grid->select(row, col);
}

void CHrbDetailGridDlg::MoveByTab(bool forward)
{
    m_bForward = forward;
    if (forward)
        MoveToNextCell();
    else
        MoveToPrevCell();
}

void CHrbDetailGridDlg::OnKeyDown(int *key, Qt::KeyboardModifiers modifiers)
{
    const bool dataCell = m_Grid->inNonFixedCell();
    const bool editor = m_Grid->editWindow() != nullptr;
    const int col = m_Grid->col();
    // The date cell and computed cells are never cleared by Backspace or Delete.
    const bool clearable = dataCell && !editor && col != m_dateColumn && !IsComputed(col);
    // A key set to 0 at the end is swallowed; a return leaves it for the grid.
    switch (*key) {
    case Qt::Key_Backspace:
        if (clearable)
            SetCellByUser(m_Grid->row(), col, QString());
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        MoveByTab(*key == Qt::Key_Tab);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (dataCell && !editor)
            MoveByTab(*key == Qt::Key_Right);
        break;
    case Qt::Key_Delete:
        // With 削除 enabled on the card, Delete asks to remove the row; otherwise it clears the
        // cell.
        if (deleteEnabled && deleteEnabled() && !editor)
            Q_EMIT deleteRequested();
        else if (clearable)
            SetCellByUser(m_Grid->row(), col, QString());
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down keep their key, so the grid moves rows itself.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (dataCell && !editor && !IsComputed(col) && modifiers == Qt::NoModifier)
            m_Grid->editCell();
        break;
    default:
        // Printable keys open the editor with the key as its first
        // character (the grid's own typing start); others are swallowed.
        if (dataCell && !editor && !IsComputed(col) && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
            return;
        break;
    }
    *key = 0;
}

void CHrbDetailGridDlg::OnBeforeEdit(int row, int col, bool *cancel)
{
    // m_bSkipEdit is one-shot: any refused edit clears it.
    if (row < 1 || IsComputed(col) || m_bSkipEdit) {
        m_bSkipEdit = false;
        *cancel = true;
        return;
    }
    m_bEditing = true;
    m_endKey = 0;
    Q_EMIT editStateChanged();
    // The row is fitted before the editor opens over it.
    m_Grid->FitRowHeight(row);
    // The card counts as changed from the moment editing starts.
    CHrbGenreCard::SendToMainWindow("HRB2_DATA_NOTIFY");
}

void CHrbDetailGridDlg::OnSetupEditWindow(int row, int col, QWidget *editor, bool)
{
    if (!editor)
        return;
    // Editing ends with the editor also when the edit is cancelled.
    connect(editor, &QObject::destroyed, this, [this] {
        // If OnAfterEdit has already cleared m_bEditing, the signal is not sent a second time.
        if (!m_bEditing)
            return;
        m_bEditing = false;
        Q_EMIT editStateChanged();
    });
    editor->setAttribute(Qt::WA_InputMethodEnabled, OpensInputMethod(col));
    PrepareEditor(row, col);
}

void CHrbDetailGridDlg::OnKeyDownEdit(int, int col, int *key, Qt::KeyboardModifiers modifiers)
{
    if (m_bMoving)
        return;
    const Qt::KeyboardModifiers mods
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Tab and Enter end the edit here; the move to the next cell follows
    // once the text is checked and kept.
    if (*key == Qt::Key_Tab || *key == Qt::Key_Backtab) {
        m_endKey = Qt::Key_Tab;
        m_endShift = *key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        return;
    }
    if (*key != Qt::Key_Return && *key != Qt::Key_Enter)
        return;
    // An Enter with Shift alone is neither recorded nor swallowed.
    if (mods == Qt::NoModifier) {
        m_endKey = Qt::Key_Return;
        m_endShift = false;
        return;
    }
    QPlainTextEdit *editor = m_Grid->editWindow();
    if (col != m_multiLineColumn || !editor) {
        // One-line columns keep their text on one line.
        *key = 0;
        return;
    }
    // oneLine is the header's height less 2 pixels. cap is the viewport's height less the header
    // and 50 twips. For example, with oneLine 300 and 3 lines, the row becomes 900 unless cap is
    // smaller.
    const int oneLine = m_Grid->PixelToTwipsY(m_Grid->TwipsToPixelY(m_Grid->rowHeight(0)) - 2);
    const int cap = m_Grid->PixelToTwipsY(m_Grid->viewport()->height()) - m_Grid->rowHeight(0) - 50;
    if (mods == Qt::ControlModifier || mods == Qt::AltModifier) {
        editor->insertPlainText(QStringLiteral("\n"));
        const int lines = hrb::CardGridBase::GetCountOfLine(m_Grid->editText());
        m_Grid->setRowHeight(m_Grid->row(), std::max(oneLine, std::min(lines * oneLine, cap)));
        *key = 0;
    }
}

void CHrbDetailGridDlg::ShowCheckMessage(const QString &text)
{
    CHrbGenreCard::SendToMainWindow("HRB2_CALWND_ENABLE", 0);
    hrb::messageBox(parentWidget(), text, hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
    CHrbGenreCard::SendToMainWindow("HRB2_CALWND_ENABLE", 1);
}

void CHrbDetailGridDlg::OnValidateEdit(int row, int col, bool *cancel)
{
    *cancel = false;
    if (m_bMoving)
        return;
    QString text = m_Grid->editText();
    bool trimmed = false;
    // Only trailing CR LF pairs are cut; line breaks inside the text stay.
    while (text.endsWith(QLatin1String("\r\n"))) {
        text.chop(2);
        trimmed = true;
    }
    if (trimmed)
        m_Grid->setEditText(text);
    QString message, normalized;
    if (CheckCellText(col, text, message, normalized)) {
        if (normalized != text)
            m_Grid->setEditText(normalized);
        // The row's date is set from the checked text itself, not from normalized.
        if (col == m_dateColumn)
            SetDateFromText(row, text);
        return;
    }
    ShowCheckMessage(message);
    // The grid keeps the editor open with the refused text for correction.
    *cancel = true;
}

void CHrbDetailGridDlg::OnAfterEdit(int, int)
{
    if (m_bMoving)
        return;
    m_bEditing = false;
    CHrbGenreCard::SendToMainWindow("HRB2_DATA_NOTIFY");
    RecalcComputed();
    FitWidths();
    FitHeights();
    Q_EMIT editStateChanged();
    // m_bMoving stays set for the move, so the row change and any edit handlers it triggers return
    // early. With no Tab or Enter recorded (for example, when the edit ends by a click), no move
    // follows.
    m_bMoving = true;
    if (m_endKey == Qt::Key_Return || m_endKey == Qt::Key_Tab)
        MoveByTab(!m_endShift);
    m_endKey = 0;
    m_bMoving = false;
}

void CHrbDetailGridDlg::OnRowColChange()
{
    // A click or arrow that lands on a computed column moves on in the last direction used.
    if (m_Grid->inNonFixedCell() && IsComputed(m_Grid->col()) && !m_bMoving) {
        m_bMoving = true;
        if (m_bForward)
            MoveToNextCell();
        else
            MoveToPrevCell();
        m_bMoving = false;
    }
    m_Grid->showCell(m_Grid->row(), m_Grid->col());
}

void CHrbDetailGridDlg::OnCellButtonClick(int row, int col)
{
    // m_bCalendarOpen blocks a second calendar while the modal one is open.
    if (col != m_dateColumn || m_bCalendarOpen || row < 1)
        return;
    m_bCalendarOpen = true;
    CEraDate current = RowDate(row) ? *RowDate(row) : CEraDate();
    int choice = current.GetEra();
    int year = current.GetDate().year();
    int month = current.GetDate().month();
    int day = current.GetDate().day();
    // Grid row r is model row r - 1, since the header row is not part of the model. The calendar
    // opens at the cell's top-left in screen coordinates.
    const QRect cell = m_Grid->visualRect(m_Grid->model()->index(row - 1, col));
    const QPoint at = m_Grid->viewport()->mapToGlobal(cell.topLeft());
    CHrbCalNormDlg popup;
    if (popup.DoModal(choice, year, month, day, at.x(), at.y()) == hrb::IdOk) {
        const hrb::DateTime date(year, month, day);
        SetRowDate(row, CEraDate(choice, date));
        m_Grid->SetCellText(row, col, CHrbCalCtrlUtil().FromEra(choice, date));
        FitWidths();
        CHrbGenreCard::SendToMainWindow("HRB2_DATA_NOTIFY");
    }
    m_bCalendarOpen = false;
    m_Grid->setFocus();
    // The calendar's end, chosen or cancelled, finishes like an edit: computed columns are
    // recalculated and the sizes fitted.
    OnAfterEdit(row, col);
}

void CHrbDetailGridDlg::EndCellEdit()
{
    if (!m_Grid->editWindow())
        return;
    // Moving the current cell ends the edit, checked as any other.
    m_Grid->setRow(m_Grid->row());
    if (m_Grid->editWindow())
        m_Grid->setFocus();
}

void CHrbDetailGridDlg::SetCellByUser(int row, int col, const QString &text)
{
    // The header and out-of-range cells are ignored. The text is not checked here; a pasted text
    // is checked before this call, and clearing passes an empty one.
    if (row < 1 || row >= m_Grid->rows() || col < 0 || col >= ColumnCount())
        return;
    m_Grid->SetCellText(row, col, text);
    if (col == m_dateColumn)
        SetDateFromText(row, text);
    RecalcComputed();
    FitWidths();
    FitHeights();
    CHrbGenreCard::SendToMainWindow("HRB2_DATA_NOTIFY");
}

/*
 * Hosts a CHrbCardGrid holding one score row per game under a caption row, and handles its key,
 * edit and button signals. An edit passes through OnBeforeEdit, OnSetupEditWindow, OnKeyDownEdit
 * (which records the key that ended it), OnValidateEdit (which checks and normalises the text) and
 * OnAfterEdit (which recomputes, resizes and moves on). m_bMoving marks cell moves made by code,
 * so the handlers ignore the signals those moves raise. Each data row may own a heap CEraDate
 * stored as the integer data of its date cell; ClearRowDates, DeleteScoreRow and the destructor
 * free these objects. Changes are reported to the main window as registered messages.
 */
#include "genre/golf/GolfGridDlg.h"

#include "datectrl/HrbCalCtrlUtil.h"
#include "datectrl/HrbCalNormDlg.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/golf/GolfScoreRules.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>

using namespace golf;

namespace {

// Does nothing when there is no main window; otherwise the message name is registered on every
// call.
void sendToMainWindow(const char *message, hrb::LParam lParam = 0)
{
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(hrb::registerMessage(QString::fromLatin1(message)), lParam);
}

// Describes one caption cell: its text, the alignment code and the format passed to SetCellText
// for row 0.
struct ColumnInfo
{
    const char *caption;
    int alignment;
    const char *format;
};

// The entries are indexed by ScoreColumn, so their order must follow that enum.
const ColumnInfo kColumns[ColumnCount] = {
    {"日付", 0, nullptr},
    {"コンペ名称", 0, nullptr},
    {"天候", 0, nullptr},
    {"ゴルフ場", 0, nullptr},
    {"IN", 6, "###"},
    {"OUT", 6, "###"},
    {"合計", 6, "###"},
    {"平均", 6, nullptr},
    {"備考", 0, nullptr},
};

// Only the free-text columns get the input method; the date, score and computed columns do not.
bool opensInputMethod(int col)
{
    return col == ColCompe || col == ColWeather || col == ColArea || col == ColMemo;
}

} // namespace

// Every handler is connected with Qt::DirectConnection, so it runs inside the grid's emit. This
// lets its writes through the cancel and key pointers reach the grid before the grid continues.
CHrbGolfGridDlg::CHrbGolfGridDlg(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Grid = new CHrbCardGrid(this);
    hrb::setControlId(m_Grid, 28050);
    layout->addWidget(m_Grid);
    m_Grid->setFont(QFont(QStringLiteral("MS PGothic"), 12));
    // Tab moves between the cells, not out of the grid.
    m_Grid->setTabKeyNavigation(true);

    connect(m_Grid, &hrb::FlexGrid::keyDown, this, &CHrbGolfGridDlg::OnKeyDown, Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::beforeEdit, this, &CHrbGolfGridDlg::OnBeforeEdit, Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::setupEditWindow, this, &CHrbGolfGridDlg::OnSetupEditWindow,
        Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::keyDownEdit, this, &CHrbGolfGridDlg::OnKeyDownEdit, Qt::DirectConnection);
    connect(
        m_Grid, &hrb::FlexGrid::validateEdit, this, &CHrbGolfGridDlg::OnValidateEdit, Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::afterEdit, this, &CHrbGolfGridDlg::OnAfterEdit, Qt::DirectConnection);
    connect(
        m_Grid, &hrb::FlexGrid::rowColChange, this, &CHrbGolfGridDlg::OnRowColChange, Qt::DirectConnection);
    connect(m_Grid, &hrb::FlexGrid::cellButtonClick, this, &CHrbGolfGridDlg::OnCellButtonClick,
        Qt::DirectConnection);
    InitScoreGrid();
}

CHrbGolfGridDlg::~CHrbGolfGridDlg()
{
    // Frees the date objects the rows own; nothing else deletes them.
    ClearRowDates();
}

// Row 0 and out-of-range rows yield nullptr. The cell data holds the pointer as an integer, and a
// value of 0 means the row has no date object.
CEraDate *CHrbGolfGridDlg::RowDate(int row) const
{
    if (row < 1 || row >= m_Grid->rows())
        return nullptr;
    return reinterpret_cast<CEraDate *>(m_Grid->GetData(row, ColDate));
}

// An existing object is assigned in place, so its pointer stays valid. A row without one gets a
// new heap copy, which it owns until ClearRowDates or DeleteScoreRow frees it.
void CHrbGolfGridDlg::SetRowDate(int row, const CEraDate &date)
{
    if (row < 1 || row >= m_Grid->rows())
        return;
    if (CEraDate *old = RowDate(row))
        *old = date;
    else
        m_Grid->SetData(row, ColDate, reinterpret_cast<qintptr>(new CEraDate(date)));
}

// The data is zeroed after each delete so that a later RowDate call cannot return a freed pointer.
// Any pending refused text is dropped as well.
void CHrbGolfGridDlg::ClearRowDates()
{
    for (int r = 1; r < m_Grid->rows(); ++r) {
        delete RowDate(r);
        m_Grid->SetData(r, ColDate, 0);
    }
    m_strRejected.clear();
}

// The date object is freed before DelItem, because once the row is gone its pointer can no longer
// be reached.
void CHrbGolfGridDlg::DeleteScoreRow(int row)
{
    if (row < 1 || row >= m_Grid->rows())
        return;
    delete RowDate(row);
    m_Grid->SetData(row, ColDate, 0);
    m_Grid->DelItem(row);
}

// ClearRowDates must come before RemoveAll, or the rows' date objects would be lost unfreed. The
// grid is then left with the caption row only, which becomes the single fixed row.
void CHrbGolfGridDlg::InitScoreGrid()
{
    ClearRowDates();
    m_Grid->RemoveAll();
    m_Grid->InitializeGrid();
    m_Grid->setEditable(2);
    m_Grid->setFixedCols(0);
    m_Grid->setCols(ColumnCount);
    m_Grid->setFixedRows(1);
    m_Grid->setRows(1);
    for (int c = 0; c < ColumnCount; ++c) {
        m_Grid->SetCellText(
            0, c, QString::fromUtf8(kColumns[c].caption), kColumns[c].alignment, kColumns[c].format);
        m_Grid->setFixedAlignment(c, 3);
    }
    m_Grid->setColWidth(ColDate, 1100);
    m_Grid->setColWidth(ColWeather, 1000);
    // The weather names offered in the 天候 cells; a leading "|" keeps
    // typed text allowed.
    static const char *const kWeather[]
        = {"快晴", "晴れ", "くもり", "雨", "霧雨", "にわか雨", "雨強し", "雷", "雷強し", "雪", "にわか雪",
            "みぞれ", "霧", "あられ", "ひょう", "煙霧", "ちり煙霧", "砂塵嵐", "地吹雪", "天気不明"};
    QString list;
    for (const char *name : kWeather)
        list += QStringLiteral("|") + QString::fromUtf8(name);
    m_Grid->setColComboList(ColWeather, list);
    m_Grid->setColComboList(ColDate, QStringLiteral("..."));
    FitWidths();
    Q_EMIT editStateChanged();
}

// Sizes every column to its content, then adds the cell-button widths to the date and weather
// columns.
void CHrbGolfGridDlg::FitWidths()
{
    m_Grid->setAutoSizeMode(0);
    m_Grid->AutoSize(0, ColumnCount - 1, false, 0);
    m_Grid->AddCellWidthButton(ColDate, 0);
    m_Grid->AddCellWidthButton(ColWeather, 92);
    m_Grid->ExtendCol(ColumnCount - 1);
}

// Switches to height mode only for this pass and then back to mode 0, which the AutoSize call in
// FitWidths relies on.
void CHrbGolfGridDlg::FitHeights()
{
    m_Grid->setAutoSizeMode(1);
    m_Grid->AutoSize(0, ColumnCount - 1, false, 0);
    m_Grid->setAutoSizeMode(0);
}

void CHrbGolfGridDlg::RecalcTotals()
{
    QList<QPair<QString, QString>> scores;
    for (int r = 1; r < m_Grid->rows(); ++r)
        scores.append({m_Grid->textMatrix(r, ColIn), m_Grid->textMatrix(r, ColOut)});
    const QList<RowTotals> totals = recalcTotals(scores);
    for (int i = 0; i < totals.size(); ++i) {
        m_Grid->SetCellText(i + 1, ColTotal, totals[i].total);
        m_Grid->SetCellText(i + 1, ColAverage, totals[i].average);
    }
}

// Steps through the rows in reading order and skips computed columns. From the last column it goes
// to column 0 of the next row, and from the last row it goes back to row 1. A selection in the
// caption row counts as row 1. For example, if columns 6 and 7 are computed, row 2 column 5 leads
// to row 2 column 8. With fewer than two rows there is no data cell to select.
void CHrbGolfGridDlg::MoveToNextCell()
{
    const int rows = m_Grid->rows();
    if (rows < 2)
        return;
    int row = std::max(1, m_Grid->row());
    int col = m_Grid->col();
    do {
        if (++col >= ColumnCount) {
            col = 0;
            if (++row >= rows)
                row = 1;
        }
    } while (isComputed(col));
    m_Grid->select(row, col);
    m_bForward = true;
}

// Mirrors MoveToNextCell: from column 0 of row 1 it wraps to the last column of the last row.
// Unlike MoveToNextCell, it leaves m_bForward to its callers.
void CHrbGolfGridDlg::MoveToPrevCell()
{
    const int rows = m_Grid->rows();
    if (rows < 2)
        return;
    int row = std::max(1, m_Grid->row());
    int col = m_Grid->col();
    do {
        if (--col < 0) {
            col = ColumnCount - 1;
            if (--row < 1)
                row = rows - 1;
        }
    } while (isComputed(col));
    m_Grid->select(row, col);
}

void CHrbGolfGridDlg::MoveByTab(bool forward)
{
    m_bForward = forward;
    if (forward)
        MoveToNextCell();
    else
        MoveToPrevCell();
}

// Setting *key to 0 swallows the key; returning with it unchanged lets the grid handle it. Up and
// Down, and plain or shifted printable keys in an editable cell, are passed through. A cell can be
// cleared only if it is a data cell with no editor open and is neither the date column nor a
// computed column.
void CHrbGolfGridDlg::OnKeyDown(int *key, Qt::KeyboardModifiers modifiers)
{
    const bool dataCell = m_Grid->inNonFixedCell();
    const bool editor = m_Grid->editWindow() != nullptr;
    const int col = m_Grid->col();
    const bool clearable = dataCell && !editor && col != ColDate && !isComputed(col);
    switch (*key) {
    case Qt::Key_Backspace:
        if (clearable)
            SetCellByUser(m_Grid->row(), col, QString());
        break;
    case Qt::Key_Tab:
        m_bForward = true;
        MoveToNextCell();
        *key = 0;
        return;
    case Qt::Key_Backtab:
        m_bForward = false;
        MoveToPrevCell();
        *key = 0;
        return;
    case Qt::Key_Left:
        if (dataCell && !editor) {
            m_bForward = false;
            MoveToPrevCell();
        }
        *key = 0;
        return;
    case Qt::Key_Right:
        if (dataCell && !editor) {
            m_bForward = true;
            MoveToNextCell();
        }
        *key = 0;
        return;
    case Qt::Key_Delete:
        // Delete asks the card to delete the row only when deleteEnabled is set, returns true and
        // no editor is open. Otherwise it clears the cell when that is allowed.
        if (deleteEnabled && deleteEnabled() && !editor)
            Q_EMIT deleteRequested();
        else if (clearable)
            SetCellByUser(m_Grid->row(), col, QString());
        *key = 0;
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (dataCell && !editor && !isComputed(col) && modifiers == Qt::NoModifier)
            m_Grid->editCell();
        *key = 0;
        return;
    default:
        // Printable keys open the editor with the key as its first
        // character (the grid's own typing start); others are swallowed.
        if (dataCell && !editor && !isComputed(col) && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
            return;
        *key = 0;
        return;
    }
    *key = 0;
}

// Edits are refused in the caption row, in computed columns and once after SkipNextEdit.
// m_bSkipEdit is reset on any refusal, so it is used up even when the refusal has another cause.
// m_endKey is reset so that the key ending an earlier edit cannot move the cursor after this one.
void CHrbGolfGridDlg::OnBeforeEdit(int row, int col, bool *cancel)
{
    if (row < 1 || isComputed(col) || m_bSkipEdit) {
        m_bSkipEdit = false;
        *cancel = true;
        return;
    }
    m_bEditing = true;
    m_endKey = 0;
    Q_EMIT editStateChanged();
    m_Grid->FitRowHeight(row);
    // The card counts as changed from the moment editing starts.
    sendToMainWindow("HRB2_DATA_NOTIFY");
}

// When the editor is destroyed, the lambda resets m_bEditing unless OnAfterEdit already has. Any
// pending refused text is put in the editor fully selected and then cleared, so it is restored
// only once.
void CHrbGolfGridDlg::OnSetupEditWindow(int, int col, QWidget *editor, bool)
{
    if (!editor)
        return;
    // Editing ends with the editor also when the edit is cancelled.
    connect(editor, &QObject::destroyed, this, [this] {
        if (!m_bEditing)
            return;
        m_bEditing = false;
        Q_EMIT editStateChanged();
    });
    // Dates and scores are typed in single-byte characters: no input method.
    editor->setAttribute(Qt::WA_InputMethodEnabled, opensInputMethod(col));
    if (!m_strRejected.isEmpty()) {
        m_Grid->setEditText(m_strRejected);
        m_Grid->setEditSelStart(0);
        m_Grid->setEditSelLength(int(m_strRejected.size()));
        m_strRejected.clear();
    }
}

// Records how the edit ended for OnAfterEdit: Tab means forward, and Backtab or Shift+Tab means
// backward. Modified Enter is swallowed in every column except 備考. In 備考, Ctrl+Enter or Alt+Enter
// inserts a line break, and any other combination is left to the editor.
void CHrbGolfGridDlg::OnKeyDownEdit(int, int col, int *key, Qt::KeyboardModifiers modifiers)
{
    if (m_bMoving)
        return;
    const Qt::KeyboardModifiers mods
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (*key == Qt::Key_Tab || *key == Qt::Key_Backtab) {
        m_endKey = Qt::Key_Tab;
        m_endShift = *key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        return;
    }
    if (*key != Qt::Key_Return && *key != Qt::Key_Enter)
        return;
    if (mods == Qt::NoModifier) {
        m_endKey = Qt::Key_Return;
        m_endShift = false;
        return;
    }
    QPlainTextEdit *editor = m_Grid->editWindow();
    if (col != ColMemo || !editor) {
        // One-line columns keep their text on one line.
        *key = 0;
        return;
    }
    // oneLine is the caption row's height less 2 pixels. cap is the viewport height less the
    // caption row and 50 twips. For example, with oneLine at 300 twips, three lines give a row
    // height of 900 unless cap is smaller.
    const int oneLine = m_Grid->PixelToTwipsY(m_Grid->TwipsToPixelY(m_Grid->rowHeight(0)) - 2);
    const int cap = m_Grid->PixelToTwipsY(m_Grid->viewport()->height()) - m_Grid->rowHeight(0) - 50;
    if (mods == Qt::ControlModifier || mods == Qt::AltModifier) {
        editor->insertPlainText(QStringLiteral("\n"));
        const int lines = hrb::CardGridBase::GetCountOfLine(m_Grid->editText());
        m_Grid->setRowHeight(m_Grid->row(), std::max(oneLine, std::min(lines * oneLine, cap)));
        *key = 0;
    }
}

// Sends 0 before the modal message box and 1 after it.
void CHrbGolfGridDlg::ShowCheckMessage(const QString &text)
{
    sendToMainWindow("HRB2_CALWND_ENABLE", 0);
    hrb::messageBox(parentWidget(), text, hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
    sendToMainWindow("HRB2_CALWND_ENABLE", 1);
}

// Trailing CR LF pairs are removed repeatedly, so "ab\r\n\r\n" becomes "ab". checkCellText
// supplies both the refusal message and the normalised text. For the date column, the row's date
// object is updated here from the trimmed text.
void CHrbGolfGridDlg::OnValidateEdit(int row, int col, bool *cancel)
{
    *cancel = false;
    if (m_bMoving)
        return;
    QString text = m_Grid->editText();
    bool trimmed = false;
    while (text.endsWith(QLatin1String("\r\n"))) {
        text.chop(2);
        trimmed = true;
    }
    if (trimmed)
        m_Grid->setEditText(text);
    QString message, normalized;
    if (checkCellText(col, text, message, normalized)) {
        if (normalized != text)
            m_Grid->setEditText(normalized);
        if (col == ColDate) {
            QString part = text;
            const hrb::DateTime date = HrbParseDateText(part);
            if (CEraDate *rowDate = RowDate(row))
                rowDate->SetDate(date);
            else
                SetRowDate(row, CEraDate(1, date));
        }
        return;
    }
    ShowCheckMessage(message);
    // The grid keeps the editor open with the refused text for correction.
    *cancel = true;
}

// m_bMoving stays set during the move, so the grid signals it raises are ignored here and in
// OnRowColChange. The cursor moves only after an edit ended by Return or Tab, going backward when
// Shift was held. When OnCellButtonClick calls this method, m_endKey is normally 0, so the cursor
// stays where it is.
void CHrbGolfGridDlg::OnAfterEdit(int, int)
{
    if (m_bMoving)
        return;
    m_bEditing = false;
    sendToMainWindow("HRB2_DATA_NOTIFY");
    RecalcTotals();
    FitWidths();
    FitHeights();
    Q_EMIT editStateChanged();
    m_bMoving = true;
    if (m_endKey == Qt::Key_Return || m_endKey == Qt::Key_Tab) {
        m_bForward = !m_endShift;
        if (m_bForward)
            MoveToNextCell();
        else
            MoveToPrevCell();
    }
    m_endKey = 0;
    m_bMoving = false;
}

// A cell reached by mouse or arrow key that is computed is passed over in the last direction used.
// The guard stops the select inside the move from recursing back into this method.
void CHrbGolfGridDlg::OnRowColChange()
{
    if (m_Grid->inNonFixedCell() && isComputed(m_Grid->col()) && !m_bMoving) {
        const bool moving = m_bMoving;
        m_bMoving = true;
        if (m_bForward)
            MoveToNextCell();
        else
            MoveToPrevCell();
        m_bMoving = moving;
    }
    m_Grid->showCell(m_Grid->row(), m_Grid->col());
}

// Only one calendar can be open at a time. It starts from the row's date, or from a default
// CEraDate when the row has none, and opens at the cell's top-left corner on screen. The model's
// rows start one below the grid's rows. OnAfterEdit runs whether or not the calendar returned OK.
void CHrbGolfGridDlg::OnCellButtonClick(int row, int col)
{
    if (col != ColDate || m_bCalendarOpen || row < 1)
        return;
    m_bCalendarOpen = true;
    CEraDate current = RowDate(row) ? *RowDate(row) : CEraDate();
    int choice = current.GetEra();
    int year = current.GetDate().year();
    int month = current.GetDate().month();
    int day = current.GetDate().day();
    const QRect cell = m_Grid->visualRect(m_Grid->model()->index(row - 1, col));
    const QPoint at = m_Grid->viewport()->mapToGlobal(cell.topLeft());
    CHrbCalNormDlg popup;
    if (popup.DoModal(choice, year, month, day, at.x(), at.y()) == hrb::IdOk) {
        const hrb::DateTime date(year, month, day);
        CEraDate chosen(choice, date);
        SetRowDate(row, chosen);
        m_Grid->SetCellText(row, ColDate, CHrbCalCtrlUtil().FromEra(choice, date));
        FitWidths();
        sendToMainWindow("HRB2_DATA_NOTIFY");
    }
    m_bCalendarOpen = false;
    m_Grid->setFocus();
    OnAfterEdit(row, ColDate);
}

// If validation refused the text, the editor stays open and focus returns to the grid.
void CHrbGolfGridDlg::EndCellEdit()
{
    if (!m_Grid->editWindow())
        return;
    // Moving the current cell ends the edit, checked as any other.
    m_Grid->setRow(m_Grid->row());
    if (m_Grid->editWindow())
        m_Grid->setFocus();
}

// Rows outside the data rows and columns outside the grid are ignored. The cell text is set before
// the date is parsed, and the totals are recomputed after both.
void CHrbGolfGridDlg::SetCellByUser(int row, int col, const QString &text)
{
    if (row < 1 || row >= m_Grid->rows() || col < 0 || col >= ColumnCount)
        return;
    m_Grid->SetCellText(row, col, text);
    if (col == ColDate) {
        QString part = text;
        const hrb::DateTime date = HrbParseDateText(part);
        if (CEraDate *rowDate = RowDate(row))
            rowDate->SetDate(date);
        else
            SetRowDate(row, CEraDate(1, date));
    }
    RecalcTotals();
    FitWidths();
    sendToMainWindow("HRB2_DATA_NOTIFY");
}

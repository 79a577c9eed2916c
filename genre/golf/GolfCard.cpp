#include "genre/golf/GolfCard.h"

#include "datectrl/HrbCalCtrlUtil.h"
#include "datectrl/HrbCalNorm.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/golf/GolfGridDlg.h"
#include "genre/golf/GolfScoreRules.h"
#include "platform/datetime/DateTime.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace golf;

namespace {

enum : int {
    IDC_NAME = 28036,
    IDC_FROMDATE = 26028,
    IDC_TODATE = 26031,
    IDC_GRIDDLG = 28044,
    IDC_ADD = 26024,
    IDC_DELETE = 26025,
};

constexpr std::uint32_t F = LI_CONTROL | LI_FIXEDWIDTH | LI_FIXEDHEIGHT;
constexpr std::uint32_t SPACER = LI_SPACER | LI_FIXEDWIDTH | LI_FIXEDHEIGHT;
constexpr st_Layout_Infomation LINE = {0, 0, 0, LI_ROW | LI_OPEN};
constexpr st_Layout_Infomation GROUP = {0, 0, 0, LI_GROUP | LI_OPEN};
constexpr st_Layout_Infomation CLOSE = {0, 0, 0, LI_CLOSE};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE, GROUP, {28038, 40, 1, F}, {IDC_NAME, 120, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {26002, 40, 1, F}, {IDC_FROMDATE, 225, 1, F}, {26033, 46, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {0, 40, 1, SPACER}, {IDC_TODATE, 225, 1, F}, {26034, 46, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {28041, 40, 1, F}, {IDC_GRIDDLG, 100, 5, LI_CONTROL}, CLOSE, CLOSE,
    LINE, GROUP, {0, 140, 1, SPACER}, {IDC_ADD, 150, 1, F}, {IDC_DELETE, 150, 1, F}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

void sendToMainWindow(const char *message, hrb::LParam lParam = 0)
{
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(hrb::registerMessage(QString::fromLatin1(message)), lParam);
}

} // namespace

CHrbGolfModFormView::CHrbGolfModFormView()
    : CHrbGenreCard(101)
{
    AddStatic(28038, QStringLiteral("氏名"));
    m_name = AddCombo(IDC_NAME, {}, true);
    AddStatic(26002, QStringLiteral("期間"));
    m_FromDate = AddDateControl<CHrbCalNorm>(IDC_FROMDATE);
    AddStatic(26033, QStringLiteral("から"));
    m_ToDate = AddDateControl<CHrbCalNorm>(IDC_TODATE);
    AddStatic(26034, QStringLiteral("まで"));
    AddStatic(28041, QStringLiteral("情報"));
    m_GridDlg = new CHrbGolfGridDlg(widget());
    hrb::setControlId(m_GridDlg, IDC_GRIDDLG);
    m_add = new QPushButton(QStringLiteral("新規"), widget());
    hrb::setControlId(m_add, IDC_ADD);
    m_delete = new QPushButton(QStringLiteral("削除"), widget());
    hrb::setControlId(m_delete, IDC_DELETE);
    connect(m_add, &QPushButton::clicked, this, &CHrbGolfModFormView::OnAddScoreRow);
    connect(m_delete, &QPushButton::clicked, this, &CHrbGolfModFormView::OnDeleteScoreRow);
    connect(m_GridDlg, &CHrbGolfGridDlg::editStateChanged, this, [this] { UpdateRowButtons(false); });
    connect(m_GridDlg, &CHrbGolfGridDlg::deleteRequested, this, &CHrbGolfModFormView::OnDeleteScoreRow);
    m_GridDlg->deleteEnabled = [this] { return m_delete->isEnabled(); };
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    // The grid reports editing to this card; the focus moving to 削除 leaves
    // the grid counted as focused, so that 削除 stays usable.
    grid->SetParentParent(this, m_delete);
    grid->installEventFilter(this);
    connect(grid, &hrb::FlexGrid::rowColChange, this, [this] { UpdateRowButtons(false); });
    widget()->installEventFilter(this);
    FinishCard(kLayout);
    UpdateRowButtons(false);
}

CHrbGolfModFormView::~CHrbGolfModFormView() = default;

void CHrbGolfModFormView::ClearCard()
{
    SetComboText(m_name, QString());
    const QDate today = hrb::DateTime::currentTime().date();
    m_FromDate->SetChoiceData(1, today.year(), today.month(), today.day());
    m_ToDate->SetChoiceData(1, today.year(), today.month(), today.day());
    m_GridDlg->InitScoreGrid();
}

QString CHrbGolfModFormView::GetCardFieldText(int field) const
{
    int div = 1, year = 0, month = 0, day = 0;
    switch (field) {
    case 1:
        return m_name->currentText();
    case 2:
    case 3:
        m_FromDate->GetChoiceData(div, year, month, day);
        break;
    case 4:
    case 5:
        m_ToDate->GetChoiceData(div, year, month, day);
        break;
    default:
        return {};
    }
    return field % 2 == 0 ? QString::asprintf("%04d/%02d/%02d", year, month, day) : QString::number(div);
}

void CHrbGolfModFormView::SetCardFieldTexts(const QStringList &texts, Source)
{
    if (texts.size() >= 1)
        SetComboText(m_name, texts[0]);
    CHrbCalNorm *controls[] = {m_FromDate, m_ToDate};
    for (int i = 0; i < 2; ++i) {
        const int dateField = 2 + 2 * i; // 1-based; its display choice follows
        if (texts.size() < dateField + 1)
            break;
        QString dateText = texts[dateField - 1];
        const hrb::DateTime date = HrbParseDateText(dateText);
        // A date that cannot be read leaves the control's date as it was.
        if (date.isValid())
            controls[i]->SetChoiceData(
                HrbAtoi(texts[dateField]) ? 1 : 0, date.year(), date.month(), date.day());
    }
}

void CHrbGolfModFormView::OrderPeriod()
{
    int fromDiv = 1, fromYear = 0, fromMonth = 0, fromDay = 0;
    int toDiv = 1, toYear = 0, toMonth = 0, toDay = 0;
    m_FromDate->GetChoiceData(fromDiv, fromYear, fromMonth, fromDay);
    m_ToDate->GetChoiceData(toDiv, toYear, toMonth, toDay);
    if (QDate(toYear, toMonth, toDay) >= QDate(fromYear, fromMonth, fromDay))
        return;
    m_FromDate->SetChoiceData(toDiv, toYear, toMonth, toDay);
    m_ToDate->SetChoiceData(fromDiv, fromYear, fromMonth, fromDay);
}

void CHrbGolfModFormView::UpdateRowButtons(bool force)
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    // The grid counts as focused from its focus-in on (its own flag follows
    // only after the card has seen the event).
    const bool editing = m_GridDlg->IsEditing();
    m_delete->setEnabled(
        force || ((grid->isFocused() || grid->hasFocus()) && !editing && m_GridDlg->DataRows() > 0));
    m_add->setEnabled(!editing);
}

void CHrbGolfModFormView::OnAddScoreRow()
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    grid->AddBottomRow();
    UpdateRowButtons(false);
    m_GridDlg->RecalcTotals();
    const int last = grid->rows() - 1;
    if (last >= 1 && !m_GridDlg->RowDate(last)) {
        const CEraDate today(1, hrb::DateTime::currentTime());
        m_GridDlg->SetRowDate(last, today);
        grid->SetCellText(last, ColDate, today.Format());
    }
    m_GridDlg->FitWidths();
    if (last >= 1)
        grid->select(last, ColDate);
    grid->setFocus();
    UpdateRowButtons(false);
}

void CHrbGolfModFormView::OnDeleteScoreRow()
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    const int col = grid->col();
    grid->setHighLight(1);
    grid->setGridSelectionMode(1);
    if (grid->inNonFixedCell()) {
        const int row = grid->row();
        grid->setIsSelected(row, true);
        sendToMainWindow("HRB2_CALWND_ENABLE", 0);
        const int answer = hrb::messageBox(hrb::MainWindow::window() ? hrb::MainWindow::window() : this,
            QStringLiteral("選択した行を削除しますか？"), hrb::MsgButtons::YesNo, hrb::MsgIcon::Question);
        if (answer == hrb::IdYes) {
            m_GridDlg->DeleteScoreRow(row);
            m_GridDlg->RecalcTotals();
            sendToMainWindow("HRB2_DATA_NOTIFY");
        } else {
            grid->setIsSelected(row, false);
        }
        sendToMainWindow("HRB2_CALWND_ENABLE", 1);
        if (m_GridDlg->DataRows() > 0) {
            grid->select(grid->rows() - 1, std::max(0, col));
            grid->setFocus();
        } else {
            m_add->setFocus();
        }
        UpdateRowButtons(false);
    }
    grid->setGridSelectionMode(0);
    grid->setHighLight(2);
}

bool CHrbGolfModFormView::GridKey(QKeyEvent *event)
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_N && (mods & Qt::ControlModifier)) {
        if (m_add->isEnabled() && !grid->editWindow())
            OnAddScoreRow();
        return true;
    }
    // Tab and Enter stay inside the grid: they move between its cells and
    // open a cell's editor, rather than move to the card's next control.
    if (!grid->editWindow() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            m_GridDlg->MoveByTab(event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (grid->inNonFixedCell() && !isComputed(grid->col()) && mods == Qt::NoModifier)
                grid->editCell();
            return true;
        default:
            break;
        }
    }
    if (mods != Qt::ControlModifier || grid->editWindow() || !grid->inNonFixedCell())
        return false;
    const int row = grid->row();
    const int col = grid->col();
    switch (event->key()) {
    case Qt::Key_V:
    case Qt::Key_Insert: {
        const QString text = hrb::CardGridBase::GetTextFromClipboard();
        QString message, normalized;
        if (checkCellText(col, text, message, normalized)) {
            m_GridDlg->SetCellByUser(row, col, normalized);
        } else {
            sendToMainWindow("HRB2_CALWND_ENABLE", 0);
            hrb::messageBox(this, message, hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
            sendToMainWindow("HRB2_CALWND_ENABLE", 1);
            m_GridDlg->SkipNextEdit();
        }
        return true;
    }
    case Qt::Key_C:
        grid->SetTextToClipboard(grid->textMatrix(row, col));
        return true;
    case Qt::Key_X:
        grid->SetTextToClipboard(grid->textMatrix(row, col));
        if (col != ColDate && !isComputed(col))
            m_GridDlg->SetCellByUser(row, col, QString());
        return true;
    default:
        return false;
    }
}

bool CHrbGolfModFormView::eventFilter(QObject *watched, QEvent *event)
{
    // The base watches the controls from their creation on, before the
    // grid exists.
    if (!m_GridDlg)
        return CHrbGenreCard::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_GridDlg->GetGrid() && GridKey(key))
            return true;
        if (watched == widget() && key->key() == Qt::Key_N && (key->modifiers() & Qt::ControlModifier)) {
            if (m_add->isEnabled())
                OnAddScoreRow();
            return true;
        }
    }
    if (watched == m_GridDlg->GetGrid()
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        UpdateRowButtons(false);
    return CHrbGenreCard::eventFilter(watched, event);
}

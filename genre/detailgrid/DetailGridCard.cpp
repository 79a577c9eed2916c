#include "genre/detailgrid/DetailGridCard.h"

#include "datectrl/HrbCalCtrlUtil.h"
#include "genre/detailgrid/DetailGridDlg.h"
#include "platform/datetime/DateTime.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QKeyEvent>
#include <QPushButton>

CHrbDetailGridCard::~CHrbDetailGridCard()
{
    // The grid goes with the card's form, once this card is no longer whole;
    // what it signals on the way must not reach the card.
    if (m_GridDlg) {
        m_GridDlg->disconnect(this);
        m_GridDlg->GetGrid()->disconnect(this);
        m_GridDlg->deleteEnabled = nullptr;
    }
}

void CHrbDetailGridCard::AdoptDetailGrid(CHrbDetailGridDlg *dlg, const HrbDetailGridIds &ids)
{
    m_GridDlg = dlg;
    hrb::setControlId(m_GridDlg, ids.dlg);
    m_add = new QPushButton(QStringLiteral("新規"), widget());
    hrb::setControlId(m_add, ids.add);
    m_delete = new QPushButton(QStringLiteral("削除"), widget());
    hrb::setControlId(m_delete, ids.del);
    connect(m_add, &QPushButton::clicked, this, &CHrbDetailGridCard::OnAddRow);
    connect(m_delete, &QPushButton::clicked, this, &CHrbDetailGridCard::OnDeleteRow);
    connect(m_GridDlg, &CHrbDetailGridDlg::editStateChanged, this, [this] { UpdateRowButtons(false); });
    connect(m_GridDlg, &CHrbDetailGridDlg::deleteRequested, this, &CHrbDetailGridCard::OnDeleteRow);
    m_GridDlg->deleteEnabled = [this] { return m_delete->isEnabled(); };
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    // The grid reports editing to this card; the focus moving to 削除 leaves
    // the grid counted as focused, so that 削除 stays usable.
    grid->SetParentParent(this, m_delete);
    grid->installEventFilter(this);
    m_delete->installEventFilter(this);
    connect(grid, &hrb::FlexGrid::rowColChange, this, [this] { UpdateRowButtons(false); });
    widget()->installEventFilter(this);
}

void CHrbDetailGridCard::ClearCard()
{
    CHrbGenreCard::ClearCard();
    m_GridDlg->InitGrid();
}

void CHrbDetailGridCard::UpdateRowButtons(bool forceDelete)
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    // Asked while the focus moves (the grid's own flag follows only after
    // the card has seen the event): the window's focus is where it goes. 削除
    // taking the focus from the grid, as a click on it does, keeps it usable;
    // any other control takes it away, or 削除 would delete the grid's row
    // from outside the grid.
    const QWidget *focus = widget()->window()->focusWidget();
    const bool gridFocused = focus && (focus == grid || focus == m_delete);
    const bool editing = m_GridDlg->IsEditing();
    m_delete->setEnabled(forceDelete || (gridFocused && !editing && m_GridDlg->DataRows() > 0));
    m_add->setEnabled(!editing);
}

void CHrbDetailGridCard::OnAddRow()
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    grid->AddBottomRow();
    UpdateRowButtons(false);
    m_GridDlg->RecalcComputed();
    const int last = grid->rows() - 1;
    const int dateColumn = m_GridDlg->DateColumn();
    if (last >= 1 && dateColumn >= 0 && !m_GridDlg->RowDate(last)) {
        const CEraDate today(1, hrb::DateTime::currentTime());
        m_GridDlg->SetRowDate(last, today);
        grid->SetCellText(last, dateColumn, today.Format());
    }
    m_GridDlg->FitWidths();
    if (last >= 1)
        grid->select(last, 0);
    grid->setFocus();
    UpdateRowButtons(false);
}

void CHrbDetailGridCard::OnDeleteRow()
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    const int col = grid->col();
    grid->setHighLight(1);
    grid->setGridSelectionMode(1);
    if (grid->inNonFixedCell()) {
        const int row = grid->row();
        grid->setIsSelected(row, true);
        SendToMainWindow("HRB2_CALWND_ENABLE", 0);
        const int answer = hrb::messageBox(hrb::MainWindow::window() ? hrb::MainWindow::window() : this,
            QStringLiteral("選択した行を削除しますか？"), hrb::MsgButtons::YesNo, hrb::MsgIcon::Question);
        if (answer == hrb::IdYes) {
            m_GridDlg->DeleteRow(row);
            m_GridDlg->RecalcComputed();
            SendToMainWindow("HRB2_DATA_NOTIFY");
        } else {
            grid->setIsSelected(row, false);
        }
        SendToMainWindow("HRB2_CALWND_ENABLE", 1);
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

bool CHrbDetailGridCard::GridKey(QKeyEvent *event)
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_N && (mods & Qt::ControlModifier)) {
        if (m_add->isEnabled() && !grid->editWindow())
            OnAddRow();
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
            if (grid->inNonFixedCell() && !m_GridDlg->IsComputed(grid->col()) && mods == Qt::NoModifier)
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
        if (m_GridDlg->CheckCellText(col, text, message, normalized)) {
            m_GridDlg->SetCellByUser(row, col, normalized);
        } else {
            SendToMainWindow("HRB2_CALWND_ENABLE", 0);
            hrb::messageBox(this, message, hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
            SendToMainWindow("HRB2_CALWND_ENABLE", 1);
            m_GridDlg->SkipNextEdit();
        }
        return true;
    }
    case Qt::Key_C:
        grid->SetTextToClipboard(grid->textMatrix(row, col));
        return true;
    case Qt::Key_X:
        grid->SetTextToClipboard(grid->textMatrix(row, col));
        if (col != m_GridDlg->DateColumn() && !m_GridDlg->IsComputed(col))
            m_GridDlg->SetCellByUser(row, col, QString());
        return true;
    default:
        return false;
    }
}

bool CHrbDetailGridCard::eventFilter(QObject *watched, QEvent *event)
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
                OnAddRow();
            return true;
        }
    }
    if ((watched == m_GridDlg->GetGrid() || watched == m_delete)
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        UpdateRowButtons(false);
    return CHrbGenreCard::eventFilter(watched, event);
}

#include "genre/hospital/HospitalHistoryCard.h"

#include "datectrl/HrbCalCtrlUtil.h"
#include "genre/hospital/HospitalHistoryGridDlg.h"
#include "genre/hospital/VisitRules.h"
#include "platform/datetime/DateTime.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace visit;

namespace {

enum : int {
    IDC_NAME = 28007,
    IDC_HOSPITAL = 26028,
    IDC_TELNO = 26029,
    IDC_TELSEARCH = 26030,
    IDC_POSTNO = 26031,
    IDC_POSTSEARCH = 26023,
    IDC_ADDRESS = 26033,
    IDC_GRIDDLG = 26034,
    IDC_ADD = 26035,
    IDC_DELETE = 26036,
};

constexpr std::uint32_t F = LI_CONTROL | LI_FIXEDWIDTH | LI_FIXEDHEIGHT;
constexpr std::uint32_t H = LI_CONTROL | LI_FIXEDHEIGHT;
constexpr std::uint32_t SPACER = LI_SPACER | LI_FIXEDWIDTH | LI_FIXEDHEIGHT;
constexpr st_Layout_Infomation LINE = {0, 0, 0, LI_ROW | LI_OPEN};
constexpr st_Layout_Infomation GROUP = {0, 0, 0, LI_GROUP | LI_OPEN};
constexpr st_Layout_Infomation CLOSE = {0, 0, 0, LI_CLOSE};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28016, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {28018, 140, 1, F}, {IDC_HOSPITAL, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {26037, 140, 1, F}, {IDC_TELNO, 124, 1, F}, {IDC_TELSEARCH, 20, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {26038, 140, 1, F}, {IDC_POSTNO, 124, 1, F}, {IDC_POSTSEARCH, 20, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {26039, 140, 1, F}, {IDC_ADDRESS, 80, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {26040, 140, 1, F}, {IDC_GRIDDLG, 100, 5, LI_CONTROL}, CLOSE, CLOSE,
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

CHrbHospitalHistoryModFormView::CHrbHospitalHistoryModFormView()
    : CHrbGenreCard(101)
{
    AddStatic(28016, QStringLiteral("氏名"));
    m_name = AddCombo(IDC_NAME, {}, true);
    AddStatic(28018, QStringLiteral("病院名"));
    m_hospital = AddEdit(IDC_HOSPITAL, false);
    AddStatic(26037, QStringLiteral("電話番号"));
    m_telNo = AddEdit(IDC_TELNO, false);
    auto *telSearch = new QPushButton(QStringLiteral("℡"), widget());
    hrb::setControlId(telSearch, IDC_TELSEARCH);
    AddStatic(26038, QStringLiteral("郵便番号"));
    m_postNo = AddEdit(IDC_POSTNO, false);
    auto *postSearch = new QPushButton(QStringLiteral("〒"), widget());
    hrb::setControlId(postSearch, IDC_POSTSEARCH);
    AddStatic(26039, QStringLiteral("住所"));
    m_address = AddEdit(IDC_ADDRESS, false);
    AddStatic(26040, QStringLiteral("通院履歴"));
    m_GridDlg = new CHrbHospitalHistoryGridDlg(widget());
    hrb::setControlId(m_GridDlg, IDC_GRIDDLG);
    m_add = new QPushButton(QStringLiteral("新規"), widget());
    hrb::setControlId(m_add, IDC_ADD);
    m_delete = new QPushButton(QStringLiteral("削除"), widget());
    hrb::setControlId(m_delete, IDC_DELETE);

    // The directory entry's name is the hospital's name.
    connect(telSearch, &QPushButton::clicked, this,
        [this, telSearch] { SearchTelephone(m_telNo, m_address, m_hospital, telSearch); });
    connect(postSearch, &QPushButton::clicked, this,
        [this, postSearch] { SearchPostalCode(m_postNo, m_address, postSearch); });
    connect(m_add, &QPushButton::clicked, this, &CHrbHospitalHistoryModFormView::OnAddVisit);
    connect(m_delete, &QPushButton::clicked, this, &CHrbHospitalHistoryModFormView::OnDeleteVisit);
    connect(
        m_GridDlg, &CHrbHospitalHistoryGridDlg::editStateChanged, this, [this] { UpdateRowButtons(false); });
    connect(m_GridDlg, &CHrbHospitalHistoryGridDlg::deleteRequested, this,
        &CHrbHospitalHistoryModFormView::OnDeleteVisit);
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

CHrbHospitalHistoryModFormView::~CHrbHospitalHistoryModFormView() = default;

void CHrbHospitalHistoryModFormView::ClearCard()
{
    SetComboText(m_name, QString());
    for (QLineEdit *edit : {m_hospital, m_telNo, m_postNo, m_address})
        edit->clear();
    m_GridDlg->InitVisitGrid();
}

QString CHrbHospitalHistoryModFormView::GetCardFieldText(int field) const
{
    switch (field) {
    case 1:
        return m_name->currentText();
    case 2:
        return m_hospital->text();
    case 3:
        return m_telNo->text();
    case 4:
        return m_postNo->text();
    case 5:
        return m_address->text();
    default:
        return {};
    }
}

void CHrbHospitalHistoryModFormView::SetCardFieldTexts(const QStringList &texts, Source)
{
    if (texts.size() >= 1)
        SetComboText(m_name, texts[0]);
    QLineEdit *edits[] = {m_hospital, m_telNo, m_postNo, m_address};
    for (int i = 0; i < 4 && i + 1 < texts.size(); ++i)
        edits[i]->setText(texts[i + 1]);
}

void CHrbHospitalHistoryModFormView::UpdateRowButtons(bool enableDelete)
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    // The grid counts as focused from its focus-in on (its own flag follows
    // only after the card has seen the event).
    const bool editing = m_GridDlg->IsEditing();
    m_delete->setEnabled(
        enableDelete || ((grid->isFocused() || grid->hasFocus()) && !editing && m_GridDlg->DataRows() > 0));
    m_add->setEnabled(!editing);
}

void CHrbHospitalHistoryModFormView::OnAddVisit()
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    grid->AddBottomRow();
    UpdateRowButtons(false);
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

void CHrbHospitalHistoryModFormView::OnDeleteVisit()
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
            m_GridDlg->DeleteVisitRow(row);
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

bool CHrbHospitalHistoryModFormView::GridKey(QKeyEvent *event)
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_N && (mods & Qt::ControlModifier)) {
        if (m_add->isEnabled() && !grid->editWindow())
            OnAddVisit();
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
            if (grid->inNonFixedCell() && mods == Qt::NoModifier)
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
        QString message;
        if (checkCellText(col, text, message)) {
            m_GridDlg->SetCellByUser(row, col, text);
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
        if (col != ColDate)
            m_GridDlg->SetCellByUser(row, col, QString());
        return true;
    default:
        return false;
    }
}

bool CHrbHospitalHistoryModFormView::eventFilter(QObject *watched, QEvent *event)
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
                OnAddVisit();
            return true;
        }
    }
    if (watched == m_GridDlg->GetGrid()
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        UpdateRowButtons(false);
    return CHrbGenreCard::eventFilter(watched, event);
}

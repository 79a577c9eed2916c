#include "genre/amfw/AmfwCard.h"

#include "datectrl/HrbCalNormNotify.h"
#include "genre/amfw/AmfwGridDlg.h"
#include "genre/amfw/GiftRules.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/NumberText.h"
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

using namespace gift;

namespace {

enum : int {
    IDC_NAME = 28007,
    IDC_DIVISION = 28008,
    IDC_DATE = 26027,
    IDC_AREANAME = 26029,
    IDC_TELNO = 26031,
    IDC_TELSEARCH = 26034,
    IDC_POSTNO = 26032,
    IDC_POSTSEARCH = 26035,
    IDC_ADDRESS = 26030,
    IDC_GRIDDLG = 26036,
    IDC_ADD = 26037,
    IDC_DELETE = 26038,
    IDC_MEMO = 28009,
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
      GROUP, {28016, 80, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {26039, 80, 1, F}, {IDC_DIVISION, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {28017, 80, 1, F}, {IDC_DATE, 400, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {26002, 80, 1, F}, {IDC_AREANAME, 80, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {26004, 80, 1, F}, {IDC_TELNO, 124, 1, F}, {IDC_TELSEARCH, 20, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {26006, 80, 1, F}, {IDC_POSTNO, 124, 1, F}, {IDC_POSTSEARCH, 20, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {26008, 80, 1, F}, {IDC_ADDRESS, 80, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {26010, 80, 1, F}, {IDC_GRIDDLG, 100, 5, LI_CONTROL}, CLOSE, CLOSE,
    LINE, GROUP, {0, 80, 1, SPACER}, {IDC_ADD, 150, 1, F}, {IDC_DELETE, 150, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {28019, 80, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

const char *const kKinds[] = {"新生児祝い", "子供祝い", "入園祝い", "卒園祝い", "七五三", "入学祝い",
    "卒業祝い", "合格祝い", "就職祝い", "婚姻祝い", "夫婦祝い", "新築祝い", "年祝い", "葬儀", "通夜"};

void sendToMainWindow(const char *message, hrb::LParam lParam = 0)
{
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(hrb::registerMessage(QString::fromLatin1(message)), lParam);
}

} // namespace

CHrbAmfwModFormView::CHrbAmfwModFormView()
    : CHrbGenreCard(101)
{
    AddStatic(28016, QStringLiteral("氏名"));
    m_name = AddCombo(IDC_NAME, {}, true);
    AddStatic(26039, QStringLiteral("種別"));
    QStringList kinds;
    for (const char *kind : kKinds)
        kinds.append(QString::fromUtf8(kind));
    m_division = AddCombo(IDC_DIVISION, kinds, false);
    AddStatic(28017, QStringLiteral("日付"));
    m_DateCtrl = AddDateControl<CHrbCalNormNotify>(IDC_DATE);
    AddStatic(26002, QStringLiteral("場所"));
    m_areaName = AddEdit(IDC_AREANAME, false);
    AddStatic(26004, QStringLiteral("電話番号"));
    m_telNo = AddEdit(IDC_TELNO, false);
    auto *telSearch = new QPushButton(QStringLiteral("℡"), widget());
    hrb::setControlId(telSearch, IDC_TELSEARCH);
    AddStatic(26006, QStringLiteral("郵便番号"));
    m_postNo = AddEdit(IDC_POSTNO, false);
    auto *postSearch = new QPushButton(QStringLiteral("〒"), widget());
    hrb::setControlId(postSearch, IDC_POSTSEARCH);
    AddStatic(26008, QStringLiteral("住所"));
    m_address = AddEdit(IDC_ADDRESS, false);
    AddStatic(26010, QStringLiteral("授受"));
    m_GridDlg = new CHrbAmfwGridDlg(widget());
    hrb::setControlId(m_GridDlg, IDC_GRIDDLG);
    m_add = new QPushButton(QStringLiteral("新規"), widget());
    hrb::setControlId(m_add, IDC_ADD);
    m_delete = new QPushButton(QStringLiteral("削除"), widget());
    hrb::setControlId(m_delete, IDC_DELETE);
    AddStatic(28019, QStringLiteral("備考"));
    m_memo = AddMemo(IDC_MEMO);

    // The directory entry's name is the place's name.
    connect(telSearch, &QPushButton::clicked, this,
        [this, telSearch] { SearchTelephone(m_telNo, m_address, m_areaName, telSearch); });
    connect(postSearch, &QPushButton::clicked, this,
        [this, postSearch] { SearchPostalCode(m_postNo, m_address, postSearch); });
    connect(m_add, &QPushButton::clicked, this, &CHrbAmfwModFormView::OnAddGiftRow);
    connect(m_delete, &QPushButton::clicked, this, &CHrbAmfwModFormView::OnDeleteGiftRow);
    connect(m_GridDlg, &CHrbAmfwGridDlg::editStateChanged, this, [this] { UpdateRowButtons(false); });
    connect(m_GridDlg, &CHrbAmfwGridDlg::deleteRequested, this, &CHrbAmfwModFormView::OnDeleteGiftRow);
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

CHrbAmfwModFormView::~CHrbAmfwModFormView() = default;

void CHrbAmfwModFormView::ClearCard()
{
    SetComboText(m_name, QString());
    SetComboText(m_division, QString());
    for (QLineEdit *edit : {m_areaName, m_telNo, m_postNo, m_address})
        edit->clear();
    m_memo->clear();
    const QDate today = hrb::DateTime::currentTime().date();
    m_DateCtrl->SetChoiceData(1, today.year(), today.month(), today.day(), 1);
    m_GridDlg->InitGiftGrid();
}

QString CHrbAmfwModFormView::GetCardFieldText(int field) const
{
    int div = 1, year = 0, month = 0, day = 0, notify = 0;
    switch (field) {
    case 1:
        return m_name->currentText();
    case 2:
        return m_division->currentText();
    case 3:
    case 4:
    case 5:
        m_DateCtrl->GetChoiceData(div, year, month, day, notify);
        if (field == 3)
            return QString::asprintf("%04d/%02d/%02d", year, month, day);
        return QString::number(field == 4 ? div : notify);
    case 6:
        return m_areaName->text();
    case 7:
        return m_telNo->text();
    case 8:
        return m_postNo->text();
    case 9:
        return m_address->text();
    case 10:
        return m_memo->toPlainText();
    default:
        return {};
    }
}

void CHrbAmfwModFormView::SetCardFieldTexts(const QStringList &texts, Source)
{
    if (texts.size() >= 1)
        SetComboText(m_name, texts[0]);
    if (texts.size() >= 2)
        SetComboText(m_division, texts[1]);
    if (texts.size() >= 5) {
        // The stored or copied day "YYYY/MM/DD", read the same way for both.
        QString dateText = texts[2];
        const hrb::DateTime date = HrbParseDateText(dateText);
        if (date.isValid())
            m_DateCtrl->SetChoiceData(
                HrbAtoi(texts[3]) ? 1 : 0, date.year(), date.month(), date.day(), HrbAtoi(texts[4]) ? 1 : 0);
    }
    QLineEdit *edits[] = {m_areaName, m_telNo, m_postNo, m_address};
    for (int i = 0; i < 4 && 5 + i < texts.size(); ++i)
        edits[i]->setText(texts[5 + i]);
    if (texts.size() >= 10)
        m_memo->setPlainText(texts[9]);
}

void CHrbAmfwModFormView::UpdateRowButtons(bool forceDelete)
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    // The grid counts as focused from its focus-in on (its own flag follows
    // only after the card has seen the event).
    const bool editing = m_GridDlg->IsEditing();
    if (forceDelete || !(grid->isFocused() || grid->hasFocus()) || editing)
        m_delete->setEnabled(forceDelete);
    else
        m_delete->setEnabled(m_GridDlg->DataRows() > 0);
    m_add->setEnabled(!editing);
}

void CHrbAmfwModFormView::OnAddGiftRow()
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    grid->AddBottomRow();
    UpdateRowButtons(false);
    m_GridDlg->FitWidths();
    const int last = grid->rows() - 1;
    if (last >= 1)
        grid->select(last, ColName);
    grid->setFocus();
    UpdateRowButtons(false);
}

void CHrbAmfwModFormView::OnDeleteGiftRow()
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
            grid->DelItem(row);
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

bool CHrbAmfwModFormView::GridKey(QKeyEvent *event)
{
    CHrbCardGrid *grid = m_GridDlg->GetGrid();
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_N && (mods & Qt::ControlModifier)) {
        if (m_add->isEnabled() && !grid->editWindow())
            OnAddGiftRow();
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
        m_GridDlg->SetCellByUser(row, col, QString());
        return true;
    default:
        return false;
    }
}

bool CHrbAmfwModFormView::eventFilter(QObject *watched, QEvent *event)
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
                OnAddGiftRow();
            return true;
        }
    }
    if (watched == m_GridDlg->GetGrid()
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        UpdateRowButtons(false);
    return CHrbGenreCard::eventFilter(watched, event);
}

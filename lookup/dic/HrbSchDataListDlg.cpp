/*
 * Lists the hits of a postal-code or telephone search in a grid and returns the row the user
 * confirms. SetListData chooses the form and must be called before the dialog is shown, because
 * OnInitDialog builds the columns and rows once from showEvent. Each row keeps its list position
 * as cell data, so OnOK can report the original index after any sort. showResultList returns that
 * index to the chooser, or -1 on cancel. While the list is shown, the calendar window is disabled
 * through a registered message. done and the destructor re-enable it, and enableCalendar sends the
 * message only when the state actually changes.
 */
#include "lookup/dic/HrbSchDataListDlg.h"

#include "lookup/FormPlace.h"
#include "lookup/dic/HrbResultSetDlg.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/winmsg/Messages.h"

#include <QLabel>
#include <QPushButton>

using hrb::lookup::placeControl;

namespace {

constexpr int kGridId = 16001;
constexpr int kSettingsId = 21000;

} // namespace

CHrbSchDataListDlg::CHrbSchDataListDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("検索結果"));
    setModal(true);

    m_grid = new CHrbGrid(this);
    placeControl(this, m_grid, kGridId, QRect(7, 20, 254, 157));
    auto *ok = new QPushButton(QStringLiteral("確定"), this);
    ok->setDefault(true);
    placeControl(this, ok, 1, QRect(158, 184, 50, 14));
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setAutoDefault(false);
    placeControl(this, cancel, 2, QRect(211, 184, 50, 14));
    placeControl(this, new QLabel(QStringLiteral("検索結果"), this), -1, QRect(7, 7, 29, 8));
    m_settings = new QPushButton(QStringLiteral("設定"), this);
    m_settings->setAutoDefault(false);
    m_settings->hide();
    placeControl(this, m_settings, kSettingsId, QRect(7, 184, 50, 14));
    hrb::lookup::setFormSize(this, 268, 205);

    connect(ok, &QPushButton::clicked, this, &CHrbSchDataListDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_settings, &QPushButton::clicked, this, &CHrbSchDataListDlg::OnBtnSet);
    connect(m_grid, &hrb::FlexGrid::click, this, &CHrbSchDataListDlg::OnClickSchdataList);
    connect(m_grid, &hrb::FlexGrid::dblClick, this, &CHrbSchDataListDlg::OnDblClickSchdataList);
}

CHrbSchDataListDlg::~CHrbSchDataListDlg()
{
    // This covers a dialog destroyed without done. After done, the guard in enableCalendar makes
    // this call send nothing.
    enableCalendar(true);
}

void CHrbSchDataListDlg::SetListData(const QStringList &postNos, const QStringList &addresses)
{
    m_postNos = postNos;
    m_addresses = addresses;
    // Both forms share m_addresses. Only m_postForm decides which key list and columns
    // OnInitDialog uses.
    m_postForm = 1;
}

void CHrbSchDataListDlg::SetListData(
    const QStringList &tels, const QStringList &addresses, const QStringList &names)
{
    m_tels = tels;
    m_addresses = addresses;
    m_names = names;
    m_postForm = 0;
}

int CHrbSchDataListDlg::DoModal()
{
    return exec() == QDialog::Accepted ? hrb::IdOk : hrb::IdCancel;
}

void CHrbSchDataListDlg::GetChoiceData(QString &postNo, QString &address) const
{
    postNo = m_choicePostNo;
    address = m_choiceAddress;
}

void CHrbSchDataListDlg::GetChoiceData(QString &tel, QString &address, QString &name) const
{
    tel = m_choiceTel;
    address = m_choiceAddress;
    name = m_choiceName;
}

void CHrbSchDataListDlg::showEvent(QShowEvent *event)
{
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CHrbSchDataListDlg::done(int result)
{
    // Accept, reject and Escape all pass through done, so each way of closing re-enables the
    // calendar.
    enableCalendar(true);
    QDialog::done(result);
}

void CHrbSchDataListDlg::OnInitDialog()
{
    const bool postal = m_postForm == 1;
    const QStringList &keys = postal ? m_postNos : m_tels;
    m_grid->setRows(1);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    if (postal) {
        m_grid->setCols(2);
        m_grid->setColWidth(0, 1500);
        m_grid->setColWidth(1, 4500);
        m_grid->SetTitleText(0, QStringLiteral("郵便番号"), hrb::FlexGrid::AlignCenterCenter);
        m_grid->SetTitleText(1, QStringLiteral("住所"), hrb::FlexGrid::AlignCenterCenter);
    } else {
        m_grid->setCols(3);
        m_grid->setColWidth(0, 1800);
        m_grid->setColWidth(1, 4500);
        m_grid->setColWidth(2, 2500);
        m_grid->SetTitleText(0, QStringLiteral("電話番号"), hrb::FlexGrid::AlignCenterCenter);
        m_grid->SetTitleText(1, QStringLiteral("住所"), hrb::FlexGrid::AlignCenterCenter);
        m_grid->SetTitleText(2, QStringLiteral("氏名"), hrb::FlexGrid::AlignCenterCenter);
    }
    // The key list sets the number of rows. value(i) gives an empty text when the address or name
    // list is shorter than the key list.
    for (int i = 0; i < keys.size(); ++i) {
        m_grid->InsertItem();
        const int row = i + 1;
        m_grid->SetCellText(row, 0, keys.at(i));
        m_grid->SetCellText(row, 1, m_addresses.value(i));
        if (!postal)
            m_grid->SetCellText(row, 2, m_names.value(i));
        // Travels with its row through a sort, so the choice maps back.
        m_grid->SetData(row, 0, i);
    }
    m_grid->NoEdit();
    m_grid->setAutoSizeMode(0);
    m_grid->AutoSize(0, m_grid->cols() - 1, false, 0);
    // The calendar is disabled only after the grid is filled, so its state changes once per
    // display.
    enableCalendar(false);
}

void CHrbSchDataListDlg::OnOK()
{
    const int row = m_grid->GetSelectLine();
    // A result of 0 or less means no data row is selected, because row 0 is the fixed title row.
    if (row <= 0) {
        hrb::messageBox(parentWidget(), QStringLiteral("住所が選択されていません。"), hrb::MsgButtons::Ok,
            hrb::MsgIcon::Error);
        return;
    }
    // The texts are read back from the grid row rather than from the lists, so after a sort they
    // match the row the user sees.
    m_grid->GetCellText(row, 1, m_choiceAddress);
    if (m_postForm == 1) {
        m_grid->GetCellText(row, 0, m_choicePostNo);
    } else {
        m_grid->GetCellText(row, 0, m_choiceTel);
        m_grid->GetCellText(row, 2, m_choiceName);
    }
    m_choiceIndex = int(m_grid->GetData(row, 0));
    accept();
}

void CHrbSchDataListDlg::OnClickSchdataList()
{
    // A click on the title row sorts by the clicked column. A negative column means the click was
    // outside every column. One flag alternates for all columns, so clicking column 0 and then
    // column 1 sorts column 1 descending.
    if (m_grid->mouseRow() == 0) {
        const int col = m_grid->mouseCol();
        if (col < 0)
            return;
        if (m_sortFlag == 0) {
            m_grid->SortAscending(0, col);
            m_sortFlag = 1;
        } else {
            m_grid->SortDescending(0, col);
            m_sortFlag = 0;
        }
        return;
    }
    // A drag over several rows leaves the row where it ended as the one
    // chosen, so "確定" takes what the user last pointed at.
    if (m_grid->row() != m_grid->rowSel() && m_grid->rowSel() >= m_grid->fixedRows())
        m_grid->setRow(m_grid->rowSel());
}

void CHrbSchDataListDlg::OnDblClickSchdataList()
{
    // A double click on the title row or below the last row chooses nothing. On the title row the
    // preceding click has already sorted.
    if (m_grid->mouseRow() < m_grid->fixedRows() || m_grid->mouseRow() >= m_grid->rows())
        return;
    OnOK();
}

void CHrbSchDataListDlg::OnBtnSet()
{
    // The settings dialog saves to Hrb.ini itself, and nothing here reads its result.
    CHrbResultSetDlg settings(this);
    settings.exec();
}

void CHrbSchDataListDlg::enableCalendar(bool enable)
{
    // The message is sent only when the state changes, so a repeated enable or disable sends
    // nothing.
    if (enable == !m_calendarDisabled)
        return;
    m_calendarDisabled = !enable;
    // The registered message carries 1 to enable the calendar and 0 to disable it.
    hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_CALWND_ENABLE")), enable ? 1 : 0);
}

namespace hrb::dic {

int showResultList(const SearchResultList &list)
{
    CHrbSchDataListDlg dialog;
    // The form decides which overload fills the dialog. Names are passed only for the telephone
    // form.
    if (list.form == SearchResultList::Form::Postal)
        dialog.SetListData(list.keys, list.addresses);
    else
        dialog.SetListData(list.keys, list.addresses, list.names);
    // Any close other than a confirmed choice returns -1, and the chooser's caller treats that as
    // a cancel.
    if (dialog.DoModal() != IdOk)
        return -1;
    return dialog.choiceIndex();
}

} // namespace hrb::dic

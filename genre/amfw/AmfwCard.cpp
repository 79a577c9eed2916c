#include "genre/amfw/AmfwCard.h"

#include "datectrl/HrbCalNormNotify.h"
#include "genre/amfw/GiftRules.h"
#include "genre/detailgrid/DetailGridDlg.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/datetime/DateTime.h"
#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gift;

namespace {

using namespace hrb::layout::table;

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
    LINE, GROUP, {0, 80, 1, SPACER_F}, {IDC_ADD, 150, 1, F}, {IDC_DELETE, 150, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {28019, 80, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

const char *const kKinds[] = {"新生児祝い", "子供祝い", "入園祝い", "卒園祝い", "七五三", "入学祝い",
    "卒業祝い", "合格祝い", "就職祝い", "婚姻祝い", "夫婦祝い", "新築祝い", "年祝い", "葬儀", "通夜"};

// The gift list: one row per person given to or received from, with the
// two amounts; the name column takes the width the amounts leave.
class CHrbAmfwGridDlg final : public CHrbDetailGridDlg
{
public:
    explicit CHrbAmfwGridDlg(QWidget *parent)
        : CHrbDetailGridDlg(
            parent, 28051, {{"氏名", 0}, {"支払額", 6, "#,###"}, {"受取額", 6, "#,###"}}, -1, ColName)
    {
        InitGrid();
    }

    bool CheckCellText(int col, const QString &text, QString &message, QString &normalized) const override
    {
        return checkCellText(col, text, message, normalized);
    }

protected:
    // Amounts are typed in single-byte digits.
    bool OpensInputMethod(int col) const override { return col == ColName; }

    // An amount is edited without its thousands separators.
    void PrepareEditor(int row, int col) override
    {
        CHrbCardGrid *grid = GetGrid();
        const QString shown = grid->textMatrix(row, col);
        if (isAmount(col) && shown.contains(u',') && grid->editText() == shown) {
            QString plain = shown;
            plain.remove(u',');
            grid->setEditText(plain);
            grid->setEditSelStart(0);
            grid->setEditSelLength(int(plain.size()));
        }
    }
};

} // namespace

CHrbAmfwModFormView::CHrbAmfwModFormView()
    : CHrbDetailGridCard(101)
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
    AdoptDetailGrid(new CHrbAmfwGridDlg(widget()), IDC_GRIDDLG, IDC_ADD, IDC_DELETE);
    AddStatic(28019, QStringLiteral("備考"));
    m_memo = AddMemo(IDC_MEMO);

    // The directory entry's name is the place's name.
    ConnectSearches(telSearch, postSearch, m_telNo, m_postNo, m_address, m_areaName);
    FinishCard(kLayout);
    UpdateRowButtons(false);
}

void CHrbAmfwModFormView::ClearCard()
{
    SetComboText(m_name, QString());
    SetComboText(m_division, QString());
    for (QLineEdit *edit : {m_areaName, m_telNo, m_postNo, m_address})
        edit->clear();
    m_memo->clear();
    const QDate today = hrb::DateTime::currentTime().date();
    m_DateCtrl->SetChoiceData(1, today.year(), today.month(), today.day(), 1);
    GridDlg()->InitGrid();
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

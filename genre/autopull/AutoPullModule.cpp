// The automatic-debit genre ("口座$/自動引落"): standing debits from a bank
// account, with their purpose, holder, amount and debit day, which may recur
// every month, every N months or every year. Flagged debit days appear in
// the due-date notifications.

#include "datectrl/HrbCalCtrlUtil.h"
#include "datectrl/HrbCalRegNotify.h"
#include "db/HrbDaoRecordSet.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/CompanyList.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/list/ListGrid.h"
#include "lookup/comdlg/HrbCompListDlg.h"
#include "platform/datetime/DateTime.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_INSTITUTION = 1000,
    IDC_BRANCH = 1001,
    IDC_KIND = 1002,
    IDC_ACCOUNTNO = 1003,
    IDC_AMOUNT = 1004,
    IDC_NAME = 1005,
    IDC_PURPOSE = 1006,
    IDC_MEMO = 1012,
    IDC_COMPANY = 4014,
    IDC_PULLDAY = 4015,
    IDC_LIST = 4016,
};

constexpr int kFieldCount = 13;

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"FinancialInstitutionName", HRB_TEXT, 50, 0},
    {"Branch", HRB_TEXT, 50, 0},
    {"AccountType", HRB_TEXT, 20, 0},
    {"AccountNo", HRB_TEXT, 50, 0},
    {"Purpose", HRB_TEXT, 50, 0},
    {"Name", HRB_TEXT, 50, 0},
    {"DayDivision", HRB_BOOLEAN, 0, 0},
    {"PullDay", HRB_DATE, 0, 0},
    {"PullDayIntervalDay", HRB_DATE, 0, 0},
    {"PullDayInterval", HRB_INTEGER, 0, 0},
    {"SettingNotify", HRB_BOOLEAN, 0, 0},
    {"PullMoney", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

// The data file's currency range, as the nearest doubles.
constexpr double kCurrencyMin = -922337203685477.5807;
constexpr double kCurrencyMax = 922337203685477.5807;

// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_INSTITUTION, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_COMPANY, CW_SINGLEBYTE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_BRANCH, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_KIND, CW_MAXLENGTH, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_ACCOUNTNO, CW_MAXLENGTH | CW_SINGLEBYTE, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_PURPOSE, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_NAME, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_PULLDAY, 1),
    {32705, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, IDC_PULLDAY, 0},
    {32715, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, IDC_PULLDAY, 0},
    {32708, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, IDC_PULLDAY, 0},
    {32704, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, IDC_PULLDAY, 0},
    {IDC_AMOUNT, 0x00A9, 0, 0, kCurrencyMin, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, CW_MAXLENGTH, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

const st_Layout_Infomation kLayout[] = {
    LINE, GROUP, {4003, 140, 1, F}, {IDC_INSTITUTION, 280, 1, H}, {IDC_COMPANY, 100, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {4004, 140, 1, F}, {IDC_BRANCH, 280, 1, H}, {0, 100, 1, SPACER_F}, CLOSE, CLOSE,
    LINE,
      GROUP, {4005, 140, 1, F}, {IDC_KIND, 80, 1, H}, CLOSE,
      GROUP, {4006, 140, 1, F}, {IDC_ACCOUNTNO, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {4012, 140, 1, F}, {IDC_PURPOSE, 80, 1, H}, CLOSE, CLOSE,
    LINE,
      GROUP, {4007, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {0, 250, 1, SPACER_H}, CLOSE,
    CLOSE,
    LINE, GROUP, {4008, 140, 1, F}, {IDC_PULLDAY, 80, 1, H}, CLOSE, CLOSE,
    LINE,
      GROUP, {4009, 140, 1, F}, {IDC_AMOUNT, 80, 1, H}, {4011, 20, 1, F}, CLOSE,
      GROUP, {0, 250, 1, SPACER_H}, CLOSE,
    CLOSE,
    LINE, GROUP, {4010, 140, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

QString dayText(const hrb::DateTime &date)
{
    return QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day());
}

class CHrbAutoPullModFormView final : public CHrbGenreCard
{
public:
    CHrbAutoPullModFormView()
        : CHrbGenreCard(4001)
    {
        AddStatic(4003, QStringLiteral("金融機関名"));
        m_institution = AddEdit(IDC_INSTITUTION, false);
        m_company = new QPushButton(QStringLiteral("選択"), widget());
        hrb::setControlId(m_company, IDC_COMPANY);
        HrbConnectCompanyList(this, m_company, m_institution, "AutoPull");
        AddStatic(4004, QStringLiteral("支店名"));
        m_branch = AddEdit(IDC_BRANCH, false);
        AddStatic(4005, QStringLiteral("口座種別"));
        m_kind = AddCombo(
            IDC_KIND, {QStringLiteral("当座"), QStringLiteral("普通"), QStringLiteral("通常貯金")}, false);
        AddStatic(4006, QStringLiteral("口座番号"));
        m_accountNo = AddEdit(IDC_ACCOUNTNO, false);
        AddStatic(4012, QStringLiteral("目的"));
        m_purpose = AddEdit(IDC_PURPOSE, false);
        AddStatic(4007, QStringLiteral("名義"));
        m_name = AddCombo(IDC_NAME, {}, true);
        AddStatic(4008, QStringLiteral("引落日"));
        m_pullDay = AddDateControl<CHrbCalRegNotify>(IDC_PULLDAY);
        AddStatic(4009, QStringLiteral("引落金額"));
        m_amount = AddEdit(IDC_AMOUNT, true);
        SetMoneyEdit(m_amount);
        AddStatic(4011, QStringLiteral("円"));
        AddStatic(4010, QStringLiteral("備考"));
        m_memo = AddMemo(IDC_MEMO);
        FinishCard(kLayout);
    }

    void ClearCard() override
    {
        ensureVisible(0, 0);
        for (QLineEdit *edit : {m_institution, m_branch, m_accountNo, m_purpose, m_amount})
            edit->clear();
        SetComboText(m_kind, QString());
        SetComboText(m_name, QString());
        m_memo->clear();
        const hrb::DateTime today(hrb::DateTime::currentTime().date());
        m_pullDay->SetChoiceData(1, today.year(), today.month(), today.day(), 1, 0, today);
    }

    QString GetCardFieldText(int field) const override
    {
        int div = 1, year = 0, month = 0, day = 0, notify = 0, kind = 0;
        hrb::DateTime base;
        switch (field) {
        case 1:
            return m_institution->text();
        case 2:
            return m_branch->text();
        case 3:
            return m_kind->currentText();
        case 4:
            return m_accountNo->text();
        case 5:
            return m_purpose->text();
        case 6:
            return m_name->currentText();
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            m_pullDay->GetChoiceData(div, year, month, day, notify, kind, base);
            if (field == 7)
                return QString::number(div);
            if (field == 8)
                return QString::asprintf("%04d/%02d/%02d", year, month, day);
            if (field == 9)
                return dayText(base);
            if (field == 10)
                return QString::number(kind < -32766 || kind > 32766 ? 0 : kind);
            return QString::number(notify);
        case 12:
            // With its grouping: the data file reads "15,000" as 15000.
            return m_amount->text();
        case 13:
            return m_memo->toPlainText();
        default:
            return {};
        }
    }

    void SetCardFieldTexts(const QStringList &t, Source source) override
    {
        if (t.size() < kFieldCount)
            return;
        m_institution->setText(t[0]);
        m_branch->setText(t[1]);
        SetComboText(m_kind, t[2]);
        m_accountNo->setText(t[3]);
        m_purpose->setText(t[4]);
        SetComboText(m_name, t[5]);
        // A stored date that cannot be read shows today; a pasted one that
        // cannot be read leaves the card's date as it was.
        const auto date = [source](const QString &text) {
            QString copy = text;
            hrb::DateTime d = HrbParseDateText(copy);
            if (source == Source::Select)
                CHrbGenreModuleDates::DefaultToToday(d);
            return d;
        };
        if (const hrb::DateTime d = date(t[7]); d.isValid()) {
            const hrb::DateTime base = date(t[8]);
            m_pullDay->SetChoiceData(HrbAtoi(t[6]) ? 1 : 0, d.year(), d.month(), d.day(),
                HrbAtoi(t[10]) ? 1 : 0, HrbAtoi(t[9]), base.isValid() ? base : d);
        }
        m_amount->setText(t[11].isEmpty() ? QString() : HrbInsertComma(t[11]));
        m_memo->setPlainText(t[12]);
    }

private:
    QLineEdit *m_institution = nullptr;
    QPushButton *m_company = nullptr;
    QLineEdit *m_branch = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_accountNo = nullptr;
    QLineEdit *m_purpose = nullptr;
    QComboBox *m_name = nullptr;
    CHrbCalRegNotify *m_pullDay = nullptr;
    QLineEdit *m_amount = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};

QString comment(int dateNo, const QStringList &row, const hrb::DateTime &)
{
    return dateNo == 0 ? QStringLiteral("自動引落日（%1）").arg(row.value(2)) : QString();
}

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec;
    spec.name = "口座$/自動引落";
    spec.id = "AutoPull";
    spec.description = "自動引落モジュール";
    spec.icon = 4002;
    spec.smallIcon = 4017;
    spec.catalogSql = "SELECT * FROM AUTOPULL";
    spec.chronologySql = "select * from autopull where pullday between [FromDate] and [ToDate]";
    spec.chronologyPrintControlSql = "SELECT filedNameOfChronology, linkNoOfChronology, "
                                     "IsPrintFiledOfChronology FROM AUTOPULL_PRINT_CTRL";
    spec.tables.mainTable = "AUTOPULL";
    spec.tables.fields = kFields;
    for (const char *code : {"4", "4", "4", "4", "4", "2", "6", "1", "1", "4", "6", "4", "5"})
        spec.tables.ctrlCodes.append(QString::fromLatin1(code));
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"金融機関名", 1, 2}, {"支店名", 1, 3},
        {"口座種別", 1, 4}, {"口座番号", 1, 5}, {"目的", 1, 6}, {"名義", 1, 7}, {"引落日", 1, 9, 0, 8},
        {"通知", 1, 12, 0, 0, 0, 11, 10}, {"引落金額", 3, 13}, {"備考", 1, 14, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.rowNumberAlignment = 0;
    spec.listColumns = {
        {HrbListKind::Text, 1, 0, 0},
        {HrbListKind::Text, 2, 0, 0},
        {HrbListKind::Text, 3, 0, 0},
        {HrbListKind::Text, 4, 0, 0},
        {HrbListKind::Text, 5, 0, 0},
        {HrbListKind::Text, 6, 0, 0},
        {HrbListKind::EraDate, 7, 8, 3},
        {HrbListKind::NotifyInterval, 11, 10, 3, nullptr, 9},
        {HrbListKind::Formatted, 12, 0, 6, HrbInsertComma},
        {HrbListKind::Text, 13, 0, 0},
    };
    const QString select = QStringLiteral(
        "SELECT AUTOPULL_SORT.DataID, Format(PullDay, \"yyyy/mm/dd\"), FinancialInstitutionName, "
        "Format(PullDayIntervalDay, \"yyyy/mm/dd\"), PullDayInterval, SettingNotify FROM AUTOPULL_SORT INNER "
        "JOIN AUTOPULL ON AUTOPULL_SORT.SortIndex = AUTOPULL.ID");
    spec.calendarQueries = {
        select,
        select + QStringLiteral(" where SettingNotify <> 0"),
        QStringLiteral("SELECT AUTOPULL_SORT.DataID, SettingNotify FROM AUTOPULL_SORT INNER JOIN AUTOPULL ON "
                       "AUTOPULL_SORT.SortIndex = AUTOPULL.ID where AUTOPULL_SORT.DataID = %d"),
    };
    spec.calendarComment = comment;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbAutoPullModFormView; };
    return spec;
}

const HrbGenreSpec kSpec = makeSpec();
CHrbGenreEngine g_module(kSpec);

} // namespace

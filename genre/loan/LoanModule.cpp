// The borrowings genre ("貸借$/借入金"): the household's loans with the
// lender, the guarantee, the borrower, the amounts, the date of borrowing
// (which may be notified), the date of full repayment and the interest. The
// profit-and-loss summary subtracts LOAN.LoanAmount, so the table and field
// names are fixed.

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormNotify.h"
#include "genre/banking/BankingCard.h"
#include "genre/banking/BankingList.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/CompanyList.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/list/ListGrid.h"

#include <QComboBox>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_LENDER = 29000,
    IDC_GUARANTEE = 29012,
    IDC_NAME = 29013,
    IDC_GUARANTOR = 29001,
    IDC_AMOUNT = 29014,
    IDC_USE = 29002,
    IDC_ORDINARYWAY = 29015,
    IDC_ORDINARYAMOUNT = 29016,
    IDC_BEGINDAY = 29017,
    IDC_BONUS = 29003,
    IDC_ENDDAY = 29018,
    IDC_INTEREST = 29004,
    IDC_REPAYMENTWAY = 29019,
    IDC_INTERESTWAY = 29006,
    IDC_MEMO = 29011,
    IDC_COMPANY = 30025,
    IDC_LIST = 30026,
};

// List columns of the guarantee form and of the guarantor it may name.
enum : int {
    COL_GUARANTEE = 2,
    COL_GUARANTOR = 4,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"FinancialInstitutionName", HRB_TEXT, 50, 0},
    {"GarantyWay", HRB_TEXT, 50, 0},
    {"Name", HRB_TEXT, 50, 0},
    {"GuarantorCollateral", HRB_TEXT, 50, 0},
    {"LoanAmount", HRB_CURRENCY, 0, 0},
    {"MoneyUse", HRB_TEXT, 50, 0},
    {"OrdinaryRePaymentWay", HRB_TEXT, 50, 0},
    {"OrdinaryRePaymentAmount", HRB_CURRENCY, 0, 0},
    {"BDayDivision", HRB_BOOLEAN, 0, 0},
    {"RePaymentBeginDay", HRB_DATE, 0, 0},
    {"SettingNotify_Bday", HRB_BOOLEAN, 0, 0},
    {"BonusRePaymantAmount", HRB_CURRENCY, 0, 0},
    {"ReDayDivision", HRB_BOOLEAN, 0, 0},
    {"RePaymentDay", HRB_DATE, 0, 0},
    {"Interest", HRB_SINGLE, 20, 0},
    {"RePaymentWay", HRB_TEXT, 50, 0},
    {"InterestWay", HRB_TEXT, 50, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_LENDER, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_GUARANTEE, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_NAME, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_GUARANTOR, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_MONEY_WALK(IDC_AMOUNT),
    {IDC_USE, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_ORDINARYWAY, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_MONEY_WALK(IDC_ORDINARYAMOUNT),
    HRB_NOTIFY_DATE_WALK(IDC_BEGINDAY, 1),
    HRB_MONEY_WALK(IDC_BONUS),
    HRB_DATE_WALK(IDC_ENDDAY, 2),
    {IDC_INTEREST, 0x0089, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0},
    {IDC_REPAYMENTWAY, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_INTERESTWAY, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, CW_MAXLENGTH, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

const st_Layout_Infomation kLayout[] = {
    HRB_FIELD_LINE(1000, IDC_LENDER, 280),
    HRB_HALF_FIELD_LINE(1001, IDC_GUARANTEE, 80),
    LINE,
      GROUP, {1002, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {1003, 140, 1, F}, {IDC_GUARANTOR, 80, 1, H}, CLOSE,
    CLOSE,
    HRB_HALF_UNIT_LINE(1004, IDC_AMOUNT, 1005),
    HRB_FIELD_LINE(1006, IDC_USE, 280),
    LINE,
      GROUP, {1018, 140, 1, F}, {IDC_ORDINARYWAY, 80, 1, H}, CLOSE,
      GROUP, {1008, 140, 1, F}, {IDC_ORDINARYAMOUNT, 80, 1, H}, {1007, 20, 1, F}, CLOSE,
    CLOSE,
    HRB_FIELD_LINE(1009, IDC_BEGINDAY, 280),
    HRB_HALF_UNIT_LINE(1011, IDC_BONUS, 1010),
    HRB_FIELD_LINE(1012, IDC_ENDDAY, 280),
    HRB_HALF_UNIT_LINE(1013, IDC_INTEREST, 1014),
    LINE,
      GROUP, {1015, 140, 1, F}, {IDC_REPAYMENTWAY, 80, 1, H}, CLOSE,
      GROUP, {1016, 140, 1, F}, {IDC_INTERESTWAY, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {1017, 140, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// A guarantee form that names a guarantor or collateral.
bool hasGuarantor(const QString &guarantee)
{
    return !guarantee.isEmpty() && guarantee != QStringLiteral("なし");
}

class CHrbLoanModFormView final : public hrb::banking::CHrbBankingCard
{
public:
    CHrbLoanModFormView()
        : CHrbBankingCard(29000)
    {
        // A stored date that cannot be read shows today; a pasted one that
        // cannot be read leaves the card's date as it was.
        const HrbDateRule dateRule {HrbDateRule::Unreadable::PastedKeepsAll, true};
        AddStatic(1000, QStringLiteral("借入先"));
        QLineEdit *lender = AddEdit(IDC_LENDER, false);
        BindField(1, lender);
        AddStatic(1001, QStringLiteral("保証形態"));
        m_guarantee = AddCombo(IDC_GUARANTEE, Texts({"保証人", "連帯保証人", "担保", "なし"}), false);
        BindField(2, m_guarantee);
        AddStatic(1002, QStringLiteral("借入者"));
        BindField(3, AddCombo(IDC_NAME, {}, true));
        AddStatic(1003, QStringLiteral("保証人／担保"));
        m_guarantor = AddEdit(IDC_GUARANTOR, false);
        BindField(4, m_guarantor);
        // Amounts go with their grouping: the data file reads "1,234,567".
        AddMoney(1004, "借入額", 5, IDC_AMOUNT, kHrbMoneyAsShown, 1005);
        AddStatic(1006, QStringLiteral("資金用途"));
        BindField(6, AddEdit(IDC_USE, false));
        AddStatic(1018, QStringLiteral("通常返済方式"));
        BindField(7, AddCombo(IDC_ORDINARYWAY, Texts({"毎月", "毎年"}), false));
        AddMoney(1008, "通常返済額", 8, IDC_ORDINARYAMOUNT, kHrbMoneyAsShown, 1007);
        AddStatic(1009, QStringLiteral("借入日"));
        BindDate(10, 9, 11, AddDateControl<CHrbCalNormNotify>(IDC_BEGINDAY), dateRule);
        AddMoney(1011, "ボーナス返済額", 12, IDC_BONUS, kHrbMoneyAsShown, 1010);
        AddStatic(1012, QStringLiteral("完済日"));
        BindDate(14, 13, AddDateControl<CHrbCalNorm>(IDC_ENDDAY), dateRule);
        // A pasted interest goes in as it was copied.
        AddRate(1013, "利息", 15, IDC_INTEREST, {nullptr, HrbRateText, nullptr}, 1014);
        AddStatic(1015, QStringLiteral("返済方式"));
        BindField(16,
            AddCombo(IDC_REPAYMENTWAY,
                Texts({"元利均等ボーナス併用", "元利均等ボーナス非併用", "元金均等ボーナス併用",
                    "元金均等ボーナス非併用", "夏ボーナス一括", "冬ボーナス一括", "リボルビング"}),
                false));
        AddStatic(1016, QStringLiteral("金利方式"));
        BindField(17, AddCombo(IDC_INTERESTWAY, Texts({"変動金利", "固定金利"}), false));
        AddStatic(1017, QStringLiteral("備考"));
        BindField(18, AddMemo(IDC_MEMO));

        // The guarantor or collateral is asked for only with a guarantee.
        QObject::connect(m_guarantee, &QComboBox::editTextChanged, this, [this] { EnableGuarantor(); });
        QObject::connect(m_guarantee, &QComboBox::activated, this, [this] { EnableGuarantor(); });

        // The shared company list (no genre's own), never shown on this card.
        QPushButton *company = AddButton(IDC_COMPANY, QStringLiteral("選択"));
        company->hide();
        HrbConnectCompanyList(this, company, lender, "");
        ScrollToTopOnClear();
        FinishCard(kLayout);
    }

    void ClearCard() override
    {
        CHrbGenreCard::ClearCard();
        EnableGuarantor();
    }

    QString GetCardFieldText(int field) const override
    {
        // Whatever the disabled edit still holds is not a guarantor.
        if (field == 4 && !hasGuarantor(m_guarantee->currentText()))
            return {};
        return CHrbGenreCard::GetCardFieldText(field);
    }

    void SetCardFieldTexts(const QStringList &t, Source source) override
    {
        if (t.size() < 18)
            return;
        CHrbGenreCard::SetCardFieldTexts(t, source);
        EnableGuarantor();
    }

private:
    void EnableGuarantor() { m_guarantor->setEnabled(hasGuarantor(m_guarantee->currentText())); }

    QComboBox *m_guarantee = nullptr;
    QLineEdit *m_guarantor = nullptr;
};

// The list shows the guarantor only with a guarantee.
class CHrbLoanModule final : public CHrbGenreEngine
{
public:
    using CHrbGenreEngine::CHrbGenreEngine;

protected:
    void FillListRow(CHrbListGrid *grid, int r, const QStringList &) override
    {
        if (grid->cols() > COL_GUARANTOR && !hasGuarantor(grid->textMatrix(r, COL_GUARANTEE)))
            grid->setTextMatrix(r, COL_GUARANTOR, QString());
    }
};

constexpr const char *kDateCaptions[] = {"借入日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("貸借$/借入金", "Loan", "借入金モジュール", 1000, 1021);
    spec.chronologySql = "select * from loan where repaymentbeginday between [FromDate] and [ToDate] or "
                         "repaymentday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "LOAN";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("4|2|2|4|4|4|2|4|6|1|6|4|6|1|4|2|2|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"借入先", 1, 2}, {"保証形態", 1, 3},
        {"借入者", 1, 4}, {"保証人／担保", 1, 5}, {"借入額", 3, 6}, {"資金用途", 1, 7},
        {"通常返済方式", 1, 8}, {"通常返済金額", 3, 9}, {"借入日", 1, 11, 0, 10, 1},
        {"通知", 1, 12, 0, 0, 0, -1, -1}, {"ボーナス返済額", 3, 13}, {"完済日", 1, 15, 0, 14, 1},
        {"利息", 4, 16}, {"返済方式", 1, 17}, {"金利方式", 1, 18}, {"備考", 1, 19, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.listColumns = HrbTextColumns(1, 4); // the guarantor only with a guarantee, by the module
    spec.listColumns += {hrb::banking::MoneyColumn(5), HrbTextColumn(6), HrbTextColumn(7),
        hrb::banking::MoneyColumn(8), {HrbListKind::EraDate, 9, 10, 3}, {HrbListKind::Notify, 11, 0, 3},
        hrb::banking::MoneyColumn(12), {HrbListKind::EraDate, 13, 14, 3}, hrb::banking::RateColumn(15)};
    spec.listColumns += HrbTextColumns(16, 18);
    const QString select = HrbSortedSelect(
        "LOAN", "Format(RePaymentBeginDay, \"yyyy/mm/dd\"), FinancialInstitutionName, SettingNotify_Bday");
    spec.calendarQueries = {
        select + QStringLiteral(" where RePaymentBeginDay between [FromDate] and [ToDate]"),
        select
            + QStringLiteral(
                " where (SettingNotify_Bday <> 0) and (RePaymentBeginDay between [FromDate] and [ToDate])"),
        HrbNotifyFlagQuery("LOAN", "SettingNotify_Bday"),
    };
    spec.calendarComment = HrbDateComment<kDateCaptions>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbLoanModFormView; };
    return spec;
}

CHrbLoanModule g_module(makeSpec());

} // namespace

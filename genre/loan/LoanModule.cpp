// The borrowings genre ("貸借$/借入金"): the household's loans with the
// lender, the guarantee, the borrower, the amounts, the date of borrowing
// (which may be notified), the date of full repayment and the interest. The
// profit-and-loss summary subtracts LOAN.LoanAmount, so the table and field
// names are fixed.

#include "genre/banking/BankingCard.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/list/ListGrid.h"
#include "genre/framework/rows/RowTables.h"

#include <QComboBox>

namespace {

enum : int {
    IDC_LENDER = 29000,
    IDC_GUARANTEE = 29012,
    IDC_GUARANTOR = 29001,
};

// List columns of the guarantee form and of the guarantor it may name.
enum : int {
    COL_GUARANTEE = 2,
    COL_GUARANTOR = 4,
};

// A guarantee form that names a guarantor or collateral.
bool hasGuarantor(const QString &guarantee)
{
    return !guarantee.isEmpty() && guarantee != QStringLiteral("なし");
}

using Row = HrbCardRow;
// Amounts go with their grouping: the data file reads "1,234,567".
const Row kRows[] = {
    Row::Text(1000, "借入先", IDC_LENDER, 1).Field("FinancialInstitutionName").Line(280),
    Row::Combo(1001, "保証形態", IDC_GUARANTEE, 2, "保証人|連帯保証人|担保|なし").Field("GarantyWay").Half(),
    Row::Person(1002, "借入者", 29013, 3).Field("Name").Left(),
    Row::Text(1003, "保証人／担保", IDC_GUARANTOR, 4).Field("GuarantorCollateral").Right(),
    HrbSignedMoneyRow(1004, "借入額", 29014, 5, 1005, kHrbMoneyAsShown).Field("LoanAmount").Half(),
    Row::Text(1006, "資金用途", 29002, 6).Field("MoneyUse").Line(280),
    Row::Combo(1018, "通常返済方式", 29015, 7, "毎月|毎年").Field("OrdinaryRePaymentWay").Left(),
    HrbSignedMoneyRow(1008, "通常返済額", 29016, 8, 1007, kHrbMoneyAsShown)
        .Field("OrdinaryRePaymentAmount")
        .Right(),
    Row::NotifyDate(1009, "借入日", 29017, 10, 9, 11)
        .Fields("RePaymentBeginDay", "BDayDivision", "SettingNotify_Bday")
        .Line(280),
    HrbSignedMoneyRow(1011, "ボーナス返済額", 29003, 12, 1010, kHrbMoneyAsShown)
        .Field("BonusRePaymantAmount")
        .Half(),
    Row::Date(1012, "完済日", 29018, 14, 13).Fields("RePaymentDay", "ReDayDivision").Line(280),
    // A pasted interest goes in as it was copied.
    Row::Rate(1013, "利息", 29004, 15, 1014, {nullptr, HrbRateText, nullptr})
        .Field("Interest")
        .As(HRB_SINGLE, 20)
        .Walk(0x0089, 0, 0, 100)
        .Half(),
    Row::Combo(1015, "返済方式", 29019, 16,
        "元利均等ボーナス併用|元利均等ボーナス非併用|元金均等ボーナス併用|元金均等ボーナス非併用|"
        "夏ボーナス一括|冬ボーナス一括|リボルビング")
        .Field("RePaymentWay")
        .Left(),
    Row::Combo(1016, "金利方式", 29006, 17, "変動金利|固定金利").Field("InterestWay").Right(),
    Row::Memo(1017, "備考", 29011, 18).Field("Memo"),
};

class CHrbLoanModFormView final : public hrb::banking::CHrbBankingCard
{
public:
    CHrbLoanModFormView()
        : CHrbBankingCard(29000)
    {
        AddCardRows(kRows);
        m_guarantee = RowControl<QComboBox>(IDC_GUARANTEE);
        m_guarantor = RowControl<QLineEdit>(IDC_GUARANTOR);

        // The guarantor or collateral is asked for only with a guarantee.
        QObject::connect(m_guarantee, &QComboBox::editTextChanged, this, [this] { EnableGuarantor(); });
        QObject::connect(m_guarantee, &QComboBox::activated, this, [this] { EnableGuarantor(); });

        // The shared company list (no genre's own).
        AddHiddenCompanyList(30025, IDC_LENDER, "");
        FinishPlacedCard(kRows);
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
    HrbGenreSpec spec = HrbGenreSpecFor("貸借$/借入金", "Loan", "借入金モジュール", 1000, 1021, "LOAN",
        "select * from loan where repaymentbeginday between [FromDate] and [ToDate] or "
        "repaymentday between [FromDate] and [ToDate]");
    static HrbRowTables tables;
    // The lists have the code of a names list, as this genre has always
    // stored them.
    HrbSetRowTables(spec, tables, kRows,
        {.print = {{"通常返済金額", 3, 9}, {"借入日", 1, 11, 0, 10, 1}, {"通知", 1, 12, 0, 0, 0, -1, -1},
             {"完済日", 1, 15, 0, 14, 1}},
            .codes = {{2, "2"}, {7, "2"}, {16, "2"}, {17, "2"}}});
    spec.listGridId = 30026;
    spec.calendarQueries = HrbDateCalendarQueries(
        "LOAN", "FinancialInstitutionName", {{"RePaymentBeginDay", "SettingNotify_Bday"}});
    spec.calendarComment = HrbDateComment<kDateCaptions>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbLoanModFormView; };
    return spec;
}

CHrbLoanModule g_module(makeSpec());

} // namespace

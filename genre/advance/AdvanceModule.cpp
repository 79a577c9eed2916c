// The money-lent genre ("貸借$/貸付金"): loans the household has made, with
// the person, the amount, the due date of the loan period (which may be
// notified), the interest, the repayment and the person's contact. The
// profit-and-loss summary adds up ADVANCE.AdvanceMoney, so the table and
// field names are fixed.

#include "genre/banking/BankingCard.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_NAME = 28007,
    IDC_MONEY = 26038,
    IDC_LOANTERM = 26048,
    IDC_USE = 26004,
    IDC_INTEREST = 26010,
    IDC_REFUNDWAY = 26016,
    IDC_QUALIFICATION = 26021,
    IDC_MEMO = 28009,
};

// The person's contact.
constexpr HrbContactIds kContact {26025, 26027, 26039, 26029, 26031, 26040, 26006, 26012};
constexpr HrbAddressGroup kContactGroup {0, "連絡先", 10, 0, kContact};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28016, 80, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {28018, 80, 1, F}, {IDC_MONEY, 80, 1, H}, {26042, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {28017, 80, 1, F}, {IDC_LOANTERM, 400, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {26002, 80, 1, F}, {IDC_USE, 80, 1, H}, CLOSE, CLOSE,
    LINE,
      GROUP, {26008, 80, 1, F}, {IDC_INTEREST, 80, 1, H}, {26044, 20, 1, F}, CLOSE,
      GROUP, {26014, 80, 1, F}, {IDC_REFUNDWAY, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {26019, 80, 1, F}, {IDC_QUALIFICATION, 80, 1, H}, CLOSE, CLOSE,
    HRB_CONTACT_LINES(80, kContact),
    LINE, GROUP, {28019, 80, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// Made in tab order: the amount, the due date, then the use.
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Person(28016, "氏名", IDC_NAME, 1).Field("Name"),
    // With its grouping: the data file reads "1,500,000".
    hrb::banking::PlusAmount(28018, "貸付額", IDC_MONEY, 2, 26042, kHrbMoneyAsShown).Field("AdvanceMoney"),
    // The date control exists from the start, so the values a record puts
    // on a card not yet shown are kept.
    Row::NotifyDate(28017, "貸付期間", IDC_LOANTERM, 3, 4, 5)
        .Fields("LoanTerm", "LDayDivision", "SettingNotify_Lday"),
    Row::Text(26002, "使用用途", IDC_USE, 6).Field("Use"),
    // A pasted interest goes in as it was copied.
    Row::Rate(26008, "利息", IDC_INTEREST, 7, 26044, {nullptr, HrbRateText, nullptr})
        .Field("Interest")
        .As(HRB_SINGLE),
    Row::Text(26014, "償還方法", IDC_REFUNDWAY, 8).Field("RefundWay"),
    Row::Text(26019, "利用資格", IDC_QUALIFICATION, 9).Field("UseQualification"),
    Row::ContactGroup(kContactGroup).Fields("TelNo", "PostNo", "Address"),
    Row::Memo(28019, "備考", IDC_MEMO, 13).Field("Memo"),
};

class CHrbAdvanceModFormView final : public hrb::banking::CHrbBankingCard
{
public:
    CHrbAdvanceModFormView()
        : CHrbBankingCard(101)
    {
        AddCardRows(kRows);
        FinishCard(kLayout);
    }

    void SetCardFieldTexts(const QStringList &t, Source source) override
    {
        if (t.size() >= 13)
            CHrbGenreCard::SetCardFieldTexts(t, source);
    }
};

constexpr const char *kDateCaptions[] = {"貸付期間期限日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("貸借$/貸付金", "Advance", "貸付金モジュール", 26034, 26086);
    spec.chronologySql = "SELECT * FROM ADVANCE where LoanTerm between [FromDate] and [ToDate]";
    spec.tables.mainTable = "ADVANCE";
    // The control table has no column for the display choice and the flag.
    spec.tables.ctrlFields = {"Name", "AdvanceMoney", "LoanTerm", "Use", "Interest", "RefundWay",
        "UseQualification", "TelNo", "PostNo", "Address", "Memo"};
    // The due date's checks are in no group.
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows,
        {.print = {{"貸付期間", 2, 4, 0, 5}, {"通知", 1, 6, 0, 0, 0, -1, -1}},
            .walk = {HRB_DATE_WALK(IDC_LOANTERM, 0)}});
    // The control codes as this genre has always stored them.
    spec.tables.ctrlCodes = HrbCtrlCodes("2|4|8|4|4|4|4|4|4|4|5");
    spec.listGridId = 28020;
    spec.rowNumberAlignment = 6;
    spec.calendarQueries = {
        HrbSortedSelect("ADVANCE", "Format(ADVANCE.LoanTerm, \"yyyy/mm/dd\"), ADVANCE.Name, ADVANCE.Memo")
            + QStringLiteral(
                " where ADVANCE.LoanTerm between [FromDate] and [ToDate] ORDER BY ADVANCE_SORT.DataID"),
        HrbSortedSelect("ADVANCE",
            "Format(ADVANCE.LoanTerm, \"yyyy/mm/dd\"), ADVANCE.Name, ADVANCE.Memo, "
            "ADVANCE.SettingNotify_Lday")
            + QStringLiteral(" WHERE (((ADVANCE.LoanTerm) Between [FromDate] and [ToDate]) AND "
                             "((ADVANCE.SettingNotify_Lday)<>0)) ORDER BY ADVANCE_SORT.DataID"),
        HrbNotifyFlagQuery("ADVANCE", "ADVANCE.SettingNotify_Lday", "WHERE"),
    };
    spec.calendarComment = HrbDateComment<kDateCaptions>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbAdvanceModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

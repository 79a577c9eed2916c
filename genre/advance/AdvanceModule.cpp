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

// The due date's control.
constexpr int IDC_LOANTERM = 26048;

// The person's contact.
constexpr HrbContactIds kContact {26025, 26027, 26039, 26029, 26031, 26040, 26006, 26012};
constexpr HrbAddressGroup kContactGroup {0, "連絡先", 10, 0, kContact};

// clang-format off
const st_Layout_Infomation kContactLines[] = {
    HRB_CONTACT_LINES(80, kContact),
    {0, 0, 0, LI_END},
};
// clang-format on

// Made in tab order: the amount, the due date, then the use.
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Person(28016, "氏名", 28007, 1).Field("Name").Left(),
    // With its grouping: the data file reads "1,500,000".
    hrb::banking::PlusAmount(28018, "貸付額", 26038, 2, 26042, kHrbMoneyAsShown)
        .Field("AdvanceMoney")
        .Right(),
    // The date control exists from the start, so the values a record puts
    // on a card not yet shown are kept.
    Row::NotifyDate(28017, "貸付期間", IDC_LOANTERM, 3, 4, 5)
        .Fields("LoanTerm", "LDayDivision", "SettingNotify_Lday")
        .Line(400),
    Row::Text(26002, "使用用途", 26004, 6).Field("Use").Line(80),
    // A pasted interest goes in as it was copied.
    Row::Rate(26008, "利息", 26010, 7, 26044, {nullptr, HrbRateText, nullptr})
        .Field("Interest")
        .As(HRB_SINGLE)
        .Left(),
    Row::Text(26014, "償還方法", 26016, 8).Field("RefundWay").Right(),
    Row::Text(26019, "利用資格", 26021, 9).Field("UseQualification").Line(80),
    Row::ContactGroup(kContactGroup).Fields("TelNo", "PostNo", "Address").OwnLines(kContactLines),
    Row::Memo(28019, "備考", 28009, 13).Field("Memo"),
};

class CHrbAdvanceModFormView final : public hrb::banking::CHrbBankingCard
{
public:
    CHrbAdvanceModFormView()
        : CHrbBankingCard(101)
    {
        AddCardRows(kRows);
        // Its labels are narrower than the other money cards'.
        FinishPlacedCard(kRows, {}, 80);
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
    HrbGenreSpec spec = HrbGenreSpecFor("貸借$/貸付金", "Advance", "貸付金モジュール", 26034, 26086,
        "ADVANCE", "SELECT * FROM ADVANCE where LoanTerm between [FromDate] and [ToDate]");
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

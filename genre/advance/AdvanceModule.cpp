// The money-lent genre ("貸借$/貸付金"): loans the household has made, with
// the person, the amount, the due date of the loan period (which may be
// notified), the interest, the repayment and the person's contact. The
// profit-and-loss summary adds up ADVANCE.AdvanceMoney, so the table and
// field names are fixed.

#include "datectrl/HrbCalNormNotify.h"
#include "genre/banking/BankingCard.h"
#include "genre/banking/BankingList.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"

#include <QComboBox>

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
    IDC_LIST = 28020,
};

// The person's contact.
constexpr HrbContactIds kContact {26025, 26027, 26039, 26029, 26031, 26040, 26006, 26012};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"AdvanceMoney", HRB_CURRENCY, 0, 0},
    {"LoanTerm", HRB_DATE, 0, 0},
    {"LDayDivision", HRB_BOOLEAN, 0, 0},
    {"SettingNotify_Lday", HRB_BOOLEAN, 0, 0},
    {"Use", HRB_TEXT, 50, 0},
    {"Interest", HRB_SINGLE, 0, 0},
    {"RefundWay", HRB_TEXT, 50, 0},
    {"UseQualification", HRB_TEXT, 50, 0},
    {"TelNo", HRB_TEXT, 20, 0},
    {"PostNo", HRB_TEXT, 10, 0},
    {"Address", HRB_TEXT, 100, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_NAME, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_PLUS_MONEY_WALK(IDC_MONEY),
    HRB_NOTIFY_DATE_WALK(IDC_LOANTERM, 0),
    {IDC_USE, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_INTEREST, 0x00A9, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0},
    {IDC_REFUNDWAY, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_QUALIFICATION, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_CONTACT_WALK(kContact),
    {IDC_MEMO, CW_MAXLENGTH, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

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

class CHrbAdvanceModFormView final : public hrb::banking::CHrbBankingCard
{
public:
    CHrbAdvanceModFormView()
        : CHrbBankingCard(101)
    {
        // Created in tab order: the amount, the due date, then the use.
        AddStatic(28016, QStringLiteral("氏名"));
        QComboBox *name = AddCombo(IDC_NAME, {}, true);
        BindField(1, name);
        // With its grouping: the data file reads "1,500,000".
        AddMoney(28018, "貸付額", 2, IDC_MONEY, kHrbMoneyAsShown, 26042);
        AddStatic(28017, QStringLiteral("貸付期間"));
        // The date control exists from the start, so the values a record
        // puts on a card not yet shown are kept. A stored due date that
        // cannot be read shows today, as the list does; a pasted one that
        // cannot be read leaves the card's date.
        BindDate(3, 4, 5, AddDateControl<CHrbCalNormNotify>(IDC_LOANTERM),
            {HrbDateRule::Unreadable::PastedKeepsAll, true});
        AddStatic(26002, QStringLiteral("使用用途"));
        BindField(6, AddEdit(IDC_USE, false));
        // A pasted interest goes in as it was copied.
        AddRate(26008, "利息", 7, IDC_INTEREST, {nullptr, HrbRateText, nullptr}, 26044);
        AddTexts({{26014, "償還方法", 8, IDC_REFUNDWAY}, {26019, "利用資格", 9, IDC_QUALIFICATION}});
        const Contact contact = AddContact(kContact, 10, SearchButton::Push);
        AddStatic(28019, QStringLiteral("備考"));
        BindField(13, AddMemo(IDC_MEMO));

        ConnectSearches(contact, name);
        ScrollToTopOnClear();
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
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("2|4|8|4|4|4|4|4|4|4|5");
    // The control table has no column for the display choice and the flag.
    spec.tables.ctrlFields = {"Name", "AdvanceMoney", "LoanTerm", "Use", "Interest", "RefundWay",
        "UseQualification", "TelNo", "PostNo", "Address", "Memo"};
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"氏名", 1, 2}, {"貸付額", 3, 3},
        {"貸付期間", 2, 4, 0, 5}, {"通知", 1, 6, 0, 0, 0, -1, -1}, {"使用用途", 1, 7}, {"利息", 4, 8},
        {"償還方法", 1, 9}, {"利用資格", 1, 10}, {"連絡先電話番号", 1, 11}, {"連絡先郵便番号", 1, 12},
        {"連絡先住所", 1, 13}, {"備考", 1, 14, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.rowNumberAlignment = 6;
    spec.listColumns = {HrbTextColumn(1), hrb::banking::MoneyColumn(2), {HrbListKind::EraDate, 4, 3, 3},
        {HrbListKind::Notify, 5, 0, 3}, HrbTextColumn(6), hrb::banking::RateColumn(7)};
    spec.listColumns += HrbTextColumns(8, 13);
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

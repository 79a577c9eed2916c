// The private pension genre ("保険$/個人年金"): one card per plan, with the
// insurer, the plan, three amounts, the contract date, the contractor, the
// receipt date (once or recurring) and the recipient.

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/insurance/InsurerCard.h"
#include "genre/recurring/RecurringGenre.h"
#include "platform/datetime/DateTime.h"

#include <vector>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_COMPANY = 29000,
    IDC_PERSON = 29001,
    IDC_PENSIONNAME = 30001,
    IDC_TELNO = 29005,
    IDC_POSTNO = 29004,
    IDC_BONDNUMBER = 30002,
    IDC_MONTHPAYMENT = 30003,
    IDC_TOTALPAYMENT = 30004,
    IDC_TOTALRECEIPT = 30005,
    IDC_CONTRACTDAY = 30034,
    IDC_CONTRACTOR = 30023,
    IDC_RECEIPTDAY = 30033,
    IDC_RECIPIENT = 30007,
    IDC_MEMO = 29003,
    IDC_LIST = 30000,
};

// The data file keeps "Recipient " with a trailing blank; the database layer
// resolves it with and without it.
const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"InsuranceCompany", HRB_TEXT, 50, 0},
    {"Person", HRB_TEXT, 50, 0},
    {"PensionName", HRB_TEXT, 50, 0},
    {"TelNo", HRB_TEXT, 20, 0},
    {"PostNo", HRB_TEXT, 10, 0},
    {"Address", HRB_TEXT, 100, 0},
    {"BondNumber", HRB_TEXT, 50, 0},
    {"MonthPayment", HRB_CURRENCY, 0, 0},
    {"TotalPayment", HRB_CURRENCY, 0, 0},
    {"TotalReceipt", HRB_CURRENCY, 0, 0},
    {"CDayDivision", HRB_BOOLEAN, 0, 0},
    {"ContractDay", HRB_DATE, 0, 0},
    {"Contractor", HRB_TEXT, 50, 0},
    {"RDayDivision", HRB_BOOLEAN, 0, 0},
    {"ReceiptDay", HRB_DATE, 0, 0},
    {"ReceiptDayIntervalDay", HRB_DATE, 0, 0},
    {"ReceiptInterval", HRB_INTEGER, 0, 0},
    {"SettingNotify", HRB_BOOLEAN, 0, 0},
    {"Recipient ", HRB_TEXT, 50, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr HrbContactIds kContact = HrbCardContact(IDC_TELNO, IDC_POSTNO);

// clang-format off
const st_Layout_Infomation kLayout[] = {
    HRB_INSURER_COMPANY_LINE(30008, IDC_COMPANY),
    LINE, GROUP, {30009, 140, 1, 0x103}, {IDC_PERSON, 80, 1, 0x101}, END_GROUP,
          GROUP, {30012, 140, 1, 0x103}, {IDC_PENSIONNAME, 80, 1, 0x101}, END_GROUP, END_LINE,
    HRB_CONTACT_LAYOUT(kContact, 20, 280),
    LINE, GROUP, {30013, 140, 1, 0x103}, {IDC_BONDNUMBER, 80, 1, 0x101}, END_GROUP,
          GROUP, {30014, 140, 1, 0x103}, {IDC_MONTHPAYMENT, 80, 1, 0x101}, {30020, 20, 1, 0x103}, END_GROUP, END_LINE,
    LINE, GROUP, {30015, 140, 1, 0x103}, {IDC_TOTALPAYMENT, 80, 1, 0x101}, {30021, 20, 1, 0x103}, END_GROUP,
          GROUP, {30016, 140, 1, 0x103}, {IDC_TOTALRECEIPT, 80, 1, 0x101}, {30022, 20, 1, 0x103}, END_GROUP, END_LINE,
    LINE, GROUP, {30011, 140, 1, 0x103}, {IDC_CONTRACTDAY, 280, 1, 0x101}, END_GROUP, END_LINE,
    HRB_INSURER_HALF_LINE(30024, IDC_CONTRACTOR),
    LINE, GROUP, {30017, 140, 1, 0x103}, {IDC_RECEIPTDAY, 280, 1, 0x101}, END_GROUP, END_LINE,
    HRB_INSURER_HALF_LINE(30018, IDC_RECIPIENT),
    LINE, GROUP, {30019, 140, 1, 0x103}, {IDC_MEMO, 80, 5, 0x100}, END_GROUP, END_LINE,
    {0, 0, 0, 0xFFFF},
};
// clang-format on

using Row = HrbCardRow;
using namespace hrb::insurance;

const Row kRows[] = {
    CompanyRow(30008, IDC_COMPANY, 1),
    PersonInChargeRow(30009, IDC_PERSON, 2),
    Row::Text(30012, "年金名", IDC_PENSIONNAME, 3),
    Row::Contact(kContact, 4),
    Row::Text(30013, "証書番号", IDC_BONDNUMBER, 7),
    MoneyRow(30014, "月払込金額", IDC_MONTHPAYMENT, 8, 30020, kHrbMoneyAsShown),
    MoneyRow(30015, "最終総払込金額", IDC_TOTALPAYMENT, 9, 30021, kHrbMoneyAsShown),
    MoneyRow(30016, "最終総受取額", IDC_TOTALRECEIPT, 10, 30022, kHrbMoneyAsShown),
    // A pasted contract date that cannot be read leaves the card's date.
    Row::Date(30011, "契約日", IDC_CONTRACTDAY, 12, 11)
        .Dates({.rule = {HrbDateRule::Unreadable::PastedKeepsAll, true}}),
    Row::Person(30024, "契約者", IDC_CONTRACTOR, 13),
    Row::Recurring(30017, "受取開始日", IDC_RECEIPTDAY, 14)
        .Dates({.base = CHrbGenreCard::RecurringBase::Today}),
    Row::Person(30018, "受取人", IDC_RECIPIENT, 19),
    Row::Memo(30019, "備考", IDC_MEMO, 20),
};

constexpr const char *kDateNames[] = {"年金受取日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("保険$/個人年金", "Individual", "個人年金モジュール", 30002, 30035);
    spec.catalogSql = "SELECT * FROM Individual";
    // Reported to the print plug-in, which does not run it: the receipt date
    // as the table names it.
    spec.chronologySql = "select * from individual where contractday between [FromDate] and [ToDate] or "
                         "receiptday between [FromDate] and [ToDate]";
    spec.chronologyPrintControlSql = "SELECT filedNameOfChronology, linkNoOfChronology, "
                                     "IsPrintFiledOfChronology FROM Individual_PRINT_CTRL";
    spec.tables.mainTable = "INDIVIDUAL";
    spec.tables.fields = kFields;
    spec.listGridId = IDC_LIST;
    // The notify prints as "通知".
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows, {.print = {{"通知", 1, 19, 0, 0, 0, 18, 17}}});

    const QString select = HrbSortedSelect("INDIVIDUAL",
        "Format(ReceiptDay, \"yyyy/mm/dd\"), PensionName, Format(ReceiptDayIntervalDay, \"yyyy/mm/dd\"), "
        "ReceiptInterval, SettingNotify");
    spec.calendarQueries = {
        select,
        select + QStringLiteral(" WHERE SettingNotify <> 0"),
        HrbNotifyFlagQuery("INDIVIDUAL", "SettingNotify", "WHERE"),
    };
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard
        = []() -> CHrbGenreCard * { return new CHrbInsuranceCard(30001, "Individual", kRows, kLayout); };
    return spec;
}

// The receipt date recurs from itself: fields 14/15 receipt, 16 interval
// base, 17 interval, 18 notify; list columns 13 and 14.
CHrbRecurringGenreEngine g_module(makeSpec(), {-1, -1, 14, 15, 16, 17, 18, 13, 14, false});

} // namespace

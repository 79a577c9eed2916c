// The private pension genre ("保険$/個人年金"): one card per plan, with the
// insurer, the plan, three amounts, the contract date, the contractor, the
// receipt date (once or recurring) and the recipient.

#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/rows/RowTables.h"
#include "genre/insurance/InsurerCard.h"
#include "genre/recurring/RecurringGenre.h"

namespace {

using Row = HrbCardRow;
using namespace hrb::insurance;

constexpr HrbContactIds kContact = HrbCardContact(29005, 29004);
constexpr auto kContactLines = ContactLines(kContact, 20, 280);

// The data file keeps "Recipient " with a trailing blank; the database layer
// resolves it with and without it.
const Row kRows[] = {
    CompanyRow(30008, 29000, 1),
    PersonInChargeRow(30009, 29001, 2).Left(),
    Row::Text(30012, "年金名", 30001, 3).Field("PensionName").Right(),
    ContactRow(kContact, 4, kContactLines.data()),
    Row::Text(30013, "証書番号", 30002, 7).Field("BondNumber").Left(),
    HrbSignedMoneyRow(30014, "月払込金額", 30003, 8, 30020, kHrbMoneyAsShown).Field("MonthPayment").Right(),
    HrbSignedMoneyRow(30015, "最終総払込金額", 30004, 9, 30021, kHrbMoneyAsShown)
        .Field("TotalPayment")
        .Left(),
    HrbSignedMoneyRow(30016, "最終総受取額", 30005, 10, 30022, kHrbMoneyAsShown)
        .Field("TotalReceipt")
        .Right(),
    // A pasted contract date that cannot be read leaves the card's date.
    Row::Date(30011, "契約日", 30034, 12, 11)
        .Fields("ContractDay", "CDayDivision")
        .Dates({.rule = {HrbDateRule::Unreadable::PastedKeepsAll, true}})
        .Line(280),
    Row::Person(30024, "契約者", 30023, 13).Field("Contractor").Half(),
    Row::Recurring(30017, "受取開始日", 30033, 14)
        .Fields("RDayDivision", "ReceiptDay", "ReceiptDayIntervalDay", "ReceiptInterval", "SettingNotify")
        .Dates({.base = CHrbGenreCard::RecurringBase::Today})
        .Line(280),
    Row::Person(30018, "受取人", 30007, 19).Field("Recipient ").Half(),
    Row::Memo(30019, "備考", 29003, 20).Field("Memo").Line(80),
};

constexpr const char *kDateNames[] = {"年金受取日"};

HrbGenreSpec makeSpec()
{
    // Reported to the print plug-in, which does not run it: the receipt date
    // as the table names it.
    HrbGenreSpec spec
        = HrbGenreSpecFor("保険$/個人年金", "Individual", "個人年金モジュール", 30002, 30035, "INDIVIDUAL",
            "select * from individual where contractday between [FromDate] and [ToDate] or "
            "receiptday between [FromDate] and [ToDate]");
    spec.catalogSql = "SELECT * FROM Individual";
    spec.chronologyPrintControlSql = "SELECT filedNameOfChronology, linkNoOfChronology, "
                                     "IsPrintFiledOfChronology FROM Individual_PRINT_CTRL";
    spec.listGridId = 30000;
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows, {.print = {HrbTermNotifyPrint(kRows)}});

    const QString select = HrbSortedSelect("INDIVIDUAL",
        "Format(ReceiptDay, \"yyyy/mm/dd\"), PensionName, Format(ReceiptDayIntervalDay, \"yyyy/mm/dd\"), "
        "ReceiptInterval, SettingNotify");
    spec.calendarQueries = {
        select,
        select + QStringLiteral(" WHERE SettingNotify <> 0"),
        HrbNotifyFlagQuery("INDIVIDUAL", "SettingNotify", "WHERE"),
    };
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbInsuranceCard(30001, "Individual", kRows); };
    return spec;
}

// The receipt date recurs from itself.
CHrbRecurringGenreEngine g_module(makeSpec(), HrbRowRecurringTerm(kRows, 0, false));

} // namespace

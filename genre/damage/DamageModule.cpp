// The non-life insurance genre ("保険$/損害保険"): one card per policy (fire,
// car, accident ...), with the insurer, start and due dates, the kind of
// insurance, the contract, its holder and the premium.

#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"
#include "genre/insurance/InsurerCard.h"

namespace {

using Row = HrbCardRow;
using namespace hrb::insurance;
using Unreadable = HrbDateRule::Unreadable;

constexpr HrbContactIds kContact = HrbCardContact(29025, 29014);
constexpr auto kContactLines = ContactLines(kContact, 32, 80);

// The dates print and are kept as text, outside the chronology. A selected
// date that cannot be read is today; a pasted one leaves the start date as it
// was, and only the due date's day.
const Row kRows[] = {
    CompanyRow(28010, 28000, 1),
    PersonInChargeRow(28011, 28001, 2).Half(),
    ContactRow(kContact, 3, kContactLines.data()),
    Row::Date(30030, "開始日", 29035, 7, 6)
        .Fields("StartDay", "StartDayDivision")
        .Dates({.rule = {Unreadable::PastedKeepsAll, true}, .plain = true})
        .Line(280),
    Row::NotifyDate(30031, "満期日", 29036, 9, 8, 10)
        .Fields("DueDay", "DueDayDivision", "SettingNotify_Dday")
        .Dates({.rule = {Unreadable::PastedKeepsDate, true}, .plain = true})
        .Line(280),
    Row::Text(28023, "保険種類", 29015, 11).Field("InsuranceKind").Half(),
    // One line on the card, a memo in the data file.
    Row::Text(30034, "契約内容", 30033, 12).Field("Contents").As(HRB_MEMO).Walk(0x0004, 2048).Line(80),
    Row::Text(28015, "証書番号", 28005, 13).Field("BondNumber").Left(),
    Row::Person(28016, "契約者", 28007, 14).Field("Contractor").Right(),
    HrbSignedMoneyRow(28017, "保険料", 28006, 15, 28020, kHrbMoneyField).Field("MonthPayment").Half(),
    Row::Memo(28019, "備考", 28009, 16).Field("Memo").Line(280),
};

constexpr const char *kDateNames[] = {"損害保険満期日"};

HrbGenreSpec makeSpec()
{
    // Reported to the print plug-in, which does not run it: the due date as
    // the table names it.
    HrbGenreSpec spec = HrbGenreSpecFor("保険$/損害保険", "Damage", "損害保険モジュール", 28002, 28003,
        "DAMAGE", "select * from damage where DueDay between [FromDate] and [ToDate]");
    spec.listGridId = 29037;
    // The company and the person in charge print without "名", the notify as
    // "通知".
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows,
        {.print = {{"保険会社", 1, 2}, {"担当者", 1, 3}, {"通知", 1, 11, 0, 0, 0, -1, -1},
             {"契約内容", 1, 13, 1}},
            .codes = {{12, "5"}}});

    const QString select = HrbSortedSelect(
        "DAMAGE", "Format(DueDay, \"yyyy/mm/dd\"), InsuranceKind, InsuranceCompany, SettingNotify_Dday");
    spec.calendarQueries = {
        select + QStringLiteral(" WHERE DueDay between [FromDate] and [ToDate]"),
        select
            + QStringLiteral(" WHERE (SettingNotify_Dday <> 0) AND (DueDay between [FromDate] and [ToDate])"),
        HrbNotifyFlagQuery("DAMAGE", "SettingNotify_Dday", "WHERE"),
    };
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbInsuranceCard(28001, "Damage", kRows); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

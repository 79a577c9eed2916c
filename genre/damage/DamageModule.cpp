// The non-life insurance genre ("保険$/損害保険"): one card per policy (fire,
// car, accident ...), with the insurer, start and due dates, the kind of
// insurance, the contract, its holder and the premium.

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/list/ListGrid.h"
#include "genre/insurance/InsurerCard.h"
#include "platform/datetime/DateTime.h"

#include <vector>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_COMPANY = 28000,
    IDC_PERSON = 28001,
    IDC_TELNO = 29025,
    IDC_POSTNO = 29014,
    IDC_STARTDAY = 29035,
    IDC_DUEDAY = 29036,
    IDC_KIND = 29015,
    IDC_CONTENTS = 30033,
    IDC_BONDNUMBER = 28005,
    IDC_CONTRACTOR = 28007,
    IDC_PAYMENT = 28006,
    IDC_MEMO = 28009,
    IDC_LIST = 29037,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"InsuranceCompany", HRB_TEXT, 50, 0},
    {"Person", HRB_TEXT, 50, 0},
    {"TelNo", HRB_TEXT, 20, 0},
    {"PostNo", HRB_TEXT, 10, 0},
    {"Address", HRB_TEXT, 100, 0},
    {"StartDayDivision", HRB_BOOLEAN, 0, 0},
    {"StartDay", HRB_DATE, 0, 0},
    {"DueDayDivision", HRB_BOOLEAN, 0, 0},
    {"DueDay", HRB_DATE, 0, 0},
    {"SettingNotify_Dday", HRB_BOOLEAN, 0, 0},
    {"InsuranceKind", HRB_TEXT, 50, 0},
    {"Contents", HRB_MEMO, 0, 0},
    {"BondNumber", HRB_TEXT, 50, 0},
    {"Contractor", HRB_TEXT, 50, 0},
    {"MonthPayment", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr HrbContactIds kContact = HrbCardContact(IDC_TELNO, IDC_POSTNO);

// clang-format off
const st_Layout_Infomation kLayout[] = {
    HRB_INSURER_LINES(28010, IDC_COMPANY, 28011, IDC_PERSON, kContact, 32, 80),
    LINE, GROUP, {30030, 140, 1, 0x103}, {IDC_STARTDAY, 280, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {30031, 140, 1, 0x103}, {IDC_DUEDAY, 280, 1, 0x101}, END_GROUP, END_LINE,
    HRB_INSURER_HALF_LINE(28023, IDC_KIND),
    LINE, GROUP, {30034, 140, 1, 0x103}, {IDC_CONTENTS, 80, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {28015, 140, 1, 0x103}, {IDC_BONDNUMBER, 80, 1, 0x101}, END_GROUP,
          GROUP, {28016, 140, 1, 0x103}, {IDC_CONTRACTOR, 80, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {28017, 140, 1, 0x103}, {IDC_PAYMENT, 80, 1, 0x101}, {28020, 20, 1, 0x103}, END_GROUP,
          GROUP, kInsurerSpacer, END_GROUP, END_LINE,
    LINE, GROUP, {28019, 140, 1, 0x103}, {IDC_MEMO, 280, 5, 0x100}, END_GROUP, END_LINE,
    {0, 0, 0, 0xFFFF},
};
// clang-format on

using Row = HrbCardRow;
using namespace hrb::insurance;
using Unreadable = HrbDateRule::Unreadable;

// The dates print and are kept as text, outside the chronology. A selected
// date that cannot be read is today; a pasted one leaves the start date as it
// was, and only the due date's day.
const Row kRows[] = {
    CompanyRow(28010, IDC_COMPANY, 1),
    PersonInChargeRow(28011, IDC_PERSON, 2),
    Row::Contact(kContact, 3),
    Row::Date(30030, "開始日", IDC_STARTDAY, 7, 6)
        .Dates({.rule = {Unreadable::PastedKeepsAll, true}, .plain = true}),
    Row::NotifyDate(30031, "満期日", IDC_DUEDAY, 9, 8, 10)
        .Dates({.rule = {Unreadable::PastedKeepsDate, true}, .plain = true}),
    Row::Text(28023, "保険種類", IDC_KIND, 11),
    // One line on the card, a memo in the data file.
    Row::Text(30034, "契約内容", IDC_CONTENTS, 12).Walk(0x0004, 2048),
    Row::Text(28015, "証書番号", IDC_BONDNUMBER, 13),
    Row::Person(28016, "契約者", IDC_CONTRACTOR, 14),
    MoneyRow(28017, "保険料", IDC_PAYMENT, 15, 28020, kHrbMoneyField),
    Row::Memo(28019, "備考", IDC_MEMO, 16),
};

constexpr const char *kDateNames[] = {"損害保険満期日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("保険$/損害保険", "Damage", "損害保険モジュール", 28002, 28003);
    // Reported to the print plug-in, which does not run it: the due date as
    // the table names it.
    spec.chronologySql = "select * from damage where DueDay between [FromDate] and [ToDate]";
    spec.tables.mainTable = "DAMAGE";
    spec.tables.fields = kFields;
    spec.listGridId = IDC_LIST;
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
    spec.makeCard
        = []() -> CHrbGenreCard * { return new CHrbInsuranceCard(28001, "Damage", kRows, kLayout); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

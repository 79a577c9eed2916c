// The automatic-debit genre ("口座$/自動引落"): standing debits from a bank
// account, with their purpose, holder, amount and debit day, which may recur
// every month, every N months or every year. Flagged debit days appear in
// the due-date notifications.

#include "genre/banking/InstitutionCard.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"

namespace {

using Row = HrbCardRow;
const Row kRows[] = {
    HRB_INSTITUTION_ROWS(4003, 1000, 4014, "当座|普通|通常貯金"),
    Row::Text(4012, "目的", 1006, 5).Field("Purpose").Line(80),
    Row::Person(4007, "名義", 1005, 6).Field("Name").Half(),
    Row::Recurring(4008, "引落日", 4015, 7)
        .Fields("DayDivision", "PullDay", "PullDayIntervalDay", "PullDayInterval", "SettingNotify")
        .Line(80),
    // Stored with its grouping: the data file reads "15,000" as 15000.
    HrbSignedMoneyRow(4009, "引落金額", 1004, 12, 4011, kHrbMoneyAsShown).Field("PullMoney").Half(),
    Row::Memo(4010, "備考", 1012, 13).Field("Memo"),
};

constexpr const char *kDateCaptions[] = {"自動引落日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("口座$/自動引落", "AutoPull", "自動引落モジュール", 4002, 4017,
        "AUTOPULL", "select * from autopull where pullday between [FromDate] and [ToDate]");
    static HrbRowTables tables;
    HrbSetRowTables(
        spec, tables, kRows, {.print = {{"引落日", 1, 9, 0, 8}, {"通知", 1, 12, 0, 0, 0, 11, 10}}});
    spec.listGridId = 4016;
    const QString select = HrbSortedSelect("AUTOPULL",
        "Format(PullDay, \"yyyy/mm/dd\"), FinancialInstitutionName, Format(PullDayIntervalDay, "
        "\"yyyy/mm/dd\"), "
        "PullDayInterval, SettingNotify");
    spec.calendarQueries = {
        select,
        select + QStringLiteral(" where SettingNotify <> 0"),
        HrbNotifyFlagQuery("AUTOPULL", "SettingNotify"),
    };
    spec.calendarComment = HrbDateComment<kDateCaptions>;
    spec.makeCard = []() -> CHrbGenreCard * {
        return new hrb::banking::CHrbInstitutionRowCard(4001, kRows, "AutoPull");
    };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

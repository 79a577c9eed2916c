// The automatic-debit genre ("口座$/自動引落"): standing debits from a bank
// account, with their purpose, holder, amount and debit day, which may recur
// every month, every N months or every year. Flagged debit days appear in
// the due-date notifications.

#include "datectrl/HrbCalRegNotify.h"
#include "genre/banking/BankingList.h"
#include "genre/banking/InstitutionCard.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_INSTITUTION = 1000, // then the branch, the kind and the number
    IDC_AMOUNT = 1004,
    IDC_NAME = 1005,
    IDC_PURPOSE = 1006,
    IDC_MEMO = 1012,
    IDC_COMPANY = 4014,
    IDC_PULLDAY = 4015,
    IDC_LIST = 4016,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    HRB_INSTITUTION_FIELDS,
    {"Purpose", HRB_TEXT, 50, 0},
    {"Name", HRB_TEXT, 50, 0},
    {"DayDivision", HRB_BOOLEAN, 0, 0},
    {"PullDay", HRB_DATE, 0, 0},
    {"PullDayIntervalDay", HRB_DATE, 0, 0},
    {"PullDayInterval", HRB_INTEGER, 0, 0},
    {"SettingNotify", HRB_BOOLEAN, 0, 0},
    {"PullMoney", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    HRB_INSTITUTION_WALK(IDC_INSTITUTION, IDC_COMPANY),
    {IDC_PURPOSE, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_NAME, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_RECURRING_WALK(IDC_PULLDAY, 1),
    HRB_MONEY_WALK(IDC_AMOUNT),
    {IDC_MEMO, CW_MAXLENGTH, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

const st_Layout_Infomation kLayout[] = {
    HRB_INSTITUTION_LAYOUT(4003, IDC_INSTITUTION, IDC_COMPANY),
    HRB_FIELD_LINE(4012, IDC_PURPOSE, 80),
    HRB_HALF_FIELD_LINE(4007, IDC_NAME, 80),
    HRB_FIELD_LINE(4008, IDC_PULLDAY, 80),
    HRB_HALF_UNIT_LINE(4009, IDC_AMOUNT, 4011),
    LINE, GROUP, {4010, 140, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

class CHrbAutoPullModFormView final : public hrb::banking::CHrbInstitutionCard
{
public:
    CHrbAutoPullModFormView()
        : CHrbInstitutionCard(4001)
    {
        AddInstitution(4003, IDC_INSTITUTION, IDC_COMPANY, Texts({"当座", "普通", "通常貯金"}), "AutoPull");
        AddTexts({{4012, "目的", 5, IDC_PURPOSE}, {4007, "名義", 6, IDC_NAME, TextKind::Person}});
        AddStatic(4008, QStringLiteral("引落日"));
        BindRecurring(7, AddDateControl<CHrbCalRegNotify>(IDC_PULLDAY), NoBase::AsIs);
        // Stored with its grouping: the data file reads "15,000" as 15000.
        AddMoney(4009, "引落金額", 12, IDC_AMOUNT, kHrbMoneyAsShown, 4011);
        AddStatic(4010, QStringLiteral("備考"));
        BindField(13, AddMemo(IDC_MEMO));
        ScrollToTopOnClear();
        FinishCard(kLayout);
    }
};

constexpr const char *kDateCaptions[] = {"自動引落日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("口座$/自動引落", "AutoPull", "自動引落モジュール", 4002, 4017);
    spec.chronologySql = "select * from autopull where pullday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "AUTOPULL";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("4|4|4|4|4|2|6|1|1|4|6|4|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({HRB_INSTITUTION_PRINT_ROWS, {"目的", 1, 6}, {"名義", 1, 7},
        {"引落日", 1, 9, 0, 8}, {"通知", 1, 12, 0, 0, 0, 11, 10}, {"引落金額", 3, 13}, {"備考", 1, 14, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.listColumns = HrbTextColumns(1, 6);
    spec.listColumns
        += {{HrbListKind::EraDate, 7, 8, 3}, {HrbListKind::NotifyInterval, 11, 10, 3, nullptr, 9},
            hrb::banking::MoneyColumn(12), HrbTextColumn(13)};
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
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbAutoPullModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

// The memberships genre ("会員・資格$/会員"): each membership with its
// affiliation, member, number, admission date, renewal date (once or
// recurring), contents and remarks.

#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/rows/RowTables.h"
#include "genre/recurring/RecurringGenre.h"

#include <algorithm>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_MEMBERNAME = 29009,
    IDC_AFFILIATION = 29010,
    IDC_NAME = 29028,
    IDC_NO = 29030,
    IDC_ADMISSIONDAY = 30030,
    IDC_UPDATEDAY = 30031,
    IDC_CONTENTS = 29003,
    IDC_MEMO = 29011,
    IDC_LIST = 30036,
};

// The data file keeps two names with a trailing blank; the database layer
// resolves them with and without it.
const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"MemberName", HRB_TEXT, 50, 0},
    {"Affiliation", HRB_TEXT, 50, 0},
    {"Name", HRB_TEXT, 50, 0},
    {"No", HRB_TEXT, 20, 0},
    {"AdmissionDayDivision", HRB_BOOLEAN, 0, 0},
    {"AdmissionDay", HRB_DATE, 0, 0},
    {"UpdateDayDivision", HRB_BOOLEAN, 0, 0},
    {"UpdateDay ", HRB_DATE, 0, 0},
    {"UpdateIntervalDay", HRB_DATE, 0, 0},
    {"UpdateInterval ", HRB_INTEGER, 0, 0},
    {"SettingNotify_Uday", HRB_BOOLEAN, 0, 0},
    {"Contents", HRB_MEMO, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE, {29026, 140, 1, 0x103}, {IDC_MEMBERNAME, 280, 1, 0x101}, END_LINE,
    LINE, {29027, 140, 1, 0x103}, {IDC_AFFILIATION, 280, 1, 0x101}, END_LINE,
    LINE,
      GROUP, {29029, 140, 1, 0x103}, {IDC_NAME, 80, 1, 0x101}, END_GROUP,
      GROUP, {29031, 140, 1, 0x103}, {IDC_NO, 80, 1, 0x101}, END_GROUP,
    END_LINE,
    LINE, {29032, 140, 1, 0x103}, {IDC_ADMISSIONDAY, 400, 1, 0x101}, END_LINE,
    LINE, {29033, 140, 1, 0x103}, {IDC_UPDATEDAY, 80, 1, 0x101}, END_LINE,
    LINE, {29015, 140, 1, 0x103}, {IDC_CONTENTS, 80, 5, 0x100}, END_LINE,
    LINE, {29023, 140, 1, 0x103}, {IDC_MEMO, 80, 5, 0x100}, END_LINE,
    {0, 0, 0, 0xFFFF},
};
// clang-format on

using Row = HrbCardRow;
// A pasted admission date that cannot be read leaves the card's date as it
// was.
const Row kRows[] = {
    Row::Text(29026, "会員名称", IDC_MEMBERNAME, 1),
    Row::Text(29027, "所属名", IDC_AFFILIATION, 2),
    Row::Person(29029, "氏名", IDC_NAME, 3),
    Row::Text(29031, "番号", IDC_NO, 4).Walk(0x0005, 20),
    Row::Date(29032, "入会日", IDC_ADMISSIONDAY, 6, 5).Reads({HrbDateRule::Unreadable::PastedKeepsAll, true}),
    Row::Recurring(29033, "更新日", IDC_UPDATEDAY, 7).Dates({.base = CHrbGenreCard::RecurringBase::TheDate}),
    Row::Memo(29015, "内容", IDC_CONTENTS, 12),
    Row::Memo(29023, "備考", IDC_MEMO, 13),
};

// The admission date walks a notify check too, though it shows none.
std::vector<st_CtrlWalk_Infomation> memberWalk()
{
    std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(kRows);
    const auto day = std::find_if(walk.begin(), walk.end(), [](const st_CtrlWalk_Infomation &entry) {
        return entry.nCtrlID == 32703 && entry.nParentDlgID == IDC_ADMISSIONDAY;
    });
    walk.insert(day + 1, {32704, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, IDC_ADMISSIONDAY, 0});
    return walk;
}

constexpr const char *kDateNames[] = {"会員更新日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("会員・資格$/会員", "Member", "会員モジュール", 29002, 29004);
    spec.chronologySql = "select * from member where paymentterm between [FromDate] and [ToDate] or "
                         "securityterm  between [FromDate] and [ToDate]";
    spec.tables.mainTable = "MEMBER";
    spec.tables.fields = kFields;
    // The renewal's list columns are written by the recurring-term engine.
    spec.listGridId = IDC_LIST;
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows, {.print = {{"通知", 1, 12, 0, 0, 0, 11, 10}}});
    // The control codes as this genre has always stored them.
    spec.tables.ctrlCodes = HrbCtrlCodes("4|4|2|4|6|1|6|1|1|4|6|5|5");
    static const std::vector<st_CtrlWalk_Infomation> walk = memberWalk();
    spec.ctrlWalk = walk.data();
    const QString select = HrbSortedSelect("MEMBER",
        "Format(UpdateDay, \"yyyy/mm/dd\"), MemberName, Format(AdmissionDay, \"yyyy/mm/dd\"), "
        "Format(UpdateIntervalDay, \"yyyy/mm/dd\"), UpdateInterval, SettingNotify_Uday");
    spec.calendarQueries = {
        select,
        select + QStringLiteral(" WHERE SettingNotify_Uday <> 0"),
        HrbNotifyFlagQuery("MEMBER", "SettingNotify_Uday"),
    };
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbScrollingTableCard(29000, kRows, kLayout); };
    return spec;
}

// The renewal recurs from the admission date.
CHrbRecurringGenreEngine g_module(makeSpec(), HrbRowRecurringTerm(kRows, IDC_ADMISSIONDAY, false));

} // namespace

// The memberships genre ("会員・資格$/会員"): each membership with its
// affiliation, member, number, admission date, renewal date (once or
// recurring), contents and remarks.

#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/rows/RowLayout.h"
#include "genre/framework/rows/RowTables.h"
#include "genre/recurring/RecurringGenre.h"

#include <algorithm>

namespace {

constexpr int IDC_ADMISSIONDAY = 30030;

using Row = HrbCardRow;
// The data file keeps two names with a trailing blank; the database layer
// resolves them with and without it.
const Row kRows[] = {
    Row::Text(29026, "会員名称", 29009, 1).Field("MemberName").Line(280),
    Row::Text(29027, "所属名", 29010, 2).Field("Affiliation").Line(280),
    Row::Person(29029, "氏名", 29028, 3).Field("Name").Left(),
    Row::Text(29031, "番号", 29030, 4).Field("No", 20).Walk(0x0005, 20).Right(),
    HrbTermStartRow(29032, "入会日", IDC_ADMISSIONDAY, 6, 5, "AdmissionDay", "AdmissionDayDivision"),
    Row::Recurring(29033, "更新日", 30031, 7)
        .Fields(
            "UpdateDayDivision", "UpdateDay ", "UpdateIntervalDay", "UpdateInterval ", "SettingNotify_Uday")
        .Dates({.base = CHrbGenreCard::RecurringBase::TheDate})
        .Line(80),
    Row::Memo(29015, "内容", 29003, 12).Field("Contents").Line(80),
    Row::Memo(29023, "備考", 29011, 13).Field("Memo").Line(80),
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
    HrbGenreSpec spec
        = HrbGenreSpecFor("会員・資格$/会員", "Member", "会員モジュール", 29002, 29004, "MEMBER",
            "select * from member where paymentterm between [FromDate] and [ToDate] or "
            "securityterm  between [FromDate] and [ToDate]");
    // The renewal's list columns are written by the recurring-term engine.
    spec.listGridId = 30036;
    static HrbRowTables tables;
    HrbSetTermRowTables(spec, tables, kRows, "4|4|2|4|6|1|6|1|1|4|6|5|5");
    static const std::vector<st_CtrlWalk_Infomation> walk = memberWalk();
    spec.ctrlWalk = walk.data();
    spec.calendarQueries = HrbTermCalendarQueries("MEMBER", kRows, IDC_ADMISSIONDAY, false, "WHERE");
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbScrollingPlacedCard(29000, kRows); };
    return spec;
}

// The renewal recurs from the admission date.
CHrbRecurringGenreEngine g_module(makeSpec(), HrbRowRecurringTerm(kRows, IDC_ADMISSIONDAY, false));

} // namespace

// The memberships genre ("会員・資格$/会員"): each membership with its
// affiliation, member, number, admission date, renewal date (once or
// recurring), contents and remarks.

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalRegNotify.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/recurring/RecurringGenre.h"
#include "platform/datetime/DateTime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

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
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_MEMBERNAME, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_AFFILIATION, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_NAME, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_NO, 0x0005, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_NOTIFY_DATE_WALK(IDC_ADMISSIONDAY, 1),
    HRB_RECURRING_WALK(IDC_UPDATEDAY, 2),
    {IDC_CONTENTS, 0x0004, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, 0x0004, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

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

class CHrbMemberModFormView final : public CHrbGenreCard
{
public:
    CHrbMemberModFormView()
        : CHrbGenreCard(29000)
    {
        // A pasted admission date that cannot be read leaves the card's date.
        const HrbDateRule admissionRule {HrbDateRule::Unreadable::PastedKeepsAll, true};
        AddTexts({{29026, "会員名称", 1, IDC_MEMBERNAME}, {29027, "所属名", 2, IDC_AFFILIATION},
            {29029, "氏名", 3, IDC_NAME, TextKind::Person}, {29031, "番号", 4, IDC_NO}});
        AddStatic(29032, QStringLiteral("入会日"));
        BindDate(6, 5, AddDateControl<CHrbCalNorm>(IDC_ADMISSIONDAY), admissionRule);
        AddStatic(29033, QStringLiteral("更新日"));
        BindRecurring(7, AddDateControl<CHrbCalRegNotify>(IDC_UPDATEDAY), NoBase::TheDate);
        AddTexts({{29015, "内容", 12, IDC_CONTENTS, TextKind::Memo},
            {29023, "備考", 13, IDC_MEMO, TextKind::Memo}});
        ScrollToTopOnClear();
        FinishCard(kLayout);
    }
};

constexpr const char *kDateNames[] = {"会員更新日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("会員・資格$/会員", "Member", "会員モジュール", 29002, 29004);
    spec.chronologySql = "select * from member where paymentterm between [FromDate] and [ToDate] or "
                         "securityterm  between [FromDate] and [ToDate]";
    spec.tables.mainTable = "MEMBER";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("4|4|2|4|6|1|6|1|1|4|6|5|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"会員名称", 1, 2}, {"所属名", 1, 3},
        {"氏名", 1, 4}, {"番号", 1, 5}, {"入会日", 2, 7, 0, 6, 1}, {"更新日", 2, 9, 0, 8, 1},
        {"通知", 1, 12, 0, 0, 0, 11, 10}, {"内容", 1, 13, 1}, {"備考", 1, 14, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    // Columns 6 and 7 (the renewal and its notification) are written by the
    // recurring-term engine.
    spec.listColumns = {HrbTextColumn(1), HrbTextColumn(2), HrbTextColumn(3), HrbTextColumn(4),
        {HrbListKind::EraDate, 5, 6, 3}, {HrbListKind::Text, 0, 0, 3}, {HrbListKind::Text, 0, 0, 3},
        HrbTextColumn(12), HrbTextColumn(13)};
    const QString select = HrbSortedSelect("MEMBER",
        "Format(UpdateDay, \"yyyy/mm/dd\"), MemberName, Format(AdmissionDay, \"yyyy/mm/dd\"), "
        "Format(UpdateIntervalDay, \"yyyy/mm/dd\"), UpdateInterval, SettingNotify_Uday");
    spec.calendarQueries = {
        select,
        select + QStringLiteral(" WHERE SettingNotify_Uday <> 0"),
        HrbNotifyFlagQuery("MEMBER", "SettingNotify_Uday"),
    };
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbMemberModFormView; };
    return spec;
}

// Record fields: 5/6 admission, 7/8 renewal, 9 interval base, 10 interval,
// 11 notify; list columns 6 and 7.
CHrbRecurringGenreEngine g_module(makeSpec(), {5, 6, 7, 8, 9, 10, 11, 6, 7, false});

} // namespace

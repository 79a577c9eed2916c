// The life insurance genre ("保険$/生命保険"): one card per policy, with the
// insurer and its contact, the policy, its holder and beneficiary, the
// monthly premium, the end of cover and the end of payments.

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
    IDC_COMPANY = 29000,
    IDC_PERSON = 29001,
    IDC_TELNO = 29025,
    IDC_POSTNO = 29014,
    IDC_CONTENTS = 29003,
    IDC_INSURANCENAME = 29004,
    IDC_BONDNUMBER = 29005,
    IDC_CONTRACTOR = 29006,
    IDC_RECIPIENT = 29007,
    IDC_PAYMENT = 29008,
    IDC_PAYMENTDAY = 30030,
    IDC_SECURITYDAY = 30031,
    IDC_MEMO = 29011,
    IDC_LIST = 30034,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"InsuranceCompany", HRB_TEXT, 50, 0},
    {"Person", HRB_TEXT, 50, 0},
    {"TelNo", HRB_TEXT, 20, 0},
    {"PostNo", HRB_TEXT, 10, 0},
    {"Address", HRB_TEXT, 100, 0},
    {"Contents", HRB_TEXT, 50, 0},
    {"InsuranceName", HRB_TEXT, 50, 0},
    {"BondNumber", HRB_TEXT, 50, 0},
    {"Contractor", HRB_TEXT, 50, 0},
    {"Recipient", HRB_TEXT, 50, 0},
    {"Payment", HRB_CURRENCY, 0, 0},
    {"PDayDivision", HRB_BOOLEAN, 0, 0},
    {"PaymentDay", HRB_DATE, 0, 0},
    {"SettingNotify_Pday", HRB_BOOLEAN, 0, 0},
    {"SDayDivision", HRB_BOOLEAN, 0, 0},
    {"SecurityDay", HRB_DATE, 0, 0},
    {"SettingNotify_Dday", HRB_BOOLEAN, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr HrbContactIds kContact = HrbCardContact(IDC_TELNO, IDC_POSTNO);

// clang-format off
const st_Layout_Infomation kLayout[] = {
    HRB_INSURER_LINES(29012, IDC_COMPANY, 29013, IDC_PERSON, kContact, 20, 280),
    LINE, GROUP, {29015, 140, 1, 0x103}, {IDC_CONTENTS, 280, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29016, 140, 1, 0x103}, {IDC_INSURANCENAME, 80, 1, 0x101}, END_GROUP,
          GROUP, {29017, 140, 1, 0x103}, {IDC_BONDNUMBER, 80, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29018, 140, 1, 0x103}, {IDC_CONTRACTOR, 80, 1, 0x101}, END_GROUP,
          GROUP, {29019, 140, 1, 0x103}, {IDC_RECIPIENT, 80, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29020, 140, 1, 0x103}, {IDC_PAYMENT, 80, 1, 0x101}, {29024, 20, 1, 0x103}, END_GROUP,
          GROUP, kInsurerSpacer, END_GROUP, END_LINE,
    LINE, GROUP, {29021, 140, 1, 0x103}, {IDC_PAYMENTDAY, 280, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29022, 140, 1, 0x103}, {IDC_SECURITYDAY, 280, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29023, 140, 1, 0x103}, {IDC_MEMO, 80, 5, 0x100}, END_GROUP, END_LINE,
    {0, 0, 0, 0xFFFF},
};
// clang-format on

using Row = HrbCardRow;
using namespace hrb::insurance;

// A selected date that cannot be read shows today; a pasted one leaves the
// control's date as it was.
constexpr HrbDateRule kDateRule {HrbDateRule::Unreadable::PastedKeepsDate, true};

const Row kRows[] = {
    CompanyRow(29012, IDC_COMPANY, 1),
    PersonInChargeRow(29013, IDC_PERSON, 2),
    Row::Contact(kContact, 3),
    Row::Text(29015, "保険内容", IDC_CONTENTS, 6),
    Row::Text(29016, "保険名", IDC_INSURANCENAME, 7),
    Row::Text(29017, "証書番号", IDC_BONDNUMBER, 8),
    Row::Person(29018, "契約者", IDC_CONTRACTOR, 9),
    Row::Person(29019, "受取人", IDC_RECIPIENT, 10),
    Row::Money(29020, "月支払額", IDC_PAYMENT, 11, 29024, kHrbMoneyAsShown)
        .Walk(0x00A9, 15, 0, 922337203685477.0),
    Row::NotifyDate(29021, "効力満了日", IDC_PAYMENTDAY, 13, 12, 14).Dates({.rule = kDateRule}),
    Row::NotifyDate(29022, "払込満了日", IDC_SECURITYDAY, 16, 15, 17).Dates({.rule = kDateRule}),
    Row::Memo(29023, "備考", IDC_MEMO, 18),
};

// The calendar's names of the two dates.
constexpr const char *kDateNames[] = {"効力満了日", "払込満了日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("保険$/生命保険", "Life", "生命保険モジュール", 29002, 29026);
    // Reported to the print plug-in, which does not run it: the two dates as
    // the table names them.
    spec.chronologySql = "select * from life where PaymentDay between [FromDate] and [ToDate] or SecurityDay "
                         "between [FromDate] and [ToDate]";
    spec.tables.mainTable = "LIFE";
    spec.tables.fields = kFields;
    spec.listGridId = IDC_LIST;
    // The company and the person in charge print without "名".
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows, {.print = {{"保険会社", 1, 2}, {"担当者", 1, 3}}});

    const QString payment
        = HrbSortedSelect("LIFE", "Format(PaymentDay, \"yyyy/mm/dd\"), InsuranceName, SettingNotify_Pday");
    const QString security
        = HrbSortedSelect("LIFE", "Format(SecurityDay, \"yyyy/mm/dd\"), InsuranceName, SettingNotify_Dday");
    spec.calendarQueries = {
        payment + QStringLiteral(" where PaymentDay between [FromDate] and [ToDate]"),
        security + QStringLiteral(" where SecurityDay between [FromDate] and [ToDate]"),
        payment
            + QStringLiteral(
                " where (SettingNotify_Pday <> 0) and (PaymentDay between [FromDate] and [ToDate])"),
        security
            + QStringLiteral(
                " where (SettingNotify_Dday <> 0) and (SecurityDay between [FromDate] and [ToDate])"),
        HrbNotifyFlagQuery("LIFE", "SettingNotify_Pday"),
        HrbNotifyFlagQuery("LIFE", "SettingNotify_Dday"),
    };
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbInsuranceCard(29000, "Life", kRows, kLayout); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

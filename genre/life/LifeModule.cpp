// The life insurance genre ("保険$/生命保険"): one card per policy, with the
// insurer and its contact, the policy, its holder and beneficiary, the
// monthly premium, the end of cover and the end of payments.

#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"
#include "genre/insurance/InsurerCard.h"

namespace {

using Row = HrbCardRow;
using namespace hrb::insurance;

constexpr HrbContactIds kContact = HrbCardContact(29025, 29014);
constexpr auto kContactLines = ContactLines(kContact, 20, 280);

// A selected date that cannot be read shows today; a pasted one leaves the
// control's date as it was.
constexpr HrbDateRule kDateRule {HrbDateRule::Unreadable::PastedKeepsDate, true};

const Row kRows[] = {
    CompanyRow(29012, 29000, 1),
    PersonInChargeRow(29013, 29001, 2).Half(),
    ContactRow(kContact, 3, kContactLines.data()),
    Row::Text(29015, "保険内容", 29003, 6).Field("Contents").Line(280),
    Row::Text(29016, "保険名", 29004, 7).Field("InsuranceName").Left(),
    Row::Text(29017, "証書番号", 29005, 8).Field("BondNumber").Right(),
    Row::Person(29018, "契約者", 29006, 9).Field("Contractor").Left(),
    Row::Person(29019, "受取人", 29007, 10).Field("Recipient").Right(),
    Row::Money(29020, "月支払額", 29008, 11, 29024, kHrbMoneyAsShown)
        .Field("Payment")
        .Walk(0x00A9, 15, 0, kHrbStoredMoneyMax)
        .Half(),
    Row::NotifyDate(29021, "効力満了日", 30030, 13, 12, 14)
        .Fields("PaymentDay", "PDayDivision", "SettingNotify_Pday")
        .Dates({.rule = kDateRule})
        .Line(280),
    Row::NotifyDate(29022, "払込満了日", 30031, 16, 15, 17)
        .Fields("SecurityDay", "SDayDivision", "SettingNotify_Dday")
        .Dates({.rule = kDateRule})
        .Line(280),
    Row::Memo(29023, "備考", 29011, 18).Field("Memo").Line(80),
};

// The calendar's names of the two dates.
constexpr const char *kDateNames[] = {"効力満了日", "払込満了日"};

HrbGenreSpec makeSpec()
{
    // Reported to the print plug-in, which does not run it: the two dates as
    // the table names them.
    HrbGenreSpec spec = HrbGenreSpecFor("保険$/生命保険", "Life", "生命保険モジュール", 29002, 29026, "LIFE",
        "select * from life where PaymentDay between [FromDate] and [ToDate] or SecurityDay "
        "between [FromDate] and [ToDate]");
    spec.listGridId = 30034;
    // The company and the person in charge print without "名".
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows, {.print = {{"保険会社", 1, 2}, {"担当者", 1, 3}}});

    spec.calendarQueries = HrbDateCalendarQueries("LIFE", "InsuranceName",
        {{"PaymentDay", "SettingNotify_Pday"}, {"SecurityDay", "SettingNotify_Dday"}});
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbInsuranceCard(29000, "Life", kRows); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

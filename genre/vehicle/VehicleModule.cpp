// The vehicle genre ("車・バイク$/車・バイク"): cars and motorbikes with their
// purchase, shops and inspections. The next statutory inspection and the
// next periodic check are notified.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"

namespace {

using namespace hrb::property;

constexpr HrbAddressGroup kShopGroup
    = {30037, "購入先", 12, 2010, 30028, 29005, 30029, 30026, 29004, 30027, 30010, 29002};
constexpr HrbAddressGroup kRepairGroup
    = {30038, "修理先", 16, 2034, 30033, 29007, 30031, 30032, 29006, 30030, 30011, 29003};

// The displacement is kept grouped, as the card shows it.
constexpr HrbFieldFormat kDisplacement {HrbShownMoney, HrbShownMoney, nullptr};

// A new card shows today everywhere, in western years, both notifications
// on. The date controls come last, in the order the form makes them; the
// card lays the rows out in the order of their fields. The displacement is
// a text of its own (no size); the price's field name keeps the trailing
// space it has always had.
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Combo(2016, "メーカー", 2041, 1,
        "いすゞ|カワサキ|スズキ|スバル|ダイハツ|トヨタ|日産|ホンダ|マツダ|三菱|ヤマハ")
        .Field("Maker")
        .Left(),
    Row::Text(2017, "車名", 2001, 2).Field("CarName").Right(),
    Row::Text(2018, "型式", 2042, 3).Field("Type").Left(),
    Row::Money(2019, "排気量", 2003, 4, 2032, kDisplacement, "㏄")
        .Field("DisplacementVolume")
        .As(HRB_TEXT)
        .Walk(0x00C9, 5, 0, 32767)
        .Right(),
    Row::Text(2020, "年式", 2004, 5).Field("Model").Left(),
    Row::Person(2021, "名義", 2005, 6).Field("Name").Right(),
    Row::Money(2023, "購入価格", 2007, 9, 2033, kMoneyField).Field("PurchasePrice ").Half(),
    Row::Text(2024, "ナンバー", 2008, 10).Field("Number", 30).Left(),
    Row::Text(2025, "車体番号", 2009, 11).Field("VehiclesNo", 30).Right(),
    Row::Address(kShopGroup)
        .Fields("PurchaseArea", "PurchaseTelNo", "PurchasePostNo", "PurchaseAddress")
        .Line(80),
    Row::Address(kRepairGroup).Fields("RepairArea", "RepairTelNo", "RepairPostNo", "RepairAddress").Line(80),
    Row::Date(2027, "前回車検日", 2011, 21, 20).Fields("LastCarCheckDate", "LCDayDivision").Line(80),
    Row::NotifyDate(2028, "次回車検日", 2012, 23, 22, 24)
        .Fields("NextCarCheckDate", "NCDayDivision", "SettingNotify_Cday")
        .Line(80),
    Row::Date(2029, "前回定期点検日", 2013, 26, 25).Fields("LastCarSchCheckDate", "LSDayDivision").Line(80),
    Row::NotifyDate(2030, "次回定期点検日", 2014, 28, 27, 29)
        .Fields("NextCarSchCheckDate", "NSDayDivision", "SettingNotify_Sday")
        .Line(80),
    Row::Date(2022, "購入日", 2006, 8, 7).Fields("Purchase", "PDayDivision").Short(),
    Row::Memo(2031, "備考", 2015, 30).Field("Memo").Line(80),
};

constexpr const char *kDateCaptions[] = {"次回車検日", "次回定期点検日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("車・バイク$/車・バイク", "Vehicle", "乗物モジュール", 2002, 2039, "VEHICLE",
            "select * from vehicle where purchase between [FromDate] and [ToDate] or lastcarcheckdate "
            "between [FromDate] and [ToDate] or nextcarcheckdate between [FromDate] and [ToDate] or "
            "lastcarschcheckdate between [FromDate] and [ToDate] or nextcarschcheckdate between "
            "[FromDate] and [ToDate]");
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows);
    spec.listGridId = 30036;
    spec.calendarQueries = HrbDateCalendarQueries("VEHICLE", "CarName",
        {{"NextCarCheckDate", "SettingNotify_CDay"}, {"NextCarSchCheckDate", "SettingNotify_SDay"}});
    spec.calendarComment = HrbDateComment<kDateCaptions>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPlacedCard(2040, kRows); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

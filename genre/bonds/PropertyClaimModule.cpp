// The bonds genre ("資産$/債券"): bonds with their holder, kind, purchase and
// redemption dates, number, price and current value. Amounts are stored as
// the card shows them.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

// clang-format off
// The "円" label 21013 appears twice; placed in table order, it ends up
// behind the purchase price and the class's line keeps its place empty.
const st_Layout_Infomation kClassLine[] = {
    LINE, GROUP, {21003, 140, 1, F}, {21010, 80, 1, H}, {21013, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

using Row = HrbCardRow;
const Row kRows[] = {
    Row::Person(21000, "名義", 18000, 1).Field("Name").Half(),
    Row::Date(21001, "購入日", 21008, 3, 2).Fields("PurchaseDay", "PurchaseDayDivision").Line(280),
    Row::Combo(21003, "債券種別", 21010, 4, "国債|政府関係機関債|地方債|社債|金融債|外債")
        .Field("ClaimClass")
        .OwnLines(kClassLine),
    Row::Date(21006, "償還日", 21009, 6, 5).Fields("RedemptionDay", "RedemptionDayDivision").Line(280),
    Row::Text(21007, "債券番号", 21005, 7).Field("PropertyNo", 20).Walk(0x0085, 20).Left(),
    Row::Money(21011, "購入価格", 21002, 8, 21013, kMoneyAsShown).Field("PurchaseMoney").Right(),
    Row::Money(21015, "時価", 21014, 9, 21016, kMoneyAsShown)
        .Field("CurrentPrice")
        .Walk(0x00A9, 15, 0, kHrbStoredMoneyMax)
        .Half(),
    Row::Memo(21012, "備考", 21004, 10).Field("Memo").Line(80),
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("資産$/債券", "Property_Claim", "資産(債券)モジュール", 21000, 21020,
        "PROPERTY_CLAIM",
        "select * from property_claim where purchaseday between [FromDate] and [ToDate] or "
        "redemptionday between [FromDate] and [ToDate]");
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows);
    spec.listGridId = 21019;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPlacedCard(103, kRows); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

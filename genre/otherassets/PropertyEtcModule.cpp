// The other-assets genre ("資産$/その他"): valuables that fit no other asset
// genre, with owner, purchase date and place, price and current value.
// Amounts are stored as the card shows them.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

constexpr HrbAddressGroup kPlaceGroup
    = {26050, "購入先", 5, 26004, 26007, 26009, 26040, 26012, 26014, 26038, 26017, 26019};

// clang-format off
// The place's frame: its name and its rows narrower than the other asset
// cards' (the labels 80 wide, the numbers 124).
const st_Layout_Infomation kPlaceFrame[] = {
    LINE, {kPlaceGroup.box, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {kPlaceGroup.name, 80, 1, H}, CLOSE, CLOSE,
      HRB_ADDRESS_FRAME_ROWS(kPlaceGroup.contact, 80, 124, 80),
    CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// The memo beside its label, in the label's group.
const st_Layout_Infomation kMemoLine[] = {
    LINE, GROUP, {28047, 140, 1, F}, {28043, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The date's field comes before its display choice's.
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Text(28044, "名称", 26037, 1).Field("PreciousName").Left(),
    Row::Person(28046, "名義", 28042, 2).Field("Name").Right(),
    Row::Date(26041, "購入日", 26035, 3, 4).Fields("PurchaseDay", "DayDivision").Line(400),
    Row::Address(kPlaceGroup).Fields("PurchasePlace", "PTelNo", "PPostNo", "PAddress").OwnLines(kPlaceFrame),
    Row::Money(26023, "購入価格", 26025, 9, 26031, kMoneyAsShown)
        .Field("PurchaseMoney")
        .Walk(0x00A9, 0, 0, kHrbStoredMoneyMax)
        .Left(),
    Row::Money(26027, "時価", 26029, 10, 26033, kMoneyAsShown)
        .Field("CurrentPrice")
        .Walk(0x00A9, 0, 0, kHrbStoredMoneyMax)
        .Right(),
    Row::Memo(28047, "備考", 28043, 11).Field("Memo").OwnLines(kMemoLine),
};

HrbGenreSpec makeSpec()
{
    // No part of the program runs it; it names the genre's own date.
    HrbGenreSpec spec
        = HrbGenreSpecFor("資産$/その他", "PROPERTY_ETC", "資産（その他）モジュール", 26034, 26058,
            "PROPERTY_ETC", "select * from PROPERTY_ETC where PurchaseDay between [FromDate] and [ToDate]");
    // The purchase day is no chronology date here; an empty amount stays
    // empty in the list.
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows, {.print = {{"購入日", 2, 4, 0, 5}}, .money = HrbShownMoney});
    // One column per field but the display choice, the date's code its own.
    spec.tables.ctrlFields = {"PreciousName", "Name", "PurchaseDay", "PurchasePlace", "PTelNo", "PPostNo",
        "PAddress", "PurchaseMoney", "CurrentPrice", "Memo"};
    spec.tables.ctrlCodes = HrbCtrlCodes("4|2|7|4|4|4|4|4|4|5");
    spec.listGridId = 28048;
    spec.rowNumberAlignment = 6;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPlacedCard(101, kRows); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

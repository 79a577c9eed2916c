// The other-assets genre ("資産$/その他"): valuables that fit no other asset
// genre, with owner, purchase date and place, price and current value.
// Amounts are stored as the card shows them.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/engine/GenreEngine.h"
#include "platform/datetime/DateTime.h"

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

enum : int {
    IDC_PRECIOUSNAME = 26037,
    IDC_NAME = 28042,
    IDC_PURCHASEDAY = 26035,
    IDC_PURCHASEMONEY = 26025,
    IDC_CURRENTPRICE = 26029,
    IDC_MEMO = 28043,
    IDC_LIST = 28048,
};

constexpr HrbAddressGroup kPlaceGroup
    = {26050, "購入先", 5, 26004, 26007, 26009, 26040, 26012, 26014, 26038, 26017, 26019};

constexpr double kMoneyMax = 922337203685477.0;
// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28044, 140, 1, F}, {IDC_PRECIOUSNAME, 80, 1, H}, CLOSE,
      GROUP, {28046, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
    CLOSE,
    HRB_FIELD_LINE(26041, IDC_PURCHASEDAY, 400),
    LINE, {kPlaceGroup.box, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {kPlaceGroup.name, 80, 1, H}, CLOSE, CLOSE,
      HRB_ADDRESS_FRAME_ROWS(kPlaceGroup.contact, 80, 124, 80),
    CLOSE, CLOSE,
    LINE,
      GROUP, {26023, 140, 1, F}, {IDC_PURCHASEMONEY, 80, 1, H}, {26031, 20, 1, F}, CLOSE,
      GROUP, {26027, 140, 1, F}, {IDC_CURRENTPRICE, 80, 1, H}, {26033, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {28047, 140, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The date's field comes before its display choice's.
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Text(28044, "名称", IDC_PRECIOUSNAME, 1).Field("PreciousName"),
    Row::Person(28046, "名義", IDC_NAME, 2).Field("Name"),
    Row::Date(26041, "購入日", IDC_PURCHASEDAY, 3, 4).Fields("PurchaseDay", "DayDivision"),
    Row::Address(kPlaceGroup).Fields("PurchasePlace", "PTelNo", "PPostNo", "PAddress"),
    Row::Money(26023, "購入価格", IDC_PURCHASEMONEY, 9, 26031, kMoneyAsShown)
        .Field("PurchaseMoney")
        .Walk(0x00A9, 0, 0, kMoneyMax),
    Row::Money(26027, "時価", IDC_CURRENTPRICE, 10, 26033, kMoneyAsShown)
        .Field("CurrentPrice")
        .Walk(0x00A9, 0, 0, kMoneyMax),
    Row::Memo(28047, "備考", IDC_MEMO, 11).Field("Memo"),
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("資産$/その他", "PROPERTY_ETC", "資産（その他）モジュール", 26034, 26058);
    // No part of the program runs it; it names the genre's own date.
    spec.chronologySql = "select * from PROPERTY_ETC where PurchaseDay between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_ETC";
    static const std::vector<st_HrbGenreField> fields = HrbRowFields(kRows);
    spec.tables.fields = fields.data();
    // One column per field but the display choice.
    spec.tables.ctrlFields = {"PreciousName", "Name", "PurchaseDay", "PurchasePlace", "PTelNo", "PPostNo",
        "PAddress", "PurchaseMoney", "CurrentPrice", "Memo"};
    spec.tables.ctrlCodes = HrbCtrlCodes("4|2|7|4|4|4|4|4|4|5");
    // The purchase day is no chronology date here.
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(kRows, {{"購入日", 2, 4, 0, 5}});
    static const std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(kRows);
    spec.ctrlWalk = walk.data();
    spec.listGridId = IDC_LIST;
    spec.rowNumberAlignment = 6;
    // An empty amount stays empty in the list.
    spec.listColumns = HrbRowListColumns(kRows, shownMoney);
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbTableCard(101, kRows, kLayout); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

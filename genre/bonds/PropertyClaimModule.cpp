// The bonds genre ("資産$/債券"): bonds with their holder, kind, purchase and
// redemption dates, number, price and current value. Amounts are stored as
// the card shows them.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/engine/GenreEngine.h"
#include "platform/datetime/DateTime.h"

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

enum : int {
    IDC_NAME = 18000,
    IDC_PURCHASEDAY = 21008,
    IDC_CLASS = 21010,
    IDC_REDEMPTIONDAY = 21009,
    IDC_NUMBER = 21005,
    IDC_PURCHASEMONEY = 21002,
    IDC_CURRENTPRICE = 21014,
    IDC_MEMO = 21004,
    IDC_LIST = 21019,
};

// clang-format off
// The "円" label 21013 appears twice; placed in table order, it ends up
// behind the purchase price and line 3 keeps its place empty.
const st_Layout_Infomation kLayout[] = {
    HRB_HALF_FIELD_LINE(21000, IDC_NAME, 80),
    HRB_FIELD_LINE(21001, IDC_PURCHASEDAY, 280),
    LINE, GROUP, {21003, 140, 1, F}, {IDC_CLASS, 80, 1, H}, {21013, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    HRB_FIELD_LINE(21006, IDC_REDEMPTIONDAY, 280),
    LINE,
      GROUP, {21007, 140, 1, F}, {IDC_NUMBER, 80, 1, H}, CLOSE,
      GROUP, {21011, 140, 1, F}, {IDC_PURCHASEMONEY, 80, 1, H}, {21013, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {21015, 140, 1, F}, {IDC_CURRENTPRICE, 80, 1, H}, {21016, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {21012, 140, 1, F}, CLOSE, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

using Row = HrbCardRow;
const Row kRows[] = {
    Row::Person(21000, "名義", IDC_NAME, 1).Field("Name"),
    Row::Date(21001, "購入日", IDC_PURCHASEDAY, 3, 2).Fields("PurchaseDay", "PurchaseDayDivision"),
    Row::Combo(21003, "債券種別", IDC_CLASS, 4, "国債|政府関係機関債|地方債|社債|金融債|外債")
        .Field("ClaimClass"),
    Row::Date(21006, "償還日", IDC_REDEMPTIONDAY, 6, 5).Fields("RedemptionDay", "RedemptionDayDivision"),
    Row::Text(21007, "債券番号", IDC_NUMBER, 7).Field("PropertyNo", 20).Walk(0x0085, 20),
    Row::Money(21011, "購入価格", IDC_PURCHASEMONEY, 8, 21013, kMoneyAsShown).Field("PurchaseMoney"),
    Row::Money(21015, "時価", IDC_CURRENTPRICE, 9, 21016, kMoneyAsShown)
        .Field("CurrentPrice")
        .Walk(0x00A9, 15, 0, 922337203685477.0),
    Row::Memo(21012, "備考", IDC_MEMO, 10).Field("Memo"),
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("資産$/債券", "Property_Claim", "資産(債券)モジュール", 21000, 21020);
    spec.chronologySql = "select * from property_claim where purchaseday between [FromDate] and [ToDate] or "
                         "redemptionday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_CLAIM";
    static const std::vector<st_HrbGenreField> fields = HrbRowFields(kRows);
    spec.tables.fields = fields.data();
    spec.tables.ctrlCodes = HrbCtrlCodes("2|6|1|4|6|1|4|4|4|5");
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(kRows);
    static const std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(kRows);
    spec.ctrlWalk = walk.data();
    spec.listGridId = IDC_LIST;
    spec.listColumns = HrbRowListColumns(kRows);
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbTableCard(103, kRows, kLayout); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

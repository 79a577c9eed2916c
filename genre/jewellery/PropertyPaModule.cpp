// The jewellery-and-art genre ("資産$/宝飾品・美術品"): valuables with their
// kind, title, author, owner, purchase, values, seller and appraiser.
// Amounts are stored as the card shows them.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"

namespace {

using namespace hrb::property;

// The focus stays where a search left it; the numbers keep a most in the
// walk, though no range is checked.
constexpr HrbAddressGroup kPlaceGroup = {30038, "購入先", 10, 21001, 30028, 29005, 30029, 30026, 29004, 30027,
    30010, 29002, false, true, kHrbStoredMoneyMax};
constexpr HrbAddressGroup kJudgeGroup = {30039, "評価先", 14, 21003, 30033, 29007, 30031, 30032, 29006, 30030,
    30011, 29003, false, true, kHrbStoredMoneyMax};

// The purchase and appraisal places are memos.
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Text(20005, "種別", 21010, 1).Field("Class", 20).Half(),
    Row::Text(20001, "名称", 21000, 2).Field("ArtName").Line(280),
    Row::Text(20002, "作者", 21007, 3).Field("Author").Line(280),
    Row::Person(20003, "名義", 18000, 4).Field("Name").Half(),
    Row::Date(20004, "購入日", 20014, 6, 5).Fields("PurchaseDay", "DayDivision").Short(),
    Row::Money(20007, "購入価格", 21002, 7, 20011, kHrbMoneyAsShown).Field("PurchaseMoney").Left(),
    Row::Money(21015, "時価", 21014, 8, 21016, kHrbMoneyAsShown).Field("CurrentPrice").Right(),
    Row::Money(20008, "評価額", 21009, 9, 20012, kHrbMoneyAsShown).Field("AmountAppraised").Half(),
    Row::Address(kPlaceGroup).Fields("PurchasePlace", "PTelNo", "PPostNo", "PAddress").As(HRB_MEMO).Line(80),
    Row::Address(kJudgeGroup).Fields("JudgmentPlace", "JTelNo", "JPostNo", "JAddress").As(HRB_MEMO).Line(80),
    Row::Memo(20010, "備考", 21004, 18).Field("Memo").Line(280),
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("資産$/宝飾品・美術品", "Property_Pa", "資産(美術品)モジュール", 20001, 20015,
            "PROPERTY_PA", "select * from property_pa where purchaseday between [FromDate] and [ToDate]");
    // The purchase day goes to the chronology under a name of its own; the
    // price's current sort place is the next row's.
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows,
        {.print = {{"購入日", 2, 7, 0, 6, 1, 0, 0, "美術品購入日", 2, 0},
             {"購入価格", 3, 8, 0, 0, 0, 0, 0, nullptr, 0, 8}}});
    spec.listGridId = 21008;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPlacedCard(103, kRows); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

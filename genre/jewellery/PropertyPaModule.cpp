// The jewellery-and-art genre ("資産$/宝飾品・美術品"): valuables with their
// kind, title, author, owner, purchase, values, seller and appraiser.
// Amounts are stored as the card shows them.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/engine/GenreEngine.h"
#include "platform/datetime/DateTime.h"

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

enum : int {
    IDC_CLASS = 21010,
    IDC_ARTNAME = 21000,
    IDC_AUTHOR = 21007,
    IDC_NAME = 18000,
    IDC_PURCHASEDAY = 20014,
    IDC_PURCHASEMONEY = 21002,
    IDC_CURRENTPRICE = 21014,
    IDC_APPRAISED = 21009,
    IDC_MEMO = 21004,
    IDC_LIST = 21008,
};

// The focus stays where a search left it; the numbers keep a most in the
// walk, though no range is checked.
constexpr double kStoredMax = 922337203685477.0;
constexpr HrbAddressGroup kPlaceGroup = {30038, "購入先", 10, 21001, 30028, 29005, 30029, 30026, 29004, 30027,
    30010, 29002, false, true, kStoredMax};
constexpr HrbAddressGroup kJudgeGroup = {30039, "評価先", 14, 21003, 30033, 29007, 30031, 30032, 29006, 30030,
    30011, 29003, false, true, kStoredMax};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    HRB_HALF_FIELD_LINE(20005, IDC_CLASS, 80),
    HRB_FIELD_LINE(20001, IDC_ARTNAME, 280),
    HRB_FIELD_LINE(20002, IDC_AUTHOR, 280),
    HRB_HALF_FIELD_LINE(20003, IDC_NAME, 80),
    LINE, GROUP, {20004, 140, 1, F}, {IDC_PURCHASEDAY, 80, 1, H}, CLOSE, GROUP, {0, 100, 1, SPACER_F}, CLOSE, CLOSE,
    LINE,
      GROUP, {20007, 140, 1, F}, {IDC_PURCHASEMONEY, 80, 1, H}, {20011, 20, 1, F}, CLOSE,
      GROUP, {21015, 140, 1, F}, {IDC_CURRENTPRICE, 80, 1, H}, {21016, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {20008, 140, 1, F}, {IDC_APPRAISED, 80, 1, H}, {20012, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    HRB_NAMED_ADDRESS_GROUP_FRAME(kPlaceGroup, 80),
    HRB_NAMED_ADDRESS_GROUP_FRAME(kJudgeGroup, 80),
    LINE, GROUP, {20010, 140, 1, F}, CLOSE, {IDC_MEMO, 280, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// Amounts grouped when selected and when pasted alike, an empty one empty.
constexpr HrbFieldFormat kMoney {nullptr, shownMoney, shownMoney};

// The purchase and appraisal places are memos.
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Text(20005, "種別", IDC_CLASS, 1).Field("Class", 20),
    Row::Text(20001, "名称", IDC_ARTNAME, 2).Field("ArtName"),
    Row::Text(20002, "作者", IDC_AUTHOR, 3).Field("Author"),
    Row::Person(20003, "名義", IDC_NAME, 4).Field("Name"),
    Row::Date(20004, "購入日", IDC_PURCHASEDAY, 6, 5).Fields("PurchaseDay", "DayDivision"),
    Row::Money(20007, "購入価格", IDC_PURCHASEMONEY, 7, 20011, kMoney).Field("PurchaseMoney"),
    Row::Money(21015, "時価", IDC_CURRENTPRICE, 8, 21016, kMoney).Field("CurrentPrice"),
    Row::Money(20008, "評価額", IDC_APPRAISED, 9, 20012, kMoney).Field("AmountAppraised"),
    Row::Address(kPlaceGroup).Fields("PurchasePlace", "PTelNo", "PPostNo", "PAddress").As(HRB_MEMO),
    Row::Address(kJudgeGroup).Fields("JudgmentPlace", "JTelNo", "JPostNo", "JAddress").As(HRB_MEMO),
    Row::Memo(20010, "備考", IDC_MEMO, 18).Field("Memo"),
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("資産$/宝飾品・美術品", "Property_Pa", "資産(美術品)モジュール", 20001, 20015);
    spec.chronologySql = "select * from property_pa where purchaseday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_PA";
    static const std::vector<st_HrbGenreField> fields = HrbRowFields(kRows);
    spec.tables.fields = fields.data();
    spec.tables.ctrlCodes = HrbCtrlCodes("4|4|4|2|6|1|4|4|4|4|4|4|4|4|4|4|4|5");
    // The purchase day goes to the chronology under a name of its own; the
    // price's current sort place is the next row's.
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(kRows,
        {{"購入日", 2, 7, 0, 6, 1, 0, 0, "美術品購入日", 2, 0},
            {"購入価格", 3, 8, 0, 0, 0, 0, 0, nullptr, 0, 8}});
    static const std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(kRows);
    spec.ctrlWalk = walk.data();
    spec.listGridId = IDC_LIST;
    spec.listColumns = HrbRowListColumns(kRows);
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbTableCard(103, kRows, kLayout); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

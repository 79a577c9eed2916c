// The other-assets genre ("資産$/その他"): valuables that fit no other asset
// genre, with owner, purchase date and place, price and current value.
// Amounts are stored as the card shows them.

#include "datectrl/HrbCalNorm.h"
#include "genre/assets/PropertyCard.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/engine/GenreEngine.h"
#include "platform/datetime/DateTime.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

enum : int {
    IDC_PRECIOUSNAME = 26037,
    IDC_NAME = 28042,
    IDC_PURCHASEDAY = 26035,
    IDC_PLACE = 26004,
    IDC_TEL = 26009,
    IDC_TELSEARCH = 26040,
    IDC_POST = 26014,
    IDC_POSTSEARCH = 26038,
    IDC_ADDRESS = 26019,
    IDC_PURCHASEMONEY = 26025,
    IDC_CURRENTPRICE = 26029,
    IDC_MEMO = 28043,
    IDC_LIST = 28048,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"PreciousName", HRB_TEXT, 50, 0},
    {"Name", HRB_TEXT, 50, 0},
    {"PurchaseDay", HRB_DATE, 0, 0},
    {"DayDivision", HRB_BOOLEAN, 0, 0},
    {"PurchasePlace", HRB_TEXT, 50, 0},
    {"PTelNo", HRB_TEXT, 20, 0},
    {"PPostNo", HRB_TEXT, 10, 0},
    {"PAddress", HRB_TEXT, 100, 0},
    {"PurchaseMoney", HRB_CURRENCY, 0, 0},
    {"CurrentPrice", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kNoRange = 0;
constexpr double kMoneyMax = 922337203685477.0;
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_PRECIOUSNAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_NAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_PURCHASEDAY, 1),
    {IDC_PLACE, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_ADDRESS_WALK(IDC_TEL, IDC_TELSEARCH, IDC_POST, IDC_POSTSEARCH, IDC_ADDRESS),
    {IDC_PURCHASEMONEY, 0x00A9, 0, 0, 0, kMoneyMax, 0, 0, 0, 0, 0, 0},
    {IDC_CURRENTPRICE, 0x00A9, 0, 0, 0, kMoneyMax, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28044, 140, 1, F}, {IDC_PRECIOUSNAME, 80, 1, H}, CLOSE,
      GROUP, {28046, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
    CLOSE,
    HRB_FIELD_LINE(26041, IDC_PURCHASEDAY, 400),
    LINE, {26050, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {IDC_PLACE, 80, 1, H}, CLOSE, CLOSE,
      LINE,
        GROUP, {26007, 80, 1, F}, {IDC_TEL, 124, 1, H}, {IDC_TELSEARCH, 20, 1, F}, CLOSE,
        GROUP, {26012, 80, 1, F}, {IDC_POST, 124, 1, H}, {IDC_POSTSEARCH, 20, 1, F}, CLOSE,
      CLOSE,
      LINE, GROUP, {26017, 80, 1, F}, {IDC_ADDRESS, 80, 1, H}, CLOSE, CLOSE,
    CLOSE, CLOSE,
    LINE,
      GROUP, {26023, 140, 1, F}, {IDC_PURCHASEMONEY, 80, 1, H}, {26031, 20, 1, F}, CLOSE,
      GROUP, {26027, 140, 1, F}, {IDC_CURRENTPRICE, 80, 1, H}, {26033, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {28047, 140, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

const HrbAddressGroup kPlaceGroup = {26050, "購入先", 5, IDC_PLACE, 26007, IDC_TEL, IDC_TELSEARCH, 26012,
    IDC_POST, IDC_POSTSEARCH, 26017, IDC_ADDRESS};

class CHrbPropertyEtcModFormView final : public CHrbPropertyCard
{
public:
    CHrbPropertyEtcModFormView()
        : CHrbPropertyCard(101)
    {
        AddTexts({{28044, "名称", 1, IDC_PRECIOUSNAME}, {28046, "名義", 2, IDC_NAME, TextKind::Person}});
        AddStatic(26041, QStringLiteral("購入日"));
        BindDate(3, 4, AddDateControl<CHrbCalNorm>(IDC_PURCHASEDAY));
        AddAddressGroup(kPlaceGroup);
        AddStatic(26023, QStringLiteral("購入価格"));
        QLineEdit *purchaseMoney = AddEdit(IDC_PURCHASEMONEY, true);
        AddStatic(26031, QStringLiteral("円"));
        AddStatic(26027, QStringLiteral("時価"));
        QLineEdit *currentPrice = AddEdit(IDC_CURRENTPRICE, true);
        AddStatic(26033, QStringLiteral("円"));
        AddStatic(28047, QStringLiteral("備考"));
        BindField(11, AddMemo(IDC_MEMO));
        for (QLineEdit *money : {purchaseMoney, currentPrice})
            SetMoneyEdit(money);
        BindField(9, purchaseMoney, kMoneyAsShown);
        BindField(10, currentPrice, kMoneyAsShown);
        FinishCard(kLayout);
    }
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("資産$/その他", "PROPERTY_ETC", "資産（その他）モジュール", 26034, 26058);
    // No part of the program runs it; it names the genre's own date.
    spec.chronologySql = "select * from PROPERTY_ETC where PurchaseDay between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_ETC";
    spec.tables.fields = kFields;
    // One column per field but the display choice.
    spec.tables.ctrlFields = {"PreciousName", "Name", "PurchaseDay", "PurchasePlace", "PTelNo", "PPostNo",
        "PAddress", "PurchaseMoney", "CurrentPrice", "Memo"};
    spec.tables.ctrlCodes = HrbCtrlCodes("4|2|7|4|4|4|4|4|4|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"名称", 1, 2}, {"名義", 1, 3},
        {"購入日", 2, 4, 0, 5}, {"購入先", 1, 6}, {"購入先電話番号", 1, 7}, {"購入先郵便番号", 1, 8},
        {"購入先住所", 1, 9}, {"購入価格", 3, 10}, {"時価", 3, 11}, {"備考", 1, 12, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.rowNumberAlignment = 6;
    // An empty amount stays empty in the list.
    const auto money = [](int field) {
        return HrbListColumn {HrbListKind::Formatted, field, 0, 6, shownMoney};
    };
    spec.listColumns = {HrbTextColumn(1), HrbTextColumn(2), {HrbListKind::EraDate, 4, 3, 3}, HrbTextColumn(5),
        HrbTextColumn(6), HrbTextColumn(7), HrbTextColumn(8), money(9), money(10), HrbTextColumn(11)};
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPropertyEtcModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

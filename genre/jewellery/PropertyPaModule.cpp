// The jewellery-and-art genre ("資産$/宝飾品・美術品"): valuables with their
// kind, title, author, owner, purchase, values, seller and appraiser.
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
    IDC_CLASS = 21010,
    IDC_ARTNAME = 21000,
    IDC_AUTHOR = 21007,
    IDC_NAME = 18000,
    IDC_PURCHASEDAY = 20014,
    IDC_PURCHASEMONEY = 21002,
    IDC_CURRENTPRICE = 21014,
    IDC_APPRAISED = 21009,
    IDC_PLACE = 21001,
    IDC_P_TEL = 29005,
    IDC_P_TELSEARCH = 30029,
    IDC_P_POST = 29004,
    IDC_P_POSTSEARCH = 30027,
    IDC_P_ADDRESS = 29002,
    IDC_JUDGE = 21003,
    IDC_J_TEL = 29007,
    IDC_J_TELSEARCH = 30031,
    IDC_J_POST = 29006,
    IDC_J_POSTSEARCH = 30030,
    IDC_J_ADDRESS = 29003,
    IDC_MEMO = 21004,
    IDC_LIST = 21008,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Class", HRB_TEXT, 20, 0},
    {"ArtName", HRB_TEXT, 50, 0},
    {"Author", HRB_TEXT, 50, 0},
    {"Name", HRB_TEXT, 50, 0},
    {"DayDivision", HRB_BOOLEAN, 0, 0},
    {"PurchaseDay", HRB_DATE, 0, 0},
    {"PurchaseMoney", HRB_CURRENCY, 0, 0},
    {"CurrentPrice", HRB_CURRENCY, 0, 0},
    {"AmountAppraised", HRB_CURRENCY, 0, 0},
    {"PurchasePlace", HRB_MEMO, 0, 0},
    {"PTelNo", HRB_TEXT, 20, 0},
    {"PPostNo", HRB_TEXT, 10, 0},
    {"PAddress", HRB_TEXT, 100, 0},
    {"JudgmentPlace", HRB_MEMO, 0, 0},
    {"JTelNo", HRB_TEXT, 20, 0},
    {"JPostNo", HRB_TEXT, 10, 0},
    {"JAddress", HRB_TEXT, 100, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kNoRange = 0;
constexpr double kCurrencyMax = 922337203685477.625;
constexpr double kStoredMax = 922337203685477.0; // kept, but no range is checked
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_CLASS, 0x0004, 20, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_ARTNAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_AUTHOR, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_NAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_PURCHASEDAY, 1),
    {IDC_PURCHASEMONEY, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_CURRENTPRICE, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_APPRAISED, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_PLACE, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_P_TEL, 0x0085, 20, 0, 0, kStoredMax, 0, 0, 0, 0, 0, 0},
    {IDC_P_TELSEARCH, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_P_POST, 0x0085, 10, 0, 0, kStoredMax, 0, 0, 0, 0, 0, 0},
    {IDC_P_POSTSEARCH, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_P_ADDRESS, 0x0004, 100, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_JUDGE, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_J_TEL, 0x0085, 20, 0, 0, kStoredMax, 0, 0, 0, 0, 0, 0},
    {IDC_J_TELSEARCH, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_J_POST, 0x0085, 10, 0, 0, kStoredMax, 0, 0, 0, 0, 0, 0},
    {IDC_J_POSTSEARCH, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_J_ADDRESS, 0x0004, 100, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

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
    LINE, {30038, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {IDC_PLACE, 280, 1, H}, CLOSE, CLOSE,
      HRB_ADDRESS_FRAME_ROWS(30028, IDC_P_TEL, IDC_P_TELSEARCH,
          30026, IDC_P_POST, IDC_P_POSTSEARCH, 30010, IDC_P_ADDRESS, 80),
    CLOSE, CLOSE,
    LINE, {30039, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {IDC_JUDGE, 280, 1, H}, CLOSE, CLOSE,
      HRB_ADDRESS_FRAME_ROWS(30033, IDC_J_TEL, IDC_J_TELSEARCH,
          30032, IDC_J_POST, IDC_J_POSTSEARCH, 30011, IDC_J_ADDRESS, 80),
    CLOSE, CLOSE,
    LINE, GROUP, {20010, 140, 1, F}, CLOSE, {IDC_MEMO, 280, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The focus stays where a search left it.
const HrbAddressGroup kPlaceGroup = {30038, "購入先", 10, IDC_PLACE, 30028, IDC_P_TEL, IDC_P_TELSEARCH, 30026,
    IDC_P_POST, IDC_P_POSTSEARCH, 30010, IDC_P_ADDRESS, false, true};
const HrbAddressGroup kJudgeGroup = {30039, "評価先", 14, IDC_JUDGE, 30033, IDC_J_TEL, IDC_J_TELSEARCH, 30032,
    IDC_J_POST, IDC_J_POSTSEARCH, 30011, IDC_J_ADDRESS, false, true};
// Amounts grouped when selected and when pasted alike, an empty one empty.
constexpr HrbFieldFormat kMoney {nullptr, shownMoney, shownMoney};

class CHrbPropertyPaModFormView final : public CHrbPropertyCard
{
public:
    CHrbPropertyPaModFormView()
        : CHrbPropertyCard(103)
    {
        AddTexts({{20005, "種別", 1, IDC_CLASS}, {20001, "名称", 2, IDC_ARTNAME},
            {20002, "作者", 3, IDC_AUTHOR}, {20003, "名義", 4, IDC_NAME, TextKind::Person}});
        AddStatic(20004, QStringLiteral("購入日"));
        BindDate(6, 5, AddDateControl<CHrbCalNorm>(IDC_PURCHASEDAY));
        AddStatic(20007, QStringLiteral("購入価格"));
        QLineEdit *purchaseMoney = AddEdit(IDC_PURCHASEMONEY, true);
        AddStatic(20011, QStringLiteral("円"));
        AddStatic(21015, QStringLiteral("時価"));
        QLineEdit *currentPrice = AddEdit(IDC_CURRENTPRICE, true);
        AddStatic(21016, QStringLiteral("円"));
        AddStatic(20008, QStringLiteral("評価額"));
        QLineEdit *appraised = AddEdit(IDC_APPRAISED, true);
        AddStatic(20012, QStringLiteral("円"));
        AddAddressGroup(kPlaceGroup);
        AddAddressGroup(kJudgeGroup);
        AddStatic(20010, QStringLiteral("備考"));
        BindField(18, AddMemo(IDC_MEMO));

        int field = 7;
        for (QLineEdit *money : {purchaseMoney, currentPrice, appraised}) {
            SetMoneyEdit(money);
            BindField(field++, money, kMoney);
        }
        FinishCard(kLayout);
    }
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("資産$/宝飾品・美術品", "Property_Pa", "資産(美術品)モジュール", 20001, 20015);
    spec.chronologySql = "select * from property_pa where purchaseday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_PA";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("4|4|4|2|6|1|4|4|4|4|4|4|4|4|4|4|4|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"種別", 1, 2}, {"名称", 1, 3},
        {"作者", 1, 4}, {"名義", 1, 5}, {"購入日", 2, 7, 0, 6, 1, 0, 0, "美術品購入日", 2, 0},
        {"購入価格", 3, 8, 0, 0, 0, 0, 0, nullptr, 0, 8}, {"時価", 3, 9}, {"評価額", 3, 10},
        {"購入先", 1, 11}, {"購入先電話番号", 1, 12}, {"購入先郵便番号", 1, 13}, {"購入先住所", 1, 14},
        {"評価先", 1, 15}, {"評価先電話番号", 1, 16}, {"評価先郵便番号", 1, 17}, {"評価先住所", 1, 18},
        {"備考", 1, 19, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.listColumns = {HrbTextColumn(1), HrbTextColumn(2), HrbTextColumn(3), HrbTextColumn(4),
        {HrbListKind::EraDate, 5, 6, 3}, moneyColumn(7), moneyColumn(8), moneyColumn(9)};
    spec.listColumns += HrbTextColumns(10, 18);
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPropertyPaModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

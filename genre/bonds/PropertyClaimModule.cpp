// The bonds genre ("資産$/債券"): bonds with their holder, kind, purchase and
// redemption dates, number, price and current value. Amounts are stored as
// the card shows them.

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

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"PurchaseDayDivision", HRB_BOOLEAN, 0, 0},
    {"PurchaseDay", HRB_DATE, 0, 0},
    {"ClaimClass", HRB_TEXT, 50, 0},
    {"RedemptionDayDivision", HRB_BOOLEAN, 0, 0},
    {"RedemptionDay", HRB_DATE, 0, 0},
    {"PropertyNo", HRB_TEXT, 20, 0},
    {"PurchaseMoney", HRB_CURRENCY, 0, 0},
    {"CurrentPrice", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kNoRange = 0;
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_NAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_PURCHASEDAY, 1),
    {IDC_CLASS, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_REDEMPTIONDAY, 2),
    {IDC_NUMBER, 0x0085, 20, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_PURCHASEMONEY, 0x00A9, 0, 0, 0, 922337203685477.625, 0, 0, 0, 0, 0, 0},
    {IDC_CURRENTPRICE, 0x00A9, 15, 0, 0, 922337203685477.0, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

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

class CHrbPropertyClaimModFormView final : public CHrbPropertyCard
{
public:
    CHrbPropertyClaimModFormView()
        : CHrbPropertyCard(103)
    {
        AddStatic(21000, QStringLiteral("名義"));
        BindField(1, AddCombo(IDC_NAME, {}, true));
        AddStatic(21001, QStringLiteral("購入日"));
        BindDate(3, 2, AddDateControl<CHrbCalNorm>(IDC_PURCHASEDAY));
        AddStatic(21003, QStringLiteral("債券種別"));
        BindField(4,
            AddCombo(IDC_CLASS,
                {QStringLiteral("国債"), QStringLiteral("政府関係機関債"), QStringLiteral("地方債"),
                    QStringLiteral("社債"), QStringLiteral("金融債"), QStringLiteral("外債")},
                false));
        AddStatic(21006, QStringLiteral("償還日"));
        BindDate(6, 5, AddDateControl<CHrbCalNorm>(IDC_REDEMPTIONDAY));
        AddStatic(21007, QStringLiteral("債券番号"));
        BindField(7, AddEdit(IDC_NUMBER, false));
        AddStatic(21011, QStringLiteral("購入価格"));
        QLineEdit *purchaseMoney = AddEdit(IDC_PURCHASEMONEY, true);
        AddStatic(21013, QStringLiteral("円"));
        AddStatic(21015, QStringLiteral("時価"));
        QLineEdit *currentPrice = AddEdit(IDC_CURRENTPRICE, true);
        AddStatic(21016, QStringLiteral("円"));
        AddStatic(21012, QStringLiteral("備考"));
        BindField(10, AddMemo(IDC_MEMO));
        SetMoneyEdit(purchaseMoney);
        SetMoneyEdit(currentPrice);
        BindField(8, purchaseMoney, kMoneyAsShown);
        BindField(9, currentPrice, kMoneyAsShown);
        FinishCard(kLayout);
    }
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("資産$/債券", "Property_Claim", "資産(債券)モジュール", 21000, 21020);
    spec.chronologySql = "select * from property_claim where purchaseday between [FromDate] and [ToDate] or "
                         "redemptionday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_CLAIM";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("2|6|1|4|6|1|4|4|4|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"名義", 1, 2}, {"購入日", 2, 4, 0, 3, 1},
        {"債券種別", 1, 5}, {"償還日", 2, 7, 0, 6, 1}, {"債券番号", 1, 8}, {"購入価格", 3, 9},
        {"時価", 3, 10}, {"備考", 1, 11, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.listColumns = {HrbTextColumn(1), {HrbListKind::EraDate, 2, 3, 3}, HrbTextColumn(4),
        {HrbListKind::EraDate, 5, 6, 3}, HrbTextColumn(7), moneyColumn(8), moneyColumn(9), HrbTextColumn(10)};
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPropertyClaimModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

// The land genre ("資産$/土地"): the household's plots with their owner,
// purchase, value, location, seller and planning details.

#include "genre/assets/PurchaseCard.h"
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
    IDC_PURCHASEMONEY = 21011,
    IDC_CURRENTPRICE = 24042,
    IDC_LOC_TEL = 24034,
    IDC_LOC_TELSEARCH = 24035,
    IDC_LOC_POST = 24030,
    IDC_LOC_POSTSEARCH = 24031,
    IDC_LOC_ADDRESS = 24032,
    IDC_SELLER = 24052,
    IDC_SELLER_TEL = 24040,
    IDC_SELLER_TELSEARCH = 24041,
    IDC_SELLER_POST = 24037,
    IDC_SELLER_POSTSEARCH = 24038,
    IDC_SELLER_ADDRESS = 24039,
    IDC_AREA = 21002,
    IDC_CLASSLAND = 21012,
    IDC_USEAREA = 21013,
    IDC_COVERAGE = 21014,
    IDC_FLOORRATIO = 21015,
    IDC_SITERIGHT = 21016,
    IDC_CONDITIONS = 21017,
    IDC_PRESENT = 21018,
    IDC_ROAD = 21003,
    IDC_PRIVATEROAD = 21007,
    IDC_SPECIAL = 21004,
    IDC_TAX = 21009,
    IDC_MEMO = 21005,
    IDC_LIST = 24054,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    HRB_PURCHASE_FIELDS("PurchaseName"),
    // Areas and ratios are 8-byte reals: the card takes twelve digits and
    // four decimals, more than a 4-byte real holds. A file that has them as
    // 4-byte reals keeps them so.
    {"PurchaseArea", HRB_DOUBLE, 0, 0},
    {"ClassLand", HRB_TEXT, 50, 0},
    {"UseArea", HRB_TEXT, 50, 0},
    {"BuildingCoverage", HRB_DOUBLE, 0, 0},
    {"FloorAreaRatio", HRB_DOUBLE, 0, 0},
    {"SiteRight", HRB_TEXT, 50, 0},
    {"ConstructionConditions", HRB_TEXT, 50, 0},
    {"PresentCondition", HRB_TEXT, 50, 0},
    {"ConnectionRoad", HRB_DOUBLE, 0, 0},
    {"PrivateRoadArea", HRB_DOUBLE, 0, 0},
    {"Special", HRB_MEMO, 0, 0},
    {"MunicipalPropertyTax", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kNoRange = 0;
constexpr double kCurrencyMax = 922337203685477.625;
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_NAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_PURCHASEDAY, 1),
    {IDC_PURCHASEMONEY, 0x00A9, 0, 0, -kCurrencyMax, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_CURRENTPRICE, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    HRB_ADDRESS_WALK(IDC_LOC_TEL, IDC_LOC_TELSEARCH, IDC_LOC_POST, IDC_LOC_POSTSEARCH, IDC_LOC_ADDRESS),
    {IDC_SELLER, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_ADDRESS_WALK(IDC_SELLER_TEL, IDC_SELLER_TELSEARCH, IDC_SELLER_POST,
        IDC_SELLER_POSTSEARCH, IDC_SELLER_ADDRESS),
    {IDC_AREA, 0x0089, 0, 0, 0, 377863000000.0, 0, 0, 0, 0, 0, 0},
    {IDC_CLASSLAND, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_USEAREA, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_COVERAGE, 0x0089, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0},
    {IDC_FLOORRATIO, 0x0089, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0},
    {IDC_SITERIGHT, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_CONDITIONS, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_PRESENT, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_ROAD, 0x0089, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0},
    {IDC_PRIVATEROAD, 0x0089, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0},
    {IDC_SPECIAL, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_TAX, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

const st_Layout_Infomation kLayout[] = {
    HRB_HALF_FIELD_LINE(24000, IDC_NAME, 80),
    LINE, GROUP, {24001, 140, 1, F}, {IDC_PURCHASEDAY, 80, 1, H}, CLOSE, GROUP, {0, 100, 1, SPACER_F}, CLOSE, CLOSE,
    LINE,
      GROUP, {24004, 140, 1, F}, {IDC_PURCHASEMONEY, 80, 1, H}, {24018, 20, 1, F}, CLOSE,
      GROUP, {24050, 140, 1, F}, {IDC_CURRENTPRICE, 80, 1, H}, {24051, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, {30039, 0, 0, LI_FRAME | LI_OPEN},
      HRB_ADDRESS_FRAME_ROWS(24045, IDC_LOC_TEL, IDC_LOC_TELSEARCH,
          24043, IDC_LOC_POST, IDC_LOC_POSTSEARCH, 24044, IDC_LOC_ADDRESS, 80),
    CLOSE, CLOSE,
    LINE, {30038, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {IDC_SELLER, 280, 1, H}, CLOSE, CLOSE,
      HRB_ADDRESS_FRAME_ROWS(24049, IDC_SELLER_TEL, IDC_SELLER_TELSEARCH,
          24047, IDC_SELLER_POST, IDC_SELLER_POSTSEARCH, 24048, IDC_SELLER_ADDRESS, 80),
    CLOSE, CLOSE,
    LINE, GROUP, {24003, 140, 1, F}, {IDC_AREA, 80, 1, H}, {24017, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    HRB_FIELD_LINE(24005, IDC_CLASSLAND, 80),
    HRB_FIELD_LINE(24006, IDC_USEAREA, 80),
    LINE,
      GROUP, {24007, 140, 1, F}, {IDC_COVERAGE, 80, 1, H}, {24019, 20, 1, F}, CLOSE,
      GROUP, {24008, 140, 1, F}, {IDC_FLOORRATIO, 80, 1, H}, {24020, 20, 1, F}, CLOSE,
    CLOSE,
    HRB_FIELD_LINE(24009, IDC_SITERIGHT, 80),
    HRB_FIELD_LINE(24010, IDC_CONDITIONS, 80),
    HRB_FIELD_LINE(24011, IDC_PRESENT, 80),
    LINE,
      GROUP, {24012, 140, 1, F}, {IDC_ROAD, 80, 1, H}, {24021, 20, 1, F}, CLOSE,
      GROUP, {24013, 140, 1, F}, {IDC_PRIVATEROAD, 80, 1, H}, {24022, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {24014, 140, 1, F}, CLOSE, {IDC_SPECIAL, 80, 5, LI_CONTROL}, CLOSE,
    LINE, GROUP, {24015, 140, 1, F}, {IDC_TAX, 80, 1, H}, {24023, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {24016, 140, 1, F}, CLOSE, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The location's telephone search puts the number found in place.
const HrbAddressGroup kLocationGroup = {30039, "所在地", 6, 0, 24045, IDC_LOC_TEL, IDC_LOC_TELSEARCH, 24043,
    IDC_LOC_POST, IDC_LOC_POSTSEARCH, 24044, IDC_LOC_ADDRESS, true};
const HrbAddressGroup kSellerGroup = {30038, "購入先", 9, IDC_SELLER, 24049, IDC_SELLER_TEL,
    IDC_SELLER_TELSEARCH, 24047, IDC_SELLER_POST, IDC_SELLER_POSTSEARCH, 24048, IDC_SELLER_ADDRESS};
const HrbPurchaseHeader kHeader = {24000, IDC_NAME, 24001, IDC_PURCHASEDAY, 24004, IDC_PURCHASEMONEY, 24018,
    24050, IDC_CURRENTPRICE, 24051, kLocationGroup, kSellerGroup};

class CHrbPropertyPlaceModFormView final : public hrb::property::CHrbPurchaseCard
{
public:
    CHrbPropertyPlaceModFormView()
        : CHrbPurchaseCard(103)
    {
        const auto [purchaseMoney, currentPrice] = AddPurchaseHeader(kHeader);

        AddStatic(24003, QStringLiteral("購入面積"));
        QLineEdit *area = AddEdit(IDC_AREA, true);
        AddStatic(24017, QStringLiteral("㎡"));
        AddStatic(24005, QStringLiteral("地目"));
        BindField(14,
            AddCombo(IDC_CLASSLAND,
                {QStringLiteral("田"), QStringLiteral("畑"), QStringLiteral("宅地"), QStringLiteral("沼地"),
                    QStringLiteral("山林"), QStringLiteral("原野"), QStringLiteral("雑種地")},
                false));
        AddStatic(24006, QStringLiteral("用途地域"));
        BindField(15,
            AddCombo(IDC_USEAREA,
                {QStringLiteral("第１種低層住居専用地域"), QStringLiteral("第２種低層住居専用地域"),
                    QStringLiteral("第１種中高層住居専用地域"), QStringLiteral("第２種中高層住居専用地域"),
                    QStringLiteral("第１種住居地域"), QStringLiteral("第２種住居地域"),
                    QStringLiteral("準住居地域"), QStringLiteral("近隣商業地域"), QStringLiteral("商業地域"),
                    QStringLiteral("準工業地域"), QStringLiteral("工業地域"), QStringLiteral("工業専用地域")},
                false));
        AddStatic(24007, QStringLiteral("建ぺい率"));
        QLineEdit *coverage = AddEdit(IDC_COVERAGE, true);
        AddStatic(24019, QStringLiteral("％"));
        AddStatic(24008, QStringLiteral("容積率"));
        QLineEdit *floorRatio = AddEdit(IDC_FLOORRATIO, true);
        AddStatic(24020, QStringLiteral("％"));
        AddStatic(24009, QStringLiteral("敷地権利"));
        BindField(18,
            AddCombo(IDC_SITERIGHT,
                {QStringLiteral("所有権"), QStringLiteral("地上権"), QStringLiteral("賃借権"),
                    QStringLiteral("借地権")},
                false));
        AddStatic(24010, QStringLiteral("建築条件"));
        BindField(19, AddCombo(IDC_CONDITIONS, {QStringLiteral("有"), QStringLiteral("無")}, false));
        AddStatic(24011, QStringLiteral("現況"));
        BindField(20, AddEdit(IDC_PRESENT, false));
        AddStatic(24012, QStringLiteral("接道幅"));
        QLineEdit *road = AddEdit(IDC_ROAD, true);
        AddStatic(24021, QStringLiteral("ｍ"));
        AddStatic(24013, QStringLiteral("私道面積"));
        QLineEdit *privateRoad = AddEdit(IDC_PRIVATEROAD, true);
        AddStatic(24022, QStringLiteral("㎡"));
        AddStatic(24014, QStringLiteral("特記事項"));
        BindField(23, AddMemo(IDC_SPECIAL));
        AddStatic(24015, QStringLiteral("固定資産税"));
        QLineEdit *tax = AddEdit(IDC_TAX, true);
        AddStatic(24023, QStringLiteral("円"));
        AddStatic(24016, QStringLiteral("備考"));
        BindField(25, AddMemo(IDC_MEMO));

        BindMoney(4, purchaseMoney, kMoneyField);
        BindMoney(24, tax, kMoneyField);
        BindMoney(5, currentPrice, kMoneyField);
        BindNumber(21, road, 5, kFourDecimalsField);
        BindNumber(22, privateRoad, 5, kFourDecimalsField);
        BindNumber(13, area, 12, kFourDecimalsField);
        BindNumber(16, coverage, 3, kFourDecimalsField);
        BindNumber(17, floorRatio, 5, kFourDecimalsField);
        FinishCard(kLayout);
    }
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("資産$/土地", "Property_Place", "資産(土地)モジュール", 24000, 24024);
    spec.chronologySql = "select * from property_place where purchaseday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_PLACE";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("2|6|1|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|5|4|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"名義", 1, 2}, {"購入日", 2, 4, 0, 3, 1},
        {"購入価格", 3, 5}, {"時価", 3, 6}, {"所在地電話番号", 1, 7}, {"所在地郵便番号", 1, 8},
        {"所在地", 1, 9}, {"購入先", 1, 10}, {"購入先電話番号", 1, 11}, {"購入先郵便番号", 1, 12},
        {"購入先住所", 1, 13}, {"面積", 4, 14}, {"地目", 1, 15}, {"用途地域", 1, 16}, {"建ぺい率", 4, 17},
        {"容積率", 4, 18}, {"敷地権利", 1, 19}, {"建築条件", 1, 20}, {"現況", 1, 21}, {"接道幅", 4, 22},
        {"私道面積", 4, 23}, {"特記事項", 1, 24, 1}, {"固定資産税", 3, 25}, {"備考", 1, 26, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.listColumns = {HrbTextColumn(1), {HrbListKind::EraDate, 2, 3, 3}, moneyColumn(4), moneyColumn(5)};
    spec.listColumns += HrbTextColumns(6, 12);
    spec.listColumns += {numberColumn(13), HrbTextColumn(14), HrbTextColumn(15), numberColumn(16),
        numberColumn(17), HrbTextColumn(18), HrbTextColumn(19), HrbTextColumn(20), numberColumn(21),
        numberColumn(22), HrbTextColumn(23), moneyColumn(24), HrbTextColumn(25)};
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPropertyPlaceModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

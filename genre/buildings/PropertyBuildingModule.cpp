// The buildings genre ("資産$/建物"): the household's buildings with their
// owner, purchase, value, location, seller, floor area and structure. The
// card's texts are stored as the card shows them.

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
    IDC_PURCHASEDAY = 22044,
    IDC_PURCHASEMONEY = 21002,
    IDC_CURRENTPRICE = 22022,
    IDC_LOC_TEL = 22031,
    IDC_LOC_TELSEARCH = 22032,
    IDC_LOC_POST = 22026,
    IDC_LOC_POSTSEARCH = 22027,
    IDC_LOC_ADDRESS = 22029,
    IDC_SELLER = 22033,
    IDC_SELLER_TEL = 22037,
    IDC_SELLER_TELSEARCH = 22038,
    IDC_SELLER_POST = 22034,
    IDC_SELLER_POSTSEARCH = 22035,
    IDC_SELLER_ADDRESS = 22036,
    IDC_FLOORAREA = 21014,
    IDC_ROOMS = 21012,
    IDC_YEAR = 21003,
    IDC_COVERAGE = 21007,
    IDC_FLOORRATIO = 21009,
    IDC_STRUCTURE = 21005,
    IDC_TAX = 21010,
    IDC_MEMO = 21004,
    IDC_LIST = 22045,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    HRB_PURCHASE_FIELDS("PurchaseArea"),
    // 8-byte reals, as on the land card (older files keep 4-byte ones).
    {"TotalFloorArea", HRB_DOUBLE, 0, 0},
    {"RoomArrangement", HRB_TEXT, 50, 0},
    {"ConstructionYear", HRB_LONG, 0, 0},
    {"BuildingCoverage", HRB_DOUBLE, 0, 0},
    {"FloorAreaRatio", HRB_DOUBLE, 0, 0},
    {"Structure", HRB_TEXT, 50, 0},
    {"MunicipalPropertyTax", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kNoRange = 0;
constexpr double kCurrencyMax = 922337203685477.625;
// Only the year of construction is a whole number (0x0040): the floor area
// and the two ratios keep four decimals, which the check would refuse.
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_NAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_PURCHASEDAY, 1),
    {IDC_PURCHASEMONEY, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_CURRENTPRICE, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    HRB_ADDRESS_WALK(IDC_LOC_TEL, IDC_LOC_TELSEARCH, IDC_LOC_POST, IDC_LOC_POSTSEARCH, IDC_LOC_ADDRESS),
    {IDC_SELLER, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_ADDRESS_WALK(IDC_SELLER_TEL, IDC_SELLER_TELSEARCH, IDC_SELLER_POST,
        IDC_SELLER_POSTSEARCH, IDC_SELLER_ADDRESS),
    {IDC_FLOORAREA, 0x0089, 0, 0, 0, 10000000, 0, 0, 0, 0, 0, 0},
    {IDC_ROOMS, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_YEAR, 0x00C9, 10, 0, 0, 2147483647.0, 0, 0, 0, 0, 0, 0},
    {IDC_COVERAGE, 0x0089, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0},
    {IDC_FLOORRATIO, 0x0089, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0},
    {IDC_STRUCTURE, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_TAX, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

const st_Layout_Infomation kLayout[] = {
    HRB_HALF_FIELD_LINE(22000, IDC_NAME, 80),
    HRB_FIELD_LINE(22001, IDC_PURCHASEDAY, 280),
    LINE,
      GROUP, {22002, 140, 1, F}, {IDC_PURCHASEMONEY, 80, 1, H}, {22012, 20, 1, F}, CLOSE,
      GROUP, {22021, 140, 1, F}, {IDC_CURRENTPRICE, 80, 1, H}, {22023, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, {30039, 0, 0, LI_FRAME | LI_OPEN},
      HRB_ADDRESS_FRAME_ROWS(22030, IDC_LOC_TEL, IDC_LOC_TELSEARCH,
          22025, IDC_LOC_POST, IDC_LOC_POSTSEARCH, 22028, IDC_LOC_ADDRESS, 80),
    CLOSE, CLOSE,
    LINE, {30038, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {IDC_SELLER, 280, 1, H}, CLOSE, CLOSE,
      HRB_ADDRESS_FRAME_ROWS(22042, IDC_SELLER_TEL, IDC_SELLER_TELSEARCH,
          22040, IDC_SELLER_POST, IDC_SELLER_POSTSEARCH, 22041, IDC_SELLER_ADDRESS, 280),
    CLOSE, CLOSE,
    LINE, GROUP, {22004, 140, 1, F}, {IDC_FLOORAREA, 80, 1, H}, {22013, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    HRB_FIELD_LINE(22005, IDC_ROOMS, 280),
    LINE,
      GROUP, {22006, 140, 1, F}, {IDC_YEAR, 80, 1, H}, CLOSE,
      GROUP, {22007, 140, 1, F}, {IDC_COVERAGE, 80, 1, H}, {22014, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {22008, 140, 1, F}, {IDC_FLOORRATIO, 80, 1, H}, {22015, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    HRB_FIELD_LINE(22009, IDC_STRUCTURE, 280),
    LINE, GROUP, {22010, 140, 1, F}, {IDC_TAX, 80, 1, H}, {22016, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {22011, 140, 1, F}, CLOSE, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The year of construction when its edit loses the focus: grouping commas
// and leading zeros go. Anything else that is not a digit leaves the text as
// typed, for the check before a write to refuse.
QString yearRule(const QString &text)
{
    if (text == QLatin1String("0"))
        return text;
    QString plain = text;
    plain.remove(u',');
    qsizetype first = 0;
    while (first < plain.size() && plain[first] == u'0')
        ++first;
    plain = plain.mid(first);
    if (!text.isEmpty() && plain.isEmpty())
        plain = QStringLiteral("0");
    const bool digitsOnly
        = std::all_of(plain.begin(), plain.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return plain != text && digitsOnly ? plain : text;
}

// Both telephone searches put the number found in place.
const HrbAddressGroup kLocationGroup = {30039, "所在地", 6, 0, 22030, IDC_LOC_TEL, IDC_LOC_TELSEARCH, 22025,
    IDC_LOC_POST, IDC_LOC_POSTSEARCH, 22028, IDC_LOC_ADDRESS, true};
const HrbAddressGroup kSellerGroup = {30038, "購入先", 9, IDC_SELLER, 22042, IDC_SELLER_TEL,
    IDC_SELLER_TELSEARCH, 22040, IDC_SELLER_POST, IDC_SELLER_POSTSEARCH, 22041, IDC_SELLER_ADDRESS, true};
const HrbPurchaseHeader kHeader = {22000, IDC_NAME, 22001, IDC_PURCHASEDAY, 22002, IDC_PURCHASEMONEY, 22012,
    22021, IDC_CURRENTPRICE, 22023, kLocationGroup, kSellerGroup};

// Every text is stored as the card shows it.
class CHrbPropertyBuildingModFormView final : public hrb::property::CHrbPurchaseCard
{
public:
    CHrbPropertyBuildingModFormView()
        : CHrbPurchaseCard(103)
    {
        const auto [purchaseMoney, currentPrice] = AddPurchaseHeader(kHeader);

        AddStatic(22004, QStringLiteral("延床面積"));
        QLineEdit *floorArea = AddEdit(IDC_FLOORAREA, true);
        AddStatic(22013, QStringLiteral("㎡"));
        AddStatic(22005, QStringLiteral("間取り"));
        BindField(14, AddEdit(IDC_ROOMS, false));
        AddStatic(22006, QStringLiteral("建築年"));
        QLineEdit *year = AddEdit(IDC_YEAR, true);
        BindField(15, year);
        AddStatic(22007, QStringLiteral("建ぺい率"));
        QLineEdit *coverage = AddEdit(IDC_COVERAGE, true);
        AddStatic(22014, QStringLiteral("％"));
        AddStatic(22008, QStringLiteral("容積率"));
        QLineEdit *floorRatio = AddEdit(IDC_FLOORRATIO, true);
        AddStatic(22015, QStringLiteral("％"));
        AddStatic(22009, QStringLiteral("構造"));
        BindField(18,
            AddCombo(IDC_STRUCTURE,
                {QStringLiteral("木造"), QStringLiteral("鉄筋コンクリート"), QStringLiteral("鉄骨"),
                    QStringLiteral("プレハブ")},
                false));
        AddStatic(22010, QStringLiteral("固定資産税"));
        QLineEdit *tax = AddEdit(IDC_TAX, true);
        AddStatic(22016, QStringLiteral("円"));
        AddStatic(22011, QStringLiteral("備考"));
        BindField(20, AddMemo(IDC_MEMO));

        BindMoney(4, purchaseMoney, kMoneyAsShown);
        BindMoney(5, currentPrice, kMoneyAsShown);
        BindMoney(19, tax, kMoneyAsShown);
        BindNumber(13, floorArea, 8, kFourDecimalsAsShown);
        BindNumber(16, coverage, 3, kFourDecimalsAsShown);
        BindNumber(17, floorRatio, 5, kFourDecimalsAsShown);
        SetKillFocusRule(year, yearRule);
        FinishCard(kLayout);
    }
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("資産$/建物", "Property_Building", "資産(建物)モジュール", 21015, 21016);
    spec.chronologySql = "select * from property_building where purchaseday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_BUILDING";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("2|6|1|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"名義", 1, 2}, {"購入日", 2, 4, 0, 3, 1},
        {"購入価格", 3, 5}, {"時価", 3, 6}, {"所在地電話番号", 1, 7}, {"所在地郵便番号", 1, 8},
        {"所在地", 1, 9}, {"購入先", 1, 10}, {"購入先電話番号", 1, 11}, {"購入先郵便番号", 1, 12},
        {"購入先住所", 1, 13}, {"延床面積", 4, 14}, {"間取り", 1, 15}, {"建築年", 3, 16}, {"建ぺい率", 4, 17},
        {"容積率", 4, 18}, {"構造", 1, 19}, {"固定資産税", 3, 20}, {"備考", 1, 21, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.listColumns = {HrbTextColumn(1), {HrbListKind::EraDate, 2, 3, 3}, moneyColumn(4), moneyColumn(5)};
    spec.listColumns += HrbTextColumns(6, 12);
    spec.listColumns += {numberColumn(13), HrbTextColumn(14), moneyColumn(15), numberColumn(16),
        numberColumn(17), HrbTextColumn(18), moneyColumn(19), HrbTextColumn(20)};
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPropertyBuildingModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

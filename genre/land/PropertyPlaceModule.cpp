// The land genre ("資産$/土地"): the household's plots with their owner,
// purchase, value, location, seller and planning details.

#include "genre/assets/PurchaseCard.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/engine/GenreEngine.h"
#include "platform/datetime/DateTime.h"

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

enum : int {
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

// The location's telephone search puts the number found in place.
constexpr HrbPurchaseHeader kHeader = {24000, 18000, 24001, 21008, 24004, 21011, 24018, 24050, 24042, 24051,
    {30039, "所在地", 6, 0, 24045, 24034, 24035, 24043, 24030, 24031, 24044, 24032, true},
    {30038, "購入先", 9, 24052, 24049, 24040, 24041, 24047, 24037, 24038, 24048, 24039}};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    HRB_HALF_FIELD_LINE(kHeader.nameLabel, kHeader.name, 80),
    LINE, GROUP, {kHeader.dayLabel, 140, 1, F}, {kHeader.day, 80, 1, H}, CLOSE, GROUP, {0, 100, 1, SPACER_F}, CLOSE, CLOSE,
    HRB_PURCHASE_LAYOUT(kHeader, 80),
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

// Areas and ratios are 8-byte reals: the card takes twelve digits and four
// decimals, more than a 4-byte real holds. A file that has them as 4-byte
// reals keeps them so.
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Number(24003, "購入面積", IDC_AREA, 13, 24017, "㎡", 12, kFourDecimalsField)
        .Field("PurchaseArea")
        .Walk(0x0089, 0, 0, 377863000000.0),
    Row::Combo(24005, "地目", IDC_CLASSLAND, 14, "田|畑|宅地|沼地|山林|原野|雑種地").Field("ClassLand"),
    Row::Combo(24006, "用途地域", IDC_USEAREA, 15,
        "第１種低層住居専用地域|第２種低層住居専用地域|第１種中高層住居専用地域|第２種中高層住居専用地域|"
        "第１種住居地域|第２種住居地域|準住居地域|近隣商業地域|商業地域|準工業地域|工業地域|工業専用地域")
        .Field("UseArea"),
    Row::Number(24007, "建ぺい率", IDC_COVERAGE, 16, 24019, "％", 3, kFourDecimalsField)
        .Field("BuildingCoverage")
        .Walk(0x0089, 0, 0, 100),
    Row::Number(24008, "容積率", IDC_FLOORRATIO, 17, 24020, "％", 5, kFourDecimalsField)
        .Field("FloorAreaRatio")
        .Walk(0x0089, 0, 0, 10000),
    Row::Combo(24009, "敷地権利", IDC_SITERIGHT, 18, "所有権|地上権|賃借権|借地権").Field("SiteRight"),
    Row::Combo(24010, "建築条件", IDC_CONDITIONS, 19, "有|無").Field("ConstructionConditions"),
    Row::Text(24011, "現況", IDC_PRESENT, 20).Field("PresentCondition"),
    Row::Number(24012, "接道幅", IDC_ROAD, 21, 24021, "ｍ", 5, kFourDecimalsField)
        .Field("ConnectionRoad")
        .Walk(0x0089, 0, 0, 10000),
    Row::Number(24013, "私道面積", IDC_PRIVATEROAD, 22, 24022, "㎡", 5, kFourDecimalsField)
        .Field("PrivateRoadArea")
        .Walk(0x0089, 0, 0, 10000),
    Row::Memo(24014, "特記事項", IDC_SPECIAL, 23).Field("Special"),
    Row::Money(24015, "固定資産税", IDC_TAX, 24, 24023, kMoneyField).Field("MunicipalPropertyTax"),
    Row::Memo(24016, "備考", IDC_MEMO, 25).Field("Memo"),
};

// The head's rows, then the card's own.
std::vector<Row> allRows()
{
    return purchaseRows(kHeader, "PurchaseName", kMoneyField, -kCurrencyMax, kRows);
}

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("資産$/土地", "Property_Place", "資産(土地)モジュール", 24000, 24024);
    spec.chronologySql = "select * from property_place where purchaseday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_PLACE";
    static const std::vector<st_HrbGenreField> fields = HrbRowFields(allRows());
    spec.tables.fields = fields.data();
    spec.tables.ctrlCodes = HrbCtrlCodes("2|6|1|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|5|4|5");
    // The area prints as "面積", shorter than the card's label.
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(allRows(), {{"面積", 4, 14}});
    static const std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(allRows());
    spec.ctrlWalk = walk.data();
    spec.listGridId = IDC_LIST;
    spec.listColumns = HrbRowListColumns(allRows());
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbTableCard(103, allRows(), kLayout); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

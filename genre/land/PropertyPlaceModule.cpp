// The land genre ("資産$/土地"): the household's plots with their owner,
// purchase, value, location, seller and planning details.

#include "genre/assets/PurchaseCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"

namespace {

using namespace hrb::property;

// The location's telephone search puts the number found in place.
constexpr HrbPurchaseHeader kHeader = {24000, 18000, 24001, 21008, 24004, 21011, 24018, 24050, 24042, 24051,
    {30039, "所在地", 6, 0, 24045, 24034, 24035, 24043, 24030, 24031, 24044, 24032, true},
    {30038, "購入先", 9, 24052, 24049, 24040, 24041, 24047, 24037, 24038, 24048, 24039}};

// Areas and ratios are 8-byte reals: the card takes twelve digits and four
// decimals, more than a 4-byte real holds. A file that has them as 4-byte
// reals keeps them so.
using Row = HrbCardRow;
const Row kRows[] = {
    measureRow(
        24003, "購入面積", 21002, 13, "PurchaseArea", 24017, "㎡", 12, 377863000000.0, kFourDecimalsField)
        .Half(),
    Row::Combo(24005, "地目", 21012, 14, "田|畑|宅地|沼地|山林|原野|雑種地").Field("ClassLand").Line(80),
    Row::Combo(24006, "用途地域", 21013, 15,
        "第１種低層住居専用地域|第２種低層住居専用地域|第１種中高層住居専用地域|第２種中高層住居専用地域|"
        "第１種住居地域|第２種住居地域|準住居地域|近隣商業地域|商業地域|準工業地域|工業地域|工業専用地域")
        .Field("UseArea")
        .Line(80),
    measureRow(24007, "建ぺい率", 21014, 16, "BuildingCoverage", 24019, "％", 3, 100, kFourDecimalsField)
        .Left(),
    measureRow(24008, "容積率", 21015, 17, "FloorAreaRatio", 24020, "％", 5, 10000, kFourDecimalsField)
        .Right(),
    Row::Combo(24009, "敷地権利", 21016, 18, "所有権|地上権|賃借権|借地権").Field("SiteRight").Line(80),
    Row::Combo(24010, "建築条件", 21017, 19, "有|無").Field("ConstructionConditions").Line(80),
    Row::Text(24011, "現況", 21018, 20).Field("PresentCondition").Line(80),
    measureRow(24012, "接道幅", 21003, 21, "ConnectionRoad", 24021, "ｍ", 5, 10000, kFourDecimalsField)
        .Left(),
    measureRow(24013, "私道面積", 21007, 22, "PrivateRoadArea", 24022, "㎡", 5, 10000, kFourDecimalsField)
        .Right(),
    Row::Memo(24014, "特記事項", 21004, 23).Field("Special").Line(80),
    Row::Money(24015, "固定資産税", 21009, 24, 24023, kMoneyField).Field("MunicipalPropertyTax").Half(),
    Row::Memo(24016, "備考", 21005, 25).Field("Memo").Line(80),
};

// The head's rows, then the card's own.
const std::vector<Row> kAllRows = purchaseRows(
    kHeader, {.sellerName = "PurchaseName", .moneyFormat = kMoneyField, .moneyMin = -kHrbCurrencyMax}, kRows);

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("資産$/土地", "Property_Place", "資産(土地)モジュール", 24000, 24024,
        "PROPERTY_PLACE", "select * from property_place where purchaseday between [FromDate] and [ToDate]");
    // The area prints as "面積", shorter than the card's label.
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kAllRows, {.print = {{"面積", 4, 14}}});
    spec.listGridId = 24054;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPlacedCard(103, kAllRows); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

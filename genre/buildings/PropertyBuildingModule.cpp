// The buildings genre ("資産$/建物"): the household's buildings with their
// owner, purchase, value, location, seller, floor area and structure. The
// card's texts are stored as the card shows them.

#include "genre/assets/PurchaseCard.h"
#include "genre/framework/engine/GenreEngine.h"

namespace {

using namespace hrb::property;

// Both telephone searches put the number found in place.
constexpr HrbPurchaseHeader kHeader = {22000, 18000, 22001, 22044, 22002, 21002, 22012, 22021, 22022, 22023,
    {30039, "所在地", 6, 0, 22030, 22031, 22032, 22025, 22026, 22027, 22028, 22029, true},
    {30038, "購入先", 9, 22033, 22042, 22037, 22038, 22040, 22034, 22035, 22041, 22036, true}};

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

// A year is no amount: listed as the other whole numbers, without their
// grouping commas.
QString yearListText(const QString &stored)
{
    return HrbInsertComma(stored).remove(u',');
}

// Every text is stored as the card shows it. The floor area and the ratios
// are 8-byte reals, as on the land card (older files keep 4-byte ones); only
// the year of construction is a whole number.
using Row = HrbCardRow;
const Row kRows[] = {
    measureRow(22004, "延床面積", 21014, 13, "TotalFloorArea", 22013, "㎡", 8, 10000000, kFourDecimalsAsShown)
        .Half(),
    Row::Text(22005, "間取り", 21012, 14).Field("RoomArrangement").Line(280),
    Row::Figure(22006, "建築年", 21003, 15, yearRule).Field("ConstructionYear").Left(),
    measureRow(22007, "建ぺい率", 21007, 16, "BuildingCoverage", 22014, "％", 3, 100, kFourDecimalsAsShown)
        .Right(),
    measureRow(22008, "容積率", 21009, 17, "FloorAreaRatio", 22015, "％", 5, 10000, kFourDecimalsAsShown)
        .Half(),
    Row::Combo(22009, "構造", 21005, 18, "木造|鉄筋コンクリート|鉄骨|プレハブ").Field("Structure").Line(280),
    Row::Money(22010, "固定資産税", 21010, 19, 22016, kMoneyAsShown).Field("MunicipalPropertyTax").Half(),
    Row::Memo(22011, "備考", 21004, 20).Field("Memo").Line(80),
};

// The head's rows, then the card's own.
const std::vector<Row> kAllRows = purchaseRows(kHeader,
    {.sellerName = "PurchaseArea", .moneyFormat = kMoneyAsShown, .dayWidth = 280, .sellerAddressWidth = 280},
    kRows);

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("資産$/建物", "Property_Building", "資産(建物)モジュール", 21015,
        21016, "PROPERTY_BUILDING",
        "select * from property_building where purchaseday between [FromDate] and [ToDate]");
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kAllRows, {.list = {{HrbListKind::Formatted, 15, 0, 6, yearListText}}});
    spec.listGridId = 22045;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPlacedCard(103, kAllRows); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

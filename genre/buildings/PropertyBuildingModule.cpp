// The buildings genre ("資産$/建物"): the household's buildings with their
// owner, purchase, value, location, seller, floor area and structure. The
// card's texts are stored as the card shows them.

#include "genre/assets/PurchaseCard.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/engine/GenreEngine.h"
#include "platform/datetime/DateTime.h"

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

enum : int {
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

// Both telephone searches put the number found in place.
constexpr HrbPurchaseHeader kHeader = {22000, 18000, 22001, 22044, 22002, 21002, 22012, 22021, 22022, 22023,
    {30039, "所在地", 6, 0, 22030, 22031, 22032, 22025, 22026, 22027, 22028, 22029, true},
    {30038, "購入先", 9, 22033, 22042, 22037, 22038, 22040, 22034, 22035, 22041, 22036, true}};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    HRB_HALF_FIELD_LINE(kHeader.nameLabel, kHeader.name, 80),
    HRB_FIELD_LINE(kHeader.dayLabel, kHeader.day, 280),
    HRB_PURCHASE_LAYOUT(kHeader, 280),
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

// Every text is stored as the card shows it. The floor area and the ratios
// are 8-byte reals, as on the land card (older files keep 4-byte ones); only
// the year of construction is a whole number.
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Number(22004, "延床面積", IDC_FLOORAREA, 13, 22013, "㎡", 8, kFourDecimalsAsShown)
        .Field("TotalFloorArea")
        .Walk(0x0089, 0, 0, 10000000),
    Row::Text(22005, "間取り", IDC_ROOMS, 14).Field("RoomArrangement"),
    Row::Figure(22006, "建築年", IDC_YEAR, 15, yearRule).Field("ConstructionYear"),
    Row::Number(22007, "建ぺい率", IDC_COVERAGE, 16, 22014, "％", 3, kFourDecimalsAsShown)
        .Field("BuildingCoverage")
        .Walk(0x0089, 0, 0, 100),
    Row::Number(22008, "容積率", IDC_FLOORRATIO, 17, 22015, "％", 5, kFourDecimalsAsShown)
        .Field("FloorAreaRatio")
        .Walk(0x0089, 0, 0, 10000),
    Row::Combo(22009, "構造", IDC_STRUCTURE, 18, "木造|鉄筋コンクリート|鉄骨|プレハブ").Field("Structure"),
    Row::Money(22010, "固定資産税", IDC_TAX, 19, 22016, kMoneyAsShown).Field("MunicipalPropertyTax"),
    Row::Memo(22011, "備考", IDC_MEMO, 20).Field("Memo"),
};

// The head's rows, then the card's own.
std::vector<Row> allRows()
{
    return purchaseRows(kHeader, "PurchaseArea", kMoneyAsShown, 0, kRows);
}

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("資産$/建物", "Property_Building", "資産(建物)モジュール", 21015, 21016);
    spec.chronologySql = "select * from property_building where purchaseday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_BUILDING";
    static const std::vector<st_HrbGenreField> fields = HrbRowFields(allRows());
    spec.tables.fields = fields.data();
    spec.tables.ctrlCodes = HrbCtrlCodes("2|6|1|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|5");
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(allRows());
    static const std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(allRows());
    spec.ctrlWalk = walk.data();
    spec.listGridId = IDC_LIST;
    spec.listColumns = HrbRowListColumns(allRows());
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbTableCard(103, allRows(), kLayout); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

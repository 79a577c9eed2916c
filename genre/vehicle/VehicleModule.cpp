// The vehicle genre ("車・バイク$/車・バイク"): cars and motorbikes with their
// purchase, shops and inspections. The next statutory inspection and the
// next periodic check are notified.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "platform/datetime/DateTime.h"

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

enum : int {
    IDC_MAKER = 2041,
    IDC_CARNAME = 2001,
    IDC_TYPE = 2042,
    IDC_DISPLACEMENT = 2003,
    IDC_MODEL = 2004,
    IDC_NAME = 2005,
    IDC_PURCHASE = 2006,
    IDC_PRICE = 2007,
    IDC_NUMBER = 2008,
    IDC_VEHICLESNO = 2009,
    IDC_LASTCHECK = 2011,
    IDC_NEXTCHECK = 2012,
    IDC_LASTSCH = 2013,
    IDC_NEXTSCH = 2014,
    IDC_MEMO = 2015,
    IDC_LIST = 30036,
};

constexpr HrbAddressGroup kShopGroup
    = {30037, "購入先", 12, 2010, 30028, 29005, 30029, 30026, 29004, 30027, 30010, 29002};
constexpr HrbAddressGroup kRepairGroup
    = {30038, "修理先", 16, 2034, 30033, 29007, 30031, 30032, 29006, 30030, 30011, 29003};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {2016, 140, 1, F}, {IDC_MAKER, 80, 1, H}, CLOSE,
      GROUP, {2017, 140, 1, F}, {IDC_CARNAME, 80, 1, H}, CLOSE,
    CLOSE,
    LINE,
      GROUP, {2018, 140, 1, F}, {IDC_TYPE, 80, 1, H}, CLOSE,
      GROUP, {2019, 140, 1, F}, {IDC_DISPLACEMENT, 80, 1, H}, {2032, 20, 1, F}, CLOSE,
    CLOSE,
    LINE,
      GROUP, {2020, 140, 1, F}, {IDC_MODEL, 80, 1, H}, CLOSE,
      GROUP, {2021, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {2022, 140, 1, F}, {IDC_PURCHASE, 80, 1, H}, CLOSE, GROUP, {0, 100, 1, SPACER_F}, CLOSE, CLOSE,
    LINE, GROUP, {2023, 140, 1, F}, {IDC_PRICE, 80, 1, H}, {2033, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE,
      GROUP, {2024, 140, 1, F}, {IDC_NUMBER, 80, 1, H}, CLOSE,
      GROUP, {2025, 140, 1, F}, {IDC_VEHICLESNO, 80, 1, H}, CLOSE,
    CLOSE,
    HRB_NAMED_ADDRESS_GROUP_FRAME(kShopGroup, 80),
    HRB_NAMED_ADDRESS_GROUP_FRAME(kRepairGroup, 80),
    HRB_FIELD_LINE(2027, IDC_LASTCHECK, 80),
    HRB_FIELD_LINE(2028, IDC_NEXTCHECK, 80),
    HRB_FIELD_LINE(2029, IDC_LASTSCH, 80),
    HRB_FIELD_LINE(2030, IDC_NEXTSCH, 80),
    LINE, GROUP, {2031, 140, 1, F}, CLOSE, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The displacement is kept grouped, as the card shows it.
constexpr HrbFieldFormat kDisplacement {shownMoney, shownMoney, nullptr};

// A new card shows today everywhere, in western years, both notifications
// on. The date controls come last, in the order the form makes them. The
// displacement is a text of its own (no size).
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Combo(2016, "メーカー", IDC_MAKER, 1,
        "いすゞ|カワサキ|スズキ|スバル|ダイハツ|トヨタ|日産|ホンダ|マツダ|三菱|ヤマハ")
        .Field("Maker"),
    Row::Text(2017, "車名", IDC_CARNAME, 2).Field("CarName"),
    Row::Text(2018, "型式", IDC_TYPE, 3).Field("Type"),
    Row::Money(2019, "排気量", IDC_DISPLACEMENT, 4, 2032, kDisplacement, "㏄")
        .Field("DisplacementVolume")
        .As(HRB_TEXT)
        .Walk(0x00C9, 5, 0, 32767),
    Row::Text(2020, "年式", IDC_MODEL, 5).Field("Model"),
    Row::Person(2021, "名義", IDC_NAME, 6).Field("Name"),
    Row::Money(2023, "購入価格", IDC_PRICE, 9, 2033, kMoneyField).Field("PurchasePrice "),
    Row::Text(2024, "ナンバー", IDC_NUMBER, 10).Field("Number", 30),
    Row::Text(2025, "車体番号", IDC_VEHICLESNO, 11).Field("VehiclesNo", 30),
    Row::Address(kShopGroup).Fields("PurchaseArea", "PurchaseTelNo", "PurchasePostNo", "PurchaseAddress"),
    Row::Address(kRepairGroup).Fields("RepairArea", "RepairTelNo", "RepairPostNo", "RepairAddress"),
    Row::Date(2027, "前回車検日", IDC_LASTCHECK, 21, 20).Fields("LastCarCheckDate", "LCDayDivision"),
    Row::NotifyDate(2028, "次回車検日", IDC_NEXTCHECK, 23, 22, 24)
        .Fields("NextCarCheckDate", "NCDayDivision", "SettingNotify_Cday"),
    Row::Date(2029, "前回定期点検日", IDC_LASTSCH, 26, 25).Fields("LastCarSchCheckDate", "LSDayDivision"),
    Row::NotifyDate(2030, "次回定期点検日", IDC_NEXTSCH, 28, 27, 29)
        .Fields("NextCarSchCheckDate", "NSDayDivision", "SettingNotify_Sday"),
    Row::Date(2022, "購入日", IDC_PURCHASE, 8, 7).Fields("Purchase", "PDayDivision"),
    Row::Memo(2031, "備考", IDC_MEMO, 30).Field("Memo"),
};

constexpr const char *kDateCaptions[] = {"次回車検日", "次回定期点検日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("車・バイク$/車・バイク", "Vehicle", "乗物モジュール", 2002, 2039);
    spec.chronologySql
        = "select * from vehicle where purchase between [FromDate] and [ToDate] or lastcarcheckdate "
          "between [FromDate] and [ToDate] or nextcarcheckdate between [FromDate] and [ToDate] or "
          "lastcarschcheckdate between [FromDate] and [ToDate] or nextcarschcheckdate between "
          "[FromDate] and [ToDate]";
    spec.tables.mainTable = "VEHICLE";
    static const std::vector<st_HrbGenreField> fields = HrbRowFields(kRows);
    spec.tables.fields = fields.data();
    spec.tables.ctrlCodes = HrbCtrlCodes("4|4|4|4|4|2|6|1|4|4|4|4|4|4|4|4|4|4|4|6|1|6|1|6|6|1|6|1|6|5");
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(kRows);
    static const std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(kRows);
    spec.ctrlWalk = walk.data();
    spec.listGridId = IDC_LIST;
    spec.listColumns = HrbRowListColumns(kRows);
    const QString check
        = HrbSortedSelect("VEHICLE", "Format(NextCarCheckDate, \"yyyy/mm/dd\"), CarName, SettingNotify_CDay");
    const QString schedule = HrbSortedSelect(
        "VEHICLE", "Format(NextCarSchCheckDate, \"yyyy/mm/dd\"), CarName, SettingNotify_SDay");
    spec.calendarQueries = {
        check + QStringLiteral(" where NextCarCheckDate between [FromDate] and [ToDate]"),
        schedule + QStringLiteral(" where NextCarSchCheckDate between [FromDate] and [ToDate]"),
        check
            + QStringLiteral(
                " where (SettingNotify_CDay <> 0) and (NextCarCheckDate between [FromDate] and [ToDate])"),
        schedule
            + QStringLiteral(
                " where (SettingNotify_SDay <> 0) and (NextCarSchCheckDate between [FromDate] and [ToDate])"),
        HrbNotifyFlagQuery("VEHICLE", "SettingNotify_CDay"),
        HrbNotifyFlagQuery("VEHICLE", "SettingNotify_SDay"),
    };
    spec.calendarComment = HrbDateComment<kDateCaptions>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbTableCard(2040, kRows, kLayout); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

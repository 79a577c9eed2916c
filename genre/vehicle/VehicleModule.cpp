// The vehicle genre ("車・バイク$/車・バイク"): cars and motorbikes with their
// purchase, shops and inspections. The next statutory inspection and the
// next periodic check are notified.

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormNotify.h"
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
    IDC_SHOP = 2010,
    IDC_P_TEL = 29005,
    IDC_P_TELSEARCH = 30029,
    IDC_P_POST = 29004,
    IDC_P_POSTSEARCH = 30027,
    IDC_P_ADDRESS = 29002,
    IDC_REPAIR = 2034,
    IDC_R_TEL = 29007,
    IDC_R_TELSEARCH = 30031,
    IDC_R_POST = 29006,
    IDC_R_POSTSEARCH = 30030,
    IDC_R_ADDRESS = 29003,
    IDC_LASTCHECK = 2011,
    IDC_NEXTCHECK = 2012,
    IDC_LASTSCH = 2013,
    IDC_NEXTSCH = 2014,
    IDC_MEMO = 2015,
    IDC_LIST = 30036,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Maker", HRB_TEXT, 50, 0},
    {"CarName", HRB_TEXT, 50, 0},
    {"Type", HRB_TEXT, 50, 0},
    {"DisplacementVolume", HRB_TEXT, 0, 0},
    {"Model", HRB_TEXT, 50, 0},
    {"Name", HRB_TEXT, 50, 0},
    {"PDayDivision", HRB_BOOLEAN, 0, 0},
    {"Purchase", HRB_DATE, 0, 0},
    {"PurchasePrice ", HRB_CURRENCY, 0, 0},
    {"Number", HRB_TEXT, 30, 0},
    {"VehiclesNo", HRB_TEXT, 30, 0},
    {"PurchaseArea", HRB_TEXT, 50, 0},
    {"PurchaseTelNo", HRB_TEXT, 20, 0},
    {"PurchasePostNo", HRB_TEXT, 10, 0},
    {"PurchaseAddress", HRB_TEXT, 100, 0},
    {"RepairArea", HRB_TEXT, 50, 0},
    {"RepairTelNo", HRB_TEXT, 20, 0},
    {"RepairPostNo", HRB_TEXT, 10, 0},
    {"RepairAddress", HRB_TEXT, 100, 0},
    {"LCDayDivision", HRB_BOOLEAN, 0, 0},
    {"LastCarCheckDate", HRB_DATE, 0, 0},
    {"NCDayDivision", HRB_BOOLEAN, 0, 0},
    {"NextCarCheckDate", HRB_DATE, 0, 0},
    {"SettingNotify_Cday", HRB_BOOLEAN, 0, 0},
    {"LSDayDivision", HRB_BOOLEAN, 0, 0},
    {"LastCarSchCheckDate", HRB_DATE, 0, 0},
    {"NSDayDivision", HRB_BOOLEAN, 0, 0},
    {"NextCarSchCheckDate", HRB_DATE, 0, 0},
    {"SettingNotify_Sday", HRB_BOOLEAN, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kNoRange = 0;
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_MAKER, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_CARNAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_TYPE, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_DISPLACEMENT, 0x00C9, 5, 0, 0, 32767, 0, 0, 0, 0, 0, 0},
    {IDC_MODEL, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_NAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_PURCHASE, 1),
    {IDC_PRICE, 0x00A9, 0, 0, 0, 922337203685477.625, 0, 0, 0, 0, 0, 0},
    {IDC_NUMBER, 0x0004, 30, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_VEHICLESNO, 0x0004, 30, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_SHOP, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_ADDRESS_WALK(IDC_P_TEL, IDC_P_TELSEARCH, IDC_P_POST, IDC_P_POSTSEARCH, IDC_P_ADDRESS),
    {IDC_REPAIR, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_ADDRESS_WALK(IDC_R_TEL, IDC_R_TELSEARCH, IDC_R_POST, IDC_R_POSTSEARCH, IDC_R_ADDRESS),
    HRB_DATE_WALK(IDC_LASTCHECK, 2),
    HRB_DATE_WALK(IDC_NEXTCHECK, 3),
    {32704, 0x0011, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_NEXTCHECK, 0},
    HRB_DATE_WALK(IDC_LASTSCH, 4),
    HRB_DATE_WALK(IDC_NEXTSCH, 5),
    {32704, 0x0011, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_NEXTSCH, 0},
    {IDC_MEMO, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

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
    LINE, {30037, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {IDC_SHOP, 280, 1, H}, CLOSE, CLOSE,
      HRB_ADDRESS_FRAME_ROWS(30028, IDC_P_TEL, IDC_P_TELSEARCH,
          30026, IDC_P_POST, IDC_P_POSTSEARCH, 30010, IDC_P_ADDRESS, 80),
    CLOSE, CLOSE,
    LINE, {30038, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {IDC_REPAIR, 280, 1, H}, CLOSE, CLOSE,
      HRB_ADDRESS_FRAME_ROWS(30033, IDC_R_TEL, IDC_R_TELSEARCH,
          30032, IDC_R_POST, IDC_R_POSTSEARCH, 30011, IDC_R_ADDRESS, 80),
    CLOSE, CLOSE,
    HRB_FIELD_LINE(2027, IDC_LASTCHECK, 80),
    HRB_FIELD_LINE(2028, IDC_NEXTCHECK, 80),
    HRB_FIELD_LINE(2029, IDC_LASTSCH, 80),
    HRB_FIELD_LINE(2030, IDC_NEXTSCH, 80),
    LINE, GROUP, {2031, 140, 1, F}, CLOSE, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

const HrbAddressGroup kShopGroup = {30037, "購入先", 12, IDC_SHOP, 30028, IDC_P_TEL, IDC_P_TELSEARCH, 30026,
    IDC_P_POST, IDC_P_POSTSEARCH, 30010, IDC_P_ADDRESS};
const HrbAddressGroup kRepairGroup = {30038, "修理先", 16, IDC_REPAIR, 30033, IDC_R_TEL, IDC_R_TELSEARCH,
    30032, IDC_R_POST, IDC_R_POSTSEARCH, 30011, IDC_R_ADDRESS};
// The displacement is kept grouped, as the card shows it.
constexpr HrbFieldFormat kDisplacement {shownMoney, shownMoney, nullptr};

// A new card shows today everywhere, in western years, both notifications
// on.
class CHrbVehicleModFormView final : public CHrbPropertyCard
{
public:
    CHrbVehicleModFormView()
        : CHrbPropertyCard(2040)
    {
        AddStatic(2016, QStringLiteral("メーカー"));
        BindField(1,
            AddCombo(IDC_MAKER,
                {QStringLiteral("いすゞ"), QStringLiteral("カワサキ"), QStringLiteral("スズキ"),
                    QStringLiteral("スバル"), QStringLiteral("ダイハツ"), QStringLiteral("トヨタ"),
                    QStringLiteral("日産"), QStringLiteral("ホンダ"), QStringLiteral("マツダ"),
                    QStringLiteral("三菱"), QStringLiteral("ヤマハ")},
                false));
        AddTexts({{2017, "車名", 2, IDC_CARNAME}, {2018, "型式", 3, IDC_TYPE}});
        AddStatic(2019, QStringLiteral("排気量"));
        QLineEdit *displacement = AddEdit(IDC_DISPLACEMENT, true);
        AddStatic(2032, QStringLiteral("㏄"));
        AddTexts({{2020, "年式", 5, IDC_MODEL}, {2021, "名義", 6, IDC_NAME, TextKind::Person}});
        AddStatic(2022, QStringLiteral("購入日"));
        AddStatic(2023, QStringLiteral("購入価格"));
        QLineEdit *price = AddEdit(IDC_PRICE, true);
        AddStatic(2033, QStringLiteral("円"));
        AddTexts({{2024, "ナンバー", 10, IDC_NUMBER}, {2025, "車体番号", 11, IDC_VEHICLESNO}});
        AddAddressGroup(kShopGroup);
        AddAddressGroup(kRepairGroup);

        AddStatic(2027, QStringLiteral("前回車検日"));
        AddStatic(2028, QStringLiteral("次回車検日"));
        AddStatic(2029, QStringLiteral("前回定期点検日"));
        AddStatic(2030, QStringLiteral("次回定期点検日"));
        // Created in this order, as the form creates them.
        BindDate(21, 20, AddDateControl<CHrbCalNorm>(IDC_LASTCHECK));
        BindDate(23, 22, 24, AddDateControl<CHrbCalNormNotify>(IDC_NEXTCHECK));
        BindDate(26, 25, AddDateControl<CHrbCalNorm>(IDC_LASTSCH));
        BindDate(28, 27, 29, AddDateControl<CHrbCalNormNotify>(IDC_NEXTSCH));
        BindDate(8, 7, AddDateControl<CHrbCalNorm>(IDC_PURCHASE));
        AddStatic(2031, QStringLiteral("備考"));
        BindField(30, AddMemo(IDC_MEMO));

        SetMoneyEdit(price);
        SetMoneyEdit(displacement);
        BindField(4, displacement, kDisplacement);
        BindField(9, price, kMoneyField);
        FinishCard(kLayout);
    }
};

QString comment(int dateNo, const QStringList &row, const hrb::DateTime &)
{
    if (dateNo == 0)
        return QStringLiteral("次回車検日（%1）").arg(row.value(2));
    if (dateNo == 1)
        return QStringLiteral("次回定期点検日（%1）").arg(row.value(2));
    return {};
}

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("車・バイク$/車・バイク", "Vehicle", "乗物モジュール", 2002, 2039);
    spec.chronologySql
        = "select * from vehicle where purchase between [FromDate] and [ToDate] or lastcarcheckdate "
          "between [FromDate] and [ToDate] or nextcarcheckdate between [FromDate] and [ToDate] or "
          "lastcarschcheckdate between [FromDate] and [ToDate] or nextcarschcheckdate between "
          "[FromDate] and [ToDate]";
    spec.tables.mainTable = "VEHICLE";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("4|4|4|4|4|2|6|1|4|4|4|4|4|4|4|4|4|4|4|6|1|6|1|6|6|1|6|1|6|5");
    spec.tables.printCtrlRows
        = HrbPrintCtrlRows({{"No", 3, 1}, {"メーカー", 1, 2}, {"車名", 1, 3}, {"型式", 1, 4},
            {"排気量", 3, 5}, {"年式", 1, 6}, {"名義", 1, 7}, {"購入日", 2, 9, 0, 8, 1}, {"購入価格", 3, 10},
            {"ナンバー", 1, 11}, {"車体番号", 1, 12}, {"購入先", 1, 13}, {"購入先電話番号", 1, 14},
            {"購入先郵便番号", 1, 15}, {"購入先住所", 1, 16}, {"修理先", 1, 17}, {"修理先電話番号", 1, 18},
            {"修理先郵便番号", 1, 19}, {"修理先住所", 1, 20}, {"前回車検日", 2, 22, 0, 21, 1},
            {"次回車検日", 2, 24, 0, 23, 1}, {"次回車検日通知", 1, 25, 0, 0, 0, -1, -1},
            {"前回定期点検日", 2, 27, 0, 26, 1}, {"次回定期点検日", 2, 29, 0, 28, 1},
            {"次回定期点検日通知", 1, 30, 0, 0, 0, -1, -1}, {"備考", 1, 31, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    const auto date = [](int division) {
        return HrbListColumn {HrbListKind::EraDate, division, division + 1, 3};
    };
    const auto notify = [](int field) { return HrbListColumn {HrbListKind::Notify, field, 0, 3}; };
    spec.listColumns = {HrbTextColumn(1), HrbTextColumn(2), HrbTextColumn(3), moneyColumn(4),
        HrbTextColumn(5), HrbTextColumn(6), date(7), moneyColumn(9)};
    spec.listColumns += HrbTextColumns(10, 19);
    spec.listColumns += {date(20), date(22), notify(24), date(25), date(27), notify(29), HrbTextColumn(30)};
    spec.calendarQueries = {
        QStringLiteral("SELECT VEHICLE_SORT.DataID, Format(NextCarCheckDate, \"yyyy/mm/dd\"), CarName, "
                       "SettingNotify_CDay FROM VEHICLE_SORT INNER JOIN VEHICLE ON VEHICLE_SORT.SortIndex = "
                       "VEHICLE.ID where NextCarCheckDate between [FromDate] and [ToDate]"),
        QStringLiteral("SELECT VEHICLE_SORT.DataID, Format(NextCarSchCheckDate, \"yyyy/mm/dd\"), CarName, "
                       "SettingNotify_SDay FROM VEHICLE_SORT INNER JOIN VEHICLE ON VEHICLE_SORT.SortIndex = "
                       "VEHICLE.ID where NextCarSchCheckDate between [FromDate] and [ToDate]"),
        QStringLiteral(
            "SELECT VEHICLE_SORT.DataID, Format(NextCarCheckDate, \"yyyy/mm/dd\"), CarName, "
            "SettingNotify_CDay FROM VEHICLE_SORT INNER JOIN VEHICLE ON VEHICLE_SORT.SortIndex = "
            "VEHICLE.ID where (SettingNotify_CDay <> 0) and (NextCarCheckDate between [FromDate] and "
            "[ToDate])"),
        QStringLiteral(
            "SELECT VEHICLE_SORT.DataID, Format(NextCarSchCheckDate, \"yyyy/mm/dd\"), CarName, "
            "SettingNotify_SDay FROM VEHICLE_SORT INNER JOIN VEHICLE ON VEHICLE_SORT.SortIndex = "
            "VEHICLE.ID where (SettingNotify_SDay <> 0) and (NextCarSchCheckDate between [FromDate] and "
            "[ToDate])"),
        QStringLiteral(
            "SELECT VEHICLE_SORT.DataID, SettingNotify_CDay FROM VEHICLE_SORT INNER JOIN VEHICLE ON "
            "VEHICLE_SORT.SortIndex = VEHICLE.ID where VEHICLE_SORT.DataID = %d"),
        QStringLiteral(
            "SELECT VEHICLE_SORT.DataID, SettingNotify_SDay FROM VEHICLE_SORT INNER JOIN VEHICLE ON "
            "VEHICLE_SORT.SortIndex = VEHICLE.ID where VEHICLE_SORT.DataID = %d"),
    };
    spec.calendarComment = comment;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbVehicleModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

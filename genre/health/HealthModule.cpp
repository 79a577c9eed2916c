// The health genre ("健康$/健康状態"): who was measured on which day, seven
// measurements and a memo.

#include "genre/framework/engine/FixedText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/rows/RowTables.h"

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_NAME = 28024,
    IDC_DATE = 26021,
    IDC_HEIGHT = 26002,
    IDC_WEIGHT = 26005,
    IDC_BODYFAT = 26008,
    IDC_EYE_R = 26011,
    IDC_EYE_L = 26013,
    IDC_BP_U = 26015,
    IDC_BP_D = 26017,
    IDC_MEMO = 28025,
};

// clang-format off
constexpr std::uint32_t SPACER = SPACER_F;

const st_Layout_Infomation kLayout[] = {
    LINE, GROUP, {28026, 80, 1, F}, {IDC_NAME, 120, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {28027, 80, 1, F}, {IDC_DATE, 400, 1, H}, CLOSE, CLOSE,
    LINE,
      GROUP, {26001, 80, 1, F}, {IDC_HEIGHT, 50, 1, F}, {26003, 20, 1, F}, CLOSE,
      GROUP, {26004, 40, 1, F}, {IDC_WEIGHT, 50, 1, F}, {26006, 20, 1, F}, CLOSE,
      GROUP, {26007, 80, 1, F}, {IDC_BODYFAT, 50, 1, F}, {26009, 20, 1, F}, CLOSE,
    CLOSE,
    LINE,
      GROUP, {26010, 80, 1, F}, {IDC_EYE_R, 50, 1, F}, {0, 46, 1, SPACER}, CLOSE,
      GROUP, {26012, 80, 1, F}, {IDC_EYE_L, 50, 1, F}, {0, 46, 1, SPACER}, CLOSE,
    CLOSE,
    LINE,
      GROUP, {26014, 80, 1, F}, {IDC_BP_U, 50, 1, F}, {26018, 46, 1, F}, CLOSE,
      GROUP, {26016, 80, 1, F}, {IDC_BP_D, 50, 1, F}, {26019, 46, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {28028, 80, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// A measurement as the record keeps it: printf "%9f" cut two characters
// after the point (" 1.50", "65.50"); an empty edit stays empty.
QString storedNumber(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString t = HrbFormatFixed(HrbAtof(text), 6, 9);
    return HrbCutDecimal(t, 2);
}

// The rule of a measurement edit when it loses the focus: two decimals, cut
// rather than rounded. An edit left empty stays empty (no measurement was
// taken); "0" stays as typed.
QString numberEditRule(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("0"))
        return text;
    const QString t = storedNumber(text);
    const int point = int(t.indexOf(u'.'));
    if ((point < 0 ? t.size() : point) >= 9)
        return text;
    return HrbFormatFixed(HrbAtof(t), 2);
}

// A stored measurement shows with two decimals; a pasted one goes in as it
// was copied.
constexpr HrbFieldFormat kMeasurement {storedNumber, HrbFixedOrEmpty<2>, nullptr};

// One measurement: at most 7 characters, two decimals, stored as a text of
// at most 16.
constexpr HrbCardRow measurement(int label, const char *caption, int control, int field, const char *name,
    int unit = 0, const char *unitText = nullptr)
{
    return HrbCardRow::Decimal(
        label, caption, control, field, unit, unitText, 2, numberEditRule, kMeasurement, 7)
        .Field(name, 16);
}

using Row = HrbCardRow;
// A date that cannot be read leaves the card's date as it was.
const Row kRows[] = {
    Row::Person(28026, "氏名", IDC_NAME, 1).Field("Name"),
    Row::Date(28027, "日付", IDC_DATE, 3, 2)
        .Fields("HealthDay", "HealthDayDivision")
        .Reads({HrbDateRule::Unreadable::KeepsAll, true}),
    measurement(26001, "身長", IDC_HEIGHT, 4, "Height", 26003, "㎝").Walk(0x0089, 0, 0, 9999),
    measurement(26004, "体重", IDC_WEIGHT, 5, "Weight", 26006, "㎏").Walk(0x0089, 0, 0, 9999),
    measurement(26007, "体脂肪率", IDC_BODYFAT, 6, "BodyFat", 26009, "％").Walk(0x0089, 0, 0, 9999),
    measurement(26010, "視力(右)", IDC_EYE_R, 7, "Eyesight-R").Walk(0x00A9, 0, 0, 9.9),
    measurement(26012, "視力(左)", IDC_EYE_L, 8, "Eyesight-L").Walk(0x00A9, 0, 0, 9.9),
    measurement(26014, "血圧(上)", IDC_BP_U, 9, "Bloodpressure-U", 26018, "mmHg").Walk(0x0089, 0, 0, 9999),
    measurement(26016, "血圧(下)", IDC_BP_D, 10, "Bloodpressure-D", 26019, "mmHg").Walk(0x0089, 0, 0, 9999),
    Row::Memo(28028, "備考", IDC_MEMO, 11).Field("Memo"),
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("健康$/健康状態", "Health", "健康状態モジュール", 26020, 26030,
        "HEALTH", "SELECT * FROM HEALTH where HealthDay between [FromDate] and [ToDate]");
    spec.listGridId = 28029;
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows, {.print = {{"日付", 2, 4, 0, 3}}});
    // No column for the display choice of the date.
    const char *division = kRows[1].names[1];
    for (const st_HrbGenreField *field = spec.tables.fields + 1; field->name; ++field) {
        if (qstrcmp(field->name, division) != 0)
            spec.tables.ctrlFields.append(QString::fromLatin1(field->name));
    }
    // The control codes as this genre has always stored them.
    spec.tables.ctrlCodes = HrbCtrlCodes("2|7|4|4|4|4|4|4|4|5");
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbTableCard(101, kRows, kLayout); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

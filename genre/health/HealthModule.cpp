// The health genre ("健康$/健康状態"): who was measured on which day, seven
// measurements and a memo.

#include "datectrl/HrbCalNorm.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/FixedText.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/datetime/DateTime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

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
    IDC_LIST = 28029,
};

// Fields 4 to 10, in field order.
constexpr int kNumberEdits[]
    = {IDC_HEIGHT, IDC_WEIGHT, IDC_BODYFAT, IDC_EYE_R, IDC_EYE_L, IDC_BP_U, IDC_BP_D};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"HealthDayDivision", HRB_BOOLEAN, 0, 0},
    {"HealthDay", HRB_DATE, 0, 0},
    {"Height", HRB_TEXT, 16, 0},
    {"Weight", HRB_TEXT, 16, 0},
    {"BodyFat", HRB_TEXT, 16, 0},
    {"Eyesight-R", HRB_TEXT, 16, 0},
    {"Eyesight-L", HRB_TEXT, 16, 0},
    {"Bloodpressure-U", HRB_TEXT, 16, 0},
    {"Bloodpressure-D", HRB_TEXT, 16, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kNoRange = 0;
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_NAME, CW_MAXLENGTH, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_DATE, 1),
    {IDC_HEIGHT, 0x0089, 0, 0, 0, 9999, 0, 0, 0, 0, 0, 0},
    {IDC_WEIGHT, 0x0089, 0, 0, 0, 9999, 0, 0, 0, 0, 0, 0},
    {IDC_BODYFAT, 0x0089, 0, 0, 0, 9999, 0, 0, 0, 0, 0, 0},
    {IDC_EYE_R, 0x00A9, 0, 0, 0, 9.9, 0, 0, 0, 0, 0, 0},
    {IDC_EYE_L, 0x00A9, 0, 0, 0, 9.9, 0, 0, 0, 0, 0, 0},
    {IDC_BP_U, 0x0089, 0, 0, 0, 9999, 0, 0, 0, 0, 0, 0},
    {IDC_BP_D, 0x0089, 0, 0, 0, 9999, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, CW_MAXLENGTH, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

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
    QString t = HrbCutDecimal(HrbFormatFixed(HrbAtof(text), 6, 9), 2);
    const int point = int(t.indexOf(u'.'));
    if ((point < 0 ? t.size() : point) >= 9)
        return text;
    return HrbFormatFixed(HrbAtof(HrbCutDecimal(t, 2)), 2);
}

class CHrbHealthModFormView final : public CHrbGenreCard
{
public:
    CHrbHealthModFormView()
        : CHrbGenreCard(101)
    {
        AddStatic(28026, QStringLiteral("氏名"));
        BindField(1, AddCombo(IDC_NAME, {}, true));
        AddStatic(28027, QStringLiteral("日付"));
        // A date that cannot be read leaves the card's date as it was.
        BindDate(3, 2, AddDateControl<CHrbCalNorm>(IDC_DATE), {HrbDateRule::Unreadable::KeepsAll, true});
        const struct
        {
            int label;
            const char *caption;
            int edit;
            int unit;
            const char *unitText;
        } numbers[] = {
            {26001, "身長", IDC_HEIGHT, 26003, "㎝"},
            {26004, "体重", IDC_WEIGHT, 26006, "㎏"},
            {26007, "体脂肪率", IDC_BODYFAT, 26009, "％"},
            {26010, "視力(右)", IDC_EYE_R, 0, nullptr},
            {26012, "視力(左)", IDC_EYE_L, 0, nullptr},
            {26014, "血圧(上)", IDC_BP_U, 26018, "mmHg"},
            {26016, "血圧(下)", IDC_BP_D, 26019, "mmHg"},
        };
        int field = 4;
        for (const auto &n : numbers) {
            AddStatic(n.label, QString::fromUtf8(n.caption));
            QLineEdit *edit = AddEdit(n.edit, true);
            edit->setMaxLength(7);
            SetKillFocusRule(edit, numberEditRule);
            // A stored measurement shows with two decimals; a pasted one
            // goes in as it was copied.
            BindField(field++, edit, {storedNumber, HrbFixedOrEmpty<2>, nullptr});
            if (n.unitText)
                AddStatic(n.unit, QString::fromUtf8(n.unitText));
        }
        AddStatic(28028, QStringLiteral("備考"));
        BindField(11, AddMemo(IDC_MEMO));
        FinishCard(kLayout);
    }
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("健康$/健康状態", "Health", "健康状態モジュール", 26020, 26030);
    spec.chronologySql = "SELECT * FROM HEALTH where HealthDay between [FromDate] and [ToDate]";
    spec.tables.mainTable = "HEALTH";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("2|7|4|4|4|4|4|4|4|5");
    // No column for the display choice of the date.
    spec.tables.ctrlFields = {"Name", "HealthDay", "Height", "Weight", "BodyFat", "Eyesight-R", "Eyesight-L",
        "Bloodpressure-U", "Bloodpressure-D", "Memo"};
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"氏名", 1, 2}, {"日付", 2, 4, 0, 3},
        {"身長", 6, 5}, {"体重", 6, 6}, {"体脂肪率", 6, 7}, {"視力(右)", 6, 8}, {"視力(左)", 6, 9},
        {"血圧(上)", 6, 10}, {"血圧(下)", 6, 11}, {"備考", 1, 12, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.listColumns = {HrbTextColumn(1), {HrbListKind::EraDate, 2, 3, 3}};
    for (int field = 4; field <= 10; ++field)
        spec.listColumns.append({HrbListKind::Text, field, 0, 6});
    spec.listColumns.append({HrbListKind::Text, 11, 0, 0});
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbHealthModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

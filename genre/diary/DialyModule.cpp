// The diary genre ("記録$/日記・予定"): a day with its notify flag, the
// weather, the temperature, the contents and a memo. Its days appear in the
// calendar and, when flagged, in the due-date notifications.

#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/FixedText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/rows/RowLayout.h"
#include "genre/framework/rows/RowTables.h"

namespace {

// The temperature edit when it loses the focus: one decimal, rounded.
// Grouping commas and leading zeros of the whole part go; zeros after the
// point are digits like any other (0.05 is 0.05, not 0.5).
QString temperatureRule(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString t = text;
    t.remove(u',');
    QString sign;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        sign = t.left(1);
        t.remove(0, 1);
    }
    while (t.startsWith(u'0'))
        t.remove(0, 1);
    if (t.isEmpty())
        return QStringLiteral("0.0");
    t = sign + t;
    const int point = int(t.indexOf(u'.'));
    if ((point < 0 ? t.size() : point) >= 4)
        return text;
    QString number = HrbCutDecimal(t, 4);
    if (number.startsWith(u'.') || number.startsWith(QLatin1String("-."))
        || number.startsWith(QLatin1String("+.")))
        number.insert(number.indexOf(u'.'), u'0');
    return HrbFormatFixed(HrbAtof(number), 1);
}

using Row = HrbCardRow;
// A stored date that cannot be read shows today; a pasted one that cannot be
// read leaves the card's date as it was. A pasted temperature goes in as it
// was copied.
const Row kRows[] = {
    Row::NotifyDate(29022, "日付", 30031, 2, 1, 3)
        .Fields("Date", "DayDivision", "SettingNotify")
        .Reads({HrbDateRule::Unreadable::PastedKeepsAll, true})
        .Line(280),
    Row::Combo(29018, "天気", 29006, 4,
        "快晴|晴れ|くもり|雨|霧雨|にわか雨|雨強し|雷|雷強し|雪|"
        "にわか雪|みぞれ|霧|あられ|ひょう|煙霧|ちり煙霧|砂塵嵐|地吹雪|天気不明")
        .Field("Weather", 20)
        .Walk(CW_MAXLENGTH, 20)
        .Left(),
    Row::Decimal(29020, "気温", 29008, 5, 29024, "℃", 1, temperatureRule,
        {HrbFixedOrEmpty<1>, HrbFixedOrEmpty<1>, nullptr})
        .Field("Temperature")
        .As(HRB_SINGLE)
        .Walk(0x00AD, 5, -50, 50)
        .Right(),
    Row::Memo(29015, "内容", 29003, 6).Field("Contents").Line(80),
    Row::Memo(29023, "備考", 29011, 7).Field("Memo").Line(80),
};

constexpr const char *kDateNames[] = {"予定"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("記録$/日記・予定", "Dialy", "日記モジュール", 29002, 29004, "DIALY",
        "SELECT * FROM DIALY where Date between [FromDate] and [ToDate]");
    spec.listGridId = 30035;
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows,
        {.print = {{"通知", 1, 4, 0, 0, 0, -1, -1}}, .list = {{HrbListKind::Fixed1OrEmpty, 5, 0, 6}}});
    // The control codes as this genre has always stored them.
    spec.tables.ctrlCodes = HrbCtrlCodes("6|1|6|2|4|5|5");
    spec.calendarQueries = HrbDateCalendarQueries("DIALY", "Contents", {{"Date", "SettingNotify"}});
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbScrollingPlacedCard(29000, kRows); };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

#pragma once

#include "genre/detailgrid/DetailFields.h"
#include "genre/detailgrid/DetailGridIds.h"

#include <QString>
#include <QStringList>

// The golf score grid that needs no window: its fields (one column each,
// whose kinds give the columns' input checks) and the totals.
namespace golf {

enum ScoreColumn : int {
    ColDate = 0,
    ColCompe = 1,
    ColWeather = 2,
    ColArea = 3,
    ColIn = 4,
    ColOut = 5,
    ColTotal = 6,
    ColAverage = 7,
    ColMemo = 8,
    ColumnCount = 9,
};

// The score rows in GOLF_COURCE; 合計 and 平均 are computed by the grid,
// never typed.
using Field = HrbDetailField;
inline constexpr HrbDetailField kDetailFields[ColumnCount] = {
    {"Date", HRB_DATE, 0, "日付", 0, 0, nullptr, "月日"},
    {"CompeName", HRB_TEXT, 50, "コンペ名称"},
    {"Weather", HRB_TEXT, 20, "天候", 0, 0, nullptr, nullptr, 0, 92},
    {"AreaName", HRB_TEXT, 50, "ゴルフ場"},
    {"ScoreIN", HRB_LONG, 0, "IN", 0, 6, "###"},
    {"ScoreOUT", HRB_LONG, 0, "OUT", 0, 6, "###"},
    {"Total", HRB_LONG, 0, "合計", Field::Computed | Field::Whole, 6, "###"},
    {"Ave", HRB_TEXT, 0, "平均", Field::Computed, 6, nullptr, nullptr, 6},
    {"Memo", HRB_MEMO, 0, "備考", Field::MultiLine},
};

inline constexpr HrbDetailGridIds kGridIds {28041, 28044, 28050, 26024, 26025};

// "%9f" of floor(value * 100) / 100, cut two characters after the point.
QString formatScoreText(double value);

// The totals of the rows (IN, OUT as typed): per row the total and the
// running average down the grid, as the grid shows them.
struct RowTotals
{
    QString total;
    QString average;
};
QList<RowTotals> recalcTotals(const QList<QPair<QString, QString>> &scores);

} // namespace golf

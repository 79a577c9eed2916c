#pragma once

#include "genre/detailgrid/DetailCellRules.h"
#include "genre/detailgrid/DetailLines.h"

#include <QString>
#include <QStringList>

// The rules of the golf score grid that do not need a window: the columns'
// input checks, the totals and the list's multi-line texts.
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

// 合計 and 平均 are computed by the grid: never typed.
using Rule = hrb::detail::CellRule;
inline constexpr Rule kCellRules[ColumnCount] = {{Rule::Date}, {Rule::Text, 50}, {Rule::Text, 20},
    {Rule::Text, 50}, {Rule::Amount}, {Rule::Amount}, {Rule::Computed}, {Rule::Computed}, {Rule::Text, 2048}};

// "%9f" of floor(value * 100) / 100, cut two characters after the point.
QString formatScoreText(double value);

// The check of a typed cell text. On success normalized holds what the cell
// keeps (scores lose leading zeros; empty becomes "0"); on failure message is
// the text shown to the user (empty for the computed columns).
bool checkCellText(int col, const QString &text, QString &message, QString &normalized);

// The totals of the rows (IN, OUT as typed): per row the total and the
// running average down the grid, as the grid shows them.
struct RowTotals
{
    QString total;
    QString average;
};
QList<RowTotals> recalcTotals(const QList<QPair<QString, QString>> &scores);

using hrb::detail::countLineFeeds;
using hrb::detail::padLineCounts;

} // namespace golf

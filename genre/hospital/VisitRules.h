#pragma once

#include "genre/detailgrid/DetailCellRules.h"

// The rules of the visit grid that need no window: the columns' checks.
namespace visit {

enum VisitColumn : int {
    ColDate = 0,
    ColContent = 1,
    ColMemo = 2,
    ColumnCount = 3,
};

using Rule = hrb::detail::CellRule;
inline constexpr Rule kCellRules[ColumnCount] = {{Rule::Date}, {Rule::Text, 50}, {Rule::Text, 2048}};

// The check of a cell text; message is what the user is shown on refusal.
inline bool checkCellText(int col, const QString &text, QString &message)
{
    QString normalized;
    return hrb::detail::checkCell(kCellRules, col, text, message, normalized);
}

} // namespace visit

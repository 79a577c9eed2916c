#pragma once

#include "genre/detailgrid/DetailCellRules.h"

// The rules of the gift grid that need no window: the columns' checks.
namespace gift {

enum GiftColumn : int {
    ColName = 0,
    ColPayment = 1,
    ColReceipt = 2,
    ColumnCount = 3,
};

inline bool isAmount(int col)
{
    return col == ColPayment || col == ColReceipt;
}

using Rule = hrb::detail::CellRule;
inline constexpr Rule kCellRules[ColumnCount] = {{Rule::Text, 50}, {Rule::Amount}, {Rule::Amount}};

// The check of a typed cell text. On success normalized holds what the cell
// keeps (amounts lose leading zeros; empty becomes "0"); on failure message
// is the text shown to the user.
inline bool checkCellText(int col, const QString &text, QString &message, QString &normalized)
{
    return hrb::detail::checkCell(kCellRules, col, text, message, normalized);
}

} // namespace gift

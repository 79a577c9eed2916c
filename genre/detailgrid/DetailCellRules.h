#pragma once

#include <QString>

#include <span>

// The checks of a typed detail-grid cell, by the kind of its column; each
// genre's grid rules are a table of these, one per column.
namespace hrb::detail {

struct CellRule
{
    enum Kind {
        Free, // anything goes
        Date, // exactly "yyyy/mm/dd" naming a real day
        Text, // at most maxBytes in Shift_JIS
        Amount, // a whole number from 0 to 2147483647, digits only
        Computed, // filled by the grid, never typed
    };
    Kind kind = Free;
    int maxBytes = 0;
};

// The check of a typed cell text. On success normalized holds what the cell
// keeps (amounts lose leading zeros; empty becomes "0"); on failure message
// is the text shown to the user (empty for a computed column).
bool checkCell(const CellRule &rule, const QString &text, QString &message, QString &normalized);

// The rule of column col in a grid's table of rules (a column beyond it is
// free), and the check of a typed text by it.
CellRule ruleOf(std::span<const CellRule> rules, int col);
bool checkCell(
    std::span<const CellRule> rules, int col, const QString &text, QString &message, QString &normalized);

} // namespace hrb::detail

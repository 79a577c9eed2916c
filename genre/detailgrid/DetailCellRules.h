#pragma once

#include <QString>

// The checks of a typed detail-grid cell, by the kind of its column; each
// detail field's column has one (see DetailFields.h).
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

} // namespace hrb::detail

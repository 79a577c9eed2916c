#pragma once

#include <QString>

namespace hrb {

// The text a grid cell shows for its stored text under the column's format.
// Numeric texts (blanks around and thousands separators allowed) are drawn
// through the format, the way the callers' number formats read: "#" a digit
// only where needed, "0" a digit always, "," thousands separators, "." the
// decimal point (rounded half away from zero), other characters as they are;
// up to three sections "positive;negative;zero". Any other text, or an empty
// format, shows as stored.
QString formatCellText(const QString &text, const QString &format);

} // namespace hrb

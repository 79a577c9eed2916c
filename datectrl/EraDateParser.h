#pragma once

#include "datectrl/HrbEra.h"
#include "platform/datetime/DateTime.h"

#include <QString>

#include <optional>

namespace hrb {

// The one date parse of the date-entry library, in place of the Windows
// locale parse: "[era name]Y/M/D" with an optional time. With an era name
// from the table the western year is the era's start + Y - 1 (Y >= 1, not
// held against the era's end, but a day before the era's first day is
// invalid); without one (or with the western row's name)
// Y must be 100..9999. A day that does not exist in its month is invalid.
DateTime parseEraDate(const QString &text, const EraTable &table);
// The same with the era table read from the era file.
DateTime parseEraDate(const QString &text);

// The number a date field holds: an optional "-" and ASCII digits only,
// nothing else. Every reading of a date field goes through this one rule.
std::optional<int> parseDatePart(const QString &text);
// As above, 0 when the text is not a number.
int datePartValue(const QString &text);

} // namespace hrb

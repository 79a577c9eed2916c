#pragma once

#include <QString>

// Number texts read and written the same way whatever the user's locale:
// the decimal point is always ".".

// The number at the start of the text (blanks skipped, trailing characters
// ignored); 0 when there is none.
double HrbAtof(const QString &text);
int HrbAtoi(const QString &text);
// printf-style "%<width>.<decimals>f" in the C locale.
QString HrbFormatFixed(double value, int decimals, int width = 0);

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

// A rate (interest) as the record keeps it and the card shows it: four
// decimals; a blank one is none.
QString HrbRateText(const QString &text);
// A four-decimal edit when it loses the focus: grouping commas go and the
// number is shown with four decimals, cut rather than rounded. A text whose
// whole part is longer than integerDigits (with numbersOnly, also one that is
// no number) stays as typed, for the check before a write to refuse.
QString HrbFourDecimalRule(const QString &text, int integerDigits, bool numbersOnly);
// A rate edit's rule: at most three digits before the point.
QString HrbRateRule(const QString &text);

#pragma once

#include "platform/datetime/DateTime.h"

#include <QString>

// Text and date helpers the genre cards and lists share.

// A list or row date such as "2004/05/06 (木)": the text is cut before the
// weekday and parsed; an empty or unreadable text gives an invalid date.
hrb::DateTime HrbParseDateText(QString &text);
// The data file's date text "YYYY/MM/DD".
QString HrbDayText(int year, int month, int day);
QString HrbDayText(const hrb::DateTime &date);
// Full years from the birth date to today, never below 0.
int HrbGetAge(const hrb::DateTime &birth);
QString HrbGetConstellation(const hrb::DateTime &birth);
// "1,234.56" gives "1234": no grouping, no fraction.
QString HrbDeleteComma(const QString &text);
// The whole number grouped by three: "-123456" gives "-123,456", "" gives "0".
QString HrbInsertComma(const QString &text);
// At most `digits` characters after the first ".", cut, not rounded.
QString HrbCutDecimal(const QString &text, int digits);

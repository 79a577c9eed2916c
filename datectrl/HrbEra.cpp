/*
 * Holds one era row and the number checks shared by the date controls. SetEraInfo stores a flag, a
 * name and a year range, mapping each year outside 100..9999 to -1. SetFirstDay optionally narrows
 * the start year down to a first day. ChkEra, ChkEraDay and HasBegun test a western year or day
 * against the range. The static checks read text through atoiText, which follows C atoi.
 */
#include "datectrl/HrbEra.h"

namespace hrb {

int atoiText(const QString &text)
{
    // Only space, tab, newline and carriage return are skipped as blanks.
    int i = 0;
    const int n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t' || text.at(i) == u'\n' || text.at(i) == u'\r'))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // The magnitude is clamped at 2147483647 while reading. For example, "  -99999999999x" gives
    // -2147483647.
    long long value = 0;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > 2147483647LL)
            value = 2147483647LL;
        ++i;
    }
    return int(negative ? -value : value);
}

} // namespace hrb

namespace {
int normalisedYear(int year)
{
    return (year >= 100 && year <= 9999) ? year : -1;
}
} // namespace

void CHrbEra::SetEraInfo(int eraFlag, const QString &name, int startYear, int endYear)
{
    m_eraFlag = eraFlag;
    m_name = name;
    m_startYear = normalisedYear(startYear);
    m_endYear = normalisedYear(endYear);
    m_firstDay = QDate();
}

void CHrbEra::SetFirstDay(const QDate &day)
{
    // A day outside the start year, or given when the start year is none, leaves the row without a
    // first day.
    m_firstDay = (day.isValid() && m_startYear != -1 && day.year() == m_startYear) ? day : QDate();
}

bool CHrbEra::ChkEra(int year) const
{
    // A western row (flag nonzero) never matches. For an era from 1989 to 2019, 2019 passes and
    // 2020 fails.
    if (m_eraFlag != 0)
        return false;
    const int end = m_endYear == -1 ? 9999 : m_endYear;
    return (m_startYear == -1 || m_startYear <= year) && year <= end;
}

bool CHrbEra::ChkEraDay(int year, int month, int day) const
{
    return ChkEra(year) && HasBegun(year, month, day);
}

bool CHrbEra::HasBegun(int year, int month, int day) const
{
    if (m_startYear != -1 && year < m_startYear)
        return false;
    // A valid first day lies in the start year (SetFirstDay sees to it): a
    // list asks this for every dated cell, without working out its parts.
    if (!m_firstDay.isValid() || year != m_startYear || month < 1)
        return true;
    // For example, with first day 2019/5/1, the day 2019/4/30 has not begun and 2019/5/1 has.
    return month > m_firstDay.month() || (month == m_firstDay.month() && day >= m_firstDay.day());
}

bool CHrbEra::ChkNum(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool CHrbEra::ChkMonth(const QString &text, int)
{
    if (text.isEmpty())
        return false;
    // Parsing stops at the first non-digit, so "3x" counts as month 3.
    const int month = hrb::atoiText(text);
    return month >= 1 && month <= 12;
}

bool CHrbEra::ChkYear(int year)
{
    return year >= 100 && year <= 9999;
}

int CHrbEra::GetDayMax(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // Gregorian leap rule: February 1900 has 28 days and February 2000 has 29.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

bool CHrbEra::ChkDay(const QString &yearText, const QString &monthText, const QString &dayText)
{
    if (yearText.isEmpty() || monthText.isEmpty() || dayText.isEmpty())
        return false;
    const int year = hrb::atoiText(yearText);
    const int month = hrb::atoiText(monthText);
    // A year or month that reads as 0 passes without checking the day.
    if (year == 0 || month == 0)
        return true;
    if (!ChkYear(year) || !ChkMonth(monthText))
        return false;
    const int day = hrb::atoiText(dayText);
    return day >= 1 && day <= GetDayMax(year, month);
}

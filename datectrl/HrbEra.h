#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One row of the era table: the western row (era flag 1) or a Japanese era
// (era flag 0) with the western years it covers. A year outside 100..9999
// means "none" and reads back as -1. An era may also know its first day; it
// then begins on that day instead of on 1 January of its first year.
class CHrbEra
{
public:
    CHrbEra() = default;
    CHrbEra(const CHrbEra &) = default;
    CHrbEra &operator=(const CHrbEra &) = default;
    virtual ~CHrbEra() = default;

    // Clears the first day: a row given years only keeps the year rule.
    void SetEraInfo(int eraFlag, const QString &name, int startYear, int endYear);
    // Ignored unless the day is a real date in the start year.
    void SetFirstDay(const QDate &day);

    QString GetEraname() const { return m_name; }
    int GetStartYear() const { return m_startYear; }
    int GetEndYear() const { return m_endYear; }
    int GetDiv() const { return m_eraFlag; }
    // Invalid when only the start year is known.
    QDate GetFirstDay() const { return m_firstDay; }

    // A Japanese era holding the western year; an open end runs to 9999.
    bool ChkEra(int year) const;
    // The same for a day: within the years, and not before the first day.
    // A month below 1 stands for a year without a day (year-only controls).
    bool ChkEraDay(int year, int month, int day) const;
    // The era has begun by that day (its end is not looked at).
    bool HasBegun(int year, int month, int day) const;

    // Input checks shared by the date controls and the recurrence dialog.
    static bool ChkNum(const QString &text); // non-empty, ASCII digits only
    static bool ChkMonth(const QString &text, int unused = 0);
    static bool ChkYear(int year);
    static int GetDayMax(int year, int month);
    static bool ChkDay(const QString &yearText, const QString &monthText, const QString &dayText);

private:
    int m_eraFlag = 1;
    QString m_name;
    int m_startYear = -1;
    int m_endYear = -1;
    QDate m_firstDay;
};

using EraTable = QList<CHrbEra>;

namespace hrb {
// The C library's atoi on a text: leading blanks, a sign, then digits up to
// the first other character; 0 when there are none.
int atoiText(const QString &text);
} // namespace hrb

#pragma once

#include <QList>
#include <QString>

// One row of the era table: the western row (era flag 1) or a Japanese era
// (era flag 0) with the western years it covers. A year outside 100..9999
// means "none" and reads back as -1.
class CHrbEra
{
public:
    CHrbEra() = default;
    CHrbEra(const CHrbEra &) = default;
    CHrbEra &operator=(const CHrbEra &) = default;
    virtual ~CHrbEra() = default;

    void SetEraInfo(int eraFlag, const QString &name, int startYear, int endYear);

    QString GetEraname() const { return m_name; }
    int GetStartYear() const { return m_startYear; }
    int GetEndYear() const { return m_endYear; }
    int GetDiv() const { return m_eraFlag; }

    // A Japanese era holding the western year; an open end runs to 9999.
    bool ChkEra(int year) const;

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
};

using EraTable = QList<CHrbEra>;

namespace hrb {
// The C library's atoi on a text: leading blanks, a sign, then digits up to
// the first other character; 0 when there are none.
int atoiText(const QString &text);
} // namespace hrb

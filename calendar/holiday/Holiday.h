#pragma once

#include "platform/datetime/DateTime.h"

#include <QString>

#include <memory>
#include <vector>

// One holiday rule of the settings file: a fixed date (weekday 0) or the
// n-th weekday of a month (weekday 1 = Sunday ... 7 = Saturday, day = n).
class CHolidayInfo
{
public:
    CHolidayInfo(int month, int day, int weekday, const QString &name);
    virtual ~CHolidayInfo() = default;

    QString GetComment() const { return m_name; }
    bool Match(const hrb::DateTime &date) const;

    // Day of the month of the n-th such weekday; a result outside the month
    // is returned as it is and matches no day.
    static int GetDayOfXthDayOfWeek(int year, int month, int n, int weekday);
    static int GetDaysOfMonth(int year, int month);
    static bool IsLeapYear(int year);

private:
    int m_month;
    int m_day;
    int m_weekday;
    QString m_name;
};

// The public holidays the calendar marks. Nothing is built in: the rules are
// read once from the settings file's Holiday section ("Holiday1", "Holiday2",
// ... until the first missing number); the equinox days are computed when a
// "vernal" or "autumnal" line asks for them, and days off that follow from
// the holidays (a Sunday holiday's substitute, a day between two holidays)
// are computed as the law has them today.
class CHoliday
{
public:
    // Reads the rules of <program folder>/Hrb.ini.
    CHoliday();
    // Reads the rules of the given settings file.
    explicit CHoliday(const QString &iniPath);
    virtual ~CHoliday();
    CHoliday(const CHoliday &) = delete;
    CHoliday &operator=(const CHoliday &) = delete;

    // The day's holiday name, or "" for an ordinary day. A non-zero
    // substitute flag also names the days off that follow from holidays.
    QString GetHolidayComment(const hrb::DateTime &date, int substitute = 1) const;

    void ReadFromIniFile();
    QString GetIniFilePath() const { return m_iniPath; }
    // Parses one rule line; 1 taken, 0 rejected.
    int AddHolidayInfo(const QString &line);
    int AddHolidayInfo(int month, int day, int weekday, const QString &name);
    static void DeleteInvalidChars(QString &text);

    static void GetVernalEquinoxDay(int year, int &month, int &day);
    static void GetAutumnalEquinoxDay(int year, int &month, int &day);
    static bool IsVernalEquinoxDay(const hrb::DateTime &date);
    static bool IsAutumnalEquinoxDay(const hrb::DateTime &date);

private:
    // The name from the equinoxes and the rules alone.
    QString ownHoliday(const QDate &date) const;
    bool isSubstituteHoliday(const QDate &date) const;
    bool isBetweenHolidays(const QDate &date) const;

    std::vector<std::unique_ptr<CHolidayInfo>> m_rules;
    bool m_autumnal = false;
    bool m_vernal = false;
    QString m_vernalName;
    QString m_autumnalName;
    QString m_iniPath;
};

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace hrb {

// The date and time value the system passes around. Like the value type of
// the original it is valid, invalid (a failed parse or an impossible date)
// or null (no value at all), and it holds years 100 to 9999 only.
class DateTime final
{
public:
    enum class Status { Valid, Invalid, Null };

    DateTime() = default; // valid, 1899/12/30 00:00:00 like the original's zero
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    explicit DateTime(const QDateTime &value);
    explicit DateTime(const QDate &date);

    static DateTime null();
    static DateTime invalid();
    // "Now" of the system clock, or the fixed time a test set.
    static DateTime currentTime();

    Status status() const { return m_status; }
    bool isValid() const { return m_status == Status::Valid; }

    int year() const { return m_value.date().year(); }
    int month() const { return m_value.date().month(); }
    int day() const { return m_value.date().day(); }
    int hour() const { return m_value.time().hour(); }
    int minute() const { return m_value.time().minute(); }
    int second() const { return m_value.time().second(); }
    int dayOfWeek() const; // 1 Sunday ... 7 Saturday, like the original
    QDate date() const { return m_value.date(); }
    QDateTime toQDateTime() const { return m_value; }

    // Sets the value; an impossible date or a year outside 100..9999 makes it
    // invalid.
    bool setDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    bool setDate(int year, int month, int day) { return setDateTime(year, month, day); }

    // strftime-like: %Y %m %d %H %M %S %y %a and %% are understood.
    QString format(const QString &pattern) const;

    // Western "Y/M/D", "Y-M-D" or "Y年M月D日", optionally followed by a time
    // "H:M[:S]"; the year must be 100..9999. Sets the value or makes it invalid.
    bool parseDateTime(const QString &text);

    friend bool operator==(const DateTime &a, const DateTime &b)
    {
        return a.m_status == b.m_status && a.m_value == b.m_value;
    }
    friend bool operator<(const DateTime &a, const DateTime &b) { return a.m_value < b.m_value; }
    friend bool operator>(const DateTime &a, const DateTime &b) { return b < a; }
    friend bool operator<=(const DateTime &a, const DateTime &b) { return !(b < a); }
    friend bool operator>=(const DateTime &a, const DateTime &b) { return !(a < b); }

private:
    // Held in UTC: the value is a calendar date and a clock time, never
    // moved by a daylight-saving rule, and built without a time-zone lookup.
    QDateTime m_value{QDate(1899, 12, 30), QTime(0, 0), Qt::UTC};
    Status m_status = Status::Valid;
};

// A day as the data file stores it, "YYYY/MM/DD", read in place: its parts
// when the text has that shape, whether or not the day exists. Lists read
// one per dated cell, conversions one per date field.
struct StoredDay
{
    int year = 0, month = 0, day = 0;
};
std::optional<StoredDay> readStoredDay(QStringView text);

// Where "now" comes from; tests fix it so that no result depends on the day
// they run.
class Clock final
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void setFixed(std::optional<QDateTime> fixed);
};

} // namespace hrb

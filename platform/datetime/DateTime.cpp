/*
 * Implements the date value, which is valid, invalid or null, stored in UTC, plus a clock that
 * tests can fix. Every constructor and parseDateTime funnels into setDateTime, the one place that
 * checks the year range and the calendar and marks a value Valid; only the default value is valid
 * without passing through it. Clock::now reads a shared optional that setFixed replaces, and
 * currentTime builds its value from that. parseDateTime first tries the fixed-width stored shape
 * through readStoredDay and asciiDigits, and falls back to a regular expression.
 */
#include "platform/datetime/DateTime.h"

#include <QRegularExpression>

#include <algorithm>

namespace hrb {

namespace {

// Created on first call and shared by now() and setFixed(); while it is empty, the system clock is
// used.
std::optional<QDateTime> &fixedNow()
{
    static std::optional<QDateTime> value;
    return value;
}

} // namespace

QDateTime Clock::now()
{
    const std::optional<QDateTime> &fixed = fixedNow();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

void Clock::setFixed(std::optional<QDateTime> fixed)
{
    fixedNow() = std::move(fixed);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
{
    setDateTime(year, month, day, hour, minute, second);
}

DateTime::DateTime(const QDateTime &value)
{
    // Returns before setDateTime, so m_value keeps the default 1899/12/30 it already held.
    if (!value.isValid()) {
        m_status = Status::Invalid;
        return;
    }
    const QDate d = value.date();
    const QTime t = value.time();
    setDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

DateTime::DateTime(const QDate &date)
    : DateTime(QDateTime(date, QTime(0, 0), Qt::UTC))
{ }

DateTime DateTime::null()
{
    DateTime value;
    value.m_status = Status::Null;
    return value;
}

DateTime DateTime::invalid()
{
    DateTime value;
    value.m_status = Status::Invalid;
    return value;
}

DateTime DateTime::currentTime()
{
    return DateTime(Clock::now());
}

int DateTime::dayOfWeek() const
{
    // Qt counts 1 Monday to 7 Sunday; % 7 + 1 turns Sunday's 7 into 1, Monday's 1 into 2 and
    // Saturday's 6 into 7.
    return m_value.date().dayOfWeek() % 7 + 1;
}

bool DateTime::setDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    // QDate alone accepts far wider years, so 99/01/01 is a valid QDate but an Invalid value here.
    if (year < 100 || year > 9999 || !d.isValid() || !t.isValid()) {
        m_status = Status::Invalid;
        return false;
    }
    // m_value changes only on success, so a refused date leaves the previous value in place beside
    // the Invalid status.
    m_value = QDateTime(d, t, Qt::UTC);
    m_status = Status::Valid;
    return true;
}

QString DateTime::format(const QString &pattern) const
{
    if (m_status != Status::Valid)
        return QString();
    static const char *const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QString out;
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A lone '%' at the end of the pattern is copied as it is.
        if (c != u'%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        const QChar f = pattern.at(++i);
        // Pads to two digits: 5 gives "05", and for %y year 2002 % 100 gives "02".
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        switch (f.unicode()) {
        case 'Y':
            out += QString::number(year());
            break;
        case 'y':
            out += two(year() % 100);
            break;
        case 'm':
            out += two(month());
            break;
        case 'd':
            out += two(day());
            break;
        case 'H':
            out += two(hour());
            break;
        case 'M':
            out += two(minute());
            break;
        case 'S':
            out += two(second());
            break;
        case 'a':
            out += QLatin1String(weekdays[dayOfWeek() - 1]);
            break;
        case '%':
            out += u'%';
            break;
        // An unknown directive keeps its '%', so "%q" stays "%q".
        default:
            out += u'%';
            out += f;
        }
    }
    return out;
}

namespace {

// The number n ASCII digits at p spell, or -1.
int asciiDigits(const QChar *p, int n)
{
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        // "09" gives 0*10+9 = 9; any non-digit yields -1, a value no run of digits can produce.
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

std::optional<StoredDay> readStoredDay(QStringView text)
{
    // Checking the length first keeps the reads at p+5 and p+8 inside the ten characters.
    if (text.size() != 10 || text[4] != u'/' || text[7] != u'/')
        return std::nullopt;
    const QChar *p = text.data();
    const int year = asciiDigits(p, 4), month = asciiDigits(p + 5, 2), day = asciiDigits(p + 8, 2);
    // Only the digits are checked here; whether a date such as 2002/02/30 exists is left to
    // setDateTime.
    if (std::min({year, month, day}) < 0)
        return std::nullopt;
    return StoredDay {year, month, day};
}

bool DateTime::parseDateTime(const QString &text)
{
    // The form the program's own texts have, "2002/08/16" or "2002/08/16
    // 09:05:00", is read without the pattern: the same value for a fraction
    // of the cost (a conversion reads one per date field of every record).
    if (text.size() == 10 || text.size() == 19) {
        const QChar *p = text.constData();
        const bool withTime = text.size() == 19;
        const std::optional<StoredDay> day = readStoredDay(QStringView(text).first(10));
        const bool timeShape = !withTime || (p[10] == u' ' && p[13] == u':' && p[16] == u':');
        const int hour = withTime ? asciiDigits(p + 11, 2) : 0;
        const int minute = withTime ? asciiDigits(p + 14, 2) : 0;
        const int second = withTime ? asciiDigits(p + 17, 2) : 0;
        // A length-10 or length-19 text with any other shape is not refused here; it falls through
        // to the pattern below.
        if (day && timeShape && std::min({hour, minute, second}) >= 0)
            return setDateTime(day->year, day->month, day->day, hour, minute, second);
    }
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,4})\s*[/\-年]\s*(\d{1,2})\s*[/\-月]\s*(\d{1,2})\s*日?)"
                       R"((?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    // The pattern allows spaces, '/', '-' or 年 and 月 between the parts, an optional 日, and a time
    // whose seconds may be left out.
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) {
        m_status = Status::Invalid;
        return false;
    }
    const int year = m.captured(1).toInt();
    // "099" passes this check as three characters, then setDateTime refuses it as year 99.
    if (m.captured(1).size() < 3) {
        // Two-digit years are not guessed at: callers refuse them first.
        m_status = Status::Invalid;
        return false;
    }
    // Time groups that did not match capture empty strings, which toInt turns into 0, so a date on
    // its own means midnight.
    return setDateTime(year, m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
        m.captured(5).toInt(), m.captured(6).toInt());
}

} // namespace hrb

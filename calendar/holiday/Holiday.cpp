/*
 * Decides which calendar days are holidays, using rule lines from the settings file's Holiday
 * section. AddHolidayInfo turns each line into either a CHolidayInfo (a fixed date or the n-th
 * weekday of a month) or the vernal/autumnal flag and name, whose days come from a formula.
 * ownHoliday checks a date against the equinoxes first and then against the rules in the order
 * they were added. GetHolidayComment builds on it and, when asked, also finds a substitute day off
 * after a Sunday holiday and a single day between two holidays, by calling ownHoliday on
 * neighbouring days.
 */
#include "calendar/holiday/Holiday.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"

namespace {

// GetHolidayComment returns this for a day off that follows a Sunday holiday, and kBetween for a
// single ordinary day between two holidays.
const QString kSubstitute = QStringLiteral("振替休日");
const QString kBetween = QStringLiteral("国民の休日");

// Blanks and slashes may stand before and between the parts of a rule line; DeleteInvalidChars
// removes only a leading run of them.
bool isSeparator(QChar c)
{
    return c == u' ' || c == u'/';
}

// Only ASCII digits count, so a line written with full-width digits is not taken as a date.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Removes and returns the leading run of ASCII digits; -1 when there is none.
int takeNumber(QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && isAsciiDigit(text.at(n)))
        ++n;
    if (n == 0)
        return -1;
    // Long runs cannot be a month or a day; they are kept out of int range
    // trouble and simply never match.
    const int value = n > 4 ? 99999 : text.left(n).toInt();
    // The digits are consumed so the caller can parse what follows: "12/23 x" returns 12 and
    // leaves "/23 x".
    text.remove(0, n);
    return value;
}

// Sunday 1 ... Saturday 7.
int dayOfWeek(const QDate &date)
{
    // Qt counts Monday 1 to Sunday 7; modulo 7 turns Sunday into 0, so Sunday becomes 1, Monday 2
    // and Saturday 7.
    return date.dayOfWeek() % 7 + 1;
}

} // namespace

CHolidayInfo::CHolidayInfo(int month, int day, int weekday, const QString &name)
    : m_month(month)
    , m_day(day)
    , m_weekday(weekday)
    , m_name(name)
{ }

bool CHolidayInfo::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CHolidayInfo::GetDaysOfMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 gets 0 days instead of an index past the table.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int CHolidayInfo::GetDayOfXthDayOfWeek(int year, int month, int n, int weekday)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return 0;
    const int w1 = dayOfWeek(first);
    // d is the month's first such weekday. Example: 1 January 2026 is a Thursday (w1 = 5); for
    // Monday (2), w1 > weekday, so d = 2 + 8 - 5 = 5, and n = 2 gives 5 + 7 = 12.
    const int d = w1 <= weekday ? weekday + 1 - w1 : weekday + 8 - w1;
    return d + 7 * (n - 1);
}

bool CHolidayInfo::Match(const hrb::DateTime &date) const
{
    if (date.month() != m_month)
        return false;
    // For a weekday rule, m_day holds n, the count of that weekday, not a day of the month.
    if (m_weekday <= 0)
        return date.day() == m_day;
    return date.day() == GetDayOfXthDayOfWeek(date.year(), date.month(), m_day, m_weekday);
}

CHoliday::CHoliday()
    : CHoliday(hrb::programPath(QStringLiteral("Hrb.ini")))
{ }

CHoliday::CHoliday(const QString &iniPath)
    : m_iniPath(iniPath)
{
    ReadFromIniFile();
}

CHoliday::~CHoliday() = default;

void CHoliday::ReadFromIniFile()
{
    // One read of the file for all keys; the numbering ends at the first gap.
    const hrb::IniFile ini = hrb::IniFile::load(m_iniPath);
    // A line that is present but rejected by AddHolidayInfo does not end the loop; only a missing
    // key does.
    for (int k = 1;; ++k) {
        const std::optional<QString> line
            = ini.value(QStringLiteral("Holiday"), QStringLiteral("Holiday%1").arg(k));
        if (!line)
            break;
        AddHolidayInfo(*line);
    }
}

void CHoliday::DeleteInvalidChars(QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && isSeparator(text.at(n)))
        ++n;
    text.remove(0, n);
}

int CHoliday::AddHolidayInfo(int month, int day, int weekday, const QString &name)
{
    m_rules.push_back(std::make_unique<CHolidayInfo>(month, day, weekday, name));
    return 1;
}

int CHoliday::AddHolidayInfo(const QString &line)
{
    QString text = line;
    DeleteInvalidChars(text);
    // A line that starts with a digit is a date; any other line must begin with exactly the
    // lowercase word vernal or autumnal.
    if (!text.isEmpty() && isAsciiDigit(text.front())) {
        const int month = takeNumber(text);
        DeleteInvalidChars(text);
        const int day = takeNumber(text);
        // With a second number the line is a fixed date; otherwise it must be the n-th weekday
        // form, e.g. "1 第2月曜 成人の日" gives month 1, n 2, Monday.
        if (day >= 0) {
            DeleteInvalidChars(text);
            return AddHolidayInfo(month, day, 0, text);
        }
        if (!text.startsWith(u'第'))
            return 0;
        text.remove(0, 1);
        const int n = takeNumber(text);
        if (n < 0 || text.isEmpty())
            return 0;
        static const QString weekdays = QStringLiteral("日月火水木金土");
        // indexOf gives 0 for Sunday through 6 for Saturday, so adding 1 keeps the Sunday-1
        // numbering that CHolidayInfo uses.
        const qsizetype weekday = weekdays.indexOf(text.front());
        if (weekday < 0)
            return 0;
        text.remove(0, 1);
        text.remove(0, 1); // the place of "曜", whatever stands there
        DeleteInvalidChars(text);
        return AddHolidayInfo(month, n, int(weekday) + 1, text);
    }

    qsizetype letters = 0;
    // The word is read from the untrimmed line, so a leading blank or slash rejects it; only ASCII
    // letters count, and the comparison is case-sensitive.
    while (letters < line.size() && line.at(letters).isLetter() && line.at(letters).unicode() < 0x80)
        ++letters;
    const QString word = line.left(letters);
    if (word != QLatin1String("vernal") && word != QLatin1String("autumnal"))
        return 0;
    text = line.mid(letters);
    DeleteInvalidChars(text);
    if (word == QLatin1String("vernal")) {
        // A later line of the same kind replaces the name. An empty name is accepted but leaves
        // the day ordinary, because an empty name means no holiday.
        m_vernal = true;
        m_vernalName = text;
    } else {
        m_autumnal = true;
        m_autumnalName = text;
    }
    return 1;
}

namespace {
int equinoxDay(int year, double constant)
{
    const int a = year - 1980;
    // a / 4 is integer division. Example for 2026: a = 46, so 46 × 0.242194 + 20.8431 − 11 =
    // 20.98, truncated to 20 March.
    return int(a * 0.242194 + constant - a / 4);
}
} // namespace

void CHoliday::GetVernalEquinoxDay(int year, int &month, int &day)
{
    month = 3;
    day = equinoxDay(year, 20.8431);
}

void CHoliday::GetAutumnalEquinoxDay(int year, int &month, int &day)
{
    month = 9;
    day = equinoxDay(year, 23.2488);
}

bool CHoliday::IsVernalEquinoxDay(const hrb::DateTime &date)
{
    int month = 0, day = 0;
    GetVernalEquinoxDay(date.year(), month, day);
    return date.month() == month && date.day() == day;
}

bool CHoliday::IsAutumnalEquinoxDay(const hrb::DateTime &date)
{
    int month = 0, day = 0;
    GetAutumnalEquinoxDay(date.year(), month, day);
    return date.month() == month && date.day() == day;
}

QString CHoliday::ownHoliday(const QDate &date) const
{
    const hrb::DateTime value(date);
    if (!value.isValid())
        return QString();
    // The equinoxes are checked before the rules, and the rules in the order they were added, so
    // the first match names the day.
    if (m_autumnal && IsAutumnalEquinoxDay(value))
        return m_autumnalName;
    if (m_vernal && IsVernalEquinoxDay(value))
        return m_vernalName;
    for (const auto &rule : m_rules) {
        if (rule->Match(value))
            return rule->GetComment();
    }
    return QString();
}

// A holiday on a Sunday gives the next day that is no holiday off.
bool CHoliday::isSubstituteHoliday(const QDate &date) const
{
    // Walks back over the unbroken run of holidays before the date; any Sunday in that run makes
    // the date a substitute day off. Example: 3, 4 and 5 May 2026 are holidays and the 3rd is a
    // Sunday, so the 6th qualifies. The search stops once it is more than a week back.
    for (QDate day = date.addDays(-1); !ownHoliday(day).isEmpty(); day = day.addDays(-1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            return true;
        if (day.daysTo(date) > 7)
            break;
    }
    return false;
}

// A single ordinary day between two holidays is a day off.
bool CHoliday::isBetweenHolidays(const QDate &date) const
{
    // Only own holidays count on both sides, so a derived day off never makes its neighbour a
    // between day.
    return !ownHoliday(date.addDays(-1)).isEmpty() && !ownHoliday(date.addDays(1)).isEmpty();
}

QString CHoliday::GetHolidayComment(const hrb::DateTime &date, int substitute) const
{
    if (!date.isValid())
        return QString();
    const QDate day = date.date();
    const QString own = ownHoliday(day);
    // A day's own name wins over derived ones, so a holiday right after a Sunday holiday keeps its
    // name; a zero flag stops here.
    if (!own.isEmpty() || !substitute)
        return own;
    // The substitute test comes first, so a day that fits both rules is named a substitute.
    if (isSubstituteHoliday(day))
        return kSubstitute;
    if (isBetweenHolidays(day))
        return kBetween;
    return QString();
}

/*
 * Converts between the texts cards and lists show and the values behind them. It parses list dates
 * and writes dates as YYYY/MM/DD, works out age and star sign from a birth date, and turns whole
 * numbers with or without thousands commas into each other.
 */
#include "genre/framework/dates/TextRoutines.h"

#include <cmath>
#include <cstdlib>

// Takes the text by reference; after the call the caller's text is the cut and trimmed part.
hrb::DateTime HrbParseDateText(QString &text)
{
    if (text.isEmpty())
        return hrb::DateTime::invalid();
    const qsizetype paren = text.indexOf(u'(');
    if (paren >= 0) {
        // The weekday is written after a blank; cut before "(" and drop the
        // blank, so a text without it is not cut into its day.
        text = text.left(paren).trimmed();
    }
    hrb::DateTime value;
    if (!value.parseDateTime(text))
        return hrb::DateTime::invalid();
    return value;
}

QString HrbDayText(int year, int month, int day)
{
    return QString::asprintf("%04d/%02d/%02d", year, month, day);
}

QString HrbDayText(const hrb::DateTime &date)
{
    return HrbDayText(date.year(), date.month(), date.day());
}

int HrbGetAge(const hrb::DateTime &birth)
{
    if (!birth.isValid())
        return 0;
    const QDate today = hrb::Clock::today();
    // One year less when today's month and day come before the birthday's. Born 2000/01/15, the
    // age is 23 on 2024/01/14 and 24 from the 15th; a birth after today is held at 0.
    int age = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --age;
    return qMax(0, age);
}

QString HrbGetConstellation(const hrb::DateTime &birth)
{
    struct Sign
    {
        int fromMonth, fromDay, toMonth, toDay;
        const char16_t *name;
    };
    // A sign spanning two months matches its start month from its first day, or its end month up
    // to its last day. 山羊座 takes two rows because it crosses the year's end.
    static const Sign signs[] = {
        { 3, 21, 4, 19, u"牡羊座" },
        { 4, 20, 5, 20, u"牡牛座" },
        { 5, 21, 6, 21, u"双子座" },
        { 6, 22, 7, 22, u"蟹座" },
        { 7, 23, 8, 22, u"獅子座" },
        { 8, 23, 9, 22, u"乙女座" },
        { 9, 23, 10, 23, u"天秤座" },
        { 10, 24, 11, 22, u"蠍座" },
        { 11, 23, 12, 21, u"射手座" },
        { 12, 22, 12, 31, u"山羊座" },
        { 1, 1, 1, 19, u"山羊座" },
        { 1, 20, 2, 18, u"水瓶座" },
        { 2, 19, 3, 20, u"魚座" },
    };
    const int m = birth.month();
    const int d = birth.day();
    for (const Sign &s : signs) {
        const bool match = s.fromMonth == s.toMonth
            ? (m == s.fromMonth && d >= s.fromDay && d <= s.toDay)
            : ((m == s.fromMonth && d >= s.fromDay) || (m == s.toMonth && d <= s.toDay));
        if (match)
            return QString::fromUtf16(s.name);
    }
    // Every day of a valid month has a row above, so this is reached only for a month outside
    // 1..12.
    return QStringLiteral("牡羊座");
}

QString HrbDeleteComma(const QString &text)
{
    QString out = text;
    out.remove(u',');
    const qsizetype dot = out.indexOf(u'.');
    // After the commas go, everything from the first "." is dropped: "1,234.56" gives "1234".
    if (dot >= 0)
        out.truncate(dot);
    return out;
}

QString HrbInsertComma(const QString &text)
{
    const QByteArray digits = HrbDeleteComma(text).toLatin1();
    // Text that is not a number reads as 0, and a value that overflows to infinity is printed as 0
    // too.
    const double value = std::strtod(digits.constData(), nullptr);
    QString plain = QString::asprintf("%0.0f", std::isfinite(value) ? value : 0.0);
    const bool negative = plain.startsWith(u'-');
    if (negative)
        plain.remove(0, 1);
    // The sign is removed first so "-123" does not become "-,123". Then a comma goes in every
    // three digits from the right: "123456" becomes "123,456".
    for (qsizetype pos = plain.size() - 3; pos > 0; pos -= 3)
        plain.insert(pos, u',');
    return negative ? u'-' + plain : plain;
}

QString HrbCutDecimal(const QString &text, int digits)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return text;
    // A negative digits count keeps the dot alone: "12.95" with -1 gives "12.".
    return text.left(dot + 1 + qMax(0, digits));
}

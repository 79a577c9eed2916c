#include "genre/framework/engine/NumberText.h"

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/FixedText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>

namespace {
// The longest prefix of the form [blanks][sign]digits[.digits][e[sign]digits],
// blanks left out, as Latin-1 (any other character ends it). Made on the
// stack: lists read a number per cell.
QVarLengthArray<char, 64> numberPrefix(const QString &text)
{
    const qsizetype n = text.size();
    auto at = [&](qsizetype i) { return i < n ? text[i].unicode() : char16_t(0); };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    while (at(i) == u' ' || at(i) == u'\t')
        ++i;
    const qsizetype start = i;
    if (at(i) == u'+' || at(i) == u'-')
        ++i;
    int digits = 0;
    while (isDigit(at(i)))
        ++i, ++digits;
    if (at(i) == u'.') {
        ++i;
        while (isDigit(at(i)))
            ++i, ++digits;
    }
    QVarLengthArray<char, 64> prefix;
    if (digits == 0)
        return prefix;
    qsizetype end = i;
    if (at(i) == u'e' || at(i) == u'E') {
        qsizetype j = i + 1;
        if (at(j) == u'+' || at(j) == u'-')
            ++j;
        int exp = 0;
        while (isDigit(at(j)))
            ++j, ++exp;
        if (exp > 0)
            end = j;
    }
    prefix.reserve(end - start);
    for (qsizetype k = start; k < end; ++k)
        prefix.append(char(text[k].unicode()));
    return prefix;
}
} // namespace

double HrbAtof(const QString &text)
{
    const QVarLengthArray<char, 64> prefix = numberPrefix(text);
    if (prefix.isEmpty())
        return 0.0;
    // from_chars rounds as Qt's reader does and costs a fraction of it; a
    // value out of range or below the normal ones is left to Qt's own rules.
    const char *first = prefix.data();
    const char *const last = first + prefix.size();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(first, last, value);
    if (read.ec == std::errc() && read.ptr == last && (std::isnormal(value) || value == 0.0))
        return value;
    bool ok = false;
    value = QByteArrayView(prefix.data(), prefix.size()).toDouble(&ok); // C locale
    return ok ? value : 0.0;
}

// Blanks as trimming finds them, a sign and digits; a number past 64 bits
// is none. Read in place: lists read flags and IDs by the thousand.
int HrbAtoi(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    constexpr unsigned long long lowest = 1ULL << 63; // magnitude of LLONG_MIN
    unsigned long long magnitude = 0;
    int digits = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
        const unsigned digit = text[i].unicode() - u'0';
        if (magnitude > (lowest - digit) / 10)
            return 0;
        magnitude = magnitude * 10 + digit;
    }
    if (digits == 0 || (!negative && magnitude == lowest))
        return 0;
    if (negative)
        return magnitude > (unsigned long long)(-(long long)INT_MIN) ? INT_MIN : -int(magnitude);
    return magnitude > (unsigned long long)INT_MAX ? INT_MAX : int(magnitude);
}

QString HrbFormatFixed(double value, int decimals, int width)
{
    // QString::number formats in the C locale, as QByteArray::number does,
    // without the Latin-1 copy; pad by hand for the width.
    QString text = QString::number(value, 'f', decimals);
    if (text.size() < width)
        text = QString(width - text.size(), u' ') + text;
    return text;
}

QString HrbRateText(const QString &text)
{
    return HrbFixedOrEmpty<4>(text);
}

QString HrbFourDecimalRule(const QString &text, int integerDigits, bool numbersOnly)
{
    if (text == QLatin1String("0"))
        return text;
    QString plain = text;
    plain.remove(u',');
    if (!text.isEmpty() && plain.isEmpty())
        plain = QStringLiteral("0");
    bool number = true;
    if (numbersOnly)
        QLocale::c().toDouble(plain, &number);
    if (plain.isEmpty() || !number)
        return text;
    const qsizetype point = plain.indexOf(u'.');
    if ((point < 0 ? plain.size() : point) > integerDigits)
        return text;
    return HrbFormatFixed(HrbAtof(HrbCutDecimal(plain, 4)), 4);
}

QString HrbRateRule(const QString &text)
{
    return HrbFourDecimalRule(text, 3, false);
}

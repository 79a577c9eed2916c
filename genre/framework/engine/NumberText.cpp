#include "genre/framework/engine/NumberText.h"

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/FixedText.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <climits>

namespace {
// The longest prefix of the form [blanks][sign]digits[.digits][e[sign]digits].
QByteArray numberPrefix(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    int i = 0;
    const int n = int(bytes.size());
    while (i < n && (bytes[i] == ' ' || bytes[i] == '\t'))
        ++i;
    const int start = i;
    if (i < n && (bytes[i] == '+' || bytes[i] == '-'))
        ++i;
    int digits = 0;
    while (i < n && bytes[i] >= '0' && bytes[i] <= '9')
        ++i, ++digits;
    if (i < n && bytes[i] == '.') {
        ++i;
        while (i < n && bytes[i] >= '0' && bytes[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return {};
    int end = i;
    if (i < n && (bytes[i] == 'e' || bytes[i] == 'E')) {
        int j = i + 1;
        if (j < n && (bytes[j] == '+' || bytes[j] == '-'))
            ++j;
        int exp = 0;
        while (j < n && bytes[j] >= '0' && bytes[j] <= '9')
            ++j, ++exp;
        if (exp > 0)
            end = j;
    }
    return bytes.mid(start, end - start);
}
} // namespace

double HrbAtof(const QString &text)
{
    const QByteArray prefix = numberPrefix(text);
    if (prefix.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = prefix.toDouble(&ok); // C locale
    return ok ? value : 0.0;
}

int HrbAtoi(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    int i = 0;
    const int n = int(bytes.size());
    if (i < n && (bytes[i] == '+' || bytes[i] == '-'))
        ++i;
    while (i < n && bytes[i] >= '0' && bytes[i] <= '9')
        ++i;
    bool ok = false;
    const qlonglong value = bytes.left(i).toLongLong(&ok);
    if (!ok)
        return 0;
    return int(std::clamp<qlonglong>(value, INT_MIN, INT_MAX));
}

QString HrbFormatFixed(double value, int decimals, int width)
{
    // QByteArray::number formats in the C locale; pad by hand for the width.
    QString text = QString::fromLatin1(QByteArray::number(value, 'f', decimals));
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

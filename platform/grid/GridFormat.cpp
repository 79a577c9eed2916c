/*
 * Turns a cell's stored text into the text it shows under a spreadsheet-like number format.
 * formatCellText reads the text as a number through numericValue. It then picks one of up to three
 * ';'-separated sections by the value's sign. formatSection receives the magnitude and rounds it,
 * pads or trims the digits and inserts separators. roundsToZero decides whether the first section
 * carries a minus sign. Texts that do not read as numbers pass through unchanged.
 */
#include "platform/grid/GridFormat.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>

namespace hrb {

namespace {

std::optional<double> numericValue(const QString &text)
{
    QString plain = text.trimmed();
    // Any comma requires the whole text to be grouped correctly: "1,234.5" passes and becomes
    // "1234.5", while "12,34" is refused rather than read as 1234.
    if (plain.contains(u',')) {
        // Separators only between groups of three digits.
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
        if (!grouped.match(plain).hasMatch())
            return std::nullopt;
        plain.remove(u',');
    }
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isPlaceholder(QChar ch)
{
    return ch == u'#' || ch == u'0' || ch == u',' || ch == u'.';
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three,
        // so "1234567" becomes "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits[i];
    }
    return grouped;
}

// One section applied to a value that is not negative.
QString formatSection(double value, const QString &section)
{
    // The pattern starts at the first '#', '0' or '.' and then runs over every following
    // placeholder, commas included; a comma alone cannot start it, and the text before and after
    // is kept literally.
    const qsizetype first = [&] {
        for (qsizetype i = 0; i < section.size(); ++i) {
            if (section[i] == u'#' || section[i] == u'0' || section[i] == u'.')
                return i;
        }
        return qsizetype(-1);
    }();
    if (first < 0)
        return section; // no digit placeholder: the section is the text
    qsizetype last = first;
    while (last + 1 < section.size() && isPlaceholder(section[last + 1]))
        ++last;
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString pattern = section.mid(first, last - first + 1);
    const qsizetype point = pattern.indexOf(u'.');
    const QString intPattern = point < 0 ? pattern : pattern.left(point);
    const QString fracPattern = point < 0 ? QString() : pattern.mid(point + 1);

    // For 1234.5 under "#,##0.0#": decimals is 2, requiredDecimals 1, minIntDigits 1 and grouping
    // is on; rounding gives "123450", which splits into "1234" and "50", the fraction trims to
    // "5", and the result is "1,234.5".
    const int decimals = int(fracPattern.count(u'#') + fracPattern.count(u'0'));
    const int requiredDecimals = int(fracPattern.count(u'0'));
    const int minIntDigits = int(intPattern.count(u'0'));
    const bool grouping = intPattern.contains(u',');

    const double scaled = std::round(value * std::pow(10.0, decimals));
    QString digits = QString::number(scaled, 'f', 0);
    // Padding keeps at least one integer digit: 0.05 with two decimals scales to "5" and is padded
    // to "005".
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, u'0') + digits;
    QString intDigits = digits.left(digits.size() - decimals);
    QString fracDigits = digits.right(decimals);

    // Leading zeros are stripped and only as many return as the pattern has '0's, so "#.##" shows
    // 0.05 as ".05".
    while (intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);
    if (intDigits.size() < minIntDigits)
        intDigits = QString(minIntDigits - intDigits.size(), u'0') + intDigits;
    while (fracDigits.size() > requiredDecimals && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);

    QString shown = grouping ? groupThousands(intDigits) : intDigits;
    if (point >= 0)
        shown += u'.' + fracDigits;
    return prefix + shown + suffix;
}

// True when the value rounds to zero under the section's decimals.
bool roundsToZero(double value, const QString &section)
{
    const qsizetype point = section.indexOf(u'.');
    int decimals = 0;
    for (qsizetype i = point + 1; point >= 0 && i < section.size() && isPlaceholder(section[i]); ++i)
        decimals += section[i] == u'#' || section[i] == u'0' ? 1 : 0;
    return std::round(std::abs(value) * std::pow(10.0, decimals)) == 0.0;
}

} // namespace

QString formatCellText(const QString &text, const QString &format)
{
    if (format.isEmpty())
        return text;
    const std::optional<double> value = numericValue(text);
    if (!value)
        return text;
    const QStringList sections = format.split(u';');
    // A zero or negative value uses its own section only when that section exists and is not
    // empty; the negative section receives the magnitude, so any sign must be written into it.
    if (*value == 0.0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(0.0, sections[2]);
    if (*value < 0.0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(-*value, sections[1]);
    const QString &section = sections[0];
    // A value that rounds to nothing carries no minus sign.
    const bool minus = *value < 0.0 && !roundsToZero(*value, section);
    // -0.004 under "0.00" scales to 0.4, rounds to zero and shows as "0.00".
    return (minus ? QStringLiteral("-") : QString()) + formatSection(std::abs(*value), section);
}

} // namespace hrb

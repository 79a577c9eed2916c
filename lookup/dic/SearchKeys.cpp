/*
 * Turns what the user typed into the keys that the dictionary searches use.
 */
#include "lookup/dic/SearchKeys.h"

#include "platform/postal/TextFold.h"
#include "platform/text/TextCodec.h"

namespace hrb::dic {

namespace {
constexpr int kAddressKeyBytes = 99;
}

QString removeBreaksAndBlanks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // U+3000 is the full-width blank.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ') || c == QChar(0x3000))
            continue;
        out.append(c);
    }
    return out;
}

std::optional<QString> postalKey(QStringView typed)
{
    const QString text = postal::toHalfWidth(removeBreaksAndBlanks(typed));
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
        else if (c != QLatin1Char('-'))
            return std::nullopt;
    }
    // For example "１２３-４５６７" gives "1234567", while "123-456" has six digits and is refused.
    if (digits.size() != 7)
        return std::nullopt;
    return digits;
}

std::optional<QString> addressKey(QStringView typed)
{
    const QString text = removeBreaksAndBlanks(typed);
    // Checked after removal, so a text of blanks alone gives nothing.
    if (text.isEmpty())
        return std::nullopt;
    return cutToSjisBytes(text, kAddressKeyBytes);
}

std::optional<QString> dialDigits(QStringView typed)
{
    QString digits;
    for (const QChar c : postal::toHalfWidth(typed)) {
        // Characters after the sixth digit are never checked, so "03-1234-5678" gives "031234"; a
        // blank within the first six refuses the number, since blanks are not removed here.
        if (digits.size() == 6)
            break;
        if (c == QLatin1Char('-'))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        digits.append(c);
    }
    if (digits.size() < 6)
        return std::nullopt;
    return digits;
}

QString withoutRemark(const QString &address)
{
    const qsizetype cut = address.indexOf(QChar(0xFF08));
    // With no U+FF08 the address is returned whole.
    return cut < 0 ? address : address.left(cut);
}

} // namespace hrb::dic

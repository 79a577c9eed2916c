/*
 * Checks a gift cell's text before it is accepted: a name may take up to 50 bytes in Shift-JIS, an
 * amount must be a whole number from 0 to the 32-bit maximum, and an accepted amount is rewritten
 * in plain digits. A failing check sets the message to show.
 */
#include "genre/amfw/GiftRules.h"

#include "platform/text/TextCodec.h"

#include <limits>
#include <optional>

namespace gift {

namespace {

// atol over a 32-bit long: leading blanks, a sign, digits; nullopt when the
// digits go beyond the range.
std::optional<qint64> atol32(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // The running value may reach 2147483648, so "-2147483648" passes here and is settled by
        // the range test after the sign.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return value;
}

} // namespace

bool isDigitText(const QString &text)
{
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}

bool isOutOfLongRange(const QString &text)
{
    // Compared with the 32-bit range, whatever the size of long here.
    QString rest = text;
    if (rest != QLatin1String("0")) {
        qsizetype zeros = 0;
        while (zeros < rest.size() && rest[zeros] == u'0')
            ++zeros;
        // Leading zeros are dropped so "000123" compares as "123"; all zeros leave nothing, which
        // counts as in range.
        rest = rest.mid(zeros);
    }
    if (rest.isEmpty())
        return false;
    const std::optional<qint64> value = atol32(rest);
    // Reading back and comparing catches where atol stops: "1,000" reads as 1 and "12a" as 12, so
    // both count as out of range.
    return !value || QString::number(*value) != rest;
}

bool checkCellText(int col, const QString &text, QString &message, QString &normalized)
{
    message.clear();
    normalized = text;
    if (col == ColName) {
        if (hrb::sjisLength(text) <= 50)
            return true;
        message = QStringLiteral("25文字以内で入力してください");
        return false;
    }
    if (!isAmount(col))
        return true;
    bool valid = true;
    if (!isDigitText(text)) {
        message = QStringLiteral("正の整数を入力してください");
        valid = false;
    }
    const std::optional<qint64> value = atol32(text);
    // This message replaces the not-a-number one whenever the read-back fails, which is why "12a"
    // reports the range.
    if (isOutOfLongRange(text) || !value || *value < 0) {
        message = QStringLiteral("値が範囲外です");
        return false;
    }
    if (!valid)
        return false;
    // An empty amount reads as 0 and is normalized to "0".
    normalized = QString::number(*value);
    return true;
}

} // namespace gift

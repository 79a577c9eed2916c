/*
 * Checks one typed detail-grid cell against the rule of its column. checkCell first resets the
 * message and sets normalized to the typed text, then dispatches on the rule's kind. Dates must be
 * exact yyyy/mm/dd real days, and texts must fit a Shift_JIS byte count. Amounts go through
 * helpers that read digits as C atol would on a 32-bit long. Computed columns are always refused,
 * with no message.
 */
#include "genre/detailgrid/DetailCellRules.h"

#include "platform/text/TextCodec.h"

#include <QDate>

#include <limits>
#include <optional>

namespace hrb::detail {

namespace {

// atol over a 32-bit long: leading blanks, a sign, digits; nullopt when the
// digits go beyond the range.
std::optional<qint64> atol32(const QString &text)
{
    // Like atol, blanks and tabs before the sign are skipped.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Reading stops early just past the 32-bit maximum, so a long run of digits cannot
        // overflow qint64. One above the maximum is allowed so that "-2147483648" survives until
        // its sign is applied.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    // With the sign applied, "2147483648" is out of range but "-2147483648" is within it.
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return value;
}

// Empty text counts as digits only.
bool isDigitText(const QString &text)
{
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}

// A whole number beyond what the stored field holds, compared with the
// 32-bit range whatever the size of long on this platform.
bool isOutOfLongRange(const QString &text)
{
    QString rest = text;
    // Leading zeros are dropped, except from a lone "0". "000" leaves nothing and so counts as in
    // range.
    if (rest != QLatin1String("0")) {
        qsizetype zeros = 0;
        while (zeros < rest.size() && rest[zeros] == u'0')
            ++zeros;
        rest = rest.mid(zeros);
    }
    if (rest.isEmpty())
        return false;
    const std::optional<qint64> value = atol32(rest);
    // Any text that does not print back the same counts as out of range. "12a" reads as 12, and
    // "12" ≠ "12a", so it is out of range; "+5" is out of range the same way.
    return !value || QString::number(*value) != rest;
}

bool isDateText(const QString &text)
{
    // Both lengths must be 10, so full-width digits, which take two bytes each, fail here.
    if (hrb::sjisLength(text) != 10 || text.size() != 10 || text[4] != u'/' || text[7] != u'/')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    const int year = text.left(4).toInt();
    const int month = text.mid(5, 2).toInt();
    const int day = text.mid(8, 2).toInt();
    // QDate then refuses days the month lacks, such as 2023/02/29.
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    return QDate(year, month, day).isValid();
}

bool checkAmount(const QString &text, QString &message, QString &normalized)
{
    // Trace for "007": it is digits only, reads as 7 and is in range, so normalized is "7". ""
    // reads as 0, which becomes "0". "-1" gets the range message.
    const bool digits = isDigitText(text);
    if (!digits)
        message = QStringLiteral("正の整数を入力してください");
    // Out of range wins over a stray character.
    const std::optional<qint64> value = atol32(text);
    if (isOutOfLongRange(text) || !value || *value < 0) {
        message = QStringLiteral("値が範囲外です");
        return false;
    }
    if (!digits)
        return false;
    normalized = QString::number(*value);
    return true;
}

} // namespace

bool checkCell(const CellRule &rule, const QString &text, QString &message, QString &normalized)
{
    // On failure normalized stays the typed text; only an accepted amount changes it.
    message.clear();
    normalized = text;
    switch (rule.kind) {
    case CellRule::Date:
        if (isDateText(text))
            return true;
        message = QStringLiteral("yyyy/mm/ddの形式で正しい日付を入力してください");
        return false;
    case CellRule::Text:
        if (hrb::sjisLength(text) <= rule.maxBytes)
            return true;
        // Two bytes a character, as the user counts them.
        message = QStringLiteral("%1文字以内で入力してください").arg(rule.maxBytes / 2);
        return false;
    case CellRule::Amount:
        return checkAmount(text, message, normalized);
    case CellRule::Computed:
        // The grid fills these cells, so any typed text is refused and the message stays empty.
        return false;
    case CellRule::Free:
        break;
    }
    return true;
}

} // namespace hrb::detail

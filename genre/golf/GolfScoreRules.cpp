#include "genre/golf/GolfScoreRules.h"

#include "platform/text/TextCodec.h"

#include <QDate>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace golf {

namespace {

constexpr double kLongMax = 2147483647.0;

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
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return value;
}

double clampScore(double value)
{
    return (value < 0 || value > kLongMax) ? kLongMax : value;
}

} // namespace

QString formatScoreText(double value)
{
    QString text = QString::asprintf("%9f", std::floor(value * 100) / 100);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && text.size() - point - 1 > 2)
        text.truncate(point + 3);
    return text;
}

bool isDateText(const QString &text)
{
    if (hrb::sjisLength(text) != 10 || text.size() != 10 || text[4] != u'/' || text[7] != u'/')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!text[i].isDigit() || text[i].unicode() > 0x7F)
            return false;
    }
    const int year = text.left(4).toInt();
    const int month = text.mid(5, 2).toInt();
    const int day = text.mid(8, 2).toInt();
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    return QDate(year, month, day).isValid();
}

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
    // Compared with the 32-bit range the stored field has, whatever the
    // size of long on this platform.
    QString rest = text;
    if (rest != QLatin1String("0")) {
        qsizetype zeros = 0;
        while (zeros < rest.size() && rest[zeros] == u'0')
            ++zeros;
        rest = rest.mid(zeros);
    }
    if (rest.isEmpty())
        return false;
    const std::optional<qint64> value = atol32(rest);
    return !value || QString::number(*value) != rest;
}

bool checkCellText(int col, const QString &text, QString &message, QString &normalized)
{
    message.clear();
    normalized = text;
    const int bytes = hrb::sjisLength(text);
    switch (col) {
    case ColDate:
        if (isDateText(text))
            return true;
        message = QStringLiteral("yyyy/mm/ddの形式で正しい日付を入力してください");
        return false;
    case ColWeather:
        if (bytes < 21)
            return true;
        message = QStringLiteral("10文字以内で入力してください");
        return false;
    case ColCompe:
    case ColArea:
        if (bytes < 51)
            return true;
        message = QStringLiteral("25文字以内で入力してください");
        return false;
    case ColIn:
    case ColOut: {
        const bool digits = isDigitText(text);
        if (!digits)
            message = QStringLiteral("正の整数を入力してください");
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
    case ColTotal:
    case ColAverage:
        return false;
    case ColMemo:
        if (bytes < 2049)
            return true;
        message = QStringLiteral("1024文字以内で入力してください");
        return false;
    default:
        return true;
    }
}

QList<RowTotals> recalcTotals(const QList<QPair<QString, QString>> &scores)
{
    QList<RowTotals> out;
    double sum = 0;
    int r = 0;
    for (const auto &[in, outScore] : scores) {
        ++r;
        const double total
            = clampScore(std::atof(in.toLatin1().constData()) + std::atof(outScore.toLatin1().constData()));
        sum = clampScore(sum + total);
        const double average = clampScore(sum / r);
        out.append({formatScoreText(total), formatScoreText(average)});
    }
    return out;
}

} // namespace golf

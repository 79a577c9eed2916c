/*
 * Turns each row's IN and OUT texts into a total and a running average down the rows, both
 * formatted as text. Values are clamped to a long range, and each is cut to two decimals.
 */
#include "genre/golf/GolfScoreRules.h"

#include <cmath>
#include <cstdlib>

namespace golf {

namespace {

constexpr double kLongMax = 2147483647.0;

// Negative values, and values above 2147483647, become 2147483647.
double clampScore(double value)
{
    return (value < 0 || value > kLongMax) ? kLongMax : value;
}

} // namespace

QString formatScoreText(double value)
{
    // For example, 87.456 floors to 87.45, prints as "87.450000" and is cut to "87.45".
    QString text = QString::asprintf("%9f", std::floor(value * 100) / 100);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && text.size() - point - 1 > 2)
        text.truncate(point + 3);
    return text;
}

QList<RowTotals> recalcTotals(const QList<QPair<QString, QString>> &scores)
{
    QList<RowTotals> out;
    double sum = 0;
    int r = 0;
    for (const auto &[in, outScore] : scores) {
        ++r;
        // atof reads text that is not a number as 0.
        const double total
            = clampScore(std::atof(in.toLatin1().constData()) + std::atof(outScore.toLatin1().constData()));
        sum = clampScore(sum + total);
        const double average = clampScore(sum / r);
        out.append({formatScoreText(total), formatScoreText(average)});
    }
    return out;
}

} // namespace golf

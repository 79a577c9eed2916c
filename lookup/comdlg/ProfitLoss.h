#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace hrb::comdlg {

// Money in ten-thousandths of a yen, the data file's own precision. 128 bits,
// so that sums of land and building prices and price times share count stay
// exact far beyond 2,147,483,647 yen.
using Amount = __int128;
constexpr Amount kAmountUnit = 10000;

// One genre of the profit-and-loss summary: the money field(s) summed over
// its table, and whether it adds (assets) or subtracts (borrowings).
struct ProfitLossGenre
{
    QString table;
    QString genreLabel;
    QStringList fields; // two fields: summed as their product per record
    QString itemLabel;
    int sign = 1; // 1 plus, 0 minus

    QString sql() const;
};

// The eleven genres in display order.
const QList<ProfitLossGenre> &profitLossGenres();

// The decimal number at the start of a field text, fraction kept; an empty or
// non-numeric text is 0.
Amount parseAmount(QStringView text);

struct ProfitLossRow
{
    QString genreLabel;
    QString itemLabel;
    int sign = 1;
    Amount sum = 0;

    // What the row shows and adds to the total: borrowings negated.
    Amount amount() const { return sign == 1 ? sum : -sum; }
};

struct ProfitLossSummary
{
    QList<ProfitLossRow> rows;
    Amount total = 0;
};

// The value rows of one genre's query (each the texts of the selected
// fields), or nothing when the table could not be queried, which leaves the
// genre out.
using GenreReader = std::function<std::optional<QList<QStringList>>(const ProfitLossGenre &)>;
ProfitLossSummary summarizeProfitLoss(const GenreReader &read);

// Whole yen (a half to the even yen, as "%.0f" rounds), grouped with ","
// every three digits.
QString formatAmount(Amount amount);

// Section Color of the INI file.
struct ProfitLossColors
{
    QColor plus;
    QColor minus;
};
// "r,g,b": red before the first comma, green between the first and second,
// blue after the last; each from its leading digits, modulo 256; a part not
// given is 0.
QColor parseColorText(QStringView text);
// Missing keys (or a missing file) are written with the defaults "0,0,0"
// (PlusMoneyColor) and "255,0,0" (MinusMoneyColor), which are then used.
ProfitLossColors readProfitLossColors(const QString &iniPath);

} // namespace hrb::comdlg

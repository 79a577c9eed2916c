/*
 * Holds the numbers behind the profit-and-loss summary: the genre table, parsing of field texts
 * into ten-thousandths of a yen, summing per genre, and formatting to whole yen grouped in threes.
 * It also reads the plus and minus colours from section Color of the INI file. summarizeProfitLoss
 * never queries a database itself. It asks a caller-supplied reader for each genre's value rows in
 * table order, so the dialog can pass a query and tests can pass plain lists. Amounts stay
 * integers throughout, and rounding happens only in formatAmount.
 */
#include "lookup/comdlg/ProfitLoss.h"

#include "platform/ini/IniFile.h"

#include <QFileInfo>

namespace hrb::comdlg {

namespace {

// Four fraction digits match kAmountUnit, which is 10000.
constexpr int kFractionDigits = 4;
// A colour part longer than 63 characters is cut to 63 before it is parsed.
constexpr int kColorPartLimit = 63;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Leading spaces and tabs are skipped, then digits are read until the first non-digit. Taking the
// value modulo 256 at each step gives the same result as taking it at the end and cannot overflow.
// For example, "300" goes 3, 30, then 300 % 256 = 44. A part that starts with a non-digit gives 0.
int colorPart(QStringView part)
{
    part = part.left(kColorPartLimit);
    qsizetype i = 0;
    while (i < part.size() && (part[i] == QLatin1Char(' ') || part[i] == QLatin1Char('\t')))
        ++i;
    int value = 0;
    for (; i < part.size() && isDigit(part[i]); ++i)
        value = (value * 10 + (part[i].unicode() - '0')) % 256;
    return value;
}

// A stored value is used only when the file exists and readText returns more than 0. Otherwise the
// default text is written under the key and parsed in its place.
QColor readColor(const QString &iniPath, bool fileExists, const QString &key, const QString &defaultText)
{
    const QString section = QStringLiteral("Color");
    QString text;
    if (fileExists && ini::readText(iniPath, section, key, text) > 0)
        return parseColorText(text);
    ini::writeText(iniPath, section, key, defaultText);
    return parseColorText(defaultText);
}

} // namespace

// For example, PROPERTY_SHARE gives "SELECT CurrentPrice, PurchaseStockNo FROM PROPERTY_SHARE".
QString ProfitLossGenre::sql() const
{
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;
}

const QList<ProfitLossGenre> &profitLossGenres()
{
    // The function-local static builds the list once, on first call, and every later call returns
    // the same list.
    static const QList<ProfitLossGenre> genres = [] {
        const QString price = QStringLiteral("時価");
        const QStringList current { QStringLiteral("CurrentPrice") };
        return QList<ProfitLossGenre> {
            { QStringLiteral("ACCOUNT"), QStringLiteral("口座ジャンル"), { QStringLiteral("Balance") },
                QStringLiteral("現在の残高"), 1 },
            { QStringLiteral("DIPOSIT"), QStringLiteral("定期ジャンル"),
                { QStringLiteral("ToTalDepositPayment") }, QStringLiteral("預入額"), 1 },
            { QStringLiteral("INDIVIDUAL"), QStringLiteral("個人年金ジャンル"),
                { QStringLiteral("TotalReceipt") }, QStringLiteral("最終総受取額"), 1 },
            { QStringLiteral("PROPERTY_BUILDING"), QStringLiteral("資産(建物)ジャンル"), current, price, 1 },
            { QStringLiteral("PROPERTY_SHARE"), QStringLiteral("資産(株)ジャンル"),
                { QStringLiteral("CurrentPrice"), QStringLiteral("PurchaseStockNo") },
                QStringLiteral("時価(合計)"), 1 },
            { QStringLiteral("PROPERTY_PLACE"), QStringLiteral("資産(土地)ジャンル"), current, price, 1 },
            { QStringLiteral("PROPERTY_PA"), QStringLiteral("資産(宝飾品・美術品)ジャンル"), current, price,
                1 },
            { QStringLiteral("PROPERTY_ETC"), QStringLiteral("資産(その他)ジャンル"), current, price, 1 },
            { QStringLiteral("PROPERTY_CLAIM"), QStringLiteral("資産(債券)ジャンル"), current, price, 1 },
            { QStringLiteral("ADVANCE"), QStringLiteral("貸付金ジャンル"), { QStringLiteral("AdvanceMoney") },
                QStringLiteral("貸付金"), 1 },
            { QStringLiteral("LOAN"), QStringLiteral("借入金ジャンル"), { QStringLiteral("LoanAmount") },
                QStringLiteral("借入額"), 0 },
        };
    }();
    return genres;
}

// Reads an optional sign, then whole yen, then at most four fraction digits; further digits are
// dropped, not rounded. For example, "12.34567" gives 12 * 10000 + 3456 = 123456. "0.5" keeps the
// fraction 5 and pads it to 5000. Reading stops at the first character that does not fit, so
// "1,250" gives 1 yen.
Amount parseAmount(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    Amount yen = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        yen = yen * 10 + (text[i].unicode() - '0');
    Amount fraction = 0;
    int digits = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            if (digits < kFractionDigits) {
                fraction = fraction * 10 + (text[i].unicode() - '0');
                ++digits;
            }
        }
    }
    // The fraction is padded to exactly four digits, so ".5" and ".5000" give the same value.
    for (; digits < kFractionDigits; ++digits)
        fraction *= 10;
    const Amount value = yen * kAmountUnit + fraction;
    return negative ? -value : value;
}

// Genres for which the reader returns nothing are left out. A genre with an empty list still gets
// a row with a sum of 0. Empty records are skipped.
ProfitLossSummary summarizeProfitLoss(const GenreReader &read)
{
    ProfitLossSummary summary;
    for (const ProfitLossGenre &genre : profitLossGenres()) {
        const std::optional<QList<QStringList>> records = read(genre);
        if (!records)
            continue;
        ProfitLossRow row { genre.genreLabel, genre.itemLabel, genre.sign, 0 };
        for (const QStringList &values : *records) {
            if (values.isEmpty())
                continue;
            // A two-field genre adds price times count for each record. Both values are in units,
            // so the product is divided by kAmountUnit once, which truncates. For example, 1,200.5
            // yen times 100 gives 12005000 * 1000000 / 10000 = 1200500000, that is 120,050 yen. A
            // record with only one value adds 0.
            if (genre.fields.size() == 2)
                row.sum += parseAmount(values.at(0)) * (values.size() > 1 ? parseAmount(values.at(1)) : 0)
                    / kAmountUnit;
            else
                row.sum += parseAmount(values.at(0));
        }
        // The total adds each row's signed amount, so borrowings reduce it.
        summary.total += row.amount();
        summary.rows.append(row);
    }
    return summary;
}

// Rounds the absolute value, half to even, then puts the sign back. For example, 2.5 yen gives 2
// and 3.5 gives 4. A value that rounds to zero never shows as "-0".
QString formatAmount(Amount amount)
{
    const bool negative = amount < 0;
    Amount a = negative ? -amount : amount;
    Amount yen = a / kAmountUnit;
    const Amount rest = a % kAmountUnit;
    if (rest > kAmountUnit / 2 || (rest == kAmountUnit / 2 && yen % 2 == 1))
        ++yen;

    QString digits;
    do {
        digits.prepend(QChar(char16_t(u'0' + int(yen % 10))));
        yen /= 10;
    } while (yen > 0);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it. For
        // "1234567" (7 digits) that is before positions 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits[i]);
    }
    if (negative && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

// With no comma the whole text is red: "128" gives (128, 0, 0). With one comma, the first and last
// commas are the same comma, so "10,20" gives red 10, green 0 and blue 20. With extra commas blue
// comes after the last one, so "1,2,3,4" gives (1, 2, 4).
QColor parseColorText(QStringView text)
{
    const qsizetype first = text.indexOf(QLatin1Char(','));
    if (first < 0)
        return QColor(colorPart(text), 0, 0);
    const qsizetype second = text.indexOf(QLatin1Char(','), first + 1);
    const qsizetype last = text.lastIndexOf(QLatin1Char(','));
    const int red = colorPart(text.left(first));
    const int green = second < 0 ? 0 : colorPart(text.mid(first + 1, second - first - 1));
    const int blue = colorPart(text.mid(last + 1));
    return QColor(red, green, blue);
}

ProfitLossColors readProfitLossColors(const QString &iniPath)
{
    // The file's existence is checked once, before either key. If the file is missing, the first
    // write may create it, but the second key is still written with its default rather than read.
    const bool exists = QFileInfo::exists(iniPath);
    ProfitLossColors colors;
    colors.plus = readColor(iniPath, exists, QStringLiteral("PlusMoneyColor"), QStringLiteral("0,0,0"));
    colors.minus = readColor(iniPath, exists, QStringLiteral("MinusMoneyColor"), QStringLiteral("255,0,0"));
    return colors;
}

} // namespace hrb::comdlg

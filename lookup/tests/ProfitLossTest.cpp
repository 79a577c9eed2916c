/*
 * Tests summarizeProfitLoss and its helpers without a database: summarize answers each genre from
 * an in-memory map of table name to record texts, and shown flattens the resulting rows to
 * genre|item|amount texts. The tests pin which genres get a row, how signs and totals combine,
 * that sums beyond 32 bits stay exact, the SQL each genre names, how parseAmount and formatAmount
 * read and round amount texts, and how colours are read from the ini and defaulted.
 */
#include "lookup/comdlg/ProfitLoss.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TempProgramFolder.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace hrb::comdlg;

namespace {

// Tables as the data file holds them: each a list of records' field texts;
// a table not in the map does not exist.
using Tables = QHash<QString, QList<QStringList>>;

ProfitLossSummary summarize(const Tables &tables)
{
    // Looks up the genre's table by name; nullopt tells summarizeProfitLoss that the table does
    // not exist, which drops that genre's row, while an empty list still gives a row of 0.
    return summarizeProfitLoss([&](const ProfitLossGenre &genre) -> std::optional<QList<QStringList>> {
        const auto it = tables.constFind(genre.table);
        if (it == tables.constEnd())
            return std::nullopt;
        return *it;
    });
}

// Each row becomes one text of the form genre label|item label|formatted amount().
QStringList shown(const ProfitLossSummary &s)
{
    QStringList out;
    for (const ProfitLossRow &row : s.rows)
        out.append(row.genreLabel + QLatin1Char('|') + row.itemLabel + QLatin1Char('|')
            + formatAmount(row.amount()));
    return out;
}

} // namespace

TEST(ProfitLoss, AssetsAddBorrowingsSubtractAndMissingTablesAreLeftOut)
{
    // Traced: the account row is 1000 + 250 = 1,250 and the empty land table gives 0. The loan's
    // 300 shows as -300, so the total is 1250 + 0 - 300 = 950.
    const ProfitLossSummary s = summarize({
        {QStringLiteral("ACCOUNT"), {{QStringLiteral("1000")}, {QStringLiteral("250")}}},
        {QStringLiteral("PROPERTY_PLACE"), {}},
        {QStringLiteral("LOAN"), {{QStringLiteral("300")}}},
    });
    EXPECT_EQ(shown(s),
        (QStringList {QStringLiteral("口座ジャンル|現在の残高|1,250"),
            QStringLiteral("資産(土地)ジャンル|時価|0"), QStringLiteral("借入金ジャンル|借入額|-300")}));
    // The loan row has sign 0 but a negative amount(), so sign 0 marks a genre that subtracts.
    EXPECT_EQ(s.rows[0].sign, 1);
    EXPECT_EQ(s.rows[2].sign, 0);
    EXPECT_EQ(formatAmount(s.total), QStringLiteral("950"));
}

TEST(ProfitLoss, SharesSumPriceTimesCount)
{
    // Shares are price times count per record: 15 × 200 = 3000 and 1234.5 × 2 = 2469, giving
    // 5,469.
    const ProfitLossSummary s = summarize({
        {QStringLiteral("PROPERTY_SHARE"),
            {{QStringLiteral("15"), QStringLiteral("200")}, {QStringLiteral("1234.5"), QStringLiteral("2")}}},
    });
    ASSERT_EQ(s.rows.size(), 1);
    EXPECT_EQ(formatAmount(s.rows[0].amount()), QStringLiteral("5,469"));
}

// Amounts of land and buildings pass 2,147,483,647 yen; the sums overflowed.
TEST(ProfitLoss, TotalsAboveTwoBillionYenStayExact)
{
    // Traced: the two buildings give 1.5e9 × 2 = 3,000,000,000 and the shares 2,500,000 × 100,000
    // = 250,000,000,000. The loan's 2999999999.5 rounds half to even up to 3,000,000,000, so the
    // total is 3e9 + 250e9 + 3e9 - 3e9 = 253,000,000,000.
    const ProfitLossSummary s = summarize({
        {QStringLiteral("PROPERTY_PLACE"), {{QStringLiteral("3000000000")}}},
        {QStringLiteral("PROPERTY_BUILDING"),
            {{QStringLiteral("1500000000")}, {QStringLiteral("1500000000")}}},
        {QStringLiteral("PROPERTY_SHARE"), {{QStringLiteral("2500000"), QStringLiteral("100000")}}},
        {QStringLiteral("LOAN"), {{QStringLiteral("2999999999.5")}}},
    });
    // The rows come out in the genre list's order (building, share, land, loan), not in the order
    // of the map.
    EXPECT_EQ(shown(s),
        (QStringList {QStringLiteral("資産(建物)ジャンル|時価|3,000,000,000"),
            QStringLiteral("資産(株)ジャンル|時価(合計)|250,000,000,000"),
            QStringLiteral("資産(土地)ジャンル|時価|3,000,000,000"),
            QStringLiteral("借入金ジャンル|借入額|-3,000,000,000")}));
    EXPECT_EQ(formatAmount(s.total), QStringLiteral("253,000,000,000"));
}

TEST(ProfitLoss, QueriesNameTheGenresFields)
{
    const QList<ProfitLossGenre> &genres = profitLossGenres();
    // Eleven genres; sql selects the genre's money fields from its table, and the share genre
    // names both price and count.
    ASSERT_EQ(genres.size(), 11);
    EXPECT_EQ(genres[0].sql(), QStringLiteral("SELECT Balance FROM ACCOUNT"));
    EXPECT_EQ(genres[4].sql(), QStringLiteral("SELECT CurrentPrice, PurchaseStockNo FROM PROPERTY_SHARE"));
    EXPECT_EQ(genres[10].sql(), QStringLiteral("SELECT LoanAmount FROM LOAN"));
}

// text goes through parseAmount, and shown is what formatAmount must then give.
struct AmountCase
{
    const char *name;
    QString text;
    QString shown;
};

HRB_CASE_SUITE(AmountText, AmountCase)

TEST_P(AmountText, ReadsTheLeadingNumberAndShowsWholeGroupedYen)
{
    EXPECT_EQ(formatAmount(parseAmount(GetParam().text)), GetParam().shown);
}

// Rounding is half to even (2.5 gives 2 and 3.5 gives 4), and -0.4 rounds to 0 shown without a
// sign. The largest case ends in .5807 and so rounds up to ...478.
INSTANTIATE_TEST_SUITE_P(Texts, AmountText,
    testing::Values(AmountCase {"empty", QString(), QStringLiteral("0")},
        AmountCase {"not_a_number", QStringLiteral("abc"), QStringLiteral("0")},
        AmountCase {"trailing_text", QStringLiteral("12abc"), QStringLiteral("12")},
        AmountCase {"grouping", QStringLiteral("1234567"), QStringLiteral("1,234,567")},
        AmountCase {"negative", QStringLiteral("-1234"), QStringLiteral("-1,234")},
        AmountCase {"half_to_even_down", QStringLiteral("2.5"), QStringLiteral("2")},
        AmountCase {"half_to_even_up", QStringLiteral("3.5"), QStringLiteral("4")},
        AmountCase {"above_half", QStringLiteral("0.5001"), QStringLiteral("1")},
        AmountCase {"small_negative_is_zero", QStringLiteral("-0.4"), QStringLiteral("0")},
        AmountCase {"currency_maximum", QStringLiteral("922337203685477.5807"),
            QStringLiteral("922,337,203,685,478")}),
    hrb::test::byCaseName);

TEST(ProfitLossColors, ColourTextsAsTheIniHoldsThem)
{
    // Spaces around commas are allowed. The first field is red and the last is blue, with green
    // taken from the second field only when there are three or more, so "10,20" gives (10,0,20). A
    // value over 255 keeps its low byte (300 gives 44), and text that is not a number reads as 0.
    EXPECT_EQ(parseColorText(u"0,128,255"), QColor(0, 128, 255));
    EXPECT_EQ(parseColorText(u"0 , 128 , 255"), QColor(0, 128, 255));
    EXPECT_EQ(parseColorText(u"10,20"), QColor(10, 0, 20));
    EXPECT_EQ(parseColorText(u"300"), QColor(44, 0, 0));
    EXPECT_EQ(parseColorText(u"1,2,3,4"), QColor(1, 2, 4));
    EXPECT_EQ(parseColorText(u"x,y,z"), QColor(0, 0, 0));
}

TEST(ProfitLossColors, MissingKeysAreWrittenWithTheDefaults)
{
    hrb::test::TempProgramFolder folder;
    const QString ini = folder.iniFile();
    // In a fresh ini, plus defaults to black and minus to red, and reading writes the missing keys
    // back with those defaults.
    const ProfitLossColors fresh = readProfitLossColors(ini);
    EXPECT_EQ(fresh.plus, QColor(0, 0, 0));
    EXPECT_EQ(fresh.minus, QColor(255, 0, 0));
    QString text;
    ASSERT_GT(hrb::ini::readText(ini, QStringLiteral("Color"), QStringLiteral("MinusMoneyColor"), text), 0);
    EXPECT_EQ(text, QStringLiteral("255,0,0"));

    // A stored value then takes the place of the default.
    hrb::ini::writeText(
        ini, QStringLiteral("Color"), QStringLiteral("PlusMoneyColor"), QStringLiteral("0,128,255"));
    EXPECT_EQ(readProfitLossColors(ini).plus, QColor(0, 128, 255));
}

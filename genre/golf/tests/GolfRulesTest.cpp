/*
 * Unit tests of the golf genre's score rules, run without a card. CellCheck cases pass each grid
 * cell text through the check and compare either the accepted value or the refusal message.
 * recalcTotals and formatScoreText are checked against traced sums and averages, and padLineCounts
 * must give every text the same number of line feeds.
 */
#include "genre/detailgrid/DetailLines.h"
#include "genre/golf/GolfScoreRules.h"
#include "genre/tests/CellCheck.h"

#include <gtest/gtest.h>

using namespace golf;
using namespace genretest;

namespace {

TEST_P(CellCheck, AcceptsOrNamesTheFault)
{
    expectChecked(kDetailFields);
}

const QString kDate = QStringLiteral("yyyy/mm/ddの形式で正しい日付を入力してください");
const QString kRange = QStringLiteral("値が範囲外です");
const QString kPositive = QStringLiteral("正の整数を入力してください");

// Generated whole-number cases are run for both score columns, IN and OUT, under the GolfScore
// prefix.
INSTANTIATE_TEST_SUITE_P(
    GolfScore, CellCheck, ::testing::ValuesIn(wholeNumberCells(ColIn, ColOut)), hrb::test::byCaseName);

// Text limits count a wide character as two bytes. Ten wide characters (20 bytes) pass the weather
// column, one more ASCII letter (21) fails, and 25 wide characters fill the area's 50. A date
// needs a two-digit month and day and a real day, and the total column refuses any typed text with
// no message.
INSTANTIATE_TEST_SUITE_P(Golf, CellCheck,
    ::testing::Values(CellCase {"DateGood", ColDate, "2004/02/03", true, "", "2004/02/03"},
        CellCase {"DateShort", ColDate, "2004/2/3", false, kDate, ""},
        CellCase {"DateNoSuchDay", ColDate, "2004/02/30", false, kDate, ""},
        CellCase {"DateYearZero", ColDate, "0000/01/01", false, kDate, ""},
        CellCase {"ScoreTenDigits", ColIn, "9999999999", false, kRange, ""},
        CellCase {"ScoreLetters", ColIn, "abc", false, kRange, ""},
        CellCase {"ScoreDashInside", ColIn, "0-5", false, kPositive, ""},
        CellCase {
            "Weather20Bytes", ColWeather, QString(10, QChar(0x96E8)), true, "", QString(10, QChar(0x96E8))},
        CellCase {"Weather21Bytes", ColWeather, QString(10, QChar(0x96E8)) + "a", false,
            "10文字以内で入力してください", ""},
        CellCase {"Compe51Bytes", ColCompe, QString(51, u'a'), false, "25文字以内で入力してください", ""},
        CellCase {"Area50Bytes", ColArea, QString(25, QChar(0x5834)), true, "", QString(25, QChar(0x5834))},
        CellCase {"Memo2049Bytes", ColMemo, QString(2049, u'a'), false, "1024文字以内で入力してください", ""},
        CellCase {"TotalNeverTyped", ColTotal, "1", false, "", ""}),
    hrb::test::byCaseName);

TEST(GolfTotals, RunningAverageDownTheGrid)
{
    // A row total is in + out, and the average runs over the rows so far: 85, then (85+86)/2 =
    // 85.5, then (85+86+7)/3 = 59.333….
    const QList<RowTotals> totals = recalcTotals({{"40", "45"}, {"42", "44"}, {"", "7"}});
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(totals[0].total, "85.00");
    EXPECT_EQ(totals[0].average, "85.00");
    EXPECT_EQ(totals[1].total, "86.00");
    EXPECT_EQ(totals[1].average, "85.50");
    // An empty score counts as 0 (a short total keeps its leading blank);
    // averages are cut, not rounded.
    EXPECT_EQ(totals[2].total, " 7.00");
    EXPECT_EQ(totals[2].average, "59.33");
}

TEST(GolfTotals, FormatCutsToTwoDecimals)
{
    EXPECT_EQ(formatScoreText(72), "72.00");
    // 80.6666 is cut to 80.66 where rounding would give 80.67; the largest int keeps all ten
    // digits.
    EXPECT_EQ(formatScoreText(80.6666), "80.66");
    EXPECT_EQ(formatScoreText(2147483647.0), "2147483647.00");
}

TEST(GolfList, ScoreRowsStartOnOneLine)
{
    QStringList texts {"2004/05/01", "A\nB", "", "x\ny\nz"};
    // The texts are padded to the most line feeds among them, two from "x\ny\nz", so an empty text
    // becomes two line feeds.
    hrb::detail::padLineCounts(texts);
    for (const QString &t : texts)
        EXPECT_EQ(hrb::detail::countLineFeeds(t), 2) << t.toStdString();
    EXPECT_EQ(texts[0], "2004/05/01\n\n");
}

} // namespace

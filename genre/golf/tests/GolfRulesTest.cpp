#include "genre/golf/GolfScoreRules.h"
#include "platform/testing/CaseName.h"

#include <gtest/gtest.h>

using namespace golf;

namespace {

struct CheckCase
{
    const char *name;
    int col;
    QString text;
    bool valid;
    QString message;
    QString normalized; // checked when valid
};
HRB_CASE_NAME(CheckCase)

class CellCheck : public ::testing::TestWithParam<CheckCase>
{ };

TEST_P(CellCheck, AcceptsOrNamesTheFault)
{
    const CheckCase &c = GetParam();
    QString message, normalized;
    EXPECT_EQ(checkCellText(c.col, c.text, message, normalized), c.valid);
    EXPECT_EQ(message, c.message);
    if (c.valid) {
        EXPECT_EQ(normalized, c.normalized);
    }
}

const QString kDate = QStringLiteral("yyyy/mm/ddの形式で正しい日付を入力してください");
const QString kRange = QStringLiteral("値が範囲外です");
const QString kPositive = QStringLiteral("正の整数を入力してください");

INSTANTIATE_TEST_SUITE_P(Golf, CellCheck,
    ::testing::Values(CheckCase {"DateGood", ColDate, "2004/02/03", true, "", "2004/02/03"},
        CheckCase {"DateShort", ColDate, "2004/2/3", false, kDate, ""},
        CheckCase {"DateNoSuchDay", ColDate, "2004/02/30", false, kDate, ""},
        CheckCase {"DateYearZero", ColDate, "0000/01/01", false, kDate, ""},
        CheckCase {"ScoreLeadingZeros", ColIn, "007", true, "", "7"},
        CheckCase {"ScoreEmptyIsZero", ColOut, "", true, "", "0"},
        CheckCase {"ScoreMaximum", ColIn, "2147483647", true, "", "2147483647"},
        CheckCase {"ScoreBeyondRange", ColIn, "2147483648", false, kRange, ""},
        CheckCase {"ScoreTenDigits", ColIn, "9999999999", false, kRange, ""},
        CheckCase {"ScoreLetters", ColIn, "abc", false, kRange, ""},
        CheckCase {"ScoreNegative", ColOut, "-5", false, kRange, ""},
        CheckCase {"ScoreDashInside", ColIn, "0-5", false, kPositive, ""},
        CheckCase {
            "Weather20Bytes", ColWeather, QString(10, QChar(0x96E8)), true, "", QString(10, QChar(0x96E8))},
        CheckCase {"Weather21Bytes", ColWeather, QString(10, QChar(0x96E8)) + "a", false,
            "10文字以内で入力してください", ""},
        CheckCase {"Compe51Bytes", ColCompe, QString(51, u'a'), false, "25文字以内で入力してください", ""},
        CheckCase {"Area50Bytes", ColArea, QString(25, QChar(0x5834)), true, "", QString(25, QChar(0x5834))},
        CheckCase {
            "Memo2049Bytes", ColMemo, QString(2049, u'a'), false, "1024文字以内で入力してください", ""},
        CheckCase {"TotalNeverTyped", ColTotal, "1", false, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GolfTotals, RunningAverageDownTheGrid)
{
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
    EXPECT_EQ(formatScoreText(80.6666), "80.66");
    EXPECT_EQ(formatScoreText(2147483647.0), "2147483647.00");
}

TEST(GolfList, ScoreRowsStartOnOneLine)
{
    QStringList texts {"2004/05/01", "A\nB", "", "x\ny\nz"};
    padLineCounts(texts);
    for (const QString &t : texts)
        EXPECT_EQ(countLineFeeds(t), 2) << t.toStdString();
    EXPECT_EQ(texts[0], "2004/05/01\n\n");
}

} // namespace

/*
 * Builds the golf card: a person row, from and to date rows with their から and まで labels, and a
 * score grid whose computed cells are refilled from the IN and OUT columns. The constructor adds
 * the rows in the same order as the lines of kLayout, and it looks up the two date controls only
 * after their rows exist. OrderPeriod reads both date controls and swaps them when the period runs
 * backwards. kCtrlWalk visits the name, the two dates and then the grid.
 */
#include "genre/golf/GolfCard.h"

#include "datectrl/HrbCalNorm.h"
#include "genre/golf/GolfScoreRules.h"
#include "platform/ui/DialogUnits.h"

#include <QDate>

using namespace golf;

namespace {

using namespace hrb::layout::table;

// These ids match the control ids given to the person and date rows in kGolfRows, so kLayout,
// kCtrlWalk and the constructor's lookups all reach the same controls.
enum : int {
    IDC_NAME = 28036,
    IDC_FROMDATE = 26028,
    IDC_TODATE = 26031,
};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE, GROUP, {28038, 40, 1, F}, {IDC_NAME, 120, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {26002, 40, 1, F}, {IDC_FROMDATE, 225, 1, F}, {26033, 46, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {0, 40, 1, SPACER_F}, {IDC_TODATE, 225, 1, F}, {26034, 46, 1, F}, CLOSE, CLOSE,
    HRB_DETAIL_GRID_LINES(40, kGridIds, 140),
    {0, 0, 0, LI_END},
};
// clang-format on

// The score grid: one row per game; 合計 and 平均 are computed, never
// edited.
class CHrbGolfGridDlg final : public CHrbDetailGridDlg
{
public:
    using CHrbDetailGridDlg::CHrbDetailGridDlg;

    // Row 0 is the caption row, so the scores start at row 1 and totals[i] is written back to row
    // i + 1. For example, rows with IN/OUT of 40/45 and 42/48 get totals 85 and 90, and averages
    // 85 and 87.5.
    void RecalcComputed() override
    {
        CHrbCardGrid *grid = GetGrid();
        QList<QPair<QString, QString>> scores;
        for (int r = 1; r < grid->rows(); ++r)
            scores.append({grid->textMatrix(r, ColIn), grid->textMatrix(r, ColOut)});
        const QList<RowTotals> totals = recalcTotals(scores);
        for (int i = 0; i < totals.size(); ++i) {
            grid->SetCellText(i + 1, ColTotal, totals[i].total);
            grid->SetCellText(i + 1, ColAverage, totals[i].average);
        }
    }

protected:
    // Sets the date and weather column widths and gives the 天候 column its list of choices, with
    // each name prefixed by "|".
    void SetUpColumns() override
    {
        CHrbCardGrid *grid = GetGrid();
        grid->setColWidth(ColDate, 1100);
        grid->setColWidth(ColWeather, 1000);
        // The weather names offered in the 天候 cells; a leading "|" keeps
        // typed text allowed.
        static const char *const kWeather[]
            = {"快晴", "晴れ", "くもり", "雨", "霧雨", "にわか雨", "雨強し", "雷", "雷強し", "雪", "にわか雪",
                "みぞれ", "霧", "あられ", "ひょう", "煙霧", "ちり煙霧", "砂塵嵐", "地吹雪", "天気不明"};
        QString list;
        for (const char *name : kWeather)
            list += QStringLiteral("|") + QString::fromUtf8(name);
        grid->setColComboList(ColWeather, list);
    }
};

} // namespace

// clang-format off
const st_CtrlWalk_Infomation CHrbGolfModFormView::kCtrlWalk[] = {
    HRB_TEXT_WALK(IDC_NAME, 50),
    HRB_DATE_WALK(IDC_FROMDATE, 1),
    {32704, 0x0010, 0, 0, 0, 0, 0, 0, 0, 0, IDC_FROMDATE, 0},
    HRB_DATE_WALK(IDC_TODATE, 2),
    {32704, 0x0010, 0, 0, 0, 0, 0, 0, 0, 0, IDC_TODATE, 0},
    HRB_DETAIL_GRID_WALK(kGridIds),
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

CHrbGolfModFormView::CHrbGolfModFormView()
    : CHrbDetailGridCard(101)
{
    // The first two rows (person and from-date) go in before the から label and the to-date row,
    // which follows the order of the date lines in kLayout.
    AddRows(std::span(kGolfRows).first(2));
    AddStatic(26033, QStringLiteral("から"));
    AddRow(kGolfRows[2]);
    AddStatic(26034, QStringLiteral("まで"));
    // The lookups run after AddRows and AddRow because the date controls do not exist before then.
    m_FromDate = qobject_cast<CHrbCalNorm *>(hrb::controlById(widget(), IDC_FROMDATE));
    m_ToDate = qobject_cast<CHrbCalNorm *>(hrb::controlById(widget(), IDC_TODATE));
    AddDetailGrid<CHrbGolfGridDlg>(kGridIds, "情報", kDetailFields);
    // kLayout lists every control added above, including the grid's ids, so the layout comes last.
    FinishCard(kLayout);
    UpdateRowButtons(false);
}

// The defaults are used only where GetChoiceData leaves them unchanged. An equal or later end day
// returns early. For example, with from on day 10 and to on day 1 of the same month, the dates are
// swapped, each with its own division value.
void CHrbGolfModFormView::OrderPeriod()
{
    int fromDiv = 1, fromYear = 0, fromMonth = 0, fromDay = 0;
    int toDiv = 1, toYear = 0, toMonth = 0, toDay = 0;
    m_FromDate->GetChoiceData(fromDiv, fromYear, fromMonth, fromDay);
    m_ToDate->GetChoiceData(toDiv, toYear, toMonth, toDay);
    if (QDate(toYear, toMonth, toDay) >= QDate(fromYear, fromMonth, fromDay))
        return;
    m_FromDate->SetChoiceData(toDiv, toYear, toMonth, toDay);
    m_ToDate->SetChoiceData(fromDiv, fromYear, fromMonth, fromDay);
}

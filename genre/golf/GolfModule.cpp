// The golf genre ("記録$/ゴルフ"): a person and a period with one score row
// per game, kept in GOLF_COURCE under the record's ID and the row's SeqNo.

#include "datectrl/HrbCalCtrlUtil.h"
#include "genre/detailgrid/DetailGenreEngine.h"
#include "genre/detailgrid/DetailGridDlg.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/golf/GolfCard.h"
#include "genre/golf/GolfScoreRules.h"

#include <cmath>

using namespace golf;

namespace {

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"FromDate", HRB_DATE, 0, 0},
    {"FromDayDivision", HRB_BOOLEAN, 0, 0},
    {"ToDate", HRB_DATE, 0, 0},
    {"ToDayDivision", HRB_BOOLEAN, 0, 0},
    {nullptr, 0, 0, 0},
};

const st_HrbGenreField kCourceFields[] = {
    {"Date", HRB_DATE, 0, 0},
    {"CompeName", HRB_TEXT, 50, 0},
    {"Weather", HRB_TEXT, 20, 0},
    {"AreaName", HRB_TEXT, 50, 0},
    {"ScoreIN", HRB_LONG, 0, 0},
    {"ScoreOUT", HRB_LONG, 0, 0},
    {"Total", HRB_LONG, 0, 0},
    {"Ave", HRB_TEXT, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kNoRange = 0;
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {28036, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(26028, 1),
    {32704, 0x0010, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 26028, 0},
    HRB_DATE_WALK(26031, 2),
    {32704, 0x0010, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 26031, 0},
    {28050, 0x0010, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 28044, 0},
    {26024, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26025, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

const HrbDetailTableSpec kDetails = {"GOLF_COURCE", kCourceFields, 4};

class CHrbGolfModule final : public CHrbDetailGenreEngine
{
public:
    using CHrbDetailGenreEngine::CHrbDetailGenreEngine;

protected:
    void PrepareWrite(CHrbDetailGridCard &card) override
    {
        qobject_cast<CHrbGolfModFormView *>(&card)->OrderPeriod();
    }

    QStringList StoredTexts(CHrbDetailGridDlg &dlg, int row) const override
    {
        const hrb::DateTime date = EnsureRowDate(dlg, row).GetDate();
        QStringList texts {QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day())};
        for (int c = ColCompe; c < ColumnCount; ++c) {
            QString text = dlg.GetGrid()->textMatrix(row, c);
            // The total is a whole number shown with two decimals.
            if (c == ColTotal && !text.trimmed().isEmpty())
                text = QString::number(qint64(std::llround(HrbAtof(text))));
            texts.append(text);
        }
        return texts;
    }

    void ShowStored(CHrbDetailGridDlg &dlg, int row, const QStringList &stored) const override
    {
        // Dates come back in western notation.
        const CEraDate date(1, StoredDate(stored.value(0)));
        dlg.SetRowDate(row, date);
        dlg.GetGrid()->SetCellText(row, ColDate, date.Format());
        for (int c = ColCompe; c < ColumnCount; ++c)
            dlg.GetGrid()->SetCellText(row, c, stored.value(c));
    }

    QStringList ListTexts(const QStringList &stored) const override
    {
        QStringList texts {CHrbCalCtrlUtil().FromEra(1, StoredDate(stored.value(0)))};
        for (int c = 1; c < ColumnCount; ++c)
            texts.append(stored.value(c));
        return texts;
    }
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("記録$/ゴルフ", "Golf", "ゴルフモジュール", 26021, 28049);
    spec.catalogSql = "SELECT GOLF.*, GOLF_COURCE.Date, GOLF_COURCE.CompeName, GOLF_COURCE.Weather, "
                      "GOLF_COURCE.AreaName, GOLF_COURCE.ScoreIN, GOLF_COURCE.ScoreOUT, GOLF_COURCE.Total, "
                      "GOLF_COURCE.Ave, GOLF_COURCE.Memo FROM GOLF LEFT JOIN GOLF_COURCE ON GOLF.ID = "
                      "GOLF_COURCE.ID ORDER BY GOLF_COURCE.ID, GOLF_COURCE.SeqNo";
    // The games of the period, by their day (golf prints no chronology
    // field, but the query runs).
    spec.chronologySql = "SELECT GOLF.*, GOLF_COURCE.Date, GOLF_COURCE.CompeName FROM GOLF INNER JOIN "
                         "GOLF_COURCE ON GOLF.ID = GOLF_COURCE.ID where GOLF_COURCE.Date between [FromDate] "
                         "and [ToDate]";
    spec.tables.mainTable = "GOLF";
    spec.tables.fields = kFields;
    spec.tables.ctrlFields = {"Name", "FromDate", "ToDate", "Date", "CompeName", "Weather", "AreaName",
        "ScoreIN", "ScoreOUT", "Total", "Ave", "Memo"};
    spec.tables.ctrlCodes = HrbCtrlCodes("2|7|7|1|4|4|4|4|4|4|4|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"氏名", 1, 2}, {"期間(から)", 2, 3, 0, 4},
        {"期間(まで)", 2, 5, 0, 6}, {"月日", 2, 7}, {"コンペ名称", 1, 8}, {"天候", 1, 9}, {"ゴルフ場", 1, 10},
        {"IN", 3, 11}, {"OUT", 3, 12}, {"合計", 3, 13}, {"平均", 6, 14}, {"備考", 1, 15, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = 28043;
    spec.rowNumberAlignment = 6;
    spec.listColumns = {HrbTextColumn(1), {HrbListKind::EraDate, 3, 2, 3}, {HrbListKind::EraDate, 5, 4, 3}};
    // Columns 4 to 12 are the score rows, filled after the records.
    for (int alignment : {3, 0, 0, 0, 6, 6, 6, 6, 0})
        spec.listColumns.append({HrbListKind::Text, 99, 0, alignment});
    spec.bracketMessages = true;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbGolfModFormView; };
    return spec;
}

CHrbGolfModule g_module(makeSpec(), kDetails);

} // namespace

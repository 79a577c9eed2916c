// The hospital-visits genre ("健康$/通院履歴"): one card per hospital a
// family member goes to, with the visits kept in ILLNESS_HISTORY under the
// record's ID and the visit's SeqNo.

#include "datectrl/HrbCalCtrlUtil.h"
#include "genre/detailgrid/DetailGenreEngine.h"
#include "genre/detailgrid/DetailGridDlg.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/hospital/HospitalHistoryCard.h"
#include "genre/hospital/VisitRules.h"

using namespace visit;

namespace {

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"Hospital", HRB_TEXT, 50, 0},
    {"TelNo", HRB_TEXT, 20, 0},
    {"PostNo", HRB_TEXT, 10, 0},
    {"Address", HRB_TEXT, 100, 0},
    {nullptr, 0, 0, 0},
};

const st_HrbGenreField kVisitFields[] = {
    {"IllnessDate", HRB_DATE, 0, 0},
    {"DayDivision", HRB_BOOLEAN, 0, 0},
    {"IllnessHistory", HRB_TEXT, 50, 0},
    {"IllnessMemo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kNoRange = 0;
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {28007, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26028, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    HRB_ADDRESS_WALK(26029, 26030, 26031, 26023, 26033),
    {28021, 0x0010, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 26034, 0},
    {26035, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26036, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

const HrbDetailTableSpec kDetails = {"ILLNESS_HISTORY", kVisitFields, 6};

class CHrbHospitalHistoryModule final : public CHrbDetailGenreEngine
{
public:
    using CHrbDetailGenreEngine::CHrbDetailGenreEngine;

protected:
    QStringList StoredTexts(CHrbDetailGridDlg &dlg, int row) const override
    {
        const CEraDate &rowDate = EnsureRowDate(dlg, row);
        const hrb::DateTime date = rowDate.GetDate();
        return {QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day()),
            QString::number(rowDate.GetEra()), dlg.GetGrid()->textMatrix(row, ColContent),
            dlg.GetGrid()->textMatrix(row, ColMemo)};
    }

    void ShowStored(CHrbDetailGridDlg &dlg, int row, const QStringList &stored) const override
    {
        // Each visit keeps the notation it was entered in.
        const CEraDate date(HrbAtoi(stored.value(1)) ? 1 : 0, StoredDate(stored.value(0)));
        dlg.SetRowDate(row, date);
        dlg.GetGrid()->SetCellText(row, ColDate, date.Format());
        dlg.GetGrid()->SetCellText(row, ColContent, stored.value(2));
        dlg.GetGrid()->SetCellText(row, ColMemo, stored.value(3));
    }

    QStringList ListTexts(const QStringList &stored) const override
    {
        return {CHrbCalCtrlUtil().FromEra(HrbAtoi(stored.value(1)), StoredDate(stored.value(0))),
            stored.value(2), stored.value(3)};
    }
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("健康$/通院履歴", "Hospital_History", "通院履歴モジュール", 26021, 28047);
    spec.catalogSql
        = "SELECT HOSPITAL_HISTORY.*, ILLNESS_HISTORY.IllnessDate, ILLNESS_HISTORY.DayDivision, "
          "ILLNESS_HISTORY.IllnessHistory, ILLNESS_HISTORY.IllnessMemo FROM HOSPITAL_HISTORY LEFT JOIN "
          "ILLNESS_HISTORY ON HOSPITAL_HISTORY.ID = ILLNESS_HISTORY.ID ORDER BY ILLNESS_HISTORY.ID, "
          "ILLNESS_HISTORY.SeqNo";
    // The visits of the period, by their day (no chronology field is
    // printed, but the query runs).
    spec.chronologySql
        = "SELECT HOSPITAL_HISTORY.*, ILLNESS_HISTORY.IllnessDate, ILLNESS_HISTORY.IllnessHistory "
          "FROM HOSPITAL_HISTORY INNER JOIN ILLNESS_HISTORY ON HOSPITAL_HISTORY.ID = "
          "ILLNESS_HISTORY.ID where ILLNESS_HISTORY.IllnessDate between [FromDate] and [ToDate]";
    spec.tables.mainTable = "HOSPITAL_HISTORY";
    spec.tables.fields = kFields;
    spec.tables.ctrlFields
        = {"Name", "Hospital", "TelNo", "PostNo", "Address", "IllnessDate", "IllnessHistory", "IllnessMemo"};
    spec.tables.ctrlCodes = HrbCtrlCodes("2|4|4|4|4|1|4|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows(
        {{"No", 3, 1}, {"氏名", 1, 2}, {"病院", 1, 3}, {"電話番号", 1, 4}, {"郵便番号", 1, 5}, {"住所", 1, 6},
            {"通院日付", 2, 7, 0, 8}, {"通院内容", 1, 9}, {"備考", 1, 10, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = 28020;
    spec.listColumns += HrbTextColumns(1, 5);
    // Columns 6 to 8 are the visits, filled after the records.
    for (int alignment : {3, 0, 0})
        spec.listColumns.append({HrbListKind::Text, 99, 0, alignment});
    spec.bracketMessages = true;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbHospitalHistoryModFormView; };
    return spec;
}

CHrbHospitalHistoryModule g_module(makeSpec(), kDetails);

} // namespace

// The hospital-visits genre ("健康$/通院履歴"): one card per hospital a
// family member goes to, with the visits kept in ILLNESS_HISTORY under the
// record's ID and the visit's SeqNo.

#include "genre/detailgrid/DetailGenreEngine.h"
#include "genre/hospital/HospitalHistoryCard.h"
#include "genre/hospital/VisitRules.h"

using namespace visit;

namespace {

const HrbDetailTableSpec kDetails = {"ILLNESS_HISTORY", kDetailFields, 6};

HrbGenreSpec makeSpec()
{
    // The visits of the period, by their day (no chronology field is
    // printed, but the query runs).
    HrbGenreSpec spec = HrbGenreSpecFor("健康$/通院履歴", "Hospital_History", "通院履歴モジュール", 26021,
        28047, "HOSPITAL_HISTORY",
        "SELECT HOSPITAL_HISTORY.*, ILLNESS_HISTORY.IllnessDate, ILLNESS_HISTORY.IllnessHistory "
        "FROM HOSPITAL_HISTORY INNER JOIN ILLNESS_HISTORY ON HOSPITAL_HISTORY.ID = "
        "ILLNESS_HISTORY.ID where ILLNESS_HISTORY.IllnessDate between [FromDate] and [ToDate]");
    // List columns 6 to 8 are the visits.
    static HrbDetailRowTables tables;
    HrbSetDetailRowTables(spec, tables, kHospitalCard.rows, kHospitalCard.before, kGridIds, kDetails);
    HrbSetDetailCatalog(spec, tables, kDetails);
    spec.tables.printCtrlRows
        = HrbDetailPrintCtrlRows({{"No", 3, 1}, {"氏名", 1, 2}, {"病院", 1, 3}, {"電話番号", 1, 4},
                                     {"郵便番号", 1, 5}, {"住所", 1, 6}},
            kDetails, 7);
    spec.listGridId = 28020;
    spec.bracketMessages = true;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPlacedDetailCard(kHospitalCard); };
    return spec;
}

CHrbDetailGenreEngine g_module(makeSpec(), kDetails);

} // namespace

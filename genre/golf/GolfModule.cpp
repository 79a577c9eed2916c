// The golf genre ("記録$/ゴルフ"): a person and a period with one score row
// per game, kept in GOLF_COURCE under the record's ID and the row's SeqNo.

#include "genre/detailgrid/DetailGenreEngine.h"
#include "genre/detailgrid/DetailRows.h"
#include "genre/golf/GolfCard.h"
#include "genre/golf/GolfScoreRules.h"

using namespace golf;

namespace {

void orderPeriod(CHrbDetailGridCard &card)
{
    qobject_cast<CHrbGolfModFormView *>(&card)->OrderPeriod();
}

const HrbDetailTableSpec kDetails = {"GOLF_COURCE", kDetailFields, 4, orderPeriod};

HrbGenreSpec makeSpec()
{
    // The games of the period, by their day (golf prints no chronology
    // field, but the query runs).
    HrbGenreSpec spec = HrbGenreSpecFor("記録$/ゴルフ", "Golf", "ゴルフモジュール", 26021, 28049, "GOLF",
        "SELECT GOLF.*, GOLF_COURCE.Date, GOLF_COURCE.CompeName FROM GOLF INNER JOIN "
        "GOLF_COURCE ON GOLF.ID = GOLF_COURCE.ID where GOLF_COURCE.Date between [FromDate] "
        "and [ToDate]");
    // List columns 4 to 12 are the score rows.
    static HrbDetailRowTables tables;
    HrbSetDetailRowTables(spec, tables, kGolfRows, std::size(kGolfRows), kGridIds, kDetails);
    HrbSetDetailCatalog(spec, tables, kDetails);
    spec.tables.printCtrlRows = HrbDetailPrintCtrlRows(
        {{"No", 3, 1}, {"氏名", 1, 2}, {"期間(から)", 2, 3, 0, 4}, {"期間(まで)", 2, 5, 0, 6}}, kDetails, 7);
    // The card's own walk, with a skipped row for each date's notify check.
    spec.ctrlWalk = CHrbGolfModFormView::kCtrlWalk;
    spec.listGridId = 28043;
    spec.rowNumberAlignment = 6;
    spec.bracketMessages = true;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbGolfModFormView; };
    return spec;
}

CHrbDetailGenreEngine g_module(makeSpec(), kDetails);

} // namespace

// The ceremonial-occasions genre ("記録$/冠婚葬祭"): one card per occasion
// with its gift list, kept in AMFW_LIST under the record's ID and the row's
// SeqNo; the day of the occasion appears in the calendar.

#include "genre/amfw/AmfwCard.h"
#include "genre/amfw/GiftRules.h"
#include "genre/detailgrid/DetailGenreEngine.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/NumberText.h"

using namespace gift;

namespace {

QString comment(int dateNo, const QStringList &row, const hrb::DateTime &)
{
    if (dateNo != 0)
        return {};
    if (row.value(3).isEmpty())
        return QStringLiteral("冠婚葬祭（%1）").arg(row.value(2));
    return QStringLiteral("%1（%2）").arg(row.value(3), row.value(2));
}

// A named row's missing amount is an amount of 0.
void zeroMissingAmounts(CHrbDetailGridCard &card)
{
    CHrbCardGrid *grid = card.GridDlg()->GetGrid();
    for (int r = 1; r < grid->rows(); ++r) {
        if (grid->textMatrix(r, ColName).isEmpty())
            continue;
        for (int c : {int(ColPayment), int(ColReceipt)}) {
            if (grid->textMatrix(r, c).isEmpty())
                grid->SetCellText(r, c, QStringLiteral("0"));
        }
    }
}

const HrbDetailTableSpec kDetails = {"AMFW_LIST", kDetailFields, 9, zeroMissingAmounts};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("記録$/冠婚葬祭", "Amfw", "冠婚葬祭モジュール", 26025, 28047, "AMFW",
        "select * from AMFW where(AMFW.Date) between [FromDate] and [ToDate]");
    // List columns 9 to 11 are the gift rows, the memo's after them; the
    // notify check is in the date's check group.
    static HrbDetailRowTables tables;
    HrbSetDetailRowTables(spec, tables, kAmfwCard.rows, kAmfwCard.before, kGridIds, kDetails,
        {{{32704, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, 26027, 1}}});
    // The memo after the gifts.
    const QStringList mainFields = HrbFieldNames(tables.fields.data());
    HrbSetDetailCatalog(spec, tables, kDetails, mainFields.mid(0, 10), mainFields.mid(10));
    spec.chronologyPrintControlSql
        = "select filedNameOfChronology, linkNoOfChronology, IsPrintFiledOfChronology from AMFW_print_ctrl";
    spec.tables.printCtrlRows = HrbDetailPrintCtrlRows(
        {{"No", 3, 1}, {"氏名", 1, 2}, {"種別", 1, 3}, {"日付", 2, 4, 0, 5}, {"通知", 1, 6, 0, 0, 0, -1, -1},
            {"場所名", 1, 7}, {"電話番号", 1, 8}, {"郵便番号", 1, 9}, {"住所", 1, 10}},
        kDetails, 11, {{"備考", 1, 14, 1}});
    spec.listGridId = 28020;
    spec.rowNumberAlignment = 6;
    spec.calendarQueries = {
        HrbSortedSelect("AMFW", "Format(AMFW.Date, \"yyyy/mm/dd\"), AMFW.Name, AMFW.Division, AMFW.Memo")
            + QStringLiteral(" where AMFW.Date between [FromDate] and [ToDate] ORDER BY AMFW_SORT.DataID"),
        HrbSortedSelect("AMFW",
            "Format(AMFW.Date, \"yyyy/mm/dd\"), AMFW.Name, AMFW.Division, AMFW.Memo, AMFW.SettingNotify")
            + QStringLiteral(
                " WHERE (((AMFW.Date) Between [FromDate] and [ToDate]) AND ((AMFW.SettingNotify)<>0)) "
                "ORDER BY AMFW_SORT.DataID"),
        HrbNotifyFlagQuery("AMFW", "AMFW.SettingNotify", "WHERE"),
    };
    spec.calendarComment = comment;
    spec.bracketMessages = true;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPlacedDetailCard(kAmfwCard); };
    return spec;
}

CHrbDetailGenreEngine g_module(makeSpec(), kDetails);

} // namespace

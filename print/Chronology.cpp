/*
 * Gathers the dated items of a chronology print and checks them before printing. collectChronology
 * parses the two dates, lets a source fill a list of calendar items, and copies each into an entry
 * kept in date order; agentChronologySource is the source that asks the main window's genre module
 * agent. calendarCellSize derives a month-calendar cell from the page's shape, and checkChronology
 * shows a message for each check that fails.
 */
#include "print/Chronology.h"

#include "print/PrintMessages.h"
#include "print/PrintText.h"

#include "host/CalendarDataInfo.h"
#include "host/GenreModuleAgent.h"

#include <algorithm>

namespace hrb::print {

ChronologySource agentChronologySource()
{
    return [](DateTime &from, DateTime &to, CalendarItemList *items) {
        // With no agent the list stays empty, and checkChronology then reports that there is no
        // data.
        if (CHrbGenreModuleAgent *agent = CHrbGenreModuleAgent::FromMainWindow())
            agent->GetNotifyData(from, to, items, 0);
    };
}

CHrbChronologyEntries collectChronology(
    const QString &start, const QString &end, const ChronologySource &source)
{
    DateTime from;
    DateTime to;
    // A date that does not parse is passed on as an invalid DateTime.
    if (!from.parseDateTime(start))
        from = DateTime::invalid();
    if (!to.parseDateTime(end))
        to = DateTime::invalid();
    CalendarItemList items;
    if (source)
        source(from, to, &items);
    CHrbChronologyEntries entries;
    for (CCalendarDataInfo *item : items) {
        st_HrbChronologyEntry entry {
            item->GetDate().date(), item->GetIcon(), cutBytes(item->GetComment(), 511)};
        // After every entry of the same or an earlier date.
        const auto at = std::upper_bound(entries.begin(), entries.end(), entry.date,
            [](const QDate &date, const st_HrbChronologyEntry &e) { return date < e.date; });
        // upper_bound keeps entries of one date in collection order.
        entries.insert(at, entry);
        // Each item is deleted once copied, so the items in the list are owned here.
        delete item;
    }
    return entries;
}

QSize calendarCellSize(int pageWidth, int pageHeight)
{
    int width = 0;
    int height = 0;
    // Portrait pages fit seven cells across the width less 266, with height three quarters of the
    // width; landscape pages fit eight rows down the height less 741, with width four thirds of
    // the height. Width 2100 in portrait gives 262 × 196, then 8 is added to each.
    if (pageHeight > pageWidth) {
        width = (pageWidth - 266) / 7;
        height = width * 3 / 4;
    } else {
        height = (pageHeight - 741) / 8;
        width = height * 4 / 3;
    }
    return QSize(width + 8, height + 8);
}

bool checkChronology(CHrbPrintDC &dc, const CHrbChronologyEntries &entries, bool calendar)
{
    bool ok = true;
    // Both checks run, so both messages may be shown.
    if (entries.isEmpty()) {
        showMessage(QStringLiteral("該当する年表データが存在しません。"), MsgIcon::Information);
        ok = false;
    }
    if (calendar) {
        const QSize mark = dc.textExtent(QStringLiteral("etc..."));
        const QSize cell = calendarCellSize(dc.pageWidth(), dc.pageHeight());
        if (cell.height() < mark.height() || cell.width() < mark.width()) {
            showMessage(QStringLiteral("用紙幅に収まりません。幅の広い用紙に設定し直してください。"),
                MsgIcon::Information);
            ok = false;
        }
    }
    return ok;
}

} // namespace hrb::print

/*
 * Fills a caller-owned list with every genre's dated items for a period by asking the main
 * window's module agent.
 */
#include "calendar/window/HrbCalendarUtil.h"

#include "host/CalendarDataInfo.h"
#include "host/GenreModuleAgent.h"
#include "platform/winmsg/Messages.h"

int CHrbCalendarUtil::GetPrintDataFromAllGenre(
    hrb::DateTime &from, hrb::DateTime &to, CalendarItemList *items)
{
    if (!items)
        return 0;
    // The list is cleared first, even when there is no main window or agent.
    qDeleteAll(*items);
    items->clear();
    if (hrb::MainWindow::window()) {
        if (CHrbGenreModuleAgent *agent = CHrbGenreModuleAgent::FromMainWindow())
            agent->GetNotifyData(from, to, items, 0);
    }
    return int(items->size());
}

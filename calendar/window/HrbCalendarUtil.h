#pragma once

#include "host/GenreModuleAbi.h"
#include "platform/datetime/DateTime.h"

// The dated items of all genres for the print, without holidays, obtained
// from the main window's module agent as the calendar window obtains them.
class CHrbCalendarUtil
{
public:
    CHrbCalendarUtil() = default;
    CHrbCalendarUtil(const CHrbCalendarUtil &) = default;
    CHrbCalendarUtil &operator=(const CHrbCalendarUtil &) = default;
    virtual ~CHrbCalendarUtil() = default;

    // Deletes what items holds, fills it with every enabled genre's items
    // from..to and returns their number; the caller deletes them. 0 without
    // a main window.
    int GetPrintDataFromAllGenre(hrb::DateTime &from, hrb::DateTime &to, CalendarItemList *items);
};

#pragma once

#include "print/PrintDC.h"

#include "host/GenreModuleAbi.h"
#include "platform/datetime/DateTime.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

namespace hrb::print {

// One dated item of a chronology print.
struct st_HrbChronologyEntry
{
    QDate date;
    QIcon icon; // the genre's small icon, shared
    QString text; // at most 511 bytes
};

// Ascending by date; entries of one date keep the order of collection.
using CHrbChronologyEntries = QList<st_HrbChronologyEntry>;

// Where the dated items of every genre come from: the genre module agent of
// the main window unless a test puts another source in.
using ChronologySource = std::function<void(DateTime &from, DateTime &to, CalendarItemList *items)>;
ChronologySource agentChronologySource();

// Collects the items between start and end ("%Y/%m/%d") sorted by date.
CHrbChronologyEntries collectChronology(
    const QString &start, const QString &end, const ChronologySource &source);

// The size of a month-calendar cell on a page (0.1 mm).
QSize calendarCellSize(int pageWidth, int pageHeight);

// The checks before a chronology print: at least one entry, and for the
// calendar a cell that holds "etc...". Shows the message and returns false.
bool checkChronology(CHrbPrintDC &dc, const CHrbChronologyEntries &entries, bool calendar);

} // namespace hrb::print

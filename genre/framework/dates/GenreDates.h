#pragma once

#include "platform/datetime/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

// The date routines every genre module shares: a recurring date's dates
// inside a period, the month-end rule, and the dates of calendar queries.
// They use no module data; the module base class inherits them.
class CHrbGenreModuleDates
{
public:
    // Recurrence kinds: 0 once, 1 every month, 2..12 every that many months,
    // -1 every year. Fills out with the event's dates inside from..to, never
    // before the base date; returns their number.
    static int GetCorrespondedDates(const hrb::DateTime &base, int kind, const hrb::DateTime &intervalBase,
        const hrb::DateTime &from, const hrb::DateTime &to, QList<hrb::DateTime> &out);
    static int GetCorrespondedDates(const hrb::DateTime &base, int kind, const hrb::DateTime &from,
        const hrb::DateTime &to, QList<hrb::DateTime> &out);

    static int GetLastDayOfMonth(int year, int month);
    // Removes every entry on the same day; true when one was removed.
    static bool RemoveDate(QList<hrb::DateTime> &dates, const hrb::DateTime &date);
    // A date that is not valid becomes today at 00:00:00.
    static void DefaultToToday(hrb::DateTime &date);
    // Every "[name]" of a calendar query becomes "#<from>#" for FromDate and
    // "#<to>#" for any other name.
    static QString ReplaceDateParameter(const QString &query, const QString &fromText, const QString &toText);
    // A calendar query over every record (columns: DataID, date, ..., the
    // interval base, the interval, the notify flag) narrowed to the records
    // that can have a date in from..to: one that does not recur only when
    // its date lies in the period or is empty (it then counts as today), one
    // that recurs when it begins before the period ends and its months can
    // meet the period's.
    // A query of another shape comes back as it was.
    // baseFromEnd: the column, counted from the end, whose date a recurring
    // record counts from; 0: the date of column 1.
    static QString NarrowToPeriod(
        const QString &query, const hrb::DateTime &from, const hrb::DateTime &to, int baseFromEnd = 0);
    // The condition NarrowToPeriod puts on the recurring records, over the
    // stored base date, interval and interval base columns.
    static QString RecursInto(const QString &date, const QString &interval, const QString &intervalBase,
        const hrb::DateTime &from, const hrb::DateTime &to);
    // The fields of mainTable that queries select by period ("<field>
    // between [FromDate] and ..."), as the queries write them, each once.
    static QStringList PeriodFields(const QStringList &queries, const QString &mainTable);
    // The text up to the first "(" read as a date without time.
    static hrb::DateTime GetDateFromText(const QString &text);
};

#pragma once

// The texts of a genre's calendar that most genres write alike: the select
// over the main table in the list's order (the comment that names the kind
// of date is HrbDateComment).

#include "genre/framework/engine/DateComment.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

// "SELECT <T>_SORT.DataID, columns FROM <T>_SORT INNER JOIN <T> ON
// <T>_SORT.SortIndex = <T>.ID": the records with their DataID, in the list's
// order; the genre adds its condition.
inline QString HrbSortedSelect(const char *table, const QString &columns)
{
    return QStringLiteral("SELECT %1_SORT.DataID, %2 FROM %1_SORT INNER JOIN %1 ON %1_SORT.SortIndex = %1.ID")
        .arg(QString::fromLatin1(table), columns);
}
inline QString HrbSortedSelect(const char *table, const char *columns)
{
    return HrbSortedSelect(table, QString::fromLatin1(columns));
}

// The query of one record's notify flag (one "%d" for its DataID); where is
// the keyword as the genre has always written it ("where" or "WHERE").
inline QString HrbNotifyFlagQuery(const char *table, const char *flag, const char *where = "where")
{
    return HrbSortedSelect(table, flag)
        + QStringLiteral(" %1 %2_SORT.DataID = %d")
              .arg(QString::fromLatin1(where), QString::fromLatin1(table));
}

// A dated field of the calendar and its notify flag.
struct HrbCalendarDate
{
    const char *date;
    const char *flag;
};

// The calendar's queries of dated fields, their columns the date, the
// record's name and the flag: for each date in turn those in the period,
// then those of them that notify, then one record's flag.
inline QStringList HrbDateCalendarQueries(
    const char *table, const char *name, std::initializer_list<HrbCalendarDate> dates)
{
    QStringList inPeriod, notifying, flags;
    for (const HrbCalendarDate &d : dates) {
        const QString date = QString::fromLatin1(d.date), flag = QString::fromLatin1(d.flag);
        const QString select = HrbSortedSelect(table,
            QStringLiteral("Format(%1, \"yyyy/mm/dd\"), %2, %3").arg(date, QString::fromLatin1(name), flag));
        inPeriod.append(select + QStringLiteral(" where %1 between [FromDate] and [ToDate]").arg(date));
        notifying.append(select
            + QStringLiteral(" where (%1 <> 0) and (%2 between [FromDate] and [ToDate])").arg(flag, date));
        flags.append(HrbNotifyFlagQuery(table, d.flag));
    }
    return inPeriod + notifying + flags;
}

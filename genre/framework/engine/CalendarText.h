#pragma once

// The texts of a genre's calendar that most genres write alike: the select
// over the main table in the list's order, and the comment that names the
// kind of date.

#include "platform/datetime/DateTime.h"

#include <QString>
#include <QStringList>

#include <iterator>

// "SELECT <T>_SORT.DataID, columns FROM <T>_SORT INNER JOIN <T> ON
// <T>_SORT.SortIndex = <T>.ID": the records with their DataID, in the list's
// order; the genre adds its condition.
inline QString HrbSortedSelect(const char *table, const char *columns)
{
    return QStringLiteral("SELECT %1_SORT.DataID, %2 FROM %1_SORT INNER JOIN %1 ON %1_SORT.SortIndex = %1.ID")
        .arg(QString::fromLatin1(table), QString::fromLatin1(columns));
}

// The query of one record's notify flag (one "%d" for its DataID).
inline QString HrbNotifyFlagQuery(const char *table, const char *flag)
{
    return HrbSortedSelect(table, flag)
        + QStringLiteral(" where %1_SORT.DataID = %d").arg(QString::fromLatin1(table));
}

// A calendar comment "<name of the date kind>（<the row's name column>）",
// with the names of the genre's date kinds in query order; none for a kind
// without a name. Names is a constant array of UTF-8 texts.
template<const auto &Names>
QString HrbNamedDateComment(int dateNo, const QStringList &row, const hrb::DateTime &)
{
    if (dateNo < 0 || dateNo >= int(std::size(Names)))
        return {};
    return QString::fromUtf8(Names[dateNo]) + u'（' + row.value(2) + u'）';
}

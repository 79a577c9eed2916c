#pragma once

// The usual calendar comment of a genre: the caption of the date kind with
// the record's name (column 2 of the query row) in brackets, as
// "借入日（○○銀行）". A genre lists its captions, date kind 0 first:
//     constexpr const char *kDateCaptions[] = {"預入日", "満期日"};
//     spec.calendarComment = HrbDateComment<kDateCaptions>;

#include "platform/datetime/DateTime.h"

#include <QStringList>

#include <iterator>

template<const auto &captions>
QString HrbDateComment(int dateNo, const QStringList &row, const hrb::DateTime &)
{
    if (dateNo < 0 || dateNo >= int(std::size(captions)))
        return {};
    return QString::fromUtf8(captions[dateNo]) + u'（' + row.value(2) + u'）';
}

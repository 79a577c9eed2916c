#pragma once

#include <QStringList>

#include <algorithm>

// The list shows a record's detail rows as multi-line texts, one line per
// row in every detail column.
namespace hrb::detail {

// Line feeds of a text.
inline int countLineFeeds(const QString &text)
{
    return int(text.count(u'\n'));
}

// Pads each text with line feeds to the largest count among them, so that
// the next detail row starts on the same line in every column.
inline void padLineCounts(QStringList &texts)
{
    int most = 0;
    for (const QString &t : std::as_const(texts))
        most = std::max(most, countLineFeeds(t));
    for (QString &t : texts) {
        for (int n = countLineFeeds(t); n < most; ++n)
            t.append(u'\n');
    }
}

} // namespace hrb::detail

/*
 * Reads the dial-prefix table into a list of prefix and area pairs, and answers a prefix by
 * scanning that list in file order.
 */
#include "platform/postal/DialAreaTable.h"

#include "platform/text/TextCodec.h"

namespace hrb::postal {

std::optional<DialAreaTable> DialAreaTable::load(const QString &path)
{
    const std::optional<QString> text = readTextFile(path);
    if (!text)
        return std::nullopt;
    DialAreaTable table;
    for (QStringView line : QStringView(*text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        // Lines without a comma, with an empty prefix before it, or blank after trimming, hold no
        // row.
        if (comma <= 0)
            continue;
        table.m_rows.append(
            { line.left(comma).trimmed().toString(), line.mid(comma + 1).trimmed().toString() });
    }
    return table;
}

QStringList DialAreaTable::search(QStringView prefix) const
{
    QStringList areas;
    // Exact equality over every row: "03321" does not match "033211", and rows with an empty area
    // are left out.
    for (const auto &[key, area] : m_rows)
        if (key == prefix && !area.isEmpty())
            areas.append(area);
    return areas;
}

} // namespace hrb::postal

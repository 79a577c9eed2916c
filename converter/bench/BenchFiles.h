/*
 * Builds the earlier-release file that the converter benchmarks read. benchRows maps each of the
 * seventeen old tables to a row count, and the counts add up to 100,000. writeBenchEarlierFile
 * hands each table to convtest::everydayTable with its count. The map is built once, on first use,
 * and both functions share it.
 */
#pragma once

#include "converter/tests/EarlierJetFile.h"

#include <QString>

#include <cstdio>
#include <map>

// The earlier-release file both converter benchmarks read: 100,000 rows
// over the seventeen tables, the diary the largest.
namespace convbench {

inline const std::map<QString, int> &benchRows()
{
    static const std::map<QString, int> rows = {
        {QStringLiteral("FAMILY"), 1000},
        {QStringLiteral("ILLNESS_HISTORY"), 10000},
        {QStringLiteral("ACCOUNT"), 5000},
        {QStringLiteral("DIPOSIT"), 5000},
        {QStringLiteral("AUTOPULL"), 5000},
        {QStringLiteral("LIFE"), 3000},
        {QStringLiteral("INDIVIDUAL"), 3000},
        {QStringLiteral("DAMAGE"), 3000},
        {QStringLiteral("LOAN"), 3000},
        {QStringLiteral("HISTORY"), 40000},
        {QStringLiteral("VEHICLE"), 2000},
        {QStringLiteral("PROPERTY_BUILDING"), 2000},
        {QStringLiteral("PROPERTY_PLACE"), 2000},
        {QStringLiteral("PROPERTY_SHARE"), 5000},
        {QStringLiteral("PROPERTY_CLAIM"), 3000},
        {QStringLiteral("PROPERTY_PRECIOUS"), 4000},
        {QStringLiteral("PROPERTY_ART"), 4000},
    };
    return rows;
}

inline bool writeBenchEarlierFile(const QString &path)
{
    const jettest::Layout layout = convtest::writeEarlierFile(path, [](const convtest::OldTable &t) {
        // at() throws std::out_of_range for a table name missing from benchRows, so every table
        // that writeEarlierFile passes in must have an entry there.
        return convtest::everydayTable(t, benchRows().at(QString::fromLatin1(t.name)));
    });
    // The Layout is dropped after this check: an error is printed for the benchmark's log and
    // becomes false.
    if (!layout.error.isEmpty())
        std::fprintf(stderr, "earlier file: %s\n", qPrintable(layout.error));
    return layout.error.isEmpty();
}

} // namespace convbench

/*
 * Stands in for an earlier-release file in tests. Open always succeeds and tables are served from
 * the public map, so a test fills, edits or erases entries before the code under test reads them.
 */
#pragma once

#include "converter/EarlierFile.h"

#include <map>

namespace convtest {

// An earlier-release file held in memory: tables of values by name.
class FakeEarlierFile final : public hrb::conv::EarlierFile
{
public:
    std::map<QString, hrb::conv::JetTable> tables;

    OpenResult open(const QString &, const QString &) override { return OpenResult::Ok; }
    bool hasTable(const QString &name) const override { return tables.count(name) > 0; }
    std::optional<hrb::conv::JetTable> readTable(const QString &name, QString *error) override
    {
        const auto it = tables.find(name);
        if (it == tables.end()) {
            if (error)
                *error = QStringLiteral("テーブル %1 がありません。").arg(name);
            return std::nullopt;
        }
        // Returns a copy of the stored table, so a caller's changes to it never reach the map.
        return it->second;
    }
};

} // namespace convtest

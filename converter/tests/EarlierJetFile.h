#pragma once

#include "converter/tests/EarlierTables.h"
#include "converter/tests/jet/JetWriter.h"

#include <functional>

namespace convtest {

inline const QString kEarlierPassword = QStringLiteral("kopfet-6.3");

// Writes an earlier-release data file: the seventeen tables with the rows
// rowsOf gives each (none when it gives nothing), all of them but those in
// leaveOut, and VERSIONMANAGE saying the earlier release made FAMILY.
inline jettest::Layout writeEarlierFile(const QString &path,
    const std::function<JetTable(const OldTable &)> &rowsOf, const QStringList &leaveOut = {},
    jettest::FileOptions options = {})
{
    std::vector<jettest::Table> tables;
    for (const OldTable &layout : earlierTables()) {
        if (leaveOut.contains(QLatin1String(layout.name)))
            continue;
        jettest::Table t {QString::fromLatin1(layout.name), {}, rowsOf(layout).rows};
        for (const OldColumn &c : layout.columns)
            t.columns.push_back({QString::fromLatin1(c.name), c.type, c.size});
        tables.push_back(std::move(t));
    }
    jettest::Table version {QStringLiteral("VERSIONMANAGE"),
        {{QStringLiteral("ID"), JetType::Long}, {QStringLiteral("TableName"), JetType::Text, 50},
            {QStringLiteral("CreateDate"), JetType::DateTime},
            {QStringLiteral("MajorVersion"), JetType::Long}, {QStringLiteral("MinorVersion"), JetType::Long}},
        {{qint64(1), QStringLiteral("FAMILY"), day(2001, 4, 1), qint64(1), qint64(0)}}};
    tables.push_back(std::move(version));
    if (options.password.isEmpty())
        options.password = kEarlierPassword;
    return jettest::writeJetFile(path, tables, options);
}

} // namespace convtest

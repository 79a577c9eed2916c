#pragma once

#include "platform/dao/Connection.h"
#include "platform/dao/TableDef.h"
#include "platform/files/FileOps.h"

#include <QList>
#include <QString>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

// The smallest household the start-up check lets through: numbered records
// with a long memo each, in tables of the form the engine layer writes (the
// check refuses any other), so a test can tell which file's records it sees.
inline void writeRecordHousehold(const QString &path, const QByteArray &key, const std::vector<int> &records)
{
    hrb::dao::Connection c;
    ASSERT_TRUE(c.create(path, key, hrb::dao::GeneralOrder).ok());
    auto table = [&](const char *name, const QList<std::pair<const char *, hrb::dao::FieldType>> &fields) {
        hrb::dao::TableDef def;
        def.start(QString::fromLatin1(name));
        for (const auto &[field, type] : fields) {
            hrb::dao::FieldInfo f;
            f.name = QString::fromLatin1(field);
            f.type = short(type);
            ASSERT_TRUE(def.addField(f).ok());
        }
        ASSERT_TRUE(def.append(c).ok());
    };
    table("VERSIONMANAGE", {{"Version", hrb::dao::FieldType::Long}});
    table("REC", {{"No", hrb::dao::FieldType::Long}, {"Memo", hrb::dao::FieldType::Memo}});
    for (int r : records)
        ASSERT_TRUE(
            c.execute(QStringLiteral("INSERT INTO REC VALUES (%1, '%2')").arg(r).arg(QString(200, u'記')))
                .ok());
}

// The record numbers such a household holds; nothing when it does not open.
inline std::optional<std::set<int>> recordsOfHousehold(const QString &path, const QByteArray &key)
{
    if (!hrb::files::exists(path))
        return std::nullopt;
    hrb::dao::Connection c;
    if (!c.open(path, key).ok())
        return std::nullopt;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(c.handle(), "SELECT No FROM REC", -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::set<int> found;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        found.insert(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return found;
}

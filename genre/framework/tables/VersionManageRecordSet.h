#pragma once

#include "db/HrbDaoRecordSet.h"
#include "genre/framework/tables/GenreTableSpec.h"
#include "platform/dao/Result.h"

#include <functional>

#include <QStringList>

// The record set that keeps VERSIONMANAGE, the one row per created table that
// every genre and the converter write.
class CHrbVersionManageRecordSet : public CHrbDaoRecordSet
{
public:
    using CHrbDaoRecordSet::CHrbDaoRecordSet;
    ~CHrbVersionManageRecordSet() override;

    // VERSIONMANAGE exists afterwards (created when missing); 0 on failure.
    int CreateVersionTable();
    // One row for the table: the creation time and the versions "2" and "1".
    int AddVersionRecord(const char *tableName);
    // An index "ID" over the fields, marked primary, on the table being defined.
    int CreatePrimaryIndex(const QStringList &fieldNames);

    // Runs work in one transaction of the open data file: all of it lands,
    // or none of it. A failure's code says why: a full disk and a folder
    // that cannot be written are told to the user.
    hrb::dao::Result InTransaction(const std::function<bool()> &work);
    // PASSWORD (one Text field LoginPassword) when missing; true when it
    // exists afterwards.
    bool CreatePasswordTable();
    // A detail table, with its version row, when missing: the key's fields
    // (Long) first, keying it, then the given fields; true when it exists
    // afterwards. The data file must be open.
    bool CreateDetailTable(const char *name, const QStringList &key, const st_HrbGenreField *fields);
};

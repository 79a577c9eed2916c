#pragma once

#include "db/HrbDaoRecordSet.h"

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
};

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where a record stands in its genre's record order. Calendar items carry
// the record's DataID, but the genre selects records by position (the rank
// of its <T>_SORT row, joined with <T>, by DataID); once a record has been
// deleted the two differ, so the position is counted in the data file.
class CRecordPosition final
{
public:
    // The position of the record with dataId in the genre whose main table
    // is table (the module ID, case aside); nothing when the file cannot be
    // read or the record is gone.
    static std::optional<int> FromDataID(
        const QString &dataFile, const QByteArray &password, const QString &table, int dataId);
};

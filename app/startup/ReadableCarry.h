#pragma once

#include "platform/dao/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace hrb::app {

// What of a damaged data file went into a new one, counted in the records
// the genres list (a record is listed through its row in its genre's sort
// table).
struct CarriedRecords
{
    qint64 records = 0; // listed in the new file
    qint64 lost = 0; // listed in the damaged file, their own rows no longer read
    bool whole = false; // nothing was left behind
};

// Writes what of damaged still reads into target, a new file (refused when
// the name is taken), under the same password. A record whose row reads but
// whose sort row does not gets a sort row at the end of its genre's list,
// so that no record carried over is out of the genres' reach; a sort row
// whose record does not read goes. damaged is first inspected as every file
// from outside is (a schema of its own could steer the engine) and is not
// changed. Nothing is left at target on failure.
struct Carry
{
    dao::Result result;
    CarriedRecords carried;
};
Carry carryReadable(const QString &damaged, const QString &target, const QByteArray &password);

// Counts the records of a data file (see above) and gives every row of a
// main table that has none a sort row; rows of the sort tables whose record
// is missing are counted as lost and removed.
dao::Result completeListing(const QString &file, const QByteArray &password, CarriedRecords *carried);

// A count as the boxes write it: "32,019".
QString countText(qint64 n);

} // namespace hrb::app

#pragma once

#include "platform/dao/Connection.h"
#include "platform/dao/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace hrb::app {

// What of a damaged data file went into a new one, counted in the records
// the genres list (a record is listed through its row in its genre's sort
// table).
struct CarriedRecords
{
    qint64 records = 0; // listed in the new file
    qint64 lost = 0; // listed in the damaged file, their own rows no longer read
    qint64 emptied = 0; // carried with a field that did not read left empty
    // Nothing was left behind. A sort table whose rows did not all read
    // leaves nothing behind when every record still read: it lists them
    // again (those whose sort rows went, at the end of their genre's list).
    bool whole = false;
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

// completeListing() on the file copy wrote, and what the copy left behind
// counted into carried (whole, emptied).
dao::Result listCarried(const QString &file, const QByteArray &password,
    const dao::Connection::ReadableCopy &copy, CarriedRecords *carried);

// What a carry left behind, a line each for the boxes; none when it was whole.
QStringList lossLines(const CarriedRecords &carried);

// A count as the boxes write it: "32,019".
QString countText(qint64 n);

} // namespace hrb::app

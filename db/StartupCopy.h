#pragma once

#include "platform/core/Status.h"

#include <QByteArray>
#include <QString>

namespace hrb {

// The one rule for the name of the data file's start-up copy: the file
// name's extension replaced by ".BAK" (data/default.hrb -> data/default.BAK).
// A dot in a folder name does not count; a file name without an extension
// gives an empty text (no copy name can be formed).
QString startupCopyPath(const QString &dataFile);

namespace db {

// Makes in the start-up copy the indexes the data file has and the copy
// lacks, on tables the copy has: those the genres made at this start (the
// calendar's, on a file of an earlier build). An exit without changes puts
// the copy back, and they would otherwise be made again at every start. No
// record changes: the copy is copied, given the indexes under a temporary
// name and put in its place in one step, so that it is at every moment
// either as it was or complete. A failure leaves the copy as it was. The
// index definitions must be of the forms the schema check accepts.
Status addIndexesToStartupCopy(const QString &dataFile, const QByteArray &password);

} // namespace db

} // namespace hrb

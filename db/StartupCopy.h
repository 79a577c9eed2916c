#pragma once

#include <QString>

namespace hrb {

// The one rule for the name of the data file's start-up copy: the file
// name's extension replaced by ".BAK" (data/default.hrb -> data/default.BAK).
// A dot in a folder name does not count; a file name without an extension
// gives an empty text (no copy name can be formed).
QString startupCopyPath(const QString &dataFile);

} // namespace hrb

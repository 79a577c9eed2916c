#pragma once

#include <QString>

namespace hrb::conv {

// Why writing the new file (file, in the output folder) failed, in
// Japanese, for the line under the message: a folder that is missing, not a
// folder, on a full or read-only disk, or not writable for the user.
// engineText is what the database engine or the file layer said (often
// English, for the log only); engineSaysFull tells that the engine ran out
// of room. Empty when neither they nor the folder show a cause.
QString outputFailureCause(const QString &file, const QString &engineText = {}, bool engineSaysFull = false);

// Whether a text is the database engine's own report of a write that failed
// for want of room, of permission, or at the disk: a failure of the output
// side, not of the input.
bool isEngineWriteFailure(const QString &text);

} // namespace hrb::conv

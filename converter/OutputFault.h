#pragma once

#include <QString>

namespace hrb::conv {

// Why writing the new file (file, in the output folder) failed, in
// Japanese, for the line under the message: a folder that is missing, not a
// folder, inside one the user may not enter, on a full, read-only, removed
// or failing disk, or not writable for the user.
// engineText is what the database engine or the file layer said (often
// English, for the log only); says tells what the engine's own check found
// of the disk. Empty when neither they nor the folder show a cause.
enum class EngineFound { Nothing, NoRoom, ReadFailed };
QString outputFailureCause(
    const QString &file, const QString &engineText = {}, EngineFound says = EngineFound::Nothing);

// The cause for a disk that failed under the new file or went away.
QString outputDiskFailed();

// Whether a text is the database engine's own report of a write that failed
// for want of room, of permission, or at the disk: a failure of the output
// side, not of the input.
bool isEngineWriteFailure(const QString &text);
// Whether a step's failure lies on the output side: the engine's report of
// a failed write, or any text naming the work file (the file layer's
// reason, in the system's words).
bool isOutputFailure(const QString &text, const QString &workFile);

} // namespace hrb::conv

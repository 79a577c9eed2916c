#pragma once

#include "platform/core/Status.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace hrb {

// File steps the data file's life relies on. Each is checked and reports its
// reason; none removes the only copy of anything.
namespace files {

// Exact test: the name is never taken as a pattern.
bool exists(const QString &path);

// Whether the name holds a regular file or nothing at all: a pipe, device or
// folder under a file's name would block or mislead an open, and a link to
// nothing is not a missing file.
bool isRegularOrMissing(const QString &path);

// Whether two names are the same file (device and inode); false when either
// is missing.
bool sameFile(const QString &a, const QString &b);

// A small file read whole, opened only as a regular file (a pipe under its
// name would block the open for ever).
struct SmallFile
{
    enum State { Read, Missing, NotAFile, TooLarge, Failed };
    State state = Missing;
    QByteArray bytes;
};
SmallFile readSmallFile(const QString &path, qint64 maxSize);

// Every temporary file the program makes beside a file is named
// <file>.hrbtmp-<letters or digits>, a name no person picks: what a write
// cut short leaves is then told apart from the user's own files by its name
// alone (default.BAK.202612 or Hrb.ini.backup are the user's).
inline constexpr char TemporaryMarker[] = ".hrbtmp-";
// A name for a temporary file beside target that nothing uses yet.
QString temporaryBeside(const QString &target);
// Whether name (without folder) is one the program gives a temporary of
// fileName: fileName, one or more temporary parts (a temporary of a
// temporary), then perhaps the engine's "-journal".
bool isTemporaryOf(const QString &name, const QString &fileName);

// Writes bytes to a temporary file beside the target, flushes it to disk and
// renames it over the target, so a failure leaves the old file as it was.
Status replaceAtomically(const QString &target, const QByteArray &bytes);
Status writeTextAtomically(const QString &target, const QString &text); // UTF-8

// Renames, refusing an existing target (the Windows rename rule).
Status renameNoReplace(const QString &from, const QString &to);
// Renames over an existing target in one step.
Status renameReplace(const QString &from, const QString &to);
Status remove(const QString &path);
// Copies to a temporary file beside the target, then renames it into place.
Status copyReplace(const QString &from, const QString &to);
// The file under a second name, refusing an existing target: a hard link
// (same bytes and mode at no cost), or a synced copy with the same mode
// where the file system has no links.
Status copyNoReplace(const QString &from, const QString &to);

// A rename, link or unlink survives a power cut only once the folder that
// holds the name is synced. Every step above that changes a folder does this
// itself; code that changes a household file's folder by other means calls
// it after the change.
Status syncFolder(const QString &folder);
// Flushes a file written without syncs (a work file made in many steps) to
// the disk once, before its name is made durable.
Status syncFile(const QString &path);

// Files the program writes can hold a household's data or the database
// password: readable by their owner only, whatever the umask.
constexpr unsigned PrivateFileMode = 0600;
constexpr unsigned PrivateFolderMode = 0700;
Status makePrivate(const QString &path);
// Makes the folder when it is missing, owner-only; an existing folder keeps
// its mode. created tells whether it was made here.
Status makeFolder(const QString &path, bool *created = nullptr);
// Takes group and other access away from a file or folder of this user's
// own that an earlier release or an administrator's umask left open to
// them; another user's is left as it is.
Status keepToOwner(const QString &path);

// Test seam: a hook that sees each step before it happens and can make it
// fail. Steps are "write", "rename", "remove" and "copy"; returns the
// previous hook. A failed "write" acts as a full disk; the database engine
// asks the same hook before each write to its files, "create" before it
// makes a file (refused: a folder that cannot be written), "read" before
// each read of one (refused: an I/O error, as a failing disk gives), "sync"
// before each sync of one and "remove" before it deletes one (a journal).
using FaultHook = std::function<bool(const QString &step, const QString &path)>;
FaultHook setFaultHook(FaultHook hook);
bool hasFaultHook();
bool faultInjected(const QString &step, const QString &path);

// Test seam: every change made to files through this layer or the database
// engine, in the order made, after it succeeded. A test replays them to
// build the states a power cut can leave.
struct FileOp
{
    enum Kind { Create, Write, Truncate, Sync, Rename, Link, Unlink, SyncFolder };
    Kind kind;
    QString path; // for SyncFolder the folder
    QString to = {}; // Rename and Link
    qint64 offset = 0; // Write: where the bytes go; Truncate: the new size
    QByteArray bytes = {};
};
using OpRecorder = std::function<void(const FileOp &)>;
OpRecorder setOpRecorder(OpRecorder recorder);
bool hasOpRecorder();
void recordOp(const FileOp &op);

} // namespace files
} // namespace hrb

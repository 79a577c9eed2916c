#pragma once

#include "platform/core/Status.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace hrb::files {

// Who writes a temporary (a name of temporaryBeside, TemporaryMarker) holds
// it for as long as it is written; a sweep of what cut-short writes left
// removes only temporaries no process holds. So a start of the program
// never takes a running conversion's work file from under it, whatever
// folder the two share.
//
// The hold is a shared flock(2) on a descriptor of its own: it belongs to
// that open file, so neither the database engine's record locks nor a
// sweep in the same process disturb it. Release it only once no database
// connection of this process has the file open: closing any descriptor of
// a file drops this process's record locks on it, the engine's included.
class TemporaryHold final
{
public:
    TemporaryHold() = default;
    // Holds the existing file at path; held() tells whether that worked.
    explicit TemporaryHold(const QString &path);
    // Makes a new, empty, owner-only temporary beside target (a name of
    // temporaryBeside) and holds it from its first moment: a sweep that
    // meets it finds it held, even before the first byte of it is written.
    // The seam's refused "create" stands for a folder that takes no new file.
    struct Made;
    static Made createBeside(const QString &target);
    ~TemporaryHold();
    TemporaryHold(TemporaryHold &&other) noexcept;
    TemporaryHold &operator=(TemporaryHold &&other) noexcept;
    TemporaryHold(const TemporaryHold &) = delete;
    TemporaryHold &operator=(const TemporaryHold &) = delete;

    bool held() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }
    // Whether the name still leads to the file held: false once someone
    // removed it, or another file took its name meanwhile.
    bool stillNamed() const;

    // What became of the held file, for a writer whose step on it failed:
    // still under its name; removed (or another file took its name) on a
    // disk that is still there; or out of reach: the name or its folder no
    // longer looks up on the file's disk (a disk pulled or failing, or its
    // folder's path now on another file system once the disk went), while
    // nobody removed the file. Nothing held counts as removed.
    enum class Fate { Named, Removed, OutOfReach };
    Fate fate() const;
    // Whether the disk reports that writing the file back failed since it
    // was held (an I/O error when it is flushed through the hold), as a
    // failing disk does while its pages are still in memory.
    bool writeBackFailed() const;

    void release();

private:
    QString m_path;
    int m_fd = -1;
};

struct TemporaryHold::Made
{
    TemporaryHold hold; // held() once made
    Status status; // why it could not be made, in the system's words
};

// Takes the hold on a descriptor the caller has just made the temporary
// with; the hold ends when that descriptor is closed.
bool holdDescriptor(int fd);

// The one sweep of temporaries left beside file (isTemporaryOf): removes
// each that no process holds, together with the engine's "-journal" of it,
// and a journal whose temporary is gone. mayRemove, when given, has the
// last word on each path (this user's files only, never the input...).
// Returns the names removed; a name that would not go is logged.
QStringList sweepUnheldTemporaries(
    const QString &file, const std::function<bool(const QString &path)> &mayRemove = {});

} // namespace hrb::files

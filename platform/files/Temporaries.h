#pragma once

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
    ~TemporaryHold();
    TemporaryHold(TemporaryHold &&other) noexcept;
    TemporaryHold &operator=(TemporaryHold &&other) noexcept;
    TemporaryHold(const TemporaryHold &) = delete;
    TemporaryHold &operator=(const TemporaryHold &) = delete;

    bool held() const { return m_fd >= 0; }
    // Whether the name still leads to the file held: false once someone
    // removed it, or another file took its name meanwhile.
    bool stillNamed() const;
    void release();

private:
    QString m_path;
    int m_fd = -1;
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

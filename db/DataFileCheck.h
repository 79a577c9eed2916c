#pragma once

#include <QByteArray>
#include <QString>

namespace hrb::dao {
class Connection;
}

namespace hrb::db {

// Why the start-up check of a data file failed. Only the first three are the
// file's own fault; for the others the file stays in place as it is.
enum class DataFileFault {
    None,
    NotADataFile, // empty, too short, or a plain file that opens without the key
    NoKey, // does not open with the configured password (wrong key, or damaged from the start)
    Damaged, // opens, but its contents cannot be read whole
    NoSpace, // the disk has no room for the compacted copy
    CannotWrite, // the folder or a file step refused (read-only, permissions)
    Busy, // another program holds the file locked, or is writing it
    UnfinishedChange, // a change cut short is left in its journal, and cannot be rolled back here
    NoMemory, // the engine could not have the memory to read it: nothing is known of it
    ReadFailed, // the system refused a read (a disk or its connection): nothing is known of it
    NotAFile, // a pipe, a folder or a device, which an open could wait on for ever: never opened
    JournalNotAFile, // the journal beside the file is such a thing: neither is opened
    NoCheckProgram, // the check program is missing or does not run: nothing is known of the file
};

inline bool isTheFilesFault(DataFileFault fault)
{
    return fault == DataFileFault::NotADataFile || fault == DataFileFault::NoKey
        || fault == DataFileFault::Damaged;
}

// What the start-up check found out besides its 1/0/2.
struct StartupReport
{
    DataFileFault fault = DataFileFault::None;
    // The start-up copy is there and opens with the password (asked only
    // when the data file itself does not).
    bool copyOpens = false;
    // The start-up copy was made as a plain copy: none of the file's pages
    // were read, so they are to be checked once the program runs.
    bool pagesUnread = false;
    // The password's key signs the data file's first page: the password is
    // right (asked only when a journal beside the file was not played back).
    bool passwordSigns = false;
};

// Whether a file is a data file of this program, short of reading it whole:
// not empty, encrypted unless the password is empty, opening with the
// password, its schema nothing but what the program makes (read before
// anything else, so that a crafted file never steers the engine) and, when
// tablesRequired, holding the VERSIONMANAGE table every data file in use has
// (the empty start-up copy of a first run has none). Every file is put
// through it before it is used: at start-up, restored, converted, backed up.
// A sound file is left open in *opened when one is given, for the caller's
// next reads.
//
// Before the engine reads it, a change the sqlcipher tool left cut short is
// rolled back in that tool's own form (this engine would take its journal
// for an empty one); a journal that cannot be rolled back here, or is not
// this file's, leaves the file as it is (UnfinishedChange). A file or
// journal that is not a regular file is never opened (NotAFile,
// JournalNotAFile). A file another program holds locked, or
// is in the middle of writing, is Busy.
DataFileFault inspectDataFile(
    const QString &path, const QByteArray &password, bool tablesRequired, dao::Connection *opened = nullptr);

// The same inspection without the check program: the file is opened in
// this process.
// Only for the fuzzer, which must see a fault of the engine where it
// happens.
DataFileFault inspectInThisProcess(const QString &path, const QByteArray &password, bool tablesRequired);

// A copy a file the user only chose to read is read from, removed with its
// journal when this goes. Empty when the file had no journal and is read
// where it lies.
class ReadingCopy final
{
public:
    ReadingCopy() = default;
    ~ReadingCopy();
    ReadingCopy(const ReadingCopy &) = delete;
    ReadingCopy &operator=(const ReadingCopy &) = delete;
    // The file to read: the copy, or the chosen file itself.
    const QString &path() const { return m_path; }
    bool isCopy() const { return m_isCopy; }

private:
    friend DataFileFault inspectChosenFile(
        const QString &, const QString &, const QByteArray &, bool, ReadingCopy *, dao::Connection *);
    void forget();
    QString m_path;
    bool m_isCopy = false;
};

// inspectDataFile for a file the user chose only to be read (a backup to
// restore, a file to convert): it is never written. A journal beside it is
// settled on a private copy of the file and the journal, made as a
// temporary beside copyBeside (files::temporaryBeside); *readFrom then names
// the copy, which every later read takes. Without a journal *readFrom names
// the file itself. A copy that cannot be made is NoSpace or CannotWrite.
DataFileFault inspectChosenFile(const QString &path, const QString &copyBeside, const QByteArray &password,
    bool tablesRequired, ReadingCopy *readFrom, dao::Connection *opened = nullptr);

// The check program that opens every file first, a process of its own
// started fresh for each file: check::ProgramName in the program folder.
QString checkProgramPath();
// What the user is told where a file could not be checked for want of it.
QString checkProgramMissingText();

// Test seam of the check program: its time limit when not 0. (A test puts a
// program of its own in the program folder to crash or stall it.)
struct ProbeSeam
{
    int limitMs = 0;
};
void setProbeSeam(ProbeSeam seam);

// Removes the temporary copies a cut-short compaction, restore or backup
// left beside file (files::isTemporaryOf). Nothing else goes: not the file,
// not its own journal, not its start-up copy, and no name a person could
// have given, such as those of earlier builds' temporaries (".tmp",
// ".new-xxxxxxxx"): which of those are the program's cannot be known. Nor
// one a live process holds (files::sweepUnheldTemporaries).
void removeLeftoverCopies(const QString &file);

} // namespace hrb::db

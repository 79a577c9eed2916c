#pragma once

#include "platform/core/Status.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace hrb::app {

// Which file a name stands for: its device and inode, and its first bytes
// (the engine's salt), so that another household's file copied over it in
// place is told apart; a copy of this household's own file is not.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray head;

    static FileIdentity of(const QString &path);
    bool known() const { return inode != 0; }
    bool operator==(const FileIdentity &) const = default;
};

// The end of a step's result: the file it wrote, as it was once written
// whole and synced, and whether it holds everything its source held. Only
// the note holds it, and the note is written after the file was synced, so
// that a file cut short never carries it, whatever it reads like.
struct FinishedFile
{
    FileIdentity identity;
    qint64 size = -1;
    bool whole = false;
    // The records a carried file lists, counted before it was marked, for
    // the box a later start shows; -1 where the step does not count.
    qint64 records = -1;
    // ... and those it left behind or carried with a field left empty, so
    // that the box says what the same carry uninterrupted would.
    qint64 lost = 0;
    qint64 emptied = 0;

    // Taken and matched only on a regular file under the name itself, with
    // no other name, as the step leaves it: a symbolic or hard link from
    // elsewhere never stands for the step's file (renames keep it so).
    static FinishedFile of(const QString &path, bool whole);
    // The file under path is the one finished.
    bool is(const QString &path) const;
    bool known() const { return identity.known() && size >= 0; }
};

// What the next start must know of a run that may end without its exit
// steps: which data file the start-up copy belongs to, and the exit step
// under way with the files it writes. Kept beside the data file
// (data/default.session), replaced whole or not at all.
struct SessionNote
{
    enum class Exit {
        None,
        WriteOut, // the file held open is written out under `written`
        WriteOutInPlace, // ... and then takes the data file's free name
        Carry, // what reads of the damaged file is written to `written`,
               // the damaged file goes to `aside`, `written` takes its name
    };

    // The data file the start-up copy belongs to; at a carry-over, the
    // damaged file under the name.
    FileIdentity owner;
    Exit exit = Exit::None;
    QString written; // file names in the data file's folder
    QString aside;
    // The carry began at a start, not at an exit.
    bool atStart = false;
    // Once the step's file is written whole: its name then (a temporary it
    // is renamed from) and what it is.
    QString finished;
    FinishedFile mark;
    // The owner was found damaged and stays in use: the saves made since
    // are in it alone, and the start-up copy lacks them.
    bool damagedInUse = false;

    static QString pathFor(const QString &dataFile);
    // A missing or unreadable note, or anything but a regular file under its
    // name, reads as an empty one.
    static SessionNote read(const QString &dataFile);
    Status write(const QString &dataFile) const;
};

} // namespace hrb::app

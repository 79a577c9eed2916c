#pragma once

#include "platform/dao/Result.h"

#include <QByteArray>
#include <QString>

namespace hrb::dao {

// A change cut short leaves its journal beside the file: the pages as they
// were before it. The engine rolls back a journal of its own form only. The
// sqlcipher tool (SQLCipher 3, also the engine of earlier builds) checksums
// the journal's pages as they lie encrypted on disk, this engine the
// decrypted pages; each takes the other's journal for an empty one and
// deletes it, and the half-written change stays in the file for good.
//
// Called before the engine reads a data file: a journal of the other form is
// rolled back here, page by page as that engine would, and deleted once the
// file is synced. A journal of this engine's form is left to the engine.
// Either is played only when it proves to be this file's in its present
// state: every page it puts back signed with the file's key as that page of
// the file, the page size the file's, a change of the file's size the one
// its journaled first page recorded, never to nothing, and the file's own
// first page what the unfinished change left (untouched, or the commit's:
// counter one up, size between the two; or the commit's cut off after a
// sector, the rest still the journal's copy) and carrying the mark the
// journal's copy carries (each file the program wrote whole has its own).
// A journal neither form explains
// (another password, another file, another copy of this file, damage,
// crafted sizes) is left as it is with the file: failure UnfinishedJournal. A file another program holds
// locked is Busy; with busyWhileWritten, so is one another program is in the middle of writing (the program
// is about to copy or replace it). A file or journal that is not a regular file (a pipe would block the open)
// is opened by no one: NotAFile, JournalNotAFile. *pagesPut, when given, says how many pages went back.
Result settleJournal(
    const QString &path, const QByteArray &password, bool busyWhileWritten, int *pagesPut = nullptr);

// For a file the user only chose to read (a backup to restore, a file to
// convert), which is never written: when a journal lies beside it, the file
// and the journal are copied as they lie to `to` and journalOf(to), under
// the engine's shared lock so that no writer changes them meanwhile, and
// *copied is set; the journal is then settled on the copy. Without a
// journal nothing is copied. Busy when another program is writing the file;
// NotAFile and JournalNotAFile as above; DiskFull or CannotWrite when the
// copy cannot be written (a copy cut short is removed).
Result copyWithJournal(const QString &path, const QString &to, bool *copied);

// A journal that is empty, or whose header was never finished (its first
// byte still cleared), holds no change: the engine plays nothing of it and
// writes over it at its next write. Such a journal beside path is removed
// here, as that write would, under the file's exclusive lock so that the
// journal of a writer at work stays. Success when no journal is left;
// UnfinishedJournal when the one there holds a change; Busy, IoError or
// CannotWrite when it could not be looked at or removed.
Result removeJournalWithoutChange(const QString &path);

// The name of file's journal, as the engine names it.
QString journalOf(const QString &file);

} // namespace hrb::dao

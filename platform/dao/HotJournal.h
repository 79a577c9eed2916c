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
// A journal neither form explains (another password, damage) is left as it
// is with the file: failure UnfinishedJournal. A file another program holds
// locked is Busy; with busyWhileWritten, so is one another program is in
// the middle of writing (the program is about to copy or replace it).
// *pagesPut, when given, says how many pages went back.
Result settleJournal(
    const QString &path, const QByteArray &password, bool busyWhileWritten, int *pagesPut = nullptr);

// The name of file's journal, as the engine names it.
QString journalOf(const QString &file);

} // namespace hrb::dao

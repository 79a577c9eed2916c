#pragma once

#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CutShortWrite.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <optional>
#include <vector>

// What a kill after each write of a save leaves: every byte written is
// kept, synced or not.
namespace hrb::test {

struct SaveCut
{
    QByteArray file;
    std::optional<QByteArray> journal;
    bool committed = false; // the journal is gone: the save is done
};

// Runs sql as the program saves (its own connection and settings) and
// returns the state of the file and its journal before the save and after
// each of its writes, truncations and removals.
inline std::vector<SaveCut> cutsOfSave(const QString &file, const QByteArray &key, const char *sql)
{
    const QString journal = dao::journalOf(file);
    std::vector<files::FileOp> ops;
    SaveCut now {readBytes(file), std::nullopt, false};
    {
        dao::Connection c;
        if (!c.open(file, key).ok())
            return {};
        const auto previous = files::setOpRecorder([&](const files::FileOp &op) { ops.push_back(op); });
        const int rc = sqlite3_exec(c.handle(), sql, nullptr, nullptr, nullptr);
        files::setOpRecorder(previous);
        if (rc != SQLITE_OK)
            return {};
    }
    std::vector<SaveCut> cuts {now};
    using Op = files::FileOp;
    for (const Op &op : ops) {
        if (op.path != file && op.path != journal)
            continue;
        if (op.path == journal && (op.kind == Op::Create || (op.kind == Op::Write && !now.journal)))
            now.journal = QByteArray();
        QByteArray *bytes = op.path == file ? &now.file : now.journal ? &*now.journal : nullptr;
        switch (op.kind) {
        case Op::Write:
            if (bytes->size() < op.offset + op.bytes.size())
                bytes->resize(op.offset + op.bytes.size(), '\0');
            bytes->replace(op.offset, op.bytes.size(), op.bytes);
            break;
        case Op::Truncate:
            bytes->resize(op.offset, '\0');
            break;
        case Op::Unlink:
            now.journal.reset();
            now.committed = true;
            break;
        default:
            continue;
        }
        cuts.push_back(now);
    }
    return cuts;
}

// Puts the file and its journal as a cut left them.
inline bool putCut(const QString &file, const SaveCut &cut)
{
    const QString journal = dao::journalOf(file);
    if (!writeBytes(file, cut.file))
        return false;
    if (cut.journal)
        return writeBytes(journal, *cut.journal);
    return !QFile::exists(journal) || QFile::remove(journal);
}

// The cut just after the commit's first write, of the file's first page;
// 0 when there is none.
inline size_t firstPageWritten(const std::vector<SaveCut> &cuts, int pageSize = 4096)
{
    for (size_t i = 1; i < cuts.size(); ++i)
        if (cuts[i].journal && cuts[i].file.left(pageSize) != cuts[0].file.left(pageSize))
            return i;
    return 0;
}

// A power cut while the commit wrote the first page, on a disk of 512-byte
// sectors: the new page up to tornAfter, the old one after it. The rest of
// the commit's writes are on the disk (withTheRest: all but the journal's
// removal) or none of them.
inline std::optional<SaveCut> tornFirstPage(
    const std::vector<SaveCut> &cuts, int tornAfter, bool withTheRest, int pageSize = 4096)
{
    const size_t written = firstPageWritten(cuts, pageSize);
    if (written == 0 || cuts.size() < 2 || !cuts[cuts.size() - 2].journal || cuts[cuts.size() - 2].committed)
        return std::nullopt;
    const QByteArray oldFirst = cuts[0].file.left(pageSize);
    const QByteArray newFirst = cuts[written].file.left(pageSize);
    SaveCut torn = withTheRest ? cuts[cuts.size() - 2] : cuts[written - 1];
    torn.file.replace(0, tornAfter, newFirst.left(tornAfter));
    torn.file.replace(tornAfter, pageSize - tornAfter, oldFirst.mid(tornAfter));
    return torn;
}

} // namespace hrb::test

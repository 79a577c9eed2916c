#include "fuzz/Entries.h"

#include "platform/dao/HotJournal.h"

#include <QFile>

#include <algorithm>

namespace hrb::fuzz {

namespace {

const QByteArray kJournalPassword = "kopfet-7.3";

quint32 bigEndian(const QByteArray &b, qsizetype at)
{
    if (at + 4 > b.size())
        return 0;
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8
        | quint32(quint8(b[at + 3]));
}

QByteArray bytesOf(const QString &path, bool *exists)
{
    QFile f(path);
    *exists = f.open(QIODevice::ReadOnly);
    return *exists ? f.readAll() : QByteArray();
}

// The most the journal can explain of the file's length: its page size
// times the furthest page any record of it names, read at every record
// place from the first sector on (a bound above what any play-back reads).
qint64 furthestRecordEnd(const QByteArray &journal, qint64 pageSize)
{
    const qint64 sector = std::max<qint64>(bigEndian(journal, 20), 32);
    qint64 furthest = 0;
    for (qint64 at = std::min<qint64>(sector, 65536); at + 4 <= journal.size(); at += pageSize + 8)
        furthest = std::max<qint64>(furthest, bigEndian(journal, at));
    return furthest * pageSize;
}

} // namespace

// A data file with a journal beside it, as a household's folder can hold
// them: the input is the file's length (4 bytes, little-endian), the file,
// then the journal. The seeds are a small file the sqlcipher tool made and
// its own journal of a change cut short (the tool killed), the same file
// with the journal of another file (another password; the same password),
// and crafted headers (original size 0, 1 and huge, page sizes other than
// the file's, records only beyond the original size). The promises: a
// refusal leaves file and journal byte for byte; a journal left to the
// engine leaves the file as it was; no play-back makes the file longer than
// its pages and the journal's explain, nor empties it.
void fuzzHotJournal(QByteArrayView input)
{
    if (input.size() < 4)
        return;
    const quint32 declared = quint32(quint8(input[0])) | quint32(quint8(input[1])) << 8
        | quint32(quint8(input[2])) << 16 | quint32(quint8(input[3])) << 24;
    const QByteArrayView rest = input.sliced(4);
    const qsizetype fileLength = std::min<qsizetype>(declared, rest.size());
    const QByteArray file = rest.first(fileLength).toByteArray();
    const QByteArray journal = rest.sliced(fileLength).toByteArray();
    const QString path = scratchFile(QStringLiteral("journal/default.hrb"), file);
    const QString journalPath = scratchFile(QStringLiteral("journal/default.hrb-journal"), journal);

    const dao::Result r = dao::settleJournal(path, kJournalPassword, true);
    bool fileThere = false, journalThere = false;
    const QByteArray fileAfter = bytesOf(path, &fileThere);
    const QByteArray journalAfter = bytesOf(journalPath, &journalThere);
    require(fileThere, "the file is never removed");
    if (!r.ok() || journalThere) {
        require(fileAfter == file, "a refusal, or a journal left to the engine, leaves the file as it was");
        require(!journalThere || journalAfter == journal, "a journal left in place is left byte for byte");
        return;
    }
    const qint64 pageSize = bigEndian(journal, 24);
    if (fileAfter == file)
        return;
    require(pageSize >= 512 && pageSize <= 65536, "only a journal of a page size changes the file");
    const qint64 filePages = (file.size() + pageSize - 1) / pageSize;
    require(fileAfter.size() <= std::max(filePages * pageSize, furthestRecordEnd(journal, pageSize)),
        "no play-back makes the file longer than its pages and the journal's explain");
    require(file.isEmpty() || !fileAfter.isEmpty(), "no play-back empties the file");
}

} // namespace hrb::fuzz

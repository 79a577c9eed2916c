#include "platform/dao/HotJournal.h"

#include "platform/dao/Connection.h"
#include "platform/dao/GuardedVfs.h"
#include "platform/dao/KeyCache.h"
#include "platform/files/FileOps.h"

#include <QFile>

#include <sqlite3.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace hrb::dao {

namespace {

constexpr unsigned char JournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr qint64 HeaderFields = 28; // magic, records, nonce, pages, sector, page size
// The sector the reading engine assumes before the first header tells it
// the writer's (files on disks that overwrite whole sectors safely).
constexpr qint64 ReaderSector = 512;
constexpr qint64 LockByte = 0x40000000; // the engine's first lock byte: its page is never written
constexpr int LockWaitMs = 2000; // as long as a statement waits for a lock
constexpr int LockRetryMs = 20;

// The cipher's reserve at the end of each page: the IV, then the HMAC.
constexpr int Reserve = 48;
constexpr int IvSize = 16;
constexpr int MacSize = 20;
constexpr int SaltSize = keys::SaltSize;
constexpr int KeySize = 32;
constexpr int MacKeyRounds = 2;

quint32 bigEndian(const unsigned char *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// The engine's checksum of a journal record: the segment's nonce plus every
// 200th byte of the page from its end.
quint32 recordSum(quint32 nonce, const unsigned char *page, int pageSize)
{
    quint32 sum = nonce;
    for (int i = pageSize - 200; i > 0; i -= 200)
        sum += page[i];
    return sum;
}

// One file of the engine's file layer, below the encryption: the bytes as
// they lie on disk, and the engine's own locks, so that neither this process's
// connections nor another program's are passed by.
class LayerFile final
{
public:
    explicit LayerFile(sqlite3_vfs *vfs)
        : m_vfs(vfs)
        , m_space(new char[size_t(vfs->szOsFile)]())
    { }
    ~LayerFile() { close(); }
    LayerFile(const LayerFile &) = delete;
    LayerFile &operator=(const LayerFile &) = delete;

    int open(const char *name, int flags)
    {
        int out = 0;
        const int rc = m_vfs->xOpen(m_vfs, name, file(), flags, &out);
        m_open = rc == SQLITE_OK;
        m_readOnly = (out & SQLITE_OPEN_READONLY) != 0;
        return rc;
    }
    void close()
    {
        if (!m_open)
            return;
        if (m_lock > SQLITE_LOCK_NONE)
            file()->pMethods->xUnlock(file(), SQLITE_LOCK_NONE);
        file()->pMethods->xClose(file());
        m_open = false;
        m_lock = SQLITE_LOCK_NONE;
    }
    bool readOnly() const { return m_readOnly; }
    qint64 size()
    {
        sqlite3_int64 size = 0;
        return file()->pMethods->xFileSize(file(), &size) == SQLITE_OK ? qint64(size) : -1;
    }
    int read(void *into, int amount, qint64 offset)
    {
        return file()->pMethods->xRead(file(), into, amount, offset);
    }
    int write(const void *bytes, int amount, qint64 offset)
    {
        return file()->pMethods->xWrite(file(), bytes, amount, offset);
    }
    int truncate(qint64 size) { return file()->pMethods->xTruncate(file(), size); }
    int sync() { return file()->pMethods->xSync(file(), SQLITE_SYNC_FULL); }
    // Waits for the lock as a statement would, then gives up.
    int lock(int level)
    {
        int rc = SQLITE_BUSY;
        for (int waited = 0;; waited += LockRetryMs) {
            rc = file()->pMethods->xLock(file(), level);
            if (rc != SQLITE_BUSY || waited >= LockWaitMs)
                break;
            ::usleep(LockRetryMs * 1000);
        }
        // A failed exclusive lock may still hold the step before it.
        m_lock = std::max(m_lock, rc == SQLITE_OK ? level : SQLITE_LOCK_SHARED);
        return rc;
    }
    bool reservedByAnyone()
    {
        int reserved = 0;
        return file()->pMethods->xCheckReservedLock(file(), &reserved) != SQLITE_OK || reserved;
    }

private:
    sqlite3_file *file() { return reinterpret_cast<sqlite3_file *>(m_space.get()); }

    sqlite3_vfs *m_vfs;
    std::unique_ptr<char[]> m_space;
    bool m_open = false;
    bool m_readOnly = false;
    int m_lock = SQLITE_LOCK_NONE;
};

// A page of the cipher's form, decrypted in place of its encrypted bytes
// (the first page keeps its salt in front). False when the key does not
// decrypt it.
bool decryptPage(const QByteArray &key, const unsigned char *page, int pageSize, quint32 pageNumber,
    std::vector<unsigned char> *plain)
{
    const int offset = pageNumber == 1 ? SaltSize : 0;
    const int length = pageSize - Reserve - offset;
    if (length <= 0 || length % 16 != 0)
        return false;
    plain->assign(page, page + pageSize);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0, last = 0;
    return ctx
        && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
               reinterpret_cast<const unsigned char *>(key.constData()), page + pageSize - Reserve)
        == 1
        && EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1
        && EVP_DecryptUpdate(ctx.get(), plain->data() + offset, &written, page + offset, length) == 1
        && EVP_DecryptFinal_ex(ctx.get(), plain->data() + offset + written, &last) == 1
        && written + last == length;
    static_assert(IvSize == 16);
}

// The inverse of decryptPage: plain's bytes encrypted in place under the IV
// its reserved tail holds.
bool encryptPage(const QByteArray &key, std::vector<unsigned char> *page, int pageSize, quint32 pageNumber)
{
    const int offset = pageNumber == 1 ? SaltSize : 0;
    const int length = pageSize - Reserve - offset;
    if (length <= 0 || length % 16 != 0 || page->size() != size_t(pageSize))
        return false;
    const std::vector<unsigned char> plain(page->begin() + offset, page->begin() + offset + length);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0, last = 0;
    return ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
               reinterpret_cast<const unsigned char *>(key.constData()), page->data() + pageSize - Reserve)
        == 1
        && EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1
        && EVP_EncryptUpdate(ctx.get(), page->data() + offset, &written, plain.data(), length) == 1
        && EVP_EncryptFinal_ex(ctx.get(), page->data() + offset + written, &last) == 1
        && written + last == length;
}

struct Record
{
    quint32 page;
    qint64 at; // where its page bytes lie in the journal
};

// The journal as the engine plays it back: the records it would write, in
// order, up to the first it would stop at.
struct Playback
{
    bool hasHeader = false; // a first header the engine reads
    bool sizesValid = true;
    int pageSize = 0;
    quint32 originalPages = 0; // the file's size before the change
    bool namesSuperJournal = false;
    std::vector<Record> records;
    std::vector<quint32> nonces; // per record, of its segment
    std::vector<quint32> sums; // per record, as written
    // Records whose pages the file cannot hold changed yet, even after a
    // power cut. A writer syncs its journal before any page of it reaches
    // the file, and only then marks the segment as one to play; a segment
    // begun after that sync (a full cache let pages out) lies unmarked, and
    // none of its pages are written before the next sync. The pages of the
    // last marked segment may be: the commit's writes after its sync reach
    // the disk in any order when the power goes.
    std::vector<Record> unwritten;
};

// The records of a segment not yet marked to play, from at on: each whole
// page that lies there (its checksum may not be written yet). True when the
// journal does not read.
bool readUnmarked(LayerFile &journal, qint64 at, qint64 size, Playback &p, std::vector<unsigned char> *record)
{
    const qint64 pageAndNumber = p.pageSize + 4;
    const quint32 lockPage = quint32(LockByte / p.pageSize) + 1;
    for (; at + pageAndNumber <= size; at += pageAndNumber + 4) {
        if (journal.read(record->data(), 4, at) != SQLITE_OK)
            return true;
        const quint32 page = bigEndian(record->data());
        if (page == 0 || page == lockPage)
            break;
        if (page <= p.originalPages)
            p.unwritten.push_back({page, at + 4});
    }
    return false;
}

std::optional<Playback> readPlayback(LayerFile &journal)
{
    Playback p;
    const qint64 size = journal.size();
    if (size < 0)
        return std::nullopt;
    if (size >= 16) {
        unsigned char tail[16];
        if (journal.read(tail, 16, size - 16) != SQLITE_OK)
            return std::nullopt;
        const quint32 length = bigEndian(tail);
        p.namesSuperJournal
            = length > 0 && length <= size - 16 && std::memcmp(tail + 8, JournalMagic, 8) == 0;
    }
    qint64 sector = ReaderSector;
    qint64 offset = 0;
    std::vector<unsigned char> record;
    for (bool first = true;; first = false) {
        const qint64 header = offset == 0 ? 0 : ((offset - 1) / sector + 1) * sector;
        if (header + sector > size)
            break;
        unsigned char fields[HeaderFields];
        if (journal.read(fields, int(HeaderFields), header) != SQLITE_OK)
            return std::nullopt;
        if (std::memcmp(fields, JournalMagic, 8) != 0) {
            if (!first && readUnmarked(journal, header + sector, size, p, &record))
                return std::nullopt;
            break;
        }
        quint32 count = bigEndian(fields + 8);
        const quint32 nonce = bigEndian(fields + 12);
        const quint32 pages = bigEndian(fields + 16);
        if (first) {
            p.hasHeader = true;
            const quint32 sectorSize = bigEndian(fields + 20);
            const quint32 pageSize = bigEndian(fields + 24);
            if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) || sectorSize < 32
                || sectorSize > 65536 || (sectorSize & (sectorSize - 1))) {
                p.sizesValid = false;
                return p;
            }
            sector = sectorSize;
            p.pageSize = int(pageSize);
            p.originalPages = pages;
            record.resize(size_t(pageSize) + 8);
        }
        offset = header + sector;
        const qint64 recordSize = p.pageSize + 8;
        if (count == 0xffffffff)
            count = quint32((size - offset) / recordSize);
        const quint32 lockPage = quint32(LockByte / p.pageSize) + 1;
        for (quint32 u = 0; u < count; ++u, offset += recordSize) {
            if (offset + recordSize > size)
                return p; // cut short: the engine stops here
            if (journal.read(record.data(), int(recordSize), offset) != SQLITE_OK)
                return std::nullopt;
            const quint32 page = bigEndian(record.data());
            if (page == 0 || page == lockPage)
                return p;
            if (page > p.originalPages)
                continue; // beyond the file as it was: cut off by the truncation
            p.records.push_back({page, offset + 4});
            p.nonces.push_back(nonce);
            p.sums.push_back(bigEndian(record.data() + 4 + p.pageSize));
        }
    }
    return p;
}

using keys::PageSignature;

// The page size the file's first page is signed at; 0 when none.
int signedPageSize(LayerFile &db, const PageSignature &signature)
{
    const qint64 size = db.size();
    std::vector<unsigned char> page;
    for (int pageSize = 512; pageSize <= 65536; pageSize *= 2) {
        if (pageSize > size)
            break;
        page.resize(size_t(pageSize));
        if (db.read(page.data(), pageSize, 0) == SQLITE_OK && signature.signs(page.data(), pageSize, 1))
            return pageSize;
    }
    return 0;
}

enum class Form { None, Own, Other, Unknown };

// Which engine wrote the journal, told by its first record that is played
// back (the checksum stops the playback of the other engine at once), and
// how many records that engine would play before a checksum stops it.
Form formOf(LayerFile &journal, const Playback &p, const QByteArray &key, size_t *played)
{
    *played = 0;
    if (!p.hasHeader)
        return Form::None;
    if (!p.sizesValid)
        return Form::Unknown;
    if (p.records.empty())
        return Form::None;
    std::vector<unsigned char> page(size_t(p.pageSize));
    std::vector<unsigned char> plain;
    auto sumsAsTool = [&](size_t i) { return recordSum(p.nonces[i], page.data(), p.pageSize) == p.sums[i]; };
    auto sumsAsEngine = [&](size_t i) {
        return !key.isEmpty() && decryptPage(key, page.data(), p.pageSize, p.records[i].page, &plain)
            && recordSum(p.nonces[i], plain.data(), p.pageSize) == p.sums[i];
    };
    if (journal.read(page.data(), p.pageSize, p.records[0].at) != SQLITE_OK)
        return Form::Unknown;
    Form form = Form::Unknown;
    if (sumsAsTool(0))
        form = p.namesSuperJournal ? Form::Unknown : Form::Other;
    else if (sumsAsEngine(0))
        form = Form::Own;
    if (form == Form::Unknown)
        return form;
    *played = 1;
    for (size_t i = 1; i < p.records.size(); ++i, ++*played) {
        if (journal.read(page.data(), p.pageSize, p.records[i].at) != SQLITE_OK)
            return Form::Unknown;
        if (!(form == Form::Other ? sumsAsTool(i) : sumsAsEngine(i)))
            break;
    }
    return form;
}

// What a writer keeps in the header of the first page: the change counter
// (one up at every commit), the size in pages, and the counter that size is
// valid for (a writer of long ago left it behind).
struct FirstPage
{
    quint32 changes = 0;
    quint32 pages = 0;
    bool pagesKept = false;
    // Given when the program writes a file whole and changed by no commit:
    // tells one copy of a household from another (0 in earlier builds').
    quint32 mark = 0;
    std::vector<unsigned char> plain;
};

std::optional<FirstPage> firstPageOf(const QByteArray &key, const unsigned char *page, int pageSize)
{
    FirstPage first;
    if (!decryptPage(key, page, pageSize, 1, &first.plain))
        return std::nullopt;
    first.changes = bigEndian(first.plain.data() + 24);
    first.pages = bigEndian(first.plain.data() + 28);
    first.pagesKept = first.changes == bigEndian(first.plain.data() + 92);
    first.mark = bigEndian(first.plain.data() + 68);
    return first;
}

// Whether two pages hold the same content, whatever IV each was encrypted
// with.
bool sameContent(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b, quint32 pageNumber,
    int pageSize)
{
    const int from = pageNumber == 1 ? SaltSize : 0;
    return a.size() == size_t(pageSize) && b.size() == size_t(pageSize)
        && std::memcmp(a.data() + from, b.data() + from, size_t(pageSize - Reserve - from)) == 0;
}

// Why a journal may not be played into the file: none when every page it
// plays back is signed as that page of this file, a change of the file's
// size is what the journal's own first page recorded before the change (a
// writer that grows or shrinks the file journals that page first), never to
// nothing, nor beyond the present pages and the played ones, and the file
// is in a state its unfinished change could have left. A journal that
// plays nothing and keeps the file's size changes nothing and may go as the
// engine would.
//
// The states a change leaves: a writer holds the first page in memory for
// the whole change and writes it first of all at the commit, its counter one
// up and its size the new one, then the other pages in ascending order, then
// cuts or extends the file to that size. Before that first page is written
// (or when a power cut lost it) the file's is the journal's copy as it was,
// the file no shorter than before (pages a full cache let out only add to
// it), and every page the change cannot have written yet still the
// journal's. Another copy of the same household (a backup put in place by
// hand) has a counter of its own, and, once the program wrote it whole, a
// mark of its own that no commit changes: the journal's first page must
// carry the file's, whatever the counters say (two compactions of the same
// size make the same first page but for it).
enum class Refusal { None, NotThisFiles, SizesUnexplained, NotThisState };

Refusal vetState(LayerFile &db, LayerFile &journal, const Playback &p, const std::optional<FirstPage> &before,
    const QByteArray &key, const PageSignature &signature, qint64 fileSize)
{
    const int pageSize = p.pageSize;
    std::vector<unsigned char> page(static_cast<size_t>(pageSize));
    if (db.read(page.data(), pageSize, 0) != SQLITE_OK)
        return Refusal::NotThisState;
    const std::optional<FirstPage> now = firstPageOf(key, page.data(), pageSize);
    if (!now)
        return Refusal::NotThisState;
    if (before && now->mark != before->mark)
        return Refusal::NotThisState;
    const qint64 original = qint64(p.originalPages) * pageSize;
    if (before && now->changes == before->changes + 1 && now->pagesKept) {
        // The commit has begun: the file lies between its two sizes.
        const qint64 committed = qint64(now->pages) * pageSize;
        return fileSize >= std::min(original, committed) && fileSize <= std::max(original, committed)
            ? Refusal::None
            : Refusal::NotThisState;
    }
    if (before && (now->changes != before->changes || !sameContent(now->plain, before->plain, 1, pageSize)))
        return Refusal::NotThisState;
    // A change that never journaled the first page never wrote it.
    if (!before && now->pagesKept && now->pages != p.originalPages)
        return Refusal::NotThisState;
    if (fileSize < original)
        return Refusal::NotThisState;
    std::vector<unsigned char> filePage(static_cast<size_t>(pageSize)), journalPlain, filePlain;
    for (const Record &r : p.unwritten) {
        // A page a power cut left unwritten in the journal proves nothing.
        if (journal.read(page.data(), pageSize, r.at) != SQLITE_OK
            || !signature.signs(page.data(), pageSize, r.page))
            continue;
        if (db.read(filePage.data(), pageSize, qint64(r.page - 1) * pageSize) != SQLITE_OK
            || !decryptPage(key, page.data(), pageSize, r.page, &journalPlain)
            || !decryptPage(key, filePage.data(), pageSize, r.page, &filePlain)
            || !sameContent(journalPlain, filePlain, r.page, pageSize))
            return Refusal::NotThisState;
    }
    return Refusal::None;
}

// The smallest part of a page a disk writes whole.
constexpr int DiskSector = 512;

// Whether the file's first page is the journal's copy of it (copy, signed)
// with its first sectors overwritten: a power cut while a commit writes the
// page, on a disk of 512-byte sectors, leaves the new page's first sectors
// before the old page's last. The journal holds that old page encrypted
// again (every write draws a fresh IV); under the IV the file's tail still
// holds it encrypts to the old page byte for byte, signature included,
// which the file's last sector must then be. The salt is still the file's.
bool tornFirstPage(LayerFile &db, const std::vector<unsigned char> &copy, const QByteArray &key,
    const PageSignature &signature, int pageSize)
{
    std::vector<unsigned char> page(static_cast<size_t>(pageSize));
    std::vector<unsigned char> old;
    if (pageSize < 2 * DiskSector || db.read(page.data(), pageSize, 0) != SQLITE_OK
        || std::memcmp(page.data(), copy.data(), SaltSize) != 0
        || !decryptPage(key, copy.data(), pageSize, 1, &old))
        return false;
    std::memcpy(old.data() + pageSize - Reserve, page.data() + pageSize - Reserve, Reserve);
    if (!encryptPage(key, &old, pageSize, 1) || !signature.sign(old.data(), pageSize, 1))
        return false;
    return std::memcmp(page.data() + pageSize - DiskSector, old.data() + pageSize - DiskSector, DiskSector)
        == 0;
}

Refusal vetPlayback(LayerFile &db, LayerFile &journal, const Playback &p, size_t played,
    const QByteArray &key, const PageSignature &signature)
{
    const qint64 fileSize = db.size();
    if (fileSize < 0)
        return Refusal::SizesUnexplained;
    const bool sameSize = qint64(p.originalPages) * p.pageSize == fileSize;
    if (played == 0 && sameSize)
        return Refusal::None;
    if (!signature.valid())
        return Refusal::NotThisFiles;
    if (played == 0 || p.originalPages == 0)
        return Refusal::SizesUnexplained;
    // Signed at no size at all: perhaps torn mid-write, proved below.
    const int signedSize = signedPageSize(db, signature);
    if (signedSize != p.pageSize && signedSize != 0)
        return Refusal::SizesUnexplained;
    std::vector<unsigned char> page(size_t(p.pageSize));
    std::vector<unsigned char> firstCopy;
    quint32 furthest = 0;
    std::optional<FirstPage> before;
    for (size_t i = 0; i < played; ++i) {
        if (journal.read(page.data(), p.pageSize, p.records[i].at) != SQLITE_OK
            || !signature.signs(page.data(), p.pageSize, p.records[i].page))
            return Refusal::NotThisFiles;
        furthest = std::max(furthest, p.records[i].page);
        if (p.records[i].page == 1 && !before) {
            before = firstPageOf(key, page.data(), p.pageSize);
            firstCopy = page;
        }
    }
    const bool torn = signedSize == 0;
    if (torn && !(before && tornFirstPage(db, firstCopy, key, signature, p.pageSize)))
        return Refusal::SizesUnexplained;
    const qint64 filePages = (fileSize + p.pageSize - 1) / p.pageSize;
    if (qint64(p.originalPages) > std::max(filePages, qint64(furthest)))
        return Refusal::SizesUnexplained;
    const quint32 recordedBefore = before && before->pagesKept ? before->pages : 0;
    if (!sameSize && recordedBefore != p.originalPages)
        return Refusal::SizesUnexplained;
    // The commit has begun, and its new size lies in the part of the page
    // that cannot be read: the rest of its writes may have reached the disk
    // in any order, the file anywhere between its two sizes.
    if (torn)
        return Refusal::None;
    return vetState(db, journal, p, before, key, signature, fileSize);
}

// Puts the pages back as the other engine would: the file cut back to its
// size before the change, each record's page written in order up to the
// first whose checksum fails, the file synced, and only then the journal
// deleted (the folder synced), so that a cut here leaves it to be played
// again.
Result playBack(sqlite3_vfs *vfs, LayerFile &db, LayerFile &journal, const char *journalName,
    const Playback &p, size_t played, int *pagesPut)
{
    auto failed = [](int rc, const char *what) {
        return Result::failure(QStringLiteral("中断された変更を元に戻せません (%1: %2)")
                                   .arg(QLatin1String(what), QLatin1String(sqlite3_errstr(rc))),
            rc == SQLITE_FULL ? DiskFull : CannotWrite);
    };
    const qint64 original = qint64(p.originalPages) * p.pageSize;
    const qint64 now = db.size();
    if (now > original) {
        if (const int rc = db.truncate(original); rc != SQLITE_OK)
            return failed(rc, "truncate");
    } else if (now >= 0 && now + p.pageSize <= original) {
        // As the engine does: the file reaches its former size.
        const std::vector<unsigned char> zeros(size_t(p.pageSize));
        if (const int rc = db.write(zeros.data(), p.pageSize, original - p.pageSize); rc != SQLITE_OK)
            return failed(rc, "extend");
    }
    std::vector<unsigned char> page(size_t(p.pageSize));
    int put = 0;
    for (size_t i = 0; i < played; ++i) {
        if (const int rc = journal.read(page.data(), p.pageSize, p.records[i].at); rc != SQLITE_OK)
            return failed(rc, "read journal");
        // Checked before: a journal changed meanwhile is not played on.
        if (recordSum(p.nonces[i], page.data(), p.pageSize) != p.sums[i])
            return failed(SQLITE_CORRUPT, "journal changed");
        if (const int rc = db.write(page.data(), p.pageSize, qint64(p.records[i].page - 1) * p.pageSize);
            rc != SQLITE_OK)
            return failed(rc, "write");
        ++put;
    }
    if (const int rc = db.sync(); rc != SQLITE_OK)
        return failed(rc, "sync");
    journal.close();
    if (const int rc = vfs->xDelete(vfs, journalName, 1); rc != SQLITE_OK)
        return failed(rc, "delete journal");
    if (pagesPut)
        *pagesPut = put;
    return Result::success();
}

struct EngineName
{
    sqlite3_filename name = nullptr;
    ~EngineName() { sqlite3_free_filename(name); }
};

} // namespace

QString journalOf(const QString &file)
{
    return file + QStringLiteral("-journal");
}

namespace {

// A pipe or a device would make the open wait, a folder or a link is no
// file's journal: none of them is opened. Missing is no refusal.
bool isThereButNotAFile(const char *name, bool followLink)
{
    struct stat st;
    const int rc = followLink ? ::stat(name, &st) : ::lstat(name, &st);
    if (rc != 0)
        return followLink && ::lstat(name, &st) == 0; // a link to nothing
    return !S_ISREG(st.st_mode);
}

Result journalNotAFile(const QByteArray &journalName)
{
    return Result::failure(QStringLiteral("ジャーナル '%1' は通常のファイルではありません。")
                               .arg(QFile::decodeName(journalName)),
        JournalNotAFile);
}

// The file layer and the names the engine itself gives a file and its
// journal (links followed), so that the lock and the journal are the ones it
// uses. No journal name: the engine's own open says what is wrong.
struct EngineNames
{
    sqlite3_vfs *vfs = nullptr;
    QByteArray file;
    QByteArray journal;
};

Result engineNamesOf(const QString &path, EngineNames *names)
{
    if (Result r = Connection::checkEngine(); !r)
        return r;
    names->vfs = sqlite3_vfs_find(GuardedVfsName);
    if (!names->vfs)
        return Result::failure(QStringLiteral("file layer missing"), EngineUnavailable);
    const QByteArray name = QFile::encodeName(path);
    if (isThereButNotAFile(name.constData(), true))
        return Result::failure(QStringLiteral("'%1' は通常のファイルではありません。").arg(path), NotAFile);
    std::vector<char> full(size_t(names->vfs->mxPathname) + 1);
    if (names->vfs->xFullPathname(names->vfs, name.constData(), names->vfs->mxPathname + 1, full.data())
        != SQLITE_OK)
        return Result::success();
    names->file = QByteArray(full.data());
    names->journal = names->file + "-journal";
    if (isThereButNotAFile(names->journal.constData(), false))
        return journalNotAFile(names->journal);
    return Result::success();
}

} // namespace

Result settleJournal(const QString &path, const QByteArray &password, bool busyWhileWritten, int *pagesPut)
{
    if (pagesPut)
        *pagesPut = 0;
    EngineNames names;
    if (Result r = engineNamesOf(path, &names); !r || names.journal.isEmpty())
        return r;
    sqlite3_vfs *vfs = names.vfs;
    const QByteArray &full = names.file;
    const QByteArray &journalName = names.journal;
    const QString journalText = QFile::decodeName(journalName);
    int exists = 0;
    if (!busyWhileWritten
        && (vfs->xAccess(vfs, journalName.constData(), SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK
            || !exists))
        return Result::success();

    EngineName name;
    name.name = sqlite3_create_filename(full.data(), journalName.constData(), "", 0, nullptr);
    if (!name.name)
        return Result::failure(QStringLiteral("out of memory"));
    LayerFile db(vfs);
    if (db.open(name.name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB) != SQLITE_OK)
        return Result::success(); // missing or unreadable: the engine's open says so
    const QString busyText = QStringLiteral("ファイル '%1' は他のプログラムが使用中です。").arg(path);
    if (db.lock(SQLITE_LOCK_SHARED) != SQLITE_OK)
        return Result::failure(busyText, Busy);
    // A writer holds the file: its journal is not left behind but in use.
    if (db.reservedByAnyone())
        return busyWhileWritten ? Result::failure(busyText, Busy) : Result::success();
    // Asked again under the lock: the journal may have come meanwhile.
    if (isThereButNotAFile(journalName.constData(), false))
        return journalNotAFile(journalName);
    if (vfs->xAccess(vfs, journalName.constData(), SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists)
        return Result::success();

    LayerFile journal(vfs);
    // A journal the system would not open tells nothing of whose it is: a
    // refusal here would offer to set aside the file's own change.
    if (journal.open(journalName.constData(), SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_JOURNAL) != SQLITE_OK)
        return Result::failure(QStringLiteral("ジャーナル '%1' を読めません。").arg(journalText), IoError);
    // An empty journal, or one whose first byte is cleared, is no change at all.
    unsigned char firstByte = 0;
    if (journal.size() <= 0 || journal.read(&firstByte, 1, 0) != SQLITE_OK || firstByte == 0)
        return Result::success();

    // Only an encrypted file has two forms of journal; the key tells this
    // engine's form from damage or another password.
    unsigned char salt[SaltSize];
    const bool encrypted = db.read(salt, SaltSize, 0) == SQLITE_OK
        && !isPlainHeader(QByteArray(reinterpret_cast<const char *>(salt), SaltSize));
    if (!encrypted)
        return Result::success();
    const QByteArray saltBytes(reinterpret_cast<const char *>(salt), SaltSize);
    const QByteArray key = password.isEmpty() ? QByteArray() : keys::derivedKey(password, saltBytes);

    const std::optional<Playback> playback = readPlayback(journal);
    if (!playback)
        return Result::failure(
            QStringLiteral("ジャーナル '%1' を読めません。").arg(journalText), UnfinishedJournal);
    size_t played = 0;
    const Form form = formOf(journal, *playback, key, &played);
    if (form == Form::Unknown)
        return Result::failure(
            QStringLiteral("ジャーナル '%1' はこのパスワードでもほかの形でも元に戻せません。")
                .arg(journalText),
            UnfinishedJournal);
    // No header at all: the engine plays nothing and changes nothing.
    if (!playback->hasHeader)
        return Result::success();
    // Whichever engine plays it, it plays only what proves to be this file's.
    switch (vetPlayback(db, journal, *playback, played, key, PageSignature(key, saltBytes))) {
    case Refusal::None:
        break;
    case Refusal::NotThisFiles:
        return Result::failure(
            QStringLiteral("ジャーナル '%1' はこのファイルのものではないため、元に戻せません。")
                .arg(journalText),
            UnfinishedJournal);
    case Refusal::SizesUnexplained:
        return Result::failure(
            QStringLiteral("ジャーナル '%1' の大きさの記録がこのファイルと合わないため、元に戻せません。")
                .arg(journalText),
            UnfinishedJournal);
    case Refusal::NotThisState:
        return Result::failure(
            QStringLiteral("ジャーナル '%1' はこのファイルの今の状態のものではないため、元に戻せません。")
                .arg(journalText),
            UnfinishedJournal);
    }
    // Nothing to play: the journal goes, as the engine would let it go. The
    // engine itself takes records beyond the file's end for damage.
    if (played == 0) {
        if (db.readOnly() || db.lock(SQLITE_LOCK_EXCLUSIVE) != SQLITE_OK)
            return Result::success();
        journal.close();
        (void)vfs->xDelete(vfs, journalName.constData(), 1);
        return Result::success();
    }
    if (form != Form::Other)
        return Result::success();
    if (db.readOnly())
        return Result::failure(
            QStringLiteral("ファイル '%1' に書き込めないため、中断された変更を元に戻せません。").arg(path),
            CannotWrite);
    // Nobody may read the half-written pages while they go back.
    if (db.lock(SQLITE_LOCK_EXCLUSIVE) != SQLITE_OK)
        return Result::failure(busyText, Busy);
    return playBack(vfs, db, journal, journalName.constData(), *playback, played, pagesPut);
}

Result removeJournalWithoutChange(const QString &path)
{
    EngineNames names;
    if (Result r = engineNamesOf(path, &names); !r || names.journal.isEmpty())
        return r;
    sqlite3_vfs *vfs = names.vfs;
    const QByteArray &journalName = names.journal;
    const QString journalText = QFile::decodeName(journalName);
    // The engine's own look calls an empty journal missing; it is there all
    // the same, and goes too.
    auto journalThere = [&] {
        struct stat st;
        return ::lstat(journalName.constData(), &st) == 0;
    };
    if (!journalThere())
        return Result::success();

    EngineName name;
    name.name = sqlite3_create_filename(names.file.data(), journalName.constData(), "", 0, nullptr);
    if (!name.name)
        return Result::failure(QStringLiteral("out of memory"), OutOfMemory);
    LayerFile db(vfs);
    if (db.open(name.name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB) != SQLITE_OK || db.readOnly())
        return Result::failure(QStringLiteral("ファイル '%1' に書き込めません。").arg(path), CannotWrite);
    const QString busyText = QStringLiteral("ファイル '%1' は他のプログラムが使用中です。").arg(path);
    if (db.lock(SQLITE_LOCK_SHARED) != SQLITE_OK || db.reservedByAnyone())
        return Result::failure(busyText, Busy);
    if (isThereButNotAFile(journalName.constData(), false))
        return journalNotAFile(journalName);
    LayerFile journal(vfs);
    if (!journalThere())
        return Result::success();
    if (journal.open(journalName.constData(), SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_JOURNAL) != SQLITE_OK)
        return Result::failure(QStringLiteral("ジャーナル '%1' を読めません。").arg(journalText), IoError);
    unsigned char firstByte = 0;
    const qint64 size = journal.size();
    if (size < 0 || (size > 0 && journal.read(&firstByte, 1, 0) != SQLITE_OK))
        return Result::failure(QStringLiteral("ジャーナル '%1' を読めません。").arg(journalText), IoError);
    if (size > 0 && firstByte != 0)
        return Result::failure(
            QStringLiteral("ジャーナル '%1' には中断された変更が残っています。").arg(journalText),
            UnfinishedJournal);
    if (db.lock(SQLITE_LOCK_EXCLUSIVE) != SQLITE_OK)
        return Result::failure(busyText, Busy);
    journal.close();
    if (vfs->xDelete(vfs, journalName.constData(), 1) != SQLITE_OK)
        return Result::failure(
            QStringLiteral("ジャーナル '%1' を削除できません。").arg(journalText), CannotWrite);
    return Result::success();
}

namespace {

// Copies the bytes of from, through the file layer, into a new file to.
Result copyLayerFile(LayerFile &from, const QString &to)
{
    QFile out(to);
    auto failed = [&](const QString &why) {
        out.close();
        QFile::remove(to);
        const int code = out.error() == QFileDevice::ResourceError ? DiskFull : CannotWrite;
        return Result::failure(QStringLiteral("'%1' を作成できません: %2").arg(to, why), code);
    };
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failed(out.errorString());
    (void)out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const qint64 size = from.size();
    if (size < 0)
        return failed(QStringLiteral("size"));
    constexpr int Chunk = 1 << 16;
    std::vector<char> buffer(Chunk);
    for (qint64 at = 0; at < size; at += Chunk) {
        const int amount = int(std::min<qint64>(Chunk, size - at));
        if (from.read(buffer.data(), amount, at) != SQLITE_OK)
            return Result::failure(QStringLiteral("'%1' を読み込めません。").arg(to), IoError);
        if (files::faultInjected(QStringLiteral("write"), to)) {
            out.close();
            QFile::remove(to);
            return Result::failure(QStringLiteral("'%1' を作成できません: disk full").arg(to), DiskFull);
        }
        if (out.write(buffer.data(), amount) != amount)
            return failed(out.errorString());
    }
    if (!out.flush())
        return failed(out.errorString());
    out.close();
    return Result::success();
}

} // namespace

Result copyWithJournal(const QString &path, const QString &to, bool *copied)
{
    *copied = false;
    EngineNames names;
    if (Result r = engineNamesOf(path, &names); !r || names.journal.isEmpty())
        return r;
    sqlite3_vfs *vfs = names.vfs;
    const QByteArray &full = names.file;
    const QByteArray &journalName = names.journal;
    int exists = 0;
    if (vfs->xAccess(vfs, journalName.constData(), SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists)
        return Result::success();

    EngineName name;
    name.name = sqlite3_create_filename(full.data(), journalName.constData(), "", 0, nullptr);
    if (!name.name)
        return Result::failure(QStringLiteral("out of memory"));
    LayerFile db(vfs);
    if (db.open(name.name, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB) != SQLITE_OK)
        return Result::success(); // the engine's open says what is wrong
    const QString busyText = QStringLiteral("ファイル '%1' は他のプログラムが使用中です。").arg(path);
    if (db.lock(SQLITE_LOCK_SHARED) != SQLITE_OK || db.reservedByAnyone())
        return Result::failure(busyText, Busy);
    if (isThereButNotAFile(journalName.constData(), false))
        return journalNotAFile(journalName);
    LayerFile journal(vfs);
    if (vfs->xAccess(vfs, journalName.constData(), SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists
        || journal.open(journalName.constData(), SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_JOURNAL)
            != SQLITE_OK)
        return Result::success();
    if (Result r = copyLayerFile(db, to); !r)
        return r;
    if (Result r = copyLayerFile(journal, journalOf(to)); !r) {
        QFile::remove(to);
        return r;
    }
    *copied = true;
    return Result::success();
}

} // namespace hrb::dao

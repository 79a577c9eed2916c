// The earlier release's data files are Jet databases; libmdb reads them.
// This is the only file that sees libmdb. Known faults of libmdb 1.0 are
// worked around here:
// - dates before 1899-12-30 or after about 2700 come back as "1900/01/00":
//   every fixed-size value (dates included) is decoded from its stored bytes;
// - Jet 3 texts of code page 932 are converted as "SHIFT-JIS", which garbles
//   ①, ㈱, ～ and the like: MDB_JET3_CHARSET is set to CP932 before opening;
// - texts are cut at the bind size without a word: each text is converted
//   with a bind size made for its stored length, and a value that fills it,
//   or a memo shorter than its stored length allows, fails the read;
// - a row it cannot parse is skipped silently: the rows read are compared
//   with the table definition's row count.
// libmdb never checks the database password, so the header is read here.
// libmdb also trusts the file: a damaged page makes it read through null or
// wild pointers, loop or allocate without end. So every libmdb call runs in a
// child process that dies with the converter, with a limit on its memory
// (by the file's size) and on its time without progress, and only its
// result (plain serialised tables) comes back; a child that crashes or
// overruns makes the file "damaged" instead of taking the converter down.

#include "converter/EarlierFile.h"
#include "converter/JetTypeCodes.h"
#include "converter/ReaderReply.h"
#include "platform/core/ProgramFolder.h"
#include "platform/text/TextCodec.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QThread>
#include <QtEndian>

#include <mdbtools.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hrb::conv {

namespace {

// Texts are converted value by value into a buffer of the size the value
// needs (libmdb allocates, and clears, a buffer of its bind size for every
// value it converts): at most three UTF-8 bytes for each stored byte.
size_t textBufferFor(qint64 storedBytes)
{
    return size_t(3 * storedBytes + 16);
}

// Far above any memo the earlier program could hold (65,535 characters); a
// memo whose header claims more is refused rather than allocated for.
constexpr qint64 kMaxMemoBytes = qint64(1) << 20;

// libmdb writes a Boolean it reads as "0" or "1" into the column's buffer.
constexpr size_t kBooleanBuffer = 8;

quint32 le32(const uchar *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

QByteArray rc4(const QByteArray &key, QByteArray data)
{
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + quint8(key[i % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[n] = char(quint8(data[n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
    return data;
}

struct Header
{
    bool jet4 = false;
    quint16 codePage = 0;
    QString password;
};

enum class HeaderResult { Ok, NotFound, NotJet, Damaged };

// The first page: format, code page and the database password. The part
// from 0x18 is masked by RC4 with a fixed key; a Jet 4 password is further
// masked with the creation date.
HeaderResult readHeader(const QString &path, Header *h)
{
    QFile f(path);
    if (!QFileInfo(path).isFile())
        return HeaderResult::NotFound;
    if (!f.open(QIODevice::ReadOnly))
        return HeaderResult::NotFound;
    const QByteArray page = f.read(4096);
    if (page.size() < 20 || page.at(0) != 0 || page.mid(4, 15) != QByteArrayLiteral("Standard Jet DB"))
        return HeaderResult::NotJet;
    if (page.size() < 0x18 + 128)
        return HeaderResult::Damaged;
    const quint32 version = le32(reinterpret_cast<const uchar *>(page.constData()) + 0x14);
    if (version > 1)
        return HeaderResult::Damaged;
    h->jet4 = version == 1;
    const qint64 pageSize = h->jet4 ? 4096 : 2048;
    // The catalog lives on page 2, so a whole file has at least three pages.
    if (f.size() % pageSize != 0 || f.size() < 3 * pageSize)
        return HeaderResult::Damaged;
    const int masked = h->jet4 ? 128 : 126;
    QByteArray head = page.left(0x18) + rc4(QByteArrayLiteral("\xc7\xda\x39\x6b"), page.mid(0x18, masked));
    const auto *p = reinterpret_cast<const uchar *>(head.constData());
    h->codePage = quint16(p[0x3c] | (p[0x3d] << 8));
    if (h->jet4) {
        double created = 0;
        std::memcpy(&created, p + 0x72, 8);
        const double whole = std::trunc(created);
        const qint32 day = std::isfinite(whole) && std::fabs(whole) < 2147483647.0 ? qint32(whole) : 0;
        QString pwd;
        for (int i = 0; i < 40; i += 2) {
            const quint32 m = quint32(day);
            const uchar lo = p[0x42 + i] ^ uchar(m >> (8 * (i % 4)));
            const uchar hi = p[0x42 + i + 1] ^ uchar(m >> (8 * ((i + 1) % 4)));
            const char16_t c = char16_t(lo | (hi << 8));
            if (c == 0)
                break;
            pwd.append(QChar(c));
        }
        h->password = pwd;
    } else {
        const QByteArray raw = head.mid(0x42, 20);
        const int end = raw.indexOf('\0');
        h->password = hrb::decodeCp932(end < 0 ? raw : raw.left(end));
    }
    return HeaderResult::Ok;
}

// libmdb names the codes the file stores.
static_assert(jetTypeOfCode(MDB_BOOL) == JetType::Boolean && jetTypeOfCode(MDB_MONEY) == JetType::Currency
    && jetTypeOfCode(MDB_DATETIME) == JetType::DateTime && jetTypeOfCode(MDB_TEXT) == JetType::Text
    && jetTypeOfCode(MDB_MEMO) == JetType::Memo && jetTypeOfCode(MDB_OLE) == JetType::Other);

// Days since 1899-12-30; before it the whole part counts down while the
// time part still counts forward.
std::optional<QDateTime> jetDate(double v)
{
    // 0100-01-01 .. 9999-12-31, the range Jet accepts.
    if (!std::isfinite(v) || v < -657435.0 || v >= 2958466.0)
        return std::nullopt;
    const double whole = std::trunc(v);
    qint64 msecs = std::llround(std::fabs(v - whole) * 86400000.0);
    qint64 days = qint64(whole);
    days += msecs / 86400000;
    msecs %= 86400000;
    // UTC: a stored time is no local time, and none may move in a
    // daylight-saving gap (nor cost a time-zone lookup per value).
    return QDateTime(QDate(1899, 12, 30).addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
}

// A Single as the shortest decimal that reads back as the same float, so
// 0.1 stays 0.1 rather than 0.100000001490116.
double singleValue(float f)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

Q_LOGGING_CATEGORY(lcReader, "hrb.conv.reader")

// The "?" characters stored text bytes hold; libmdb writes one for each
// character it cannot convert (bytes no CP932 character has, a lone
// surrogate), which the earlier program cannot have written.
qsizetype storedQuestionMarks(const uchar *p, qsizetype len, bool jet4)
{
    if (!jet4)
        return std::count(p, p + len, uchar('?'));
    qsizetype n = 0;
    // Jet 4 "compressed" texts: one byte per character, two after each
    // zero byte, which switches between the two.
    const bool compressed = len >= 2 && p[0] == 0xff && p[1] == 0xfe;
    bool oneByte = compressed;
    for (qsizetype i = compressed ? 2 : 0; i < len;) {
        if (compressed && p[i] == 0) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            n += p[i] == '?';
            ++i;
        } else {
            n += i + 1 < len && p[i] == '?' && p[i + 1] == 0;
            i += 2;
        }
    }
    return n;
}

// The reading child's progress. A child that reads no row for the time
// limit loops (a long-value chain or a page that leads back to itself) and
// is ended by its own timer, whether or not the parent is waiting for it
// (it may be writing records); while rows arrive, the timer is set afresh
// now and then and the parent is told, so a large sound file reads as long
// as it takes.
namespace progress {

qint64 g_limitMs = 0; // 0: not in a reading child
int g_notes = -1;
qint64 g_setAtMs = 0;

qint64 nowMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void setTimer()
{
    itimerval v {};
    v.it_value.tv_sec = time_t(g_limitMs / 1000);
    v.it_value.tv_usec = suseconds_t(g_limitMs % 1000 * 1000);
    ::setitimer(ITIMER_REAL, &v, nullptr);
    g_setAtMs = nowMs();
}

// In the child: SIGALRM, unhandled, ends it.
void start(int notes, qint64 limitMs)
{
    g_notes = notes;
    g_limitMs = std::max<qint64>(limitMs, 1);
    ::signal(SIGALRM, SIG_DFL);
    setTimer();
}

// Cheap enough for every row: the clock is read without a system call.
void made()
{
    if (g_limitMs == 0 || nowMs() - g_setAtMs < std::min<qint64>(1000, g_limitMs / 4))
        return;
    setTimer();
    // A full pipe already wakes the parent.
    (void)!::write(g_notes, ".", 1);
}

} // namespace progress

// No table, and why (in Japanese) where the caller asks.
std::optional<JetTable> failed(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

QString missingText(const QString &name)
{
    return QStringLiteral("テーブル %1 がありません。").arg(name);
}

// The file read by libmdb, in a reading child: its tables go back as the
// frames of the child's answer.
class MdbEarlierFile final
{
public:
    using OpenResult = EarlierFile::OpenResult;

    MdbEarlierFile() = default;
    ~MdbEarlierFile() { close(); }
    MdbEarlierFile(const MdbEarlierFile &) = delete;
    MdbEarlierFile &operator=(const MdbEarlierFile &) = delete;

    OpenResult open(const QString &path, const QString &password);
    QStringList tableNames() const;
    // The table's frame: every row, or why it cannot be read (missing, or a
    // row that cannot be read: never a short table).
    QByteArray tableFrame(const QString &name);

private:
    bool memoIsWhole(const QString &text, qint64 stored) const
    {
        if (!m_jet4)
            return encodeCp932(text).size() == stored;
        // Jet 4 stores UCS-2, or "compressed" (at most 1,024 characters,
        // one to three bytes each).
        return text.size() * 2 == stored || (stored <= 4096 && text.size() >= (stored - 2) / 3);
    }
    bool catalogReadable();
    void close();
    void mapFile(const QString &path);
    MdbCatalogEntry *entryOf(const QString &name) const;
    std::optional<QByteArray> read(MdbTableDef *table, const QString &name, QString *error);

    MdbHandle *m_mdb = nullptr;
    // The file mapped, while libmdb reads it through a memory stream.
    void *m_map = MAP_FAILED;
    size_t m_mapBytes = 0;
    bool m_jet4 = false;
};

void MdbEarlierFile::close()
{
    if (m_mdb)
        mdb_close(m_mdb);
    m_mdb = nullptr;
    if (m_map != MAP_FAILED)
        ::munmap(m_map, m_mapBytes);
    m_map = MAP_FAILED;
    m_mapBytes = 0;
}

MdbEarlierFile::OpenResult MdbEarlierFile::open(const QString &path, const QString &password)
{
    close();
    Header header;
    switch (readHeader(path, &header)) {
    case HeaderResult::NotFound:
        return OpenResult::NotFound;
    case HeaderResult::NotJet:
        return OpenResult::NotJet;
    case HeaderResult::Damaged:
        return OpenResult::Damaged;
    case HeaderResult::Ok:
        break;
    }
    if (header.password != password)
        return OpenResult::WrongPassword;
    m_jet4 = header.jet4;
    // libmdb reads the variable when it opens a file, so it is set for each.
    if (!m_jet4 && header.codePage == 932)
        qputenv("MDB_JET3_CHARSET", "CP932");
    else
        qunsetenv("MDB_JET3_CHARSET");
    m_mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!m_mdb)
        return OpenResult::Damaged;
    // libmdb asks the file for its size before every page it reads, and
    // reads a page for every row: pages come from a map of the file instead.
    // A map costs nothing before a page is read; a copy of the whole file
    // took longer than the limit on a busy machine before any row was read,
    // and was the reader's largest cost in page faults.
    mapFile(path);
    if (FILE *memory = m_map == MAP_FAILED ? nullptr : fmemopen(m_map, m_mapBytes, "rb")) {
        std::fclose(m_mdb->f->stream);
        m_mdb->f->stream = memory;
    }
    mdb_set_boolean_fmt_numbers(m_mdb);
    if (!catalogReadable() || !mdb_read_catalog(m_mdb, MDB_TABLE)) {
        close();
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

void MdbEarlierFile::mapFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st
    { };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // Read only: the memory stream never writes to its buffer. A file
        // cut short meanwhile, or a disk gone, ends this child with a bus
        // error, which the parent tells apart from a damaged file.
        void *map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            m_map = map;
            m_mapBytes = size_t(st.st_size);
        }
    }
    ::close(fd);
}

// The catalog is a table at page 2. libmdb reads it without checking its
// usage map, so the same reading is tried here first.
bool MdbEarlierFile::catalogReadable()
{
    MdbCatalogEntry catalog {};
    catalog.mdb = m_mdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    std::strcpy(catalog.object_name, "MSysObjects");
    MdbTableDef *table = mdb_read_table(&catalog);
    if (!table)
        return false;
    const bool readable = table->usage_map && table->map_sz > 0;
    mdb_free_tabledef(table);
    return readable;
}

MdbCatalogEntry *MdbEarlierFile::entryOf(const QString &name) const
{
    if (!m_mdb || !m_mdb->catalog)
        return nullptr;
    // Jet compares names without regard to case.
    for (guint i = 0; i < m_mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
        if (entry->object_type == MDB_TABLE
            && QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

QStringList MdbEarlierFile::tableNames() const
{
    QStringList names;
    if (!m_mdb || !m_mdb->catalog)
        return names;
    for (guint i = 0; i < m_mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
        if (entry->object_type == MDB_TABLE)
            names.append(QString::fromUtf8(entry->object_name));
    }
    return names;
}

QByteArray MdbEarlierFile::tableFrame(const QString &name)
{
    MdbCatalogEntry *entry = entryOf(name);
    if (!entry)
        return reply::failureFrame(missingText(name));
    MdbTableDef *table = mdb_read_table(entry);
    if (!table)
        return reply::failureFrame(QStringLiteral("テーブル %1 の定義を読み込めません。").arg(name));
    QString why = reply::damagedText(name);
    std::optional<QByteArray> frame = read(table, name, &why);
    mdb_free_tabledef(table);
    return frame ? std::move(*frame) : reply::failureFrame(why);
}

std::optional<QByteArray> MdbEarlierFile::read(MdbTableDef *table, const QString &name, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return std::optional<QByteArray>();
    };
    const QString damaged = reply::damagedText(name);
    // libmdb walks the usage map without looking: a table whose map it could
    // not read would crash it.
    if (!table->usage_map || table->map_sz < 1)
        return failed(damaged);
    if (!mdb_read_columns(table) || !table->columns || table->columns->len != table->num_cols)
        return failed(damaged);

    std::vector<JetColumn> columns;
    struct Bound
    {
        MdbColumn *col;
        JetType type;
        int size; // bytes of a value in the row's fixed part, 0 when not there
        std::unique_ptr<char[]> text; // for values libmdb turns into text as it reads
        int length = 0;
    };
    std::vector<Bound> cols;
    for (guint i = 0; i < table->num_cols; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        const JetType type = jetTypeOfCode(col->col_type);
        columns.push_back({QString::fromUtf8(col->name), type});
        cols.push_back({col, type, jetTypeCode(type).fixedSize, nullptr});
    }
    mdb_rewind_table(table);
    // Only a Boolean is taken from libmdb's own conversion (it lives in the
    // row's null mask); every other value is converted when it is met, into
    // a buffer of the size it needs, so a definition claiming thousands of
    // columns costs nothing before its rows do.
    for (size_t i = 0; i < cols.size(); ++i) {
        Bound &b = cols[i];
        if (b.type != JetType::Boolean)
            continue;
        b.text = std::make_unique<char[]>(kBooleanBuffer);
        if (mdb_bind_column(table, int(i) + 1, b.text.get(), &b.length) == -1)
            return failed(damaged);
    }

    // Each row goes into the answer as it is read; the table is never held
    // whole beside it.
    reply::TableFrame out(columns);
    const unsigned char *page = m_mdb->pg_buf;
    const int pageSize = m_jet4 ? 4096 : 2048;
    while (mdb_fetch_row(table)) {
        // More rows than the definition holds: the pages loop.
        if (out.rows() >= qsizetype(table->num_rows))
            return failed(damaged);
        progress::made();
        for (const Bound &b : cols) {
            const int start = b.col->cur_value_start;
            const int len = b.col->cur_value_len;
            const int size = b.size;
            if (size > 0) {
                if (len == 0) {
                    out.null();
                    continue;
                }
                if (len != size || start < 0 || start + size > pageSize)
                    return failed(damaged);
                const uchar *p = page + start;
                switch (b.type) {
                case JetType::Byte:
                    out.integer(qint64(p[0]));
                    break;
                case JetType::Integer:
                    out.integer(qint64(qint16(p[0] | (p[1] << 8))));
                    break;
                case JetType::Long:
                    out.integer(qint64(qint32(le32(p))));
                    break;
                case JetType::Currency:
                    out.integer(qint64(quint64(le32(p)) | (quint64(le32(p + 4)) << 32)));
                    break;
                case JetType::Single: {
                    float f;
                    std::memcpy(&f, p, 4);
                    out.real(singleValue(f));
                    break;
                }
                case JetType::Double: {
                    double d;
                    std::memcpy(&d, p, 8);
                    out.real(d);
                    break;
                }
                case JetType::DateTime: {
                    double d;
                    std::memcpy(&d, p, 8);
                    const std::optional<QDateTime> dt = jetDate(d);
                    if (!dt)
                        return failed(damaged);
                    out.date(*dt);
                    break;
                }
                default:
                    break;
                }
                continue;
            }
            // Made only when needed: it would cost more than the value.
            const auto tooLong
                = [&] { return QStringLiteral("テーブル %1 に長すぎる値があります。").arg(name); };
            if (b.type == JetType::Boolean) {
                out.boolean(b.text[0] == '1');
                continue;
            }
            if (len == 0) {
                out.null();
                continue;
            }
            // The memo's stored length says what must come back: a broken
            // long-value chain reads as an empty or short text.
            qint64 stored = len;
            if (b.type == JetType::Memo) {
                if (len < 12 || start < 0 || start + 12 > pageSize)
                    return failed(damaged);
                stored = le32(page + start) & 0x3fffffff;
                if (stored > kMaxMemoBytes)
                    return failed(tooLong());
            }
            const size_t buffer = textBufferFor(stored);
            mdb_set_bind_size(m_mdb, buffer);
            char *converted = mdb_col_to_string(m_mdb, m_mdb->pg_buf, start, b.col->col_type, len);
            mdb_set_bind_size(m_mdb, MDB_BIND_SIZE);
            if (!converted)
                return failed(damaged);
            const size_t length = std::strlen(converted);
            const QString text = QString::fromUtf8(converted, qsizetype(length));
            g_free(converted);
            if (length >= buffer - 1)
                return failed(tooLong());
            if (b.type == JetType::Memo && !memoIsWhole(text, stored))
                return failed(damaged);
            if (b.type == JetType::Other) {
                out.text(text);
                continue;
            }
            // Bytes in the row itself (a text, a memo kept in its row) are
            // checked for characters libmdb could not convert.
            const bool inRow = b.type == JetType::Text || (le32(page + start) & 0xc0000000u) == 0x80000000u;
            const int at = b.type == JetType::Text ? start : start + 12;
            if (inRow && start >= 0 && at + stored <= pageSize && text.contains(u'?')
                && text.count(u'?') > storedQuestionMarks(page + at, stored, m_jet4))
                qCWarning(lcReader).noquote() << QStringLiteral(
                    "テーブル %1 の %2 行目、列 %3 に読めない文字があり、「?」になりました。")
                                                     .arg(name)
                                                     .arg(out.rows() + 1)
                                                     .arg(QString::fromUtf8(b.col->name));
            out.text(text);
        }
        out.endRow();
    }
    if (out.rows() != qsizetype(table->num_rows))
        return failed(QStringLiteral("テーブル %1 が壊れています（%2 行のうち %3 行しか読めません）。")
                          .arg(name)
                          .arg(table->num_rows)
                          .arg(out.rows()));
    return std::move(out).finish();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Memory of a child beyond what it had when it began: a base for the
// reading library and the program's own code, and a few times the file,
// which a child maps whole and turns into values (a small value takes
// several times its stored bytes). A damaged file that makes the library
// allocate without end fails at this limit, in a fraction of a second.
constexpr qint64 kChildMemoryBase = qint64(256) << 20;
constexpr qint64 kChildMemoryPerFileByte = 12;

qint64 childMemoryFor(qint64 fileBytes)
{
    return kChildMemoryBase + kChildMemoryPerFileByte * std::max<qint64>(fileBytes, 0);
}

// The address space the process has now: what the reading program's
// libraries and heap take before it reads.
qint64 addressSpaceNow()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[64] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return n > 0 ? std::strtoll(text, nullptr, 10) * ::sysconf(_SC_PAGESIZE) : 0;
}

// Hands bytes from the child to the parent; false when they cannot go.
using Send = std::function<bool(const QByteArray &)>;

// Reading runs on the GUI thread, as the conversion does: its window stays
// painted and movable while a child works.
void keepEventsFlowing()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool writeAll(int fd, const char *p, qsizetype left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

constexpr char kReaderProgramName[] = "HrbConvRead";

// Why the tables that were to be read were not, when the reading program
// did not run.
QString readerMissingText()
{
    return QStringLiteral("入力ファイルを読み込むプログラム\n\"%1\"\nが見つからないか起動できないため、"
                          "読み込めませんでした。\n"
                          "ドミバをインストールし直してください。")
        .arg(earlierFileReaderPath());
}

// Why nothing more was read when the system ended the reading program
// (SIGKILL, as when memory runs out, or SIGTERM): not the file's doing.
QString readerKilledText()
{
    return QStringLiteral("入力ファイルを読み込むプログラムが、読み込みの途中で強制終了されました。"
                          "メモリが足りなくなると、システムがプログラムを終了させることがあります"
                          "（入力ファイルが壊れているとは限りません）。\n"
                          "ほかのプログラムを終了してから、もう一度コンバートしてください。");
}

// What a reading program is asked: to open the file and name its tables,
// or to read the tables named, in that order.
struct ReadRequest
{
    enum Kind : qint32 { Open = 0, Tables = 1 };
    Kind kind = Open;
    QString path;
    QString password;
    QStringList names;
};

constexpr quint32 kRequestMagic = 0x48524452; // "HRDR"

// How long a reading program may take to start before it is taken for one
// that does not run.
constexpr qint64 kStartLimitMs = 30000;
constexpr qsizetype kMaxRequestBytes = 60 * 1024; // below what a pipe holds

// A descriptor above the ones the reading program is handed its own on
// (0 to 3), so that putting one in place never closes another.
int aboveHanded(int fd)
{
    if (fd < 0 || fd > 3)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 4);
    ::close(fd);
    return moved;
}

bool pipeAboveHanded(int fds[2])
{
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    fds[0] = aboveHanded(fds[0]);
    fds[1] = aboveHanded(fds[1]);
    if (fds[0] >= 0 && fds[1] >= 0)
        return true;
    for (int i : {0, 1})
        if (fds[i] >= 0)
            ::close(fds[i]);
    return false;
}

// Work done in a reading program of its own with a limit of time without
// progress and one of memory: started fresh, not forked, as the converter
// has other threads (the window system's events among them) whose locks a
// fork would leave taken. The program writes its answer, piece by piece,
// into memory of its own file that the parent reads when it needs a piece,
// so it goes on while the parent does other work (writing records); a byte
// on a pipe after each piece, and now and then while it reads rows, wakes a
// waiting parent, and the pipe's end says that it ended. One that makes no
// progress for the limit ends itself (and a waiting parent stops it as
// well); it writes at most maxBytes; what it wrote before still counts. The
// request goes on its standard input (the password never on its command
// line or in its environment), the notes come on its standard output, and
// the answer's file is its descriptor 3.
class Child final
{
public:
    // InputLost: the child died of a bus error, which only a page of the
    // mapped input that could no longer be read gives. NotStarted: the
    // reading program is missing, or ended before it began to read. Killed:
    // ended by a signal that no fault of its own and no stop of ours sends.
    enum class End { Running, Complete, TimedOut, Failed, InputLost, NotStarted, Killed };

    Child(const ReadRequest &request, qint64 noProgressMs, qint64 maxBytes, qint64 memoryBytes)
        : m_limitMs(std::max<qint64>(noProgressMs, 0))
    {
        m_sinceProgress.start();
        // The parent maps what the child wrote: a child that ran wild could
        // otherwise cut its answer short under the parent's map.
        m_out = aboveHanded(::memfd_create("hrb-reader", MFD_CLOEXEC | MFD_ALLOW_SEALING));
        if (m_out >= 0 && ::fcntl(m_out, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
            ::close(m_out);
            m_out = -1;
        }
        int notes[2];
        int asked[2];
        if (m_out < 0 || !pipeAboveHanded(notes))
            return;
        if (!pipeAboveHanded(asked)) {
            ::close(notes[0]);
            ::close(notes[1]);
            return;
        }
        // The whole request is in the pipe before the program starts: a
        // write never waits on a program that died.
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(kStreamVersion);
            stream << kRequestMagic << qint32(::getpid()) << qint32(request.kind) << request.path
                   << request.password << request.names << m_limitMs << maxBytes << memoryBytes;
        }
        const quint32 length = quint32(bytes.size());
        bytes.prepend(reinterpret_cast<const char *>(&length), sizeof length);
        const bool put = bytes.size() <= kMaxRequestBytes && ::fcntl(asked[1], F_SETFL, O_NONBLOCK) == 0
            && ::write(asked[1], bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
        ::close(asked[1]);
        const QString program = earlierFileReaderPath();
        pid_t pid = -1;
        int error = EMSGSIZE;
        if (put) {
            posix_spawn_file_actions_t actions;
            posix_spawnattr_t attributes;
            ::posix_spawn_file_actions_init(&actions);
            ::posix_spawnattr_init(&attributes);
            ::posix_spawn_file_actions_adddup2(&actions, asked[0], STDIN_FILENO);
            ::posix_spawn_file_actions_adddup2(&actions, notes[1], STDOUT_FILENO);
            ::posix_spawn_file_actions_adddup2(&actions, m_out, 3);
            // Its own signal dispositions and an empty mask, as a program
            // started from a shell has them.
            sigset_t none;
            sigemptyset(&none);
            sigset_t usual;
            sigemptyset(&usual);
            for (int sig : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGALRM,
                     SIGCHLD, SIGHUP, SIGINT, SIGTERM})
                sigaddset(&usual, sig);
            ::posix_spawnattr_setsigmask(&attributes, &none);
            ::posix_spawnattr_setsigdefault(&attributes, &usual);
            ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
            const QByteArray path = QFile::encodeName(program);
            char *const arguments[] = {const_cast<char *>(kReaderProgramName), nullptr};
            error = ::posix_spawn(&pid, path.constData(), &actions, &attributes, arguments, environ);
            ::posix_spawn_file_actions_destroy(&actions);
            ::posix_spawnattr_destroy(&attributes);
        }
        ::close(asked[0]);
        ::close(notes[1]);
        if (error != 0) {
            qCWarning(lcReader) << "the reading program does not start:" << program << ::strerror(error);
            ::close(notes[0]);
            m_end = End::NotStarted;
            return;
        }
        m_pid = pid;
        m_notes = notes[0];
        m_end = End::Running;
    }
    ~Child()
    {
        stop();
        if (m_out >= 0)
            ::close(m_out);
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    End end() const { return m_end; }

    // Waits until ready() holds or the child has ended, handling the
    // thread's events meanwhile; a child without progress for the limit is
    // stopped.
    void waitUntil(const std::function<bool()> &ready)
    {
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        while (m_end == End::Running && !ready()) {
            if (sinceEvents.elapsed() >= 50) {
                keepEventsFlowing();
                sinceEvents.restart();
            }
            // Notes written while nobody read them (the caller was writing
            // records, or handling events) are progress all the same: they
            // count before the limit is looked at.
            if (takeNotes(0) || m_end != End::Running)
                continue;
            // Its start (loading its libraries, on a busy machine) is no
            // reading: the limit without progress counts from its first note.
            const qint64 limit = m_started ? m_limitMs : std::max(m_limitMs, kStartLimitMs);
            const qint64 left = limit - m_sinceProgress.elapsed();
            if (left <= 0) {
                finish(End::TimedOut);
                return;
            }
            takeNotes(int(std::min<qint64>(left, 50)));
        }
    }
    void waitForEnd()
    {
        waitUntil([] { return false; });
    }
    // Stops a child still running; its answer so far stays readable.
    void stop()
    {
        if (m_end == End::Running) {
            m_stopped = true;
            finish(End::Failed);
        }
    }

    // The bytes the child has written so far.
    qint64 size() const
    {
        struct stat st
        { };
        return m_out >= 0 && ::fstat(m_out, &st) == 0 ? qint64(st.st_size) : 0;
    }
    // Bytes the child has written, mapped rather than copied (a table's
    // frame can be large); copied where they cannot be mapped.
    class Part final
    {
    public:
        Part(const Child &child, qint64 at, qint64 n)
        {
            const qint64 page = ::sysconf(_SC_PAGESIZE);
            const qint64 start = page > 0 ? at / page * page : at;
            m_length = size_t(at + n - start);
            void *map = n > 0 ? ::mmap(nullptr, m_length, PROT_READ, MAP_SHARED, child.m_out, off_t(start))
                              : MAP_FAILED;
            if (map != MAP_FAILED) {
                m_map = map;
                m_bytes = QByteArrayView(static_cast<const char *>(map) + (at - start), qsizetype(n));
            } else {
                m_copy = child.read(at, n);
                m_bytes = m_copy;
            }
        }
        ~Part()
        {
            if (m_map)
                ::munmap(m_map, m_length);
        }
        Part(const Part &) = delete;
        Part &operator=(const Part &) = delete;
        QByteArrayView bytes() const { return m_bytes; }

    private:
        void *m_map = nullptr;
        size_t m_length = 0;
        QByteArray m_copy;
        QByteArrayView m_bytes;
    };

    QByteArray read(qint64 at, qint64 n) const
    {
        QByteArray bytes(qsizetype(n), Qt::Uninitialized);
        qint64 done = 0;
        while (done < n) {
            const ssize_t got = ::pread(m_out, bytes.data() + done, size_t(n - done), off_t(at + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        bytes.truncate(qsizetype(done));
        return bytes;
    }

private:
    // Reads the notes waiting, or the first to come within timeoutMs;
    // whether any came. The pipe's end ends the child's run.
    bool takeNotes(int timeoutMs)
    {
        pollfd p {m_notes, POLLIN, 0};
        const int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno != EINTR)
            finish(End::Failed);
        if (n <= 0)
            return false;
        char notes[256];
        const ssize_t got = ::read(m_notes, notes, sizeof notes);
        if (got > 0) {
            m_started = true;
            m_sinceProgress.restart();
            return true;
        }
        if (got == 0)
            finish(End::Complete);
        else if (errno != EINTR && errno != EAGAIN)
            finish(End::Failed);
        return false;
    }

    void finish(End how)
    {
        if (how != End::Complete)
            ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        ::close(m_notes);
        m_notes = -1;
        // A child that ended itself for want of progress timed out; one that
        // died of a bus error (also before it was to be stopped) lost its
        // input.
        const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (signal == SIGBUS)
            how = End::InputLost;
        else if (how == End::Complete && (signal == SIGKILL || signal == SIGTERM))
            how = End::Killed;
        else if (how == End::Complete && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            how = signal == SIGALRM ? End::TimedOut : End::Failed;
        // Ended, or stopped, before its first note: the program never read.
        if (!m_started && !m_stopped && how != End::InputLost && how != End::Killed) {
            qCWarning(lcReader) << "the reading program did not run:" << earlierFileReaderPath() << "exit"
                                << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            how = End::NotStarted;
        }
        m_end = how;
    }

    qint64 m_limitMs;
    QElapsedTimer m_sinceProgress;
    pid_t m_pid = -1;
    int m_out = -1;
    int m_notes = -1;
    bool m_started = false; // its first note came: the program runs
    bool m_stopped = false; // by the parent, which needs it no more
    End m_end = End::Failed;
};

// The reading program's two kinds of work.
void openAndName(const ReadRequest &request, const Send &send)
{
    MdbEarlierFile file;
    const EarlierFile::OpenResult result = file.open(request.path, request.password);
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream << qint32(result) << (result == EarlierFile::OpenResult::Ok ? file.tableNames() : QStringList());
    send(out);
}

void readTables(const ReadRequest &request, const Send &send)
{
    MdbEarlierFile file;
    // Nothing sent: every table counts as damaged.
    if (file.open(request.path, request.password) != EarlierFile::OpenResult::Ok)
        return;
    for (const QString &table : request.names) {
        if (!send(file.tableFrame(table)))
            return;
    }
}

bool readAll(int fd, char *p, qsizetype left)
{
    while (left > 0) {
        const ssize_t n = ::read(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// Far longer than any row or table of a sound file takes, whatever the
// file's size; a loop in the reading library ends within it.
constexpr qint64 kNoProgressMs = 30000;

// Also the reason of every table left unread after the one it names.
QString noProgressText(const QString &stoppedAt, qint64 limitMs)
{
    return QStringLiteral("入力ファイルの読み込みが %1 秒間進みません（テーブル %2 で止まりました）。")
        .arg((limitMs + 999) / 1000)
        .arg(stoppedAt);
}

// What the input file is on the disk: which file under its name, its size
// and when it was last written; error is why it could not be looked at.
struct FileState
{
    int error = 0;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
};

FileState fileStateOf(const QString &path)
{
    struct stat st
    { };
    FileState state;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        state.error = errno;
        return state;
    }
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modified = st.st_mtim;
    return state;
}

// Why a table could not be read to its end when the reading child died of a
// bus error: what became of the file since it was opened.
QString inputLostText(const QString &stoppedAt, const FileState &opened, const FileState &now)
{
    const QString head
        = QStringLiteral("入力ファイルを最後まで読み込めませんでした（テーブル %1 の途中）。").arg(stoppedAt);
    if (now.error == ENOENT || now.error == ENOTDIR)
        return head
            + QStringLiteral("入力ファイルが見つかりません。コンバート中にディスクが取り外されたか、"
                             "ファイルが移動または削除されました。");
    if (now.error != 0)
        return head
            + QStringLiteral(
                "入力ファイルのあるディスクを読み取れません。コンバート中にディスクが取り外された"
                "可能性があります。");
    if (now.device != opened.device || now.inode != opened.inode)
        return head + QStringLiteral("入力ファイルはコンバート中に別のファイルに置き換えられました。");
    if (now.size != opened.size)
        return head
            + QStringLiteral(
                "入力ファイルはコンバート中に変更されました（開いたときは %1 バイト、今は %2 バイト）。")
                  .arg(qint64(opened.size))
                  .arg(qint64(now.size));
    if (now.modified.tv_sec != opened.modified.tv_sec || now.modified.tv_nsec != opened.modified.tv_nsec)
        return head
            + QStringLiteral(
                "入力ファイルはコンバート中に変更されました（更新日時が開いたときと違います）。");
    return head
        + QStringLiteral(
            "入力ファイルは開いたときのままです。入力ファイルのあるディスクから読み込めませんでした"
            "（読み取りエラーか、ディスクが一時的に取り外された可能性があります）。");
}

// The reader the converter uses: a child process with MdbEarlierFile opens
// the file, and one child reads every table at the first request, the one
// asked for first. A table is handed over as soon as it has arrived; the
// child reads the rest meanwhile. A child that stops making progress is
// ended, and no other child reads after it, so a file that makes the reading
// library loop costs that limit once; a table whose read failed is never
// read again.
class IsolatedEarlierFile final : public EarlierFile
{
public:
    // noProgressMs < 0: the usual limit.
    explicit IsolatedEarlierFile(qint64 noProgressMs)
        : m_limitMs(noProgressMs < 0 ? kNoProgressMs : noProgressMs)
    { }

    OpenResult open(const QString &path, const QString &password) override
    {
        m_reading.reset();
        m_tables.clear();
        m_results.clear();
        m_handedOver.clear();
        m_path = path;
        m_password = password;
        m_opened = fileStateOf(path);
        m_fileBytes = m_opened.error == 0 ? qint64(m_opened.size) : 0;
        m_unreadWhy.clear();
        m_whyNotRead.clear();
        Child child(
            {ReadRequest::Open, path, password, {}}, m_limitMs, resultLimit(), childMemoryFor(m_fileBytes));
        child.waitForEnd();
        switch (child.end()) {
        case Child::End::Complete:
            break;
        case Child::End::NotStarted:
            m_whyNotRead = readerMissingText();
            return OpenResult::NotRead;
        case Child::End::Killed:
            m_whyNotRead = readerKilledText();
            return OpenResult::NotRead;
        default:
            return OpenResult::Damaged;
        }
        const QByteArray bytes = child.read(0, child.size());
        QDataStream stream(bytes);
        stream.setVersion(kStreamVersion);
        qint32 result = 0;
        QStringList names;
        stream >> result >> names;
        if (stream.status() != QDataStream::Ok || !stream.atEnd() || result < qint32(OpenResult::Ok)
            || result > qint32(OpenResult::Damaged))
            return OpenResult::Damaged;
        if (OpenResult(result) == OpenResult::Ok)
            m_tables = names;
        return OpenResult(result);
    }

    QString whyNotRead() const override { return m_whyNotRead; }

    bool hasTable(const QString &name) const override { return m_tables.contains(name, Qt::CaseInsensitive); }

    std::optional<JetTable> readTable(const QString &name, QString *error) override
    {
        if (!hasTable(name))
            return failed(error, missingText(name));
        const QString key = name.toUpper();
        // A child that ends at an earlier table than the one waited for
        // leaves it unread: it is then read by another child, or takes the
        // reason no child reads again for.
        for (int round = 0; round < 2 && !m_results.contains(key); ++round) {
            if (!beingRead(key))
                readUnknown(key);
            if (m_reading) {
                m_reading->waitUntil([&] {
                    takeArrived(key);
                    return m_results.contains(key);
                });
                takeArrived(key);
                if (!m_settled && m_reading->end() != Child::End::Running)
                    settle();
            }
        }
        const auto known = m_results.find(key);
        if (known == m_results.end())
            return failed(error, reply::damagedText(name));
        if (!known->table)
            return failed(error, known->why);
        // Handed over, not copied: a table can be large.
        std::optional<JetTable> table = std::move(known->table);
        m_results.erase(known);
        m_handedOver.insert(key);
        return table;
    }

private:
    // The child reading now (or the one that ended with frames not yet
    // taken) will hand the table over.
    bool beingRead(const QString &key) const
    {
        if (!m_reading)
            return false;
        const qsizetype end = m_settled ? m_arrived : m_readingNames.size();
        for (qsizetype i = m_next; i < end; ++i) {
            if (m_readingNames[i].toUpper() == key)
                return true;
        }
        return false;
    }

    // Starts a child that reads `wanted` (also when it was handed over
    // before), then every table nothing is known of yet, in the catalog's
    // order.
    void readUnknown(const QString &wanted)
    {
        // One child at a time, within one time limit; what the last one
        // handed over is taken before it goes.
        if (m_reading) {
            m_reading->waitForEnd();
            takeArrived();
            if (!m_settled)
                settle();
            m_reading.reset();
        }
        QStringList names;
        for (const QString &table : std::as_const(m_tables)) {
            const QString key = table.toUpper();
            if (key == wanted)
                names.prepend(table);
            else if (!m_results.contains(key) && !m_handedOver.contains(key))
                names.append(table);
        }
        if (!m_unreadWhy.isEmpty()) {
            for (const QString &table : std::as_const(names))
                m_results.insert(table.toUpper(), {std::nullopt, m_unreadWhy});
            return;
        }
        m_readingNames = names;
        m_next = 0;
        m_at = 0;
        m_arrived = 0;
        m_arrivedEnd = 0;
        m_settled = false;
        m_reading = std::make_unique<Child>(ReadRequest {ReadRequest::Tables, m_path, m_password, names},
            m_limitMs, resultLimit(), childMemoryFor(m_fileBytes));
    }

    // Notes the frames the child has written whole, and makes the tables
    // of them in order up to the one of `wanted` (all of them when it is
    // empty). A table is made when it is asked for: the ones the child read
    // ahead wait in its answer, not as values in this process.
    void takeArrived(const QString &wanted = QString())
    {
        if (!m_reading)
            return;
        const qint64 written = m_reading->size();
        while (m_arrived < m_readingNames.size() && written - m_arrivedEnd >= 8) {
            const quint64 size = frameSize(m_arrivedEnd);
            if (size > quint64(written - m_arrivedEnd - 8))
                break;
            m_arrivedEnd += 8 + qint64(size);
            ++m_arrived;
        }
        while (m_next < m_arrived && (wanted.isEmpty() || !m_results.contains(wanted)))
            takeNext();
    }

    quint64 frameSize(qint64 at) const
    {
        const QByteArray head = m_reading->read(at, 8);
        return head.size() == 8 ? qFromBigEndian<quint64>(head.constData()) : ~quint64(0);
    }

    // Makes the table of the next frame that arrived whole.
    void takeNext()
    {
        const qint64 size = qint64(frameSize(m_at));
        bool wild = false;
        std::vector<reply::TableResult> results = reply::decodeTables(
            Child::Part(*m_reading, m_at, 8 + size).bytes(), {m_readingNames[m_next]}, &wild);
        m_results.emplace(m_readingNames[m_next].toUpper(),
            results.size() == 1
                ? std::move(results.front())
                : reply::TableResult {std::nullopt, reply::damagedText(m_readingNames[m_next])});
        m_at += 8 + size;
        ++m_next;
        // A frame that does not hold what it claims: the child ran wild, and
        // nothing after it is believed.
        if (wild) {
            m_reading->stop();
            for (; m_next < m_readingNames.size(); ++m_next)
                m_results.insert(m_readingNames[m_next].toUpper(),
                    {std::nullopt, reply::damagedText(m_readingNames[m_next])});
            m_arrived = m_next;
            m_settled = true;
        }
    }

    // After the child ended: the table it stopped at (the first whose frame
    // did not arrive whole) gets the reason; the ones after it are read by
    // another child when asked for, within what is left of the time. The
    // frames that arrived are still taken when asked for. After a time out,
    // an input that could no longer be read, or a reading program that did
    // not run or was ended by the system, no child reads again.
    void settle()
    {
        m_settled = true;
        const Child::End end = m_reading->end();
        if (m_arrived < m_readingNames.size()) {
            const QString stopped = m_readingNames[m_arrived];
            if (end == Child::End::TimedOut)
                m_unreadWhy = noProgressText(stopped, m_limitMs);
            else if (end == Child::End::InputLost)
                m_unreadWhy = inputLostText(stopped, m_opened, fileStateOf(m_path));
            else if (end == Child::End::NotStarted)
                m_unreadWhy = readerMissingText();
            else if (end == Child::End::Killed)
                m_unreadWhy = readerKilledText();
            m_results.insert(stopped.toUpper(),
                {std::nullopt, m_unreadWhy.isEmpty() ? reply::damagedText(stopped) : m_unreadWhy});
            if (end == Child::End::Complete) {
                for (qsizetype i = m_arrived + 1; i < m_readingNames.size(); ++i)
                    m_results.insert(
                        m_readingNames[i].toUpper(), {std::nullopt, reply::damagedText(m_readingNames[i])});
            }
        }
    }

    // What a child may hand back: a table's values take a few times the
    // bytes they take in the file.
    qint64 resultLimit() const { return 64 * m_fileBytes + (qint64(16) << 20); }

    qint64 m_limitMs;
    qint64 m_fileBytes = 0;
    QString m_path;
    QString m_password;
    QStringList m_tables;
    QHash<QString, reply::TableResult> m_results; // by upper-cased table name
    QSet<QString> m_handedOver;
    FileState m_opened; // the input as it was when opened
    // Why every table unread fails, once the time ran out, the input could
    // no longer be read, or the reading program did not run or was ended.
    QString m_unreadWhy;
    QString m_whyNotRead; // of the last open
    // The child reading now (or ended with frames not yet taken), the
    // tables it reads, the next one to take and where its frame starts, how
    // many arrived whole and where the next one starts, and whether the
    // child's end was seen to.
    std::unique_ptr<Child> m_reading;
    QStringList m_readingNames;
    qsizetype m_next = 0;
    qint64 m_at = 0;
    qsizetype m_arrived = 0;
    qint64 m_arrivedEnd = 0;
    bool m_settled = false;
};

} // namespace

QString earlierFileReaderPath()
{
    return programPath(QLatin1String(kReaderProgramName));
}

int runEarlierFileReader()
{
    // Nothing of a crash is left on the disk, and the reader ends with the
    // converter that started it.
    const rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return 1;
    quint32 length = 0;
    if (!readAll(STDIN_FILENO, reinterpret_cast<char *>(&length), sizeof length) || length > kMaxRequestBytes)
        return 1;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!readAll(STDIN_FILENO, bytes.data(), bytes.size()))
        return 1;
    ::close(STDIN_FILENO);
    QDataStream stream(bytes);
    stream.setVersion(kStreamVersion);
    quint32 magic = 0;
    qint32 parent = 0, kind = -1;
    ReadRequest request;
    qint64 noProgressMs = 0, maxBytes = 0, memoryBytes = 0;
    stream >> magic >> parent >> kind >> request.path >> request.password >> request.names >> noProgressMs
        >> maxBytes >> memoryBytes;
    // A converter gone before the request above took effect shows as
    // another parent.
    if (stream.status() != QDataStream::Ok || magic != kRequestMagic || parent != ::getppid()
        || (kind != ReadRequest::Open && kind != ReadRequest::Tables) || maxBytes <= 0 || memoryBytes <= 0)
        return 1;
    request.kind = ReadRequest::Kind(kind);
    // A crash of the reader is an answer, not a report: AddressSanitizer's
    // handlers stay for a wild access, so that it is reported, not only
    // seen as a damaged table; not for a bus error, which is the mapped
    // input going away: the parent tells it by the signal.
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
        if (!(kAddressSanitizer && (sig == SIGSEGV || sig == SIGFPE)))
            ::signal(sig, SIG_DFL);
    }
    const int out = 3;
    const int notes = STDOUT_FILENO;
    // An answer past maxBytes fails its write instead of ending the reader
    // unseen.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit answer {rlim_t(maxBytes), rlim_t(maxBytes)};
    ::setrlimit(RLIMIT_FSIZE, &answer);
    // The sanitizer reserves terabytes of address space up front.
    if (!kAddressSanitizer) {
        const rlim_t bytes = rlim_t(addressSpaceNow() + memoryBytes);
        const rlimit limit {bytes, bytes};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    // The first note says the reader runs.
    if (!writeAll(notes, "!", 1))
        return 1;
    // Notes only wake the parent: one that finds the pipe full is not
    // needed.
    ::fcntl(notes, F_SETFL, ::fcntl(notes, F_GETFL) | O_NONBLOCK);
    progress::start(notes, noProgressMs);
    bool sent = true;
    const Send send = [&](const QByteArray &piece) {
        sent = sent && writeAll(out, piece.constData(), piece.size());
        if (sent) {
            (void)!::write(notes, "+", 1);
            progress::made();
        }
        return sent;
    };
    if (request.kind == ReadRequest::Open)
        openAndName(request, send);
    else
        readTables(request, send);
    ::_exit(sent ? 0 : 1);
}

std::unique_ptr<EarlierFile> makeEarlierFileReader()
{
    return std::make_unique<IsolatedEarlierFile>(-1);
}

std::unique_ptr<EarlierFile> makeEarlierFileReader(int noProgressMs)
{
    return std::make_unique<IsolatedEarlierFile>(noProgressMs);
}

} // namespace hrb::conv

/*
 * Builds a Jet 3 or Jet 4 database file in memory, page by page, from table descriptions, and can
 * later damage the last long-value page of a written file. Writer::write reserves the header page,
 * a usage-map page, the catalog's definition page and one definition page per table. writeTable
 * then plans the columns, packs each row with buildRow, stores rows through addRowToPage and
 * records usage maps through addMapRow. The catalog is written last, as a system table that lists
 * each table's definition page. The header is then filled and masked, later pages are masked when
 * a page key is set, and the pages are written in order; the returned Layout holds page numbers
 * and the first error.
 */
#include "converter/tests/jet/JetWriter.h"
#include "converter/JetTypeCodes.h"

#include <QFile>
#include <QStringEncoder>

#include <cmath>
#include <cstring>

namespace jettest {

namespace {

// Where a table definition page keeps its counts and usage maps.
struct TableDefLayout
{
    // Each field is a byte offset into a table definition page, and formatOf supplies the values
    // for each version.
    int rows;
    int kind; // 'S' system table, 'N' user table
    int columns;
    int varColumns;
    // Offset of a second copy of the column count.
    int columnsAgain;
    int usedMap;
    int freeMap;
    int firstColumn;
};

// Page geometry for one version; the defaults equal the Jet 4 values that formatOf returns.
struct Format
{
    bool jet4 = true;
    int pageSize = 4096;
    int rowCountAt = 12; // data page: number of rows
    int rowOffsetsAt = 14; // data page: first row offset
    TableDefLayout tableDef;
};

// Jet3 gets 2048-byte pages and shifted offsets; every other version gets the Jet 4 layout.
Format formatOf(JetVersion v)
{
    if (v == JetVersion::Jet3)
        return {false, 2048, 8, 10, {12, 20, 21, 23, 25, 35, 39, 43}};
    return {true, 4096, 12, 14, {16, 40, 41, 43, 45, 55, 59, 63}};
}

// Little-endian writers build the wider widths from narrower ones; they assign into existing
// bytes, so the array must already cover the range.
void put8(QByteArray &b, int at, quint32 v)
{
    b[at] = char(v & 0xff);
}
void put16(QByteArray &b, int at, quint32 v)
{
    put8(b, at, v);
    put8(b, at + 1, v >> 8);
}
void put32(QByteArray &b, int at, quint32 v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}
void put64(QByteArray &b, int at, quint64 v)
{
    put32(b, at, quint32(v));
    put32(b, at + 4, quint32(v >> 32));
}
// The low `bytes` bytes of an integer, least significant first.
void putInteger(QByteArray &b, int at, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        put8(b, at + i, quint32(v >> (8 * i)));
}
void putDouble(QByteArray &b, int at, double d)
{
    // The bit pattern is moved into an integer so that put64 emits it low byte first, whatever the
    // host order.
    quint64 v;
    std::memcpy(&v, &d, 8);
    put64(b, at, v);
}
void putFloat(QByteArray &b, int at, float f)
{
    quint32 v;
    std::memcpy(&v, &f, 4);
    put32(b, at, v);
}
QByteArray le16(quint32 v)
{
    // le16 and le32 return standalone buffers that are meant for concatenation.
    QByteArray b(2, '\0');
    put16(b, 0, v);
    return b;
}
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    put32(b, 0, v);
    return b;
}

QByteArray cp932(const QString &s)
{
    // Every Jet 3 text and column name goes through this encoder.
    QStringEncoder enc("windows-31j");
    return enc.encode(s);
}

QByteArray ucs2(const QString &s)
{
    // UTF-16 code units, low byte first; a surrogate pair becomes two units.
    QByteArray out;
    out.reserve(s.size() * 2);
    for (const QChar c : s) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Jet 4 "compressed unicode": 0xFF 0xFE, then runs of one-byte characters
// (high byte 0) and two-byte characters, each switch marked by a 0 byte.
// Only used when it is shorter, and never for a text holding a character
// whose low byte is 0 (it would read as a switch).
QByteArray compressedUcs2(const QString &s)
{
    QByteArray out("\xff\xfe", 2);
    bool oneByte = true;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if ((u & 0xff) == 0)
            return {};
        const bool fits = u < 0x100;
        // Output starts in one-byte mode, so leading Latin characters need no marker; a following
        // U+3042 adds 0, 0x42, 0x30.
        if (fits != oneByte) {
            out.append('\0');
            oneByte = fits;
        }
        out.append(char(u & 0xff));
        if (!oneByte)
            out.append(char(u >> 8));
    }
    // "ABC" gives FF FE 41 42 43, 5 bytes against 6, so it is kept; "AB" gives 4 against 4, so it
    // is dropped.
    return out.size() < s.size() * 2 ? out : QByteArray();
}

double jetDate(const QDateTime &dt)
{
    // Example: 1900-01-01 12:00 gives 2 + 0.5 = 2.5, and 1899-12-29 06:00 gives -1 - 0.25 = -1.25.
    const qint64 days = QDate(1899, 12, 30).daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the base day the whole part counts down and the time part still
    // counts forward, so both move away from zero.
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

struct ColumnPlan
{
    JetType type;
    // Variable columns keep -1 here and in fixedSize 0; fixed columns keep varIndex -1.
    int fixedOffset = -1;
    int fixedSize = 0;
    int varIndex = -1;
    int length = 0; // stored column length
};

bool isVar(JetType t)
{
    // These types take a slot in the row's variable area; all others live in the fixed area or the
    // null mask.
    return t == JetType::Text || t == JetType::Memo || t == JetType::Other;
}

class Writer
{
public:
    Writer(const FileOptions &o)
        : m_opt(o)
        , m_fmt(formatOf(o.version))
    { }

    Layout write(const QString &path, const std::vector<Table> &tables);

private:
    // A page's number is its index, which is also its position in the file.
    int newPage()
    {
        m_pages.push_back(QByteArray(m_fmt.pageSize, '\0'));
        return int(m_pages.size()) - 1;
    }
    QByteArray textBytes(const QString &s, bool memo) const;
    // Only the first error is kept; returning false lets callers write "return fail(...)".
    bool fail(const QString &e)
    {
        if (m_layout.error.isEmpty())
            m_layout.error = e;
        return false;
    }
    bool buildRow(const Table &t, const std::vector<ColumnPlan> &plan, int fixedBytes, int numVar,
        const std::vector<QVariant> &row, QByteArray *out);
    QByteArray memoField(const QByteArray &data);
    void startDataPage(int page, quint32 owner);
    int addRowToPage(int page, const QByteArray &row); // row number, -1 when full
    bool writeTable(const Table &t, int tdefPage, bool system);
    quint32 addMapRow(const QByteArray &row);
    void writeHeader();

    FileOptions m_opt;
    Format m_fmt;
    std::vector<QByteArray> m_pages;
    // Stays -1 until the first map row, then is page 1, then a fresh page each time one fills.
    int m_mapPage = -1;
    Layout m_layout;
};

QByteArray Writer::textBytes(const QString &s, bool memo) const
{
    // Jet 4 text is compressed only when enabled, when it is not a memo over 1024 characters, and
    // when compression actually shortens it.
    if (!m_fmt.jet4)
        return cp932(s);
    if (m_opt.compressText && (!memo || s.size() <= 1024)) {
        const QByteArray c = compressedUcs2(s);
        if (!c.isEmpty())
            return c;
    }
    return ucs2(s);
}

void Writer::startDataPage(int page, quint32 owner)
{
    QByteArray &p = m_pages[page];
    p[0] = 0x01;
    p[1] = 0x01;
    // The owner is the table definition page, or a tag for long-value pages.
    put32(p, 4, owner);
    put16(p, m_fmt.rowCountAt, 0);
    // Free space is counted from the end of the empty offset table, e.g. 4096 - 14 = 4082 for Jet
    // 4.
    put16(p, 2, m_fmt.pageSize - m_fmt.rowOffsetsAt);
}

int Writer::addRowToPage(int page, const QByteArray &row)
{
    QByteArray &p = m_pages[page];
    const int count = uchar(p[m_fmt.rowCountAt]) | (uchar(p[m_fmt.rowCountAt + 1]) << 8);
    int end = m_fmt.pageSize;
    // Rows are packed downward from the page end, so the previous row's start is the end of free
    // space; 0x1fff drops flag bits.
    if (count > 0) {
        const int at = m_fmt.rowOffsetsAt + 2 * (count - 1);
        end = (uchar(p[at]) | (uchar(p[at + 1]) << 8)) & 0x1fff;
    }
    // Where the offset table ends once this row's entry is added. Example, Jet 4: an empty page
    // and a 100-byte row give start 3996 and tableEnd 16, so free space becomes 3980.
    const int tableEnd = m_fmt.rowOffsetsAt + 2 * (count + 1);
    const int start = end - int(row.size());
    if (start < tableEnd)
        return -1;
    std::memcpy(p.data() + start, row.constData(), size_t(row.size()));
    put16(p, m_fmt.rowOffsetsAt + 2 * count, quint32(start));
    put16(p, m_fmt.rowCountAt, quint32(count + 1));
    put16(p, 2, quint32(start - tableEnd));
    // Zero-based row number within the page.
    return count;
}

// Produces a 12-byte memo header, inline data, a single long-value row or a chain of rows,
// depending on length.
QByteArray Writer::memoField(const QByteArray &data)
{
    QByteArray field(12, '\0');
    const int len = int(data.size());
    // The largest row that an empty data page accepts: its data plus one 2-byte offset entry.
    const int onePage = m_fmt.pageSize - m_fmt.rowOffsetsAt - 2;
    if (len <= m_opt.inlineMemoBytes) {
        // The top bit marks data that follows the header directly.
        put32(field, 0, quint32(len) | 0x80000000u);
        return field + data;
    }
    if (len <= onePage) {
        const int pg = newPage();
        startDataPage(pg, 0x4c41564c); // "LVAL"
        addRowToPage(pg, data);
        m_layout.longValuePages.push_back(pg);
        put32(field, 0, quint32(len) | 0x40000000u);
        // The pointer is page << 8 with row 0 in the low byte.
        put32(field, 4, quint32(pg) << 8);
        return field;
    }
    // Chained long-value rows: each starts with the pointer to the next.
    const int chunk = onePage - 4;
    // Example, Jet 4: onePage 4080 gives a chunk of 4076, so 10000 bytes need 3 pages.
    const int count = (len + chunk - 1) / chunk;
    std::vector<int> pages;
    // All pages are allocated first so that each row can name the next page.
    for (int i = 0; i < count; ++i) {
        pages.push_back(newPage());
        startDataPage(pages.back(), 0x4c41564c);
        m_layout.longValuePages.push_back(pages.back());
    }
    for (int i = 0; i < count; ++i) {
        // The last row's link is 0, which ends the chain.
        const quint32 next = i + 1 < count ? quint32(pages[size_t(i) + 1]) << 8 : 0;
        addRowToPage(pages[size_t(i)], le32(next) + data.mid(i * chunk, chunk));
    }
    // Without a flag bit, the length means chained long-value rows.
    put32(field, 0, quint32(len));
    put32(field, 4, quint32(pages.front()) << 8);
    return field;
}

// Row layout: column count, fixed area, variable data, offset trailer, null mask.
bool Writer::buildRow(const Table &t, const std::vector<ColumnPlan> &plan, int fixedBytes, int numVar,
    const std::vector<QVariant> &row, QByteArray *out)
{
    const int numCols = int(plan.size());
    if (int(row.size()) != numCols)
        return fail(QStringLiteral("row of %1 has %2 values for %3 columns")
                        .arg(t.name)
                        .arg(row.size())
                        .arg(numCols));
    const int countSize = m_fmt.jet4 ? 2 : 1;
    QByteArray fixed(fixedBytes, '\0');
    QByteArray mask((numCols + 7) / 8, '\0');
    auto var = std::vector<QByteArray>(size_t(numVar));
    for (int i = 0; i < numCols; ++i) {
        const ColumnPlan &c = plan[size_t(i)];
        const QVariant &v = row[size_t(i)];
        bool present = !v.isNull();
        // A Boolean lives only in the mask: true sets the bit, while false and null both leave it
        // clear.
        if (c.type == JetType::Boolean)
            present = present && v.toBool();
        if (present)
            mask[i / 8] = char(uchar(mask[i / 8]) | (1 << (i % 8)));
        // A null leaves its fixed bytes zero and its variable slot empty.
        if (v.isNull())
            continue;
        switch (c.type) {
        case JetType::Boolean:
            break;
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
        case JetType::Currency:
            // Stores the low fixedSize bytes of the two's-complement value.
            putInteger(fixed, c.fixedOffset, quint64(v.toLongLong()), c.fixedSize);
            break;
        case JetType::Single:
            putFloat(fixed, c.fixedOffset, v.toFloat());
            break;
        case JetType::Double:
            putDouble(fixed, c.fixedOffset, v.toDouble());
            break;
        case JetType::DateTime:
            putDouble(fixed, c.fixedOffset, jetDate(v.toDateTime()));
            break;
        case JetType::Text:
            var[size_t(c.varIndex)] = textBytes(v.toString(), false);
            break;
        case JetType::Memo:
            var[size_t(c.varIndex)] = memoField(textBytes(v.toString(), true));
            break;
        case JetType::Other:
            // A value of type Other can only be null.
            return fail(QStringLiteral("no value of another type can be written"));
        }
    }
    QByteArray r = m_fmt.jet4 ? le16(quint32(numCols)) : QByteArray(1, char(numCols));
    r += fixed;
    // A row with no variable columns has no trailer.
    if (numVar == 0) {
        *out = r + mask;
        return true;
    }
    int varBytes = 0;
    for (const QByteArray &b : var)
        varBytes += int(b.size());
    if (m_fmt.jet4) {
        // Jet 4 trailer: end offset, offsets in reverse order, then the count. Example: count 2,
        // fixed 4, var 3 and 5 bytes give offsets 6 and 9, end 14.
        std::vector<int> offsets;
        int pos = countSize + fixedBytes;
        for (const QByteArray &b : var) {
            offsets.push_back(pos);
            pos += int(b.size());
            r += b;
        }
        r += le16(quint32(pos)); // end of the variable data
        for (int i = numVar - 1; i >= 0; --i)
            r += le16(quint32(offsets[size_t(i)]));
        r += le16(quint32(numVar));
        *out = r + mask;
        return true;
    }
    // Jet 3 keeps one byte per offset; a jump table counts the 256s. The
    // number of jumps follows from the row's length, so the variable data
    // is moved up (a gap nobody reads) until its end needs exactly that many.
    const int trailerFixed = numVar + 1 + 1 + int(mask.size());
    int gap = 0;
    int eod = 0, jumps = 0;
    for (;;) {
        eod = countSize + fixedBytes + gap + varBytes;
        jumps = eod / 256;
        const int rowLen = eod + trailerFixed + jumps;
        // Example: trailerFixed 5 and eod 253 give a length of 258, which needs one jump, so the
        // gap grows by 3; eod 256 then gives 262 with one jump.
        if ((rowLen - 1) / 256 == jumps)
            break;
        gap += 256 * (jumps + 1) - eod;
    }
    r += QByteArray(gap, '\0');
    std::vector<int> offsets;
    int pos = countSize + fixedBytes + gap;
    for (const QByteArray &b : var) {
        offsets.push_back(pos);
        pos += int(b.size());
        r += b;
    }
    // The end offset becomes entry numVar, so the jump search and the trailer treat it like
    // another offset.
    offsets.push_back(eod);
    std::vector<int> jumpTable;
    // Jump j names the first entry whose offset reaches 256*(j+1).
    for (int j = 0; j < jumps; ++j) {
        int first = numVar;
        for (int i = 0; i <= numVar; ++i)
            if (offsets[size_t(i)] >= 256 * (j + 1)) {
                first = i;
                break;
            }
        jumpTable.push_back(first);
    }
    // Only low bytes are stored; the jump table supplies the multiples of 256.
    for (int i = numVar; i >= 0; --i)
        r.append(char(offsets[size_t(i)] & 0xff));
    for (int j = jumps - 1; j >= 0; --j)
        r.append(char(jumpTable[size_t(j)]));
    r.append(char(numVar));
    *out = r + mask;
    return true;
}

// Returns page << 8 | row, or 0 when the row does not fit even on a fresh page.
quint32 Writer::addMapRow(const QByteArray &row)
{
    if (m_mapPage < 0) {
        // Page 1 was reserved by write for the maps.
        m_mapPage = 1;
        startDataPage(m_mapPage, 0);
    }
    int n = addRowToPage(m_mapPage, row);
    if (n < 0) {
        m_mapPage = newPage();
        startDataPage(m_mapPage, 0);
        n = addRowToPage(m_mapPage, row);
    }
    if (n < 0)
        return 0;
    return (quint32(m_mapPage) << 8) | quint32(n);
}

bool Writer::writeTable(const Table &t, int tdefPage, bool system)
{
    std::vector<ColumnPlan> plan;
    int fixedBytes = 0, numVar = 0;
    for (const Column &c : t.columns) {
        ColumnPlan p {c.type};
        if (isVar(c.type)) {
            p.varIndex = numVar++;
            // The default is 50 characters; Jet 4 stores 2 bytes per character, and Memo and Other
            // get length 0.
            const int chars = c.size > 0 ? c.size : 50;
            p.length = c.type != JetType::Text ? 0 : (m_fmt.jet4 ? 2 * chars : chars);
        } else {
            p.fixedSize = hrb::conv::jetTypeCode(c.type).fixedSize;
            // A Boolean gets offset 0 and length 1, since its value sits only in the null mask.
            p.fixedOffset = c.type == JetType::Boolean ? 0 : fixedBytes;
            fixedBytes += p.fixedSize;
            p.length = c.type == JetType::Boolean ? 1 : p.fixedSize;
        }
        plan.push_back(p);
    }

    std::vector<int> dataPages;
    int current = -1;
    for (const auto &row : t.rows) {
        QByteArray bytes;
        if (!buildRow(t, plan, fixedBytes, numVar, row, &bytes))
            return false;
        // Checked against an empty page's capacity, so the retry on a fresh page always succeeds.
        if (bytes.size() > m_fmt.pageSize - m_fmt.rowOffsetsAt - 2)
            return fail(QStringLiteral("a row of %1 does not fit in a page").arg(t.name));
        if (current < 0 || addRowToPage(current, bytes) < 0) {
            current = newPage();
            // Data pages name their table definition page as owner.
            startDataPage(current, quint32(tdefPage));
            dataPages.push_back(current);
            addRowToPage(current, bytes);
        }
    }
    m_layout.dataPages[t.name] = dataPages;
    m_layout.definitionPage[t.name] = tdefPage;

    // Usage maps of type 0: the first page and one bit per page from it.
    auto map = [&](const std::vector<int> &pages) {
        // Map row: type byte 0, first page at byte 1, bitmap from byte 5. Pages 5, 6 and 9 give
        // first 5, span 5 and bitmap 0x13.
        const int first = pages.empty() ? 0 : pages.front();
        const int span = pages.empty() ? 1 : pages.back() - first + 1;
        QByteArray m(5 + (span + 7) / 8, '\0');
        put32(m, 1, quint32(first));
        for (int pg : pages)
            m[5 + (pg - first) / 8] = char(uchar(m[5 + (pg - first) / 8]) | (1 << ((pg - first) % 8)));
        return m;
    };
    const QByteArray used = map(dataPages);
    // Kept to half a page so that the map row fits on a map page.
    if (used.size() > m_fmt.pageSize / 2)
        return fail(QStringLiteral("table %1 is too large for this writer").arg(t.name));
    const quint32 usedRow = addMapRow(used);
    // The free-space map lists only the last data page, or nothing when there are no rows.
    const quint32 freeRow = addMapRow(map(current < 0 ? std::vector<int>() : std::vector<int> {current}));

    QByteArray &p = m_pages[size_t(tdefPage)];
    p[0] = 0x02;
    p[1] = 0x01;
    if (!m_fmt.jet4) {
        p[2] = 'V';
        p[3] = 'C';
    }
    const int numCols = int(t.columns.size());
    const TableDefLayout &def = m_fmt.tableDef;
    put32(p, def.rows, quint32(t.rows.size()));
    put8(p, def.kind, system ? 0x53 : 0x4e);
    put16(p, def.columns, quint32(numCols));
    put16(p, def.varColumns, quint32(numVar));
    put16(p, def.columnsAgain, quint32(numCols));
    put32(p, def.usedMap, usedRow);
    put32(p, def.freeMap, freeRow);
    int at = def.firstColumn;
    // Fixed-size column entries come first, then the names, on the same page.
    const int entry = m_fmt.jet4 ? 25 : 18;
    if (at + numCols * entry > m_fmt.pageSize)
        return fail(QStringLiteral("table %1 has too many columns for one page").arg(t.name));
    for (int i = 0; i < numCols; ++i) {
        const ColumnPlan &c = plan[size_t(i)];
        const int e = at + i * entry;
        const bool text = isVar(c.type);
        const quint8 flags = text ? 0x02 : 0x03;
        put8(p, e, hrb::conv::jetTypeCode(c.type).code);
        if (m_fmt.jet4) {
            put16(p, e + 5, quint32(i));
            // max turns the unused -1 into 0.
            put16(p, e + 7, quint32(std::max(c.varIndex, 0)));
            put16(p, e + 9, quint32(i));
            if (text)
                put16(p, e + 11, 0x0411);
            put8(p, e + 15, flags);
            // Set for every variable column, Memo and Other included, whenever compression is
            // enabled.
            put8(p, e + 16, text && m_opt.compressText ? 0x01 : 0x00);
            put16(p, e + 21, quint32(std::max(c.fixedOffset, 0)));
            put16(p, e + 23, quint32(c.length));
        } else {
            put16(p, e + 1, quint32(i));
            put16(p, e + 3, quint32(std::max(c.varIndex, 0)));
            put16(p, e + 5, quint32(i));
            if (text) {
                put16(p, e + 7, 0x0411);
                put16(p, e + 9, m_opt.codePage);
            }
            put8(p, e + 13, flags);
            put16(p, e + 14, quint32(std::max(c.fixedOffset, 0)));
            put16(p, e + 16, quint32(c.length));
        }
    }
    at += numCols * entry;
    for (const Column &c : t.columns) {
        const QByteArray name = m_fmt.jet4 ? ucs2(c.name) : cp932(c.name);
        const int lenSize = m_fmt.jet4 ? 2 : 1;
        if (at + lenSize + name.size() + 2 > m_fmt.pageSize)
            return fail(QStringLiteral("the definition of %1 does not fit in a page").arg(t.name));
        if (m_fmt.jet4)
            put16(p, at, quint32(name.size()));
        else
            put8(p, at, quint32(name.size()));
        at += lenSize;
        std::memcpy(p.data() + at, name.constData(), size_t(name.size()));
        at += int(name.size());
    }
    // Ends the name list.
    put16(p, at, 0xffff);
    at += 2;
    // The stored length counts from byte 8 through the terminator.
    put32(p, 8, quint32(at - 8));
    if (m_fmt.jet4)
        put16(p, 2, quint32(m_fmt.pageSize - at - 8));
    return true;
}

void Writer::writeHeader()
{
    QByteArray &p = m_pages[0];
    p[1] = 0x01;
    std::memcpy(p.data() + 4, "Standard Jet DB", 16);
    put32(p, 0x14, m_fmt.jet4 ? 1 : 0);
    put16(p, 0x3C, m_opt.codePage);
    put32(p, 0x3E, m_opt.pageKey);
    if (m_fmt.jet4)
        put32(p, 0x6E, 0x0411);
    else
        put16(p, 0x3A, 0x0411);
    putDouble(p, 0x72, m_opt.created);
    QByteArray pwd;
    if (m_fmt.jet4) {
        // Jet 4 keeps at most 20 UCS-2 characters, zero-padded to 40 bytes and XORed with the
        // creation date's whole part as 4 little-endian bytes.
        pwd = ucs2(m_opt.password).left(40);
        pwd.append(QByteArray(40 - pwd.size(), '\0'));
        const QByteArray mask = le32(quint32(qint32(m_opt.created)));
        for (int i = 0; i < pwd.size(); ++i)
            pwd[i] = char(pwd[i] ^ mask[i % 4]);
    } else {
        pwd = cp932(m_opt.password).left(20);
        pwd.append(QByteArray(20 - pwd.size(), '\0'));
    }
    std::memcpy(p.data() + 0x42, pwd.constData(), size_t(pwd.size()));
    // This runs last because the password and the other fields written above lie inside the masked
    // range.
    const int masked = m_fmt.jet4 ? 128 : 126;
    const QByteArray plain = p.mid(0x18, masked);
    const QByteArray enc = rc4(QByteArray("\xc7\xda\x39\x6b", 4), plain);
    std::memcpy(p.data() + 0x18, enc.constData(), size_t(masked));
}

Layout Writer::write(const QString &path, const std::vector<Table> &tables)
{
    m_layout.pageSize = m_fmt.pageSize;
    newPage(); // 0: header
    newPage(); // 1: usage maps
    newPage(); // 2: the catalog's definition
    std::vector<int> tdefs;
    for (size_t i = 0; i < tables.size(); ++i)
        tdefs.push_back(newPage());
    for (size_t i = 0; i < tables.size(); ++i)
        if (!writeTable(tables[i], tdefs[i], false))
            return m_layout;

    Table catalog {QStringLiteral("MSysObjects"),
        {{QStringLiteral("Id"), JetType::Long}, {QStringLiteral("ParentId"), JetType::Long},
            {QStringLiteral("Name"), JetType::Text, 128}, {QStringLiteral("Type"), JetType::Integer},
            {QStringLiteral("Flags"), JetType::Long}, {QStringLiteral("LvProp"), JetType::Other}},
        {}};
    // The catalog's own row, whose Id is its definition page 2; Flags is stored as a signed 32-bit
    // value.
    catalog.rows.push_back({2, 0, QStringLiteral("MSysObjects"), 1, qint64(qint32(0x80000002u)), QVariant()});
    for (size_t i = 0; i < tables.size(); ++i)
        catalog.rows.push_back({tdefs[i], 0, tables[i].name, 1, 0, QVariant()});
    // The catalog is written after the user tables because its rows need their definition pages;
    // its data pages therefore come last.
    if (!writeTable(catalog, 2, true))
        return m_layout;

    writeHeader();
    if (m_opt.pageKey != 0)
        for (size_t n = 1; n < m_pages.size(); ++n)
            m_pages[n] = rc4(le32(m_opt.pageKey ^ quint32(n)), m_pages[n]);

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_layout.error = f.errorString();
        return m_layout;
    }
    // Page n lands at byte offset n * pageSize.
    for (const QByteArray &page : m_pages)
        f.write(page);
    if (!f.flush())
        m_layout.error = f.errorString();
    return m_layout;
}

} // namespace

// RC4 key scheduling, then keystream XOR; the output has the data's length, and applying it twice
// restores the input.
QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + quint8(key[i % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data);
    for (int n = 0, i = 0, j = 0; n < out.size(); ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        out[n] = char(quint8(out[n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
    return out;
}

Layout writeJetFile(const QString &path, const std::vector<Table> &tables, const FileOptions &options)
{
    return Writer(options).write(path, tables);
}

bool loopLastLongValueRow(const QString &path, const Layout &layout, JetVersion version)
{
    // Fails when there are no long-value pages, when the file does not open or when it is shorter
    // than the recorded page.
    if (layout.longValuePages.empty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const Format fmt = formatOf(version);
    const int page = layout.longValuePages.back();
    const qsizetype at = qsizetype(page) * fmt.pageSize;
    if (at + fmt.pageSize > bytes.size())
        return false;
    // The page's first row becomes its last four bytes, holding nothing but
    // a link to itself.
    const int row = fmt.pageSize - 4;
    QByteArray offset(2, '\0');
    put16(offset, 0, quint32(row));
    // Row 0's offset now points at the last four bytes.
    bytes.replace(at + fmt.rowOffsetsAt, 2, offset);
    QByteArray link(4, '\0');
    // The link is page << 8 with row 0, so the row points to itself.
    put32(link, 0, quint32(page) << 8);
    bytes.replace(at + row, 4, link);
    // The whole buffer is rewritten from offset 0; its size is unchanged, so no truncation is
    // needed.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

} // namespace jettest

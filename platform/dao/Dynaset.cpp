/*
 * Opens a translated SELECT on SQLite and keeps, for each row, the rowid of every table a column
 * comes from, plus the values of columns the query computes, read once at open. The values of
 * table columns are fetched again from the tables, up to 256 rows at a time, when a row becomes
 * current. open prepares the query once as a probe to learn its columns and their origins, then
 * prepares it again with each table's rowid put in front; when that fails, or a single read is
 * asked for, it reads every value in the one pass instead. Moves go through setPosition, which
 * drops the cached row, and value and valueRef then refill it through fetchCurrent and readBlock.
 * addNew or edit, then setValue and update, stage cells and write them as INSERT or per-table
 * UPDATE by rowid; deleteCurrent removes the row's keys, so the next row takes its place.
 */
#include "platform/dao/Dynaset.h"

#include "platform/dao/Connection.h"
#include "platform/dao/JetSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace hrb::dao {

namespace {

// Stored in place of a rowid that came back NULL. readBlock binds NULL for it and gives that
// table's fields null values without calling the row deleted.
constexpr std::int64_t NoKey = INT64_MIN; // the table has no row here (outer join)

Result noCurrentRecord()
{
    // Every move, read or edit that needs a current row and has none fails with this, coded
    // NoCurrentRecord.
    return Result::failure(QStringLiteral("カレント レコードがありません。"), NoCurrentRecord);
}

// The engine's failure; one for want of memory says so, as it is no fault
// of the file.
Result engineFailure(const Connection &connection)
{
    return Result::failure(
        connection.lastError(), connection.errorCode() == OutOfMemory ? OutOfMemory : EngineError);
}

Result notUpdatable()
{
    return Result::failure(QStringLiteral("このレコードセットは更新できません。"));
}

// Trailing blanks are dropped so fieldIndex, which strips the asked name the same way, matches
// "Name  " to "Name". A null name becomes an empty one.
QString trimmedName(const char *name)
{
    QString n = QString::fromUtf8(name ? name : "");
    while (n.endsWith(u' '))
        n.chop(1);
    return n;
}

// A column of a table this library did not create: by SQLite's own rules.
std::optional<FieldType> typeByAffinity(const char *declared)
{
    if (!declared)
        return std::nullopt;
    const QByteArray d = QByteArray(declared).toUpper();
    if (d.contains("INT"))
        return FieldType::Long;
    if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"))
        return FieldType::Memo;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB"))
        return FieldType::Double;
    if (d.contains("BLOB"))
        return FieldType::LongBinary;
    return std::nullopt;
}

// Finalizes on every return path. Finalizing a null statement does nothing in SQLite, so an
// unprepared one is harmless.
struct Statement
{
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Short texts a read meets row after row (a weather, a kind, a bank) are
// decoded once and shared by the rows that hold them, as the one pass over
// a long list reads them: a text of its own each would cost an allocation a
// row, and memory for as long as the list shows it.
class ShortTexts
{
public:
    // Only non-null Text and Memo values of 1 to 24 bytes go through the slots; all others are
    // read by readColumn as usual.
    Variant read(sqlite3_stmt *stmt, int col, FieldType type)
    {
        if ((type != FieldType::Text && type != FieldType::Memo)
            || sqlite3_column_type(stmt, col) == SQLITE_NULL)
            return readColumn(stmt, col, type);
        const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        const int bytes = sqlite3_column_bytes(stmt, col);
        if (!utf8 || bytes <= 0 || bytes > Longest)
            return readColumn(stmt, col, type);
        // A 64-bit multiplicative hash of the raw bytes picks the slot.
        std::uint64_t hash = 14695981039346656037ULL;
        for (int i = 0; i < bytes; ++i)
            hash = (hash ^ static_cast<unsigned char>(utf8[i])) * 1099511628211ULL;
        // Each slot keeps only the last text that hashed to it. Two texts sharing a slot in turn
        // are decoded again each time, but the byte comparison keeps the answer right.
        Slot &slot = m_slots[hash % m_slots.size()];
        if (slot.bytes != bytes || std::memcmp(slot.utf8, utf8, size_t(bytes)) != 0) {
            slot.text = textFromEngine(utf8, bytes);
            std::memcpy(slot.utf8, utf8, size_t(bytes));
            slot.bytes = bytes;
        }
        return Variant::string(slot.text);
    }

private:
    static constexpr int Longest = 24;
    struct Slot
    {
        int bytes = 0; // 0: empty
        char utf8[Longest];
        QString text;
    };
    std::array<Slot, 256> m_slots;
};

} // namespace

namespace {
// The number of live ReadOnce guards. Guards may nest; reading once stays on until the last one is
// destroyed.
int g_readOnce = 0;
}

ReadOnce::ReadOnce()
{
    ++g_readOnce;
}

ReadOnce::~ReadOnce()
{
    --g_readOnce;
}

bool ReadOnce::active()
{
    return g_readOnce > 0;
}

void ValueStore::push_back(Variant &&value)
{
    // A new block is opened when there is none or the last is full. For example, the 4097th value
    // starts a second block, reserved at once for 4096.
    if (m_blocks.empty() || m_blocks.back().size() == BlockSize) {
        m_blocks.emplace_back();
        // The first block grows as a small set needs; the later ones are
        // full size at once.
        if (m_blocks.size() > 1)
            m_blocks.back().reserve(BlockSize);
    }
    m_blocks.back().push_back(std::move(value));
}

// Shifts every later value down by count, then pops count values off the end, dropping blocks left
// empty. For example, with 10 values, erase(3, 2) moves values 5..9 to 3..7 and pops two.
void ValueStore::erase(size_t first, size_t count)
{
    const size_t n = size();
    for (size_t i = first; i + count < n; ++i)
        (*this)[i] = std::move((*this)[i + count]);
    for (size_t k = 0; k < count && !m_blocks.empty(); ++k) {
        m_blocks.back().pop_back();
        if (m_blocks.back().empty())
            m_blocks.pop_back();
    }
}

Dynaset::Dynaset(Connection &connection)
    : m_connection(connection)
    , m_db(connection.handle())
{ }

// The block-fetch statements and the cached inserts are prepared lazily and kept for the set's
// life, so they are finalized only here.
Dynaset::~Dynaset()
{
    for (sqlite3_stmt *s : m_blockFetch)
        sqlite3_finalize(s);
    for (auto &[columns, s] : m_inserts)
        sqlite3_finalize(s);
}

std::unique_ptr<Dynaset> Dynaset::open(Connection &connection, const QString &jetSql, Result *result)
{
    return open(connection, jetSql, result, nullptr);
}

// The set that open returns is dropped at once; only the result and the rows handed to sink
// matter.
Result Dynaset::readEach(Connection &connection, const QString &jetSql, const RowSink &sink)
{
    Result result = Result::success();
    open(connection, jetSql, &result, &sink);
    return result;
}

std::unique_ptr<Dynaset> Dynaset::open(
    Connection &connection, const QString &jetSql, Result *result, const RowSink *sink)
{
    *result = Result::success();
    if (!connection.isOpen()) {
        *result = Result::failure(QStringLiteral("データベースが開かれていません。"));
        return nullptr;
    }
    // Made with new because the constructor is private.
    std::unique_ptr<Dynaset> set(new Dynaset(connection));
    sqlite3 *db = set->m_db;
    QString sql;
    if (Result r = translateJetSql(jetSql, &sql); !r) {
        *result = r;
        return nullptr;
    }
    const QByteArray utf8 = sql.toUtf8();
    // The translated query is prepared unchanged first, to learn the column count, names, declared
    // types and origin tables before any key column is injected.
    Statement probe;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &probe.stmt, nullptr) != SQLITE_OK
        || !probe.stmt) {
        *result
            = Result::failure(probe.stmt ? connection.lastError() : QStringLiteral("SQL 文がありません。"));
        // A null statement with an OK code means the text held no statement at all; with an error
        // code, the engine's own error is reported.
        if (!probe.stmt && sqlite3_errcode(db) != SQLITE_OK)
            *result = engineFailure(connection);
        return nullptr;
    }
    const int columns = sqlite3_column_count(probe.stmt);
    // A statement with no result columns, such as an UPDATE, cannot be a set.
    if (columns == 0) {
        *result = Result::failure(QStringLiteral("選択クエリではありません。"));
        return nullptr;
    }

    const QueryShape shape = analyseQuery(sql);
    std::vector<QString> origins(static_cast<size_t>(columns));
    std::vector<std::optional<FieldType>> declared(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        FieldMeta meta;
        meta.name = trimmedName(sqlite3_column_name(probe.stmt, c));
        const char *table = sqlite3_column_table_name(probe.stmt, c);
        const char *decl = sqlite3_column_decltype(probe.stmt, c);
        int size = 0;
        declared[size_t(c)] = fieldTypeOfDeclared(decl, &size);
        if (!declared[size_t(c)])
            declared[size_t(c)] = typeByAffinity(decl);
        meta.size = size;
        // A column gets an origin only when SQLite names its table, the query is not grouped, and
        // the SELECT position is known. Grouped rows stand for many table rows, so they have no
        // single key. Each origin table enters m_tables once, compared without case, in order of
        // first appearance.
        if (table && !shape.grouped && shape.afterSelect >= 0) {
            origins[size_t(c)] = QString::fromUtf8(table);
            meta.column = QString::fromUtf8(sqlite3_column_origin_name(probe.stmt, c));
            if (!set->m_tables.contains(origins[size_t(c)], Qt::CaseInsensitive))
                set->m_tables.append(origins[size_t(c)]);
        }
        set->m_fields.push_back(meta);
    }

    // The row key of every table a column comes from goes in front of the
    // caller's columns.
    Statement rows;
    // A sink, or a live ReadOnce, means no keys are kept: every value is taken during the one
    // pass, and the set cannot be updated.
    const bool once = sink || ReadOnce::active();
    std::vector<bool> isTableColumn(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        isTableColumn[size_t(c)] = !origins[size_t(c)].isEmpty();
    if (once)
        set->m_tables.clear();
    if (!set->m_tables.isEmpty()) {
        QString keys;
        for (const QString &t : std::as_const(set->m_tables))
            keys += quoteIdentifier(t) + QStringLiteral(".rowid,");
        // The key columns go in right after SELECT. With tables T and U, each row then starts with
        // T's rowid and U's rowid, and the caller's column c is read at 2 + c.
        const QByteArray injected
            = (sql.left(shape.afterSelect) + u' ' + keys + sql.mid(shape.afterSelect)).toUtf8();
        if (sqlite3_prepare_v2(db, injected.constData(), int(injected.size()), &rows.stmt, nullptr)
            != SQLITE_OK) {
            // Tables under other names (aliases): the rows are read once, as values.
            sqlite3_finalize(rows.stmt);
            rows.stmt = nullptr;
            set->m_tables.clear();
        }
    }
    // With no keys, the probe statement becomes the one stepped, and the empty rows statement is
    // left for the probe's destructor. Clearing origins makes every column a computed one.
    if (set->m_tables.isEmpty()) {
        std::swap(rows.stmt, probe.stmt);
        std::fill(origins.begin(), origins.end(), QString());
    }
    const int k = int(set->m_tables.size());
    set->m_tableFields.resize(size_t(k));
    std::vector<bool> typeKnown(size_t(columns), false);
    // Table columns get the index of their table as source and no computed slot; every other
    // column gets the next computed slot, 0, 1, 2, and so on.
    for (int c = 0; c < columns; ++c) {
        FieldMeta &meta = set->m_fields[size_t(c)];
        if (!origins[size_t(c)].isEmpty()) {
            for (qsizetype t = 0; t < set->m_tables.size(); ++t) {
                if (set->m_tables[t].compare(origins[size_t(c)], Qt::CaseInsensitive) == 0)
                    meta.source = int(t);
            }
            set->m_tableFields[size_t(meta.source)].push_back(c);
            set->m_computedSlot.push_back(-1);
        } else {
            meta.column.clear();
            set->m_computedSlot.push_back(set->m_computedCount++);
        }
        if (declared[size_t(c)]) {
            meta.type = *declared[size_t(c)];
            typeKnown[size_t(c)] = true;
        } else if (once && isTableColumn[size_t(c)]) {
            typeKnown[size_t(c)] = true; // as read from its table: a text
        }
    }

    int rc;
    std::vector<Variant> row;
    std::unique_ptr<ShortTexts> shortTexts;
    if (sink)
        shortTexts = std::make_unique<ShortTexts>();
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
        if (sink) {
            // Read once, every column a value of its own (no table keys).
            row.clear();
            for (int c = 0; c < columns; ++c) {
                // The type comes from the column's first non-null value; NULLs before it were read
                // with the type known so far.
                if (!typeKnown[size_t(c)] && sqlite3_column_type(rows.stmt, c) != SQLITE_NULL) {
                    set->m_fields[size_t(c)].type = fieldTypeOfValue(rows.stmt, c);
                    typeKnown[size_t(c)] = true;
                }
                row.push_back(shortTexts->read(rows.stmt, c, set->m_fields[size_t(c)].type));
            }
            // A false answer stops the read. rc is set to DONE so that stopping early is not taken
            // for an engine failure.
            if (!(*sink)(row)) {
                rc = SQLITE_DONE;
                break;
            }
            continue;
        }
        // Keys are stored row by row, row r and table t at r * k + t, the layout key() reads.
        for (int t = 0; t < k; ++t) {
            set->m_keys.push_back(sqlite3_column_type(rows.stmt, t) == SQLITE_NULL
                    ? NoKey
                    : sqlite3_column_int64(rows.stmt, t));
        }
        // Only computed columns are kept here; table columns are read later by readBlock, at their
        // place k + c in the injected result.
        for (int c = 0; c < columns; ++c) {
            if (set->m_computedSlot[size_t(c)] < 0)
                continue;
            const int col = k + c;
            if (!typeKnown[size_t(c)] && sqlite3_column_type(rows.stmt, col) != SQLITE_NULL) {
                set->m_fields[size_t(c)].type = fieldTypeOfValue(rows.stmt, col);
                typeKnown[size_t(c)] = true;
            }
            set->m_computed.push_back(readColumn(rows.stmt, col, set->m_fields[size_t(c)].type));
        }
        ++set->m_rowCount;
    }
    // Any step result but DONE is an engine failure, and the half-read set is discarded.
    if (rc != SQLITE_DONE) {
        *result = engineFailure(connection);
        return nullptr;
    }
    // Only a set over exactly one keyed table, from a one-table query, may add or delete rows. Its
    // inserts and deletes target m_tables[0].
    set->m_appendable = k == 1 && shape.singleTable;
    // One empty statement slot per table, prepared on the table's first readBlock.
    set->m_blockFetch.assign(size_t(k), nullptr);
    // The first row is current at once; for an empty set, position 0 is both BOF and EOF.
    set->m_pos = 0;
    return set;
}

// For duplicate names the first field wins; an unknown name gives -1.
int Dynaset::fieldIndex(const QString &name) const
{
    QString n = name;
    while (n.endsWith(u' '))
        n.chop(1);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Clamps to -1 (BOF) through the row count (EOF); with 5 rows, 9 becomes 5. Any AddNew or Edit in
// progress is abandoned, the deleted mark is cleared, and the cached row is dropped.
Result Dynaset::setPosition(long pos)
{
    m_mode = Mode::None;
    m_currentDeleted = false;
    m_pos = std::clamp(pos, -1L, long(m_rowCount));
    invalidate();
    return Result::success();
}

Result Dynaset::moveFirst()
{
    if (m_rowCount == 0)
        return noCurrentRecord();
    return setPosition(0);
}

Result Dynaset::moveLast()
{
    if (m_rowCount == 0)
        return noCurrentRecord();
    return setPosition(long(m_rowCount) - 1);
}

Result Dynaset::moveNext()
{
    if (isEOF())
        return noCurrentRecord();
    // After a delete the next row has already moved into this place.
    return setPosition(m_currentDeleted ? m_pos : m_pos + 1);
}

Result Dynaset::movePrevious()
{
    if (isBOF())
        return noCurrentRecord();
    return setPosition(m_pos - 1);
}

// Also allowed just after a delete, while the position still lies within the rows.
Result Dynaset::move(long rows)
{
    if (!hasCurrent() && !(m_currentDeleted && !isEOF() && !isBOF()))
        return noCurrentRecord();
    long target = m_pos + rows;
    // After a delete the later rows have moved up one place. At position 3, move(1) stays at 3,
    // which now holds the row that followed the deleted one; backward moves need no change.
    if (m_currentDeleted && rows > 0)
        --target;
    return setPosition(target);
}

// Only a set with one keyed table can search. The criteria run as a WHERE against that table to
// collect the matching rowids; the set's own rows are then walked in the set's order, comparing
// each row's key.
Result Dynaset::find(FindType type, const QString &jetCriteria, bool *found)
{
    *found = false;
    if (m_tables.size() != 1)
        return Result::failure(QStringLiteral("このレコードセットでは検索できません。"));
    QString criteria;
    if (Result r = translateJetSql(jetCriteria, &criteria); !r)
        return r;
    const QByteArray sql = (QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(m_tables[0])
        + QStringLiteral(" WHERE (") + criteria + u')')
                               .toUtf8();
    Statement s;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &s.stmt, nullptr) != SQLITE_OK)
        return engineFailure(m_connection);
    // Not Qt's set: its insertion is declared noexcept yet allocates.
    std::unordered_set<std::int64_t> matching;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW)
        matching.insert(sqlite3_column_int64(s.stmt, 0));
    if (rc != SQLITE_DONE)
        return engineFailure(m_connection);

    const long n = long(m_rowCount);
    long from = 0, step = 1;
    switch (type) {
    case FindType::First:
        from = 0;
        break;
    case FindType::Last:
        from = n - 1;
        step = -1;
        break;
    case FindType::Next:
        from = m_currentDeleted ? m_pos : m_pos + 1;
        break;
    case FindType::Previous:
        from = m_pos - 1;
        step = -1;
        break;
    }
    // A start below zero runs no step: Previous at position 0 starts at -1, so found stays false
    // and the position is kept. Next at the last row starts at n and likewise finds nothing.
    for (long row = std::max(from, -1L); row >= 0 && row < n; row += step) {
        if (matching.contains(key(size_t(row), 0))) {
            *found = true;
            return setPosition(row);
        }
    }
    return Result::success();
}

namespace {
// Rows read per block, and the number of parameters in each block statement.
constexpr long BlockRows = 256;
}

// Reads rows first .. first + rows - 1, at most 256, from each keyed table with one cached
// statement, then copies in the computed values. m_blockStart stays -1 until the end, so a failed
// read leaves no block to reuse.
Result Dynaset::readBlock(long first)
{
    const long rows = std::min<long>(BlockRows, long(m_rowCount) - first);
    const size_t fields = m_fields.size();
    // Every cell is written below; the old values are overwritten in place.
    m_block.resize(size_t(rows) * fields);
    m_blockMissing.assign(size_t(rows), 0);
    m_blockStart = -1;
    for (int t = 0; t < int(m_tables.size()); ++t) {
        const std::vector<int> &tableFields = m_tableFields[size_t(t)];
        sqlite3_stmt *&stmt = m_blockFetch[size_t(t)];
        if (!stmt) {
            QString columns = QStringLiteral("rowid");
            for (int f : tableFields)
                columns += u',' + quoteIdentifier(m_fields[size_t(f)].column);
            QString params;
            // Numbered parameters, "?1,?2,...,?256"; rows past the end of the set are bound NULL,
            // and NULL matches no rowid.
            for (long p = 1; p <= BlockRows; ++p)
                params += (p > 1 ? QStringLiteral(",?") : QStringLiteral("?")) + QString::number(p);
            const QByteArray sql = (QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ")
                + quoteIdentifier(m_tables[t]) + QStringLiteral(" WHERE rowid IN (") + params + u')')
                                       .toUtf8();
            if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                stmt = nullptr;
                return engineFailure(m_connection);
            }
        }
        for (long r = 0; r < BlockRows; ++r) {
            const std::int64_t k = r < rows ? key(size_t(first + r), t) : NoKey;
            if (k == NoKey) {
                sqlite3_bind_null(stmt, int(r) + 1);
                continue;
            }
            sqlite3_bind_int64(stmt, int(r) + 1, k);
        }
        // The row of a key may stand in several places (joins); fill each.
        std::vector<std::pair<std::int64_t, long>> rowsOf;
        rowsOf.reserve(size_t(rows));
        std::vector<char> missing(size_t(rows), 0);
        for (long r = 0; r < rows; ++r) {
            const std::int64_t k = key(size_t(first + r), t);
            if (k != NoKey) {
                rowsOf.emplace_back(k, r);
                missing[size_t(r)] = 1; // until its row comes back
            }
        }
        // Sorted by key and then by row, so a lower_bound with row -1 finds a key's first place.
        // Key 7 at rows 2 and 5 gives (7,2) and (7,5), both filled from one result row.
        std::sort(rowsOf.begin(), rowsOf.end());
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const std::int64_t id = sqlite3_column_int64(stmt, 0);
            auto it = std::lower_bound(rowsOf.begin(), rowsOf.end(), std::make_pair(id, long(-1)));
            for (; it != rowsOf.end() && it->first == id; ++it) {
                const size_t base = size_t(it->second) * fields;
                for (size_t j = 0; j < tableFields.size(); ++j)
                    m_block[base + size_t(tableFields[j])]
                        = readColumn(stmt, int(j) + 1, m_fields[size_t(tableFields[j])].type);
                missing[size_t(it->second)] = 0;
            }
        }
        // A row whose key did not come back, meaning it was deleted elsewhere, or whose key is
        // NoKey gets nulls for this table's fields. Only the former marks the row missing.
        for (long r = 0; r < rows; ++r) {
            if (missing[size_t(r)] || key(size_t(first + r), t) == NoKey) {
                for (int f : tableFields)
                    m_block[size_t(r) * fields + size_t(f)] = Variant::null();
            }
            m_blockMissing[size_t(r)] |= missing[size_t(r)];
        }
        const Result failed = rc == SQLITE_DONE ? Result::success() : engineFailure(m_connection);
        // Reset before any return, so the cached statement can be bound again for the next block.
        sqlite3_reset(stmt);
        if (!failed)
            return failed;
    }
    if (m_computedCount > 0) {
        for (long r = 0; r < rows; ++r) {
            for (size_t f = 0; f < fields; ++f) {
                const int slot = m_computedSlot[f];
                if (slot >= 0)
                    m_block[size_t(r) * fields + f]
                        = m_computed[size_t(first + r) * size_t(m_computedCount) + size_t(slot)];
            }
        }
    }
    m_blockStart = first;
    m_blockRows = rows;
    // fetchCurrent compares this with writeGeneration() to tell whether a write has made the block
    // stale.
    m_blockGeneration = writeGeneration();
    return Result::success();
}

Result Dynaset::fetchCurrent()
{
    if (!hasCurrent())
        return noCurrentRecord();
    // The block is reused while the row lies inside it and nothing has been written since it was
    // read.
    const bool inBlock = m_blockStart >= 0 && m_pos >= m_blockStart && m_pos < m_blockStart + m_blockRows
        && m_blockGeneration == writeGeneration();
    if (!inBlock) {
        // A block starts at the current row, so moving forward reuses it for up to 255 more rows.
        if (Result r = readBlock(m_pos); !r)
            return r;
    }
    const size_t r = size_t(m_pos - m_blockStart);
    // A row deleted elsewhere has no values; the cache stays invalid, so the next read tries
    // again.
    if (m_blockMissing[r])
        return Result::failure(QStringLiteral("レコードは削除されています。"));
    m_cacheRow = r;
    m_cacheValid = true;
    return Result::success();
}

Result Dynaset::value(int index, Variant *out)
{
    const Variant *stored = nullptr;
    Result r = valueRef(index, &stored);
    if (r)
        *out = *stored;
    return r;
}

Result Dynaset::valueRef(int index, const Variant **out)
{
    if (index < 0 || index >= fieldCount())
        return Result::failure(QStringLiteral("このコレクションには項目がありません。"));
    // A set with no keys kept every value in m_computed, where every field has a computed slot
    // equal to its index.
    if (m_tables.isEmpty()) {
        // Every value was read at open, in field order, and no row can be
        // added or deleted: they are handed out where they are, not copied
        // into a block first.
        if (!hasCurrent())
            return noCurrentRecord();
        *out = &m_computed[size_t(m_pos) * size_t(m_computedCount) + size_t(index)];
        return Result::success();
    }
    // The cache stays valid until a move, update or delete calls invalidate.
    if (!m_cacheValid) {
        if (Result r = fetchCurrent(); !r)
            return r;
    }
    *out = &m_block[m_cacheRow * m_fields.size() + size_t(index)];
    return Result::success();
}

// Needs no current row; every field starts as not given.
Result Dynaset::addNew()
{
    if (!m_appendable)
        return notUpdatable();
    m_mode = Mode::Adding;
    m_pending.assign(m_fields.size(), std::nullopt);
    return Result::success();
}

Result Dynaset::edit()
{
    if (!canUpdate())
        return notUpdatable();
    if (!hasCurrent())
        return noCurrentRecord();
    m_mode = Mode::Editing;
    m_pending.assign(m_fields.size(), std::nullopt);
    return Result::success();
}

// Only fields read from a table can be set. The value is converted to the field's type and size,
// and a failure names the field.
Result Dynaset::setValue(int index, const Variant &value)
{
    if (m_mode == Mode::None)
        return Result::failure(QStringLiteral("AddNew または Edit が実行されていません。"));
    if (index < 0 || index >= fieldCount())
        return Result::failure(QStringLiteral("このコレクションには項目がありません。"));
    const FieldMeta &meta = m_fields[size_t(index)];
    if (meta.source < 0)
        return Result::failure(QStringLiteral("フィールド '%1' は更新できません。").arg(meta.name));
    Cell cell;
    if (Result r = toCell(value, meta.type, meta.size, &cell); !r)
        return Result::failure(QStringLiteral("%1 (%2)").arg(r.text(), meta.name));
    m_pending[size_t(index)] = cell;
    return Result::success();
}

Result Dynaset::update()
{
    if (m_mode == Mode::None)
        return Result::failure(QStringLiteral("AddNew または Edit が実行されていません。"));
    // The fields given form a key of '0' and '1' characters: with 5 fields of which 1 and 3 are
    // given, "01010".
    if (m_mode == Mode::Adding) {
        // Rows appended one after another give the same fields mostly: the
        // statement for a set of fields is made once.
        QByteArray given(qsizetype(m_fields.size()), '0');
        std::vector<const Cell *> cells;
        for (size_t f = 0; f < m_fields.size(); ++f) {
            if (m_pending[f]) {
                given[qsizetype(f)] = '1';
                cells.push_back(&*m_pending[f]);
            }
        }
        sqlite3_stmt *&insert = m_inserts[given];
        if (!insert) {
            QString names, params;
            for (size_t f = 0; f < m_fields.size(); ++f) {
                if (!m_pending[f])
                    continue;
                names += (names.isEmpty() ? QString() : QStringLiteral(","))
                    + quoteIdentifier(m_fields[f].column);
                params += (params.isEmpty() ? QString() : QStringLiteral(",")) + u'?';
            }
            const QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(m_tables[0])
                + (cells.empty() ? QStringLiteral(" DEFAULT VALUES")
                                 : QStringLiteral(" (%1) VALUES (%2)").arg(names, params));
            const QByteArray utf8 = sql.toUtf8();
            if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &insert, nullptr) != SQLITE_OK) {
                sqlite3_finalize(insert);
                // The map entry made by operator[] is removed, so the next call prepares again
                // instead of using a null statement.
                m_inserts.erase(given);
                return engineFailure(m_connection);
            }
        }
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        for (size_t i = 0; i < cells.size(); ++i)
            bindCell(insert, int(i) + 1, *cells[i]);
        // Marked before the step, so even a failed write makes any cached block stale.
        noteWrite();
        if (sqlite3_step(insert) != SQLITE_DONE) {
            Result failed = engineFailure(m_connection);
            sqlite3_reset(insert);
            return failed;
        }
        sqlite3_reset(insert);
        // The new row goes to the end of the set under its new rowid, with null computed values.
        m_keys.push_back(sqlite3_last_insert_rowid(m_db));
        for (int c = 0; c < m_computedCount; ++c)
            m_computed.push_back(Variant::null());
        ++m_rowCount;
        m_mode = Mode::None;
        invalidate();
        return Result::success();
    }

    noteWrite();
    const int tables = int(m_tables.size());
    // A transaction is opened only when fields of more than one table change, so that a failure in
    // a later table rolls back the earlier ones.
    const bool several = std::count_if(m_tableFields.begin(), m_tableFields.end(),
                             [&](const std::vector<int> &fs) {
                                 return std::any_of(fs.begin(), fs.end(),
                                     [&](int f) { return m_pending[size_t(f)].has_value(); });
                             })
        > 1;
    if (several) {
        if (Result r = m_connection.begin(); !r)
            return r;
    }
    for (int t = 0; t < tables; ++t) {
        QString sets;
        std::vector<int> changed;
        for (int f : m_tableFields[size_t(t)]) {
            if (!m_pending[size_t(f)])
                continue;
            sets += (sets.isEmpty() ? QString() : QStringLiteral(","))
                + quoteIdentifier(m_fields[size_t(f)].column) + QStringLiteral("=?");
            changed.push_back(f);
        }
        if (changed.empty())
            continue;
        const std::int64_t k = key(size_t(m_pos), t);
        auto fail = [&](Result r) {
            if (several)
                m_connection.rollback();
            return r;
        };
        // A row with no row in this table, from an outer join, has nothing to update.
        if (k == NoKey)
            return fail(notUpdatable());
        const QByteArray sql = (QStringLiteral("UPDATE ") + quoteIdentifier(m_tables[t])
            + QStringLiteral(" SET ") + sets + QStringLiteral(" WHERE rowid=?"))
                                   .toUtf8();
        Statement s;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &s.stmt, nullptr) != SQLITE_OK)
            return fail(engineFailure(m_connection));
        for (size_t i = 0; i < changed.size(); ++i)
            bindCell(s.stmt, int(i) + 1, *m_pending[size_t(changed[i])]);
        sqlite3_bind_int64(s.stmt, int(changed.size()) + 1, k);
        if (sqlite3_step(s.stmt) != SQLITE_DONE)
            return fail(engineFailure(m_connection));
        // A new value of the table's integer key moves the row's key with it.
        for (int f : changed) {
            int pk = 0, autoinc = 0, notNull = 0;
            const char *decl = nullptr, *coll = nullptr;
            const QByteArray table = m_tables[t].toUtf8(), column = m_fields[size_t(f)].column.toUtf8();
            const Cell &cell = *m_pending[size_t(f)];
            // Only a column declared INTEGER PRIMARY KEY and set to an integer can change the
            // rowid. If the old key is then gone, the stored key takes the new value: setting id
            // to 9 on the row with key 5 leaves no rowid 5, so the key becomes 9.
            if (sqlite3_table_column_metadata(m_db, nullptr, table.constData(), column.constData(), &decl,
                    &coll, &notNull, &pk, &autoinc)
                    == SQLITE_OK
                && pk && cell.kind == Cell::Int && decl && qstricmp(decl, "INTEGER") == 0) {
                Statement check;
                const QByteArray q = (QStringLiteral("SELECT 1 FROM ") + quoteIdentifier(m_tables[t])
                    + QStringLiteral(" WHERE rowid=?1"))
                                         .toUtf8();
                if (sqlite3_prepare_v2(m_db, q.constData(), int(q.size()), &check.stmt, nullptr)
                    == SQLITE_OK) {
                    sqlite3_bind_int64(check.stmt, 1, k);
                    if (sqlite3_step(check.stmt) != SQLITE_ROW)
                        m_keys[size_t(m_pos) * size_t(tables) + size_t(t)] = cell.i;
                }
            }
        }
    }
    if (several) {
        if (Result r = m_connection.commit(); !r)
            return r;
    }
    m_mode = Mode::None;
    invalidate();
    return Result::success();
}

// Only the mode is reset; the staged cells are replaced by the next AddNew or Edit.
void Dynaset::cancelUpdate()
{
    m_mode = Mode::None;
}

// Allowed only on an appendable set, so there is one key per row, at m_keys[m_pos].
Result Dynaset::deleteCurrent()
{
    if (!m_appendable)
        return notUpdatable();
    if (!hasCurrent())
        return noCurrentRecord();
    const QByteArray sql
        = (QStringLiteral("DELETE FROM ") + quoteIdentifier(m_tables[0]) + QStringLiteral(" WHERE rowid=?1"))
              .toUtf8();
    Statement s;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &s.stmt, nullptr) != SQLITE_OK)
        return engineFailure(m_connection);
    sqlite3_bind_int64(s.stmt, 1, key(size_t(m_pos), 0));
    noteWrite();
    if (sqlite3_step(s.stmt) != SQLITE_DONE)
        return engineFailure(m_connection);
    // The position is kept, so it now names the next row. The deleted mark makes hasCurrent false
    // until a move, and moveNext then stays in place.
    m_keys.erase(m_keys.begin() + m_pos);
    if (m_computedCount > 0) {
        m_computed.erase(size_t(m_pos) * size_t(m_computedCount), size_t(m_computedCount));
    }
    --m_rowCount;
    m_mode = Mode::None;
    m_currentDeleted = true;
    invalidate();
    return Result::success();
}

} // namespace hrb::dao

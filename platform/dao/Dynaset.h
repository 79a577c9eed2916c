#pragma once

#include "platform/dao/Result.h"
#include "platform/dao/Storage.h"
#include "platform/dao/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hrb::dao {

class Connection;

struct FieldMeta
{
    QString name;
    FieldType type = FieldType::Text;
    long size = 0;
    int source = -1; // index of the table it is read from; -1: computed at open
    QString column; // its column in that table
};

// While one lives, the sets opened read every value as their rows are found,
// in the one pass over the query, instead of again from the tables when a
// row becomes current: for a reader that writes nothing while it reads them.
// Such sets are read-only.
class ReadOnce final
{
public:
    ReadOnce();
    ~ReadOnce();
    ReadOnce(const ReadOnce &) = delete;
    ReadOnce &operator=(const ReadOnce &) = delete;
    static bool active();
};

// Values appended row by row and never moved once stored: a list of 10,000
// records read in one pass grew one array through a dozen copies, each into
// fresh memory. Every block but the last holds BlockSize values.
class ValueStore final
{
public:
    size_t size() const
    {
        return m_blocks.empty() ? 0 : (m_blocks.size() - 1) * BlockSize + m_blocks.back().size();
    }
    Variant &operator[](size_t i) { return m_blocks[i / BlockSize][i % BlockSize]; }
    const Variant &operator[](size_t i) const { return m_blocks[i / BlockSize][i % BlockSize]; }
    void push_back(Variant &&value);
    // Removes count values from first on; the later ones move up.
    void erase(size_t first, size_t count);

private:
    static constexpr size_t BlockSize = 4096;
    std::vector<std::vector<Variant>> m_blocks;
};

// Find directions, numbered as the callers number them.
enum class FindType : long { Next = 1, Previous = 2, First = 3, Last = 4 };

// The rows of one SELECT. Which rows belong is fixed when it opens (the key
// of each table a column comes from); their values are read from the tables
// whenever a row becomes current, so changes made elsewhere show. Rows added
// through the set go to its end; rows deleted through it leave it. Columns
// computed by the query keep the value they had at open.
class Dynaset final
{
public:
    ~Dynaset();
    Dynaset(const Dynaset &) = delete;
    Dynaset &operator=(const Dynaset &) = delete;

    static std::unique_ptr<Dynaset> open(Connection &connection, const QString &jetSql, Result *result);
    // The rows of a SELECT handed to sink one by one as the one pass over
    // the query finds them, each row's values in column order; nothing is
    // kept, nothing may be written meanwhile. Ends early when sink answers
    // false. An exception of sink ends the read and passes on. The sink may
    // take the row's values (its texts); the row is made anew for the next.
    using RowSink = std::function<bool(std::vector<Variant> &row)>;
    static Result readEach(Connection &connection, const QString &jetSql, const RowSink &sink);

    int fieldCount() const { return int(m_fields.size()); }
    const FieldMeta &field(int index) const { return m_fields[size_t(index)]; }
    // Case-insensitive; trailing blanks of the name are not significant.
    int fieldIndex(const QString &name) const;

    long recordCount() const { return long(m_rowCount); }
    bool isBOF() const { return m_rowCount == 0 || m_pos < 0; }
    bool isEOF() const { return m_rowCount == 0 || m_pos >= long(m_rowCount); }
    long position() const { return m_pos; }
    sqlite3 *handle() const { return m_db; }

    Result moveFirst();
    Result moveLast();
    Result moveNext();
    Result movePrevious();
    Result move(long rows);
    // 1 found (now current), 0 none (position kept).
    Result find(FindType type, const QString &jetCriteria, bool *found);

    Result value(int index, Variant *out);
    // The same without a copy; valid until the set moves or changes.
    Result valueRef(int index, const Variant **out);

    bool canAppend() const { return m_appendable; }
    bool canUpdate() const { return !m_tables.isEmpty(); }
    Result addNew();
    Result edit();
    Result setValue(int index, const Variant &value);
    Result update();
    void cancelUpdate();
    Result deleteCurrent();

private:
    Dynaset(Connection &connection);
    static std::unique_ptr<Dynaset> open(
        Connection &connection, const QString &jetSql, Result *result, const RowSink *sink);
    bool hasCurrent() const { return !m_currentDeleted && !isBOF() && !isEOF(); }
    std::int64_t key(size_t row, int table) const
    {
        return m_keys[row * size_t(m_tables.size()) + size_t(table)];
    }
    Result fetchCurrent();
    void invalidate() { m_cacheValid = false; }
    Result setPosition(long pos);

    Connection &m_connection;
    sqlite3 *m_db = nullptr;
    std::vector<FieldMeta> m_fields;
    QStringList m_tables; // tables whose row keys the set holds
    std::vector<int> m_computedSlot; // per field: slot in m_computed, or -1
    int m_computedCount = 0;
    bool m_appendable = false;

    std::vector<std::int64_t> m_keys; // rows x tables
    ValueStore m_computed; // rows x computed columns
    size_t m_rowCount = 0;
    long m_pos = 0;
    bool m_currentDeleted = false;

    std::vector<std::vector<int>> m_tableFields; // per table: the fields read from it
    size_t m_cacheRow = 0; // the current row's place in the block
    bool m_cacheValid = false;

    // Rows read ahead from the tables in one read, valid until the next write.
    Result readBlock(long first);
    std::vector<sqlite3_stmt *> m_blockFetch; // per table, lazily prepared
    long m_blockStart = -1;
    long m_blockRows = 0;
    std::uint64_t m_blockGeneration = 0;
    std::vector<Variant> m_block; // rows x fields
    std::vector<char> m_blockMissing; // row deleted elsewhere

    std::map<QByteArray, sqlite3_stmt *> m_inserts; // per set of fields given ('1' each)

    enum class Mode { None, Adding, Editing } m_mode = Mode::None;
    std::vector<std::optional<Cell>> m_pending;
};

} // namespace hrb::dao

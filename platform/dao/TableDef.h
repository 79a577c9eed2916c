#pragma once

#include "platform/dao/Result.h"
#include "platform/dao/Variant.h"

#include <QList>
#include <QString>

namespace hrb::dao {

class Connection;

// Field attribute bit: the engine numbers the field.
constexpr long AutoIncrementField = 0x10;

struct FieldInfo
{
    QString name;
    short type = 0;
    long size = 0;
    long attributes = 0;
    long ordinalPosition = 0;
    bool required = false;
    bool allowZeroLength = false;
    long collatingOrder = 0;
    QString foreignName, sourceField, sourceTable, validationRule, validationText, defaultValue;
};

struct IndexField
{
    QString name;
    bool descending = false;
};

struct IndexInfo
{
    QString name;
    QList<IndexField> fields;
    bool primary = false;
    bool unique = false;
    bool required = false;
    bool ignoreNulls = false;
};

// A table being defined: fields and indexes collected in memory and written
// as one CREATE TABLE (with its indexes) when appended. Names are quoted, the
// trailing blanks of field names dropped; a primary index becomes the
// table's key, so its name clashes with nothing.
class TableDef final
{
public:
    void start(const QString &name);
    bool isOpen() const { return m_open; }
    void close() { m_open = false; }
    const QString &name() const { return m_name; }

    Result addField(const FieldInfo &field);
    Result addIndex(const IndexInfo &index);
    Result removeField(const QString &name);
    Result removeField(int index);
    Result removeIndex(const QString &name);
    Result removeIndex(int index);
    // Opens the definition of an existing table (its fields, read back).
    Result openExisting(Connection &connection, const QString &name);

    // The statements AddTable runs.
    Result ddl(QStringList *statements) const;
    Result append(Connection &connection);

private:
    // Removes a field or an index while the table is being defined.
    template<class Entry> Result removeEntry(QList<Entry> &list, int index);

    QString m_name;
    bool m_open = false;
    bool m_appended = false;
    QList<FieldInfo> m_fields;
    QList<IndexInfo> m_indexes;
};

// Whether the open file's schema holds nothing but what this layer writes:
// tables and indexes in the very form ddl() gives them, the key indexes the
// engine makes for their primary keys, and its own sqlite_sequence. Anything
// else (statistics, views, triggers, virtual tables, other forms) would let
// the file's own text steer the engine, so it is refused as Damaged, with
// the first entry found. Reads sqlite_master only.
Result checkSchema(Connection &connection);

} // namespace hrb::dao

/*
 * Collects a table's fields and indexes in memory, checks them and writes them as SQL, and checks
 * that a file's schema holds only what that SQL produces. start() or openExisting() opens a
 * definition. addField, addIndex and the removals edit it only while m_open is set and m_appended
 * is not. ddl() checks the whole set and renders one CREATE TABLE plus a CREATE INDEX for each
 * index that is not the primary one. append() runs those statements in one transaction.
 * checkSchema matches sqlite_master against patterns built from the same declaredType() strings,
 * so what ddl() writes and what the check accepts stay in step.
 */
#include "platform/dao/TableDef.h"

#include "platform/dao/Connection.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/Storage.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace hrb::dao {

namespace {

// Drops trailing spaces only, not tabs or leading blanks: "Amount  " becomes "Amount". Lookups
// trim the same way, so they find names stored by addField.
QString trimmedName(QString name)
{
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

Result notDefining()
{
    return Result::failure(QStringLiteral("テーブル定義が開かれていません。"));
}

// The position of the entry of that name (case aside), or -1.
template<class Entry> qsizetype indexOfName(const QList<Entry> &list, const QString &name)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

// Shared by both kinds of removal. It keeps the same open-and-not-appended rule as the adds, then
// checks the position's range.
template<class Entry> Result TableDef::removeEntry(QList<Entry> &list, int index)
{
    if (!m_open || m_appended)
        return notDefining();
    if (index < 0 || index >= list.size())
        return Result::failure(QStringLiteral("このコレクションには項目がありません。"));
    list.removeAt(index);
    return Result::success();
}

// Also clears m_appended, so the same object can define a new table after an earlier append.
void TableDef::start(const QString &name)
{
    m_name = name;
    m_open = true;
    m_appended = false;
    m_fields.clear();
    m_indexes.clear();
}

// The name is trimmed before it is checked. A name of only spaces becomes empty and is refused,
// and "Name" clashes with an existing "NAME ".
Result TableDef::addField(const FieldInfo &field)
{
    if (!m_open || m_appended)
        return notDefining();
    FieldInfo f = field;
    f.name = trimmedName(f.name);
    if (f.name.isEmpty())
        return Result::failure(QStringLiteral("フィールド名が正しくありません。"));
    if (!isValidFieldType(f.type))
        return Result::failure(QStringLiteral("フィールド '%1' のデータ型が正しくありません。").arg(f.name));
    for (const FieldInfo &existing : std::as_const(m_fields)) {
        if (existing.name.compare(f.name, Qt::CaseInsensitive) == 0)
            return Result::failure(QStringLiteral("フィールド '%1' は既に定義されています。").arg(f.name));
    }
    m_fields.append(f);
    return Result::success();
}

// Index field names are not checked here but in ddl(), so an index may be added before its fields.
// Index names are not trimmed. The loop refuses a second primary index, so at most one exists.
Result TableDef::addIndex(const IndexInfo &index)
{
    if (!m_open || m_appended)
        return notDefining();
    if (index.fields.isEmpty())
        return Result::failure(
            QStringLiteral("インデックス '%1' にフィールドがありません。").arg(index.name));
    for (const IndexInfo &existing : std::as_const(m_indexes)) {
        if (existing.name.compare(index.name, Qt::CaseInsensitive) == 0)
            return Result::failure(
                QStringLiteral("インデックス '%1' は既に定義されています。").arg(index.name));
        if (existing.primary && index.primary)
            return Result::failure(QStringLiteral("主キーは既に定義されています。"));
    }
    m_indexes.append(index);
    return Result::success();
}

// The lookup is trimmed to match how addField stored the name. The error text shows the name as it
// was given.
Result TableDef::removeField(const QString &name)
{
    const qsizetype i = indexOfName(m_fields, trimmedName(name));
    if (i < 0)
        return Result::failure(QStringLiteral("フィールド '%1' が見つかりません。").arg(name));
    return removeField(int(i));
}

Result TableDef::removeField(int index)
{
    return removeEntry(m_fields, index);
}

Result TableDef::removeIndex(const QString &name)
{
    const qsizetype i = indexOfName(m_indexes, name);
    if (i < 0)
        return Result::failure(QStringLiteral("インデックス '%1' が見つかりません。").arg(name));
    return removeIndex(int(i));
}

Result TableDef::removeIndex(int index)
{
    return removeEntry(m_indexes, index);
}

// start() clears the lists before the schema is read, so a failed prepare leaves an empty open
// definition. Only fields are read back; indexes and attributes stay empty.
Result TableDef::openExisting(Connection &connection, const QString &name)
{
    bool exists = false;
    if (Result r = connection.tableExists(name, &exists); !r)
        return r;
    if (!exists)
        return Result::failure(QStringLiteral("テーブル '%1' が見つかりません。").arg(name));
    start(name);
    // With m_appended set, every add, removal and ddl() fails with notDefining, so the definition
    // is read-only.
    m_appended = true; // an existing table is not defined again
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = (QStringLiteral("PRAGMA table_info(") + quoteIdentifier(name) + u')').toUtf8();
    if (sqlite3_prepare_v2(connection.handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return Result::failure(connection.lastError());
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        FieldInfo f;
        f.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        int size = 0;
        const auto type
            = fieldTypeOfDeclared(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)), &size);
        // A declared type this layer did not write is read as Memo.
        f.type = short(type ? *type : FieldType::Memo);
        f.size = size;
        m_fields.append(f);
    }
    sqlite3_finalize(stmt);
    return Result::success();
}

Result TableDef::ddl(QStringList *statements) const
{
    // Cleared first so a caller sees no statements after any failure.
    statements->clear();
    if (!m_open || m_appended)
        return notDefining();
    if (m_fields.isEmpty())
        return Result::failure(QStringLiteral("テーブル '%1' にフィールドがありません。").arg(m_name));
    // Index field names are trimmed here as field names were, so "Amount " in an index finds the
    // field "Amount".
    auto findField = [&](const QString &name) -> const FieldInfo * {
        for (const FieldInfo &f : m_fields) {
            if (f.name.compare(trimmedName(name), Qt::CaseInsensitive) == 0)
                return &f;
        }
        return nullptr;
    };
    for (const IndexInfo &index : m_indexes) {
        for (const IndexField &f : index.fields) {
            if (!findField(f.name))
                return Result::failure(QStringLiteral("インデックス '%1' のフィールド '%2' がありません。")
                                           .arg(index.name, f.name));
        }
    }
    const IndexInfo *primary = nullptr;
    for (const IndexInfo &index : m_indexes) {
        if (index.primary)
            primary = &index;
    }
    QStringList columns;
    bool keyInColumn = false;
    for (const FieldInfo &f : m_fields) {
        const bool autoIncrement = f.attributes & AutoIncrementField;
        // AUTOINCREMENT needs an integer key in the column itself. A Long field qualifies only
        // when there is no primary index, or the primary index has just this one field.
        // keyInColumn refuses a second such field. Example: field ID (Long, auto) with primary
        // index [ID] gives "ID" INTEGER PRIMARY KEY AUTOINCREMENT and no separate key clause. A
        // primary index on [ID, Date] fails.
        if (autoIncrement) {
            // Only a table's own integer key numbers itself, never reusing a number.
            const bool onlyKey = !primary
                || (primary->fields.size() == 1
                    && trimmedName(primary->fields[0].name).compare(f.name, Qt::CaseInsensitive) == 0);
            if (FieldType(f.type) != FieldType::Long || !onlyKey || keyInColumn)
                return Result::failure(
                    QStringLiteral("自動番号型のフィールド '%1' はテーブルの主キーでなければなりません。")
                        .arg(f.name));
            columns << quoteIdentifier(f.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            keyInColumn = true;
            continue;
        }
        columns << quoteIdentifier(f.name) + u' ' + declaredType(FieldType(f.type), f.size);
    }
    // A table-level key is added only when no column already carries it, so the key is never
    // declared twice.
    if (primary && !keyInColumn) {
        QStringList keys;
        for (const IndexField &f : primary->fields)
            keys << quoteIdentifier(f.name) + (f.descending ? QStringLiteral(" DESC") : QString());
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(u','));
    }
    statements->append(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(m_name), columns.join(u',')));
    for (const IndexInfo &index : m_indexes) {
        // The primary index is already written into CREATE TABLE.
        if (index.primary)
            continue;
        QStringList keys;
        for (const IndexField &f : index.fields)
            keys << quoteIdentifier(f.name) + (f.descending ? QStringLiteral(" DESC") : QString());
        // Index names are global in the file: the table's name goes in front.
        statements->append(
            QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                    quoteIdentifier(m_name + u'_' + index.name), quoteIdentifier(m_name), keys.join(u',')));
    }
    return Result::success();
}

Result TableDef::append(Connection &connection)
{
    QStringList statements;
    // Definition errors are reported before the connection is checked.
    if (Result r = ddl(&statements); !r)
        return r;
    if (!connection.isOpen())
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    if (Result r = connection.begin(); !r)
        return r;
    noteWrite();
    for (const QString &s : std::as_const(statements)) {
        char *message = nullptr;
        if (sqlite3_exec(connection.handle(), s.toUtf8().constData(), nullptr, nullptr, &message)
            != SQLITE_OK) {
            // The engine's own message is preferred. It was allocated by sqlite3_exec, so it is
            // released with sqlite3_free, which accepts null. The rollback leaves no table without
            // its indexes.
            const QString text = message ? QString::fromUtf8(message) : connection.lastError();
            sqlite3_free(message);
            connection.rollback();
            return Result::failure(text);
        }
    }
    if (Result r = connection.commit(); !r)
        return r;
    // Set only after commit, so a definition whose append failed can still be edited and appended
    // again.
    m_appended = true;
    return Result::success();
}

} // namespace hrb::dao

namespace hrb::dao {

namespace {

// The forms ddl() writes, built from the same declared types.
struct SchemaForms
{
    QRegularExpression table;
    QRegularExpression index;

    // For each valid type number, declaredType(t, 1) is escaped and its escaped "(1)" is widened
    // to any positive size. VARCHAR(1) thus matches VARCHAR(40). Types without a size pass through
    // unchanged.
    SchemaForms()
    {
        QStringList types;
        for (int t = 1; t <= 12; ++t) {
            if (isValidFieldType(t))
                types << QRegularExpression::escape(declaredType(FieldType(t), 1))
                             .replace(QStringLiteral("\\(1\\)"), QStringLiteral("\\([1-9][0-9]*\\)"));
        }
        // A double-quoted name in which a quote appears doubled.
        const QString ident = QStringLiteral("\"(?:[^\"]|\"\")+\"");
        const QString key = ident + QStringLiteral("(?: DESC)?");
        const QString keys = QStringLiteral("\\(%1(?:,%1)*\\)").arg(key);
        const QString col
            = QStringLiteral("%1 (?:INTEGER PRIMARY KEY AUTOINCREMENT|%2)").arg(ident, types.join(u'|'));
        // Anchored and without spaces after commas, mirroring ddl()'s join(u','). Any other layout
        // of the same table fails.
        table.setPattern(
            QStringLiteral("^CREATE TABLE (%1) \\(%2(?:,%2)*(?:,PRIMARY KEY %3)?\\)$").arg(ident, col, keys));
        index.setPattern(QStringLiteral("^CREATE (?:UNIQUE )?INDEX (%1) ON (%1) %2$").arg(ident, keys));
    }
};

// Strips the outer quotes and undoubles inner ones: "a""b" becomes a"b. The patterns guarantee at
// least two characters.
QString unquoted(QStringView quoted)
{
    return quoted.mid(1, quoted.size() - 2).toString().replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

struct SchemaEntry
{
    QString type, name, table, sql;
    // False when the sql column is NULL, which the engine uses for its own key indexes.
    bool hasSql = false;
};

// Only the form matters here: which tables a file holds depends on the genres
// used with it, and a table of a genre no longer installed is still data.
bool isOwnEntry(const SchemaEntry &e, const QStringList &ownTables, const SchemaForms &forms)
{
    if (e.type == u"table") {
        // The engine's counter table is accepted only with its exact text.
        if (e.name == u"sqlite_sequence")
            return e.table == e.name && e.sql == u"CREATE TABLE sqlite_sequence(name,seq)";
        const QRegularExpressionMatch m = forms.table.match(e.sql);
        // The quoted name in the SQL must be the entry's name and its own table, so SQL cannot
        // claim another table's name.
        if (!m.hasMatch() || unquoted(m.capturedView(1)) != e.name || e.table != e.name)
            return false;
        // One self-numbering key at most, as ddl() allows.
        return e.sql.count(QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")) <= 1;
    }
    // An index must belong to a table already accepted in the first pass.
    if (e.type != u"index" || !ownTables.contains(e.table))
        return false;
    // Key indexes the engine makes for a table-level PRIMARY KEY have no SQL and are named
    // sqlite_autoindex_<table>_<n>.
    if (!e.hasSql)
        return e.name.startsWith(QStringLiteral("sqlite_autoindex_") + e.table + u'_');
    const QRegularExpressionMatch m = forms.index.match(e.sql);
    return m.hasMatch() && unquoted(m.capturedView(1)) == e.name && unquoted(m.capturedView(2)) == e.table
        && e.name.startsWith(e.table + u'_');
}

} // namespace

Result checkSchema(Connection &connection)
{
    if (!connection.isOpen())
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    // Built once on first use; a function-local static is initialised once even with several
    // threads.
    static const SchemaForms forms;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(
            connection.handle(), "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &stmt, nullptr)
        != SQLITE_OK)
        return Result::failure(connection.lastError(), Damaged);
    auto text = [&](int col) {
        // The byte count is passed so the text is read at its stored length. A NULL column reads
        // as empty text.
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)), sqlite3_column_bytes(stmt, col));
    };
    QList<SchemaEntry> entries;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        entries.append({text(0), text(1), text(2), text(3), sqlite3_column_type(stmt, 3) != SQLITE_NULL});
    sqlite3_finalize(stmt);
    // A step ending in anything but SQLITE_DONE means rows were lost, so the file is reported
    // Damaged.
    if (rc != SQLITE_DONE)
        return Result::failure(connection.lastError(), Damaged);
    // Tables are gathered first because an index row may precede its table in sqlite_master.
    QStringList ownTables;
    for (const SchemaEntry &e : std::as_const(entries)) {
        if (e.type == u"table" && isOwnEntry(e, {}, forms))
            ownTables << e.name;
    }
    for (const SchemaEntry &e : std::as_const(entries)) {
        // The first unexpected entry stops the check and is named in the message.
        if (!isOwnEntry(e, ownTables, forms))
            return Result::failure(
                QStringLiteral("データファイルに想定外の定義があります: %1 %2").arg(e.type, e.name), Damaged);
    }
    return Result::success();
}

} // namespace hrb::dao

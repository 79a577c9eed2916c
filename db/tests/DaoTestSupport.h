#pragma once

#include "db/HrbDaoRecordSet.h"
#include "platform/testing/PageSize.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>

namespace hrb::test {

inline const char *const kPassword = "test-key-1";

struct FieldSpec
{
    const char *name;
    short type;
    long size;
    long attributes;
};

// Creates a table through the record set as the genre modules do: fields in
// order, a primary index "ID" on the given key fields.
inline bool createTable(CHrbDaoRecordSet &rs, const char *table, std::initializer_list<FieldSpec> fields,
    std::initializer_list<const char *> key = {"ID"})
{
    if (!rs.CreateTable(table))
        return false;
    for (const FieldSpec &f : fields) {
        if (!rs.CreateField(f.name, f.type, f.size, f.attributes))
            return false;
    }
    if (key.size() == 0)
        return rs.AddTable() && rs.CloseTable();
    CDaoIndexInfo index;
    index.name = QStringLiteral("ID");
    index.primary = true;
    for (const char *k : key)
        index.fields.append({QString::fromUtf8(k), false});
    return rs.CreateIndex(&index) && rs.AddTable() && rs.CloseTable();
}

// Whether the plain SQLite tool reads the file (the cipher tool given no key
// stands in where the plain one is not installed).
inline bool readableWithoutKey(const QString &file)
{
    QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        tool = QStringLiteral("sqlcipher");
    QProcess p;
    p.start(tool, {file, QStringLiteral("SELECT count(*) FROM sqlite_master;")});
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Each row of a query on file, made a text by `text`; "<failed>" when the
// file or the query does not open.
inline QStringList queryRows(const char *file, const char *key, const QString &sql,
    const std::function<QString(const QStringList &)> &text)
{
    CHrbDaoRecordSet db;
    if (!db.OpenDB(file, key) || !db.OpenRS(sql))
        return {QStringLiteral("<failed>")};
    QStringList out;
    long rows = 0;
    db.GetRecCount(&rows);
    for (long r = 0; r < rows; ++r) {
        QStringList values;
        db.GetRecValue(r, &values, 0);
        out.append(text(values));
    }
    db.CloseRS();
    db.CloseDB();
    return out;
}

inline QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

} // namespace hrb::test

#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

namespace hrb::test {

// Output of the sqlcipher tool reading file with the key, for pages of
// pageSize bytes.
inline QByteArray readWithKey(const QString &file, const char *key, const char *sql, int pageSize = 4096)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlcipher"), {file});
    tool.write(QByteArray("PRAGMA key='") + key
        + "';\nPRAGMA cipher_page_size=" + QByteArray::number(pageSize) + ";\n" + sql + "\n");
    tool.closeWriteChannel();
    tool.waitForFinished();
    return tool.readAllStandardOutput().trimmed();
}

// Writes a copy of an encrypted file of the program's 4 KB pages to target
// in pages of pageSize bytes, rows, schema and order tag alike, as an
// earlier build that left the engine's 1 KB default made it. The copy gets a
// salt of its own.
inline bool writeInPageSize(const QString &file, const QString &target, const char *key, int pageSize)
{
    const QByteArray order = readWithKey(file, key, "PRAGMA user_version;");
    QProcess tool;
    tool.start(QStringLiteral("sqlcipher"), {file});
    tool.write(QByteArray("PRAGMA key='") + key + "';\nPRAGMA cipher_page_size=4096;\nATTACH DATABASE '"
        + QFile::encodeName(target) + "' AS e KEY '" + key
        + "';\nPRAGMA e.cipher_page_size=" + QByteArray::number(pageSize)
        + ";\nSELECT sqlcipher_export('e');\nPRAGMA e.user_version=" + order + ";\nDETACH DATABASE e;\n");
    tool.closeWriteChannel();
    return tool.waitForFinished(120000) && tool.exitCode() == 0 && tool.readAllStandardError().isEmpty()
        && !order.isEmpty()
        && readWithKey(target, key, "PRAGMA page_size;", pageSize) == QByteArray::number(pageSize);
}

// The same in place of the file.
inline bool rewriteInPageSize(const QString &file, const char *key, int pageSize)
{
    const QString copy = file + QStringLiteral(".pages");
    QFile::remove(copy);
    return writeInPageSize(file, copy, key, pageSize) && QFile::remove(file) && QFile::rename(copy, file);
}

} // namespace hrb::test

#pragma once

#include "app/backup/LoginPasswordAccess.h"
#include "db/HrbDaoRecordSet.h"
#include "platform/files/FileOps.h"

#include <QString>
#include <QStringList>

#include <optional>

// Small data files for the backup, restore and password tests: a table T of
// names and the PASSWORD row, written through the record set as the
// program does.
namespace hrb::test {

inline const QString kKey = QStringLiteral("test-key-7");

inline QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

inline bool ensureTables(CHrbDaoRecordSet &rs)
{
    if (!rs.GetTableInfo("T")) {
        if (!rs.CreateTable("T") || !rs.CreateField("ID", 4, 0, 0x10) || !rs.CreateField("Name", 10, 20, 0))
            return false;
        CDaoIndexInfo index;
        index.name = QStringLiteral("ID");
        index.primary = true;
        index.fields.append({QStringLiteral("ID"), false});
        if (!rs.CreateIndex(&index) || !rs.AddTable() || !rs.CloseTable())
            return false;
    }
    // Every data file in use holds the table versions the genres keep.
    if (!rs.GetTableInfo("VERSIONMANAGE")) {
        if (!rs.CreateTable("VERSIONMANAGE") || !rs.CreateField("TableName", 10, 50, 0) || !rs.AddTable()
            || !rs.CloseTable())
            return false;
    }
    if (!rs.GetTableInfo("PASSWORD")) {
        if (!rs.CreateTable("PASSWORD") || !rs.CreateField("LoginPassword", 10, 50, 0) || !rs.AddTable()
            || !rs.CloseTable())
            return false;
    }
    return true;
}

// Appends rows named prefix0, prefix1, ... (creates the file when missing).
inline bool addRows(const QString &file, int rows, const QString &prefix = QStringLiteral("r"))
{
    CHrbDaoRecordSet rs;
    if (!rs.OpenDB(utf8(file).constData(), utf8(kKey).constData()) || !ensureTables(rs))
        return false;
    if (!rs.OpenRS(QStringLiteral("SELECT * FROM T")))
        return false;
    for (int i = 0; i < rows; ++i) {
        QStringList row {prefix + QString::number(i)};
        if (!rs.AddRecValue(&row, 0))
            return false;
    }
    return true;
}

// The names in T in order; nothing when the file cannot be read.
inline std::optional<QStringList> names(const QString &file)
{
    if (!files::exists(file))
        return std::nullopt;
    CHrbDaoRecordSet rs;
    if (!rs.OpenDB(utf8(file).constData(), utf8(kKey).constData()))
        return std::nullopt;
    if (!rs.OpenRS(QStringLiteral("SELECT Name FROM T ORDER BY ID")))
        return std::nullopt;
    QStringList column;
    long count = 0;
    if (!rs.GetRecCount(&count))
        return std::nullopt;
    if (count > 0 && !rs.GetRecValue(0, &column, 0))
        return std::nullopt;
    return column;
}

// A stand-in for the password table, keeping the row as typed: the real
// table keeps a hash, which these tests do not need to see.
inline app::LoginPasswordAccess plainPasswordTable()
{
    app::LoginPasswordAccess access;
    access.read = [](const QString &file, const QString &key) -> std::optional<QString> {
        CHrbDaoRecordSet rs;
        if (!files::exists(file) || !rs.OpenDB(utf8(file).constData(), utf8(key).constData()))
            return std::nullopt;
        if (!rs.GetTableInfo("PASSWORD"))
            return QString();
        if (!rs.OpenRS(QStringLiteral("SELECT * FROM PASSWORD")))
            return std::nullopt;
        long count = 0;
        QStringList row;
        if (!rs.GetRecCount(&count) || count < 1 || !rs.GetRecValue(0L, &row, 0) || row.isEmpty())
            return QString();
        return row.constFirst();
    };
    access.matches = [](const QString &typed, const QString &stored) { return typed == stored; };
    access.write = [](const QString &file, const QString &key, const QString &password) {
        CHrbDaoRecordSet rs;
        if (!files::exists(file) || !rs.OpenDB(utf8(file).constData(), utf8(key).constData())
            || !ensureTables(rs))
            return false;
        if (!rs.OpenRS(QStringLiteral("SELECT * FROM PASSWORD")))
            return false;
        long count = 0;
        QStringList row {password};
        if (!rs.GetRecCount(&count))
            return false;
        return count > 0 ? rs.UpdateRecValue(0L, &row, 1) == 1 : rs.AddRecValue(&row, 1) == 1;
    };
    return access;
}

// Restores the file-step hook when it goes.
class FaultScope final
{
public:
    explicit FaultScope(files::FaultHook hook)
        : m_previous(files::setFaultHook(std::move(hook)))
    { }
    ~FaultScope() { files::setFaultHook(std::move(m_previous)); }
    FaultScope(const FaultScope &) = delete;
    FaultScope &operator=(const FaultScope &) = delete;

private:
    files::FaultHook m_previous;
};

} // namespace hrb::test

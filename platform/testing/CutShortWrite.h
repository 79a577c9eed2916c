#pragma once

#include "platform/dao/Connection.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <sqlite3.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A change cut short in the middle, by the program's engine or by the
// sqlcipher tool, on a ledger table whose every row holds the amount 5 when
// committed. The change sets every amount to 25 in one transaction, with a
// page cache so small that its pages reach the file long before the commit.
namespace hrb::test {

constexpr int LedgerRows = 2000;

inline QByteArray readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Adds the ledger to a data file of the program's (in the program's own
// table form), committed.
inline bool addLedger(const QString &file, const QByteArray &key)
{
    dao::Connection c;
    const QByteArray sql = "CREATE TABLE \"LEDGER\" (\"Amount\" INTEGER,\"Memo\" LONGTEXT COLLATE NOCASE);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
        + QByteArray::number(LedgerRows) + ") INSERT INTO LEDGER SELECT 5, hex(randomblob(120)) FROM n";
    return c.open(file, key).ok()
        && sqlite3_exec(c.handle(), sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// "amount:rows" for each amount, as the program's engine reads the file
// (rolling back what it finds to roll back); "<failed>" when it does not
// open.
inline std::string ledgerAmounts(const QString &file, const QByteArray &key)
{
    dao::Connection c;
    if (!c.open(file, key))
        return "<failed>";
    sqlite3_stmt *stmt = nullptr;
    QByteArray out;
    if (sqlite3_prepare_v2(c.handle(), "SELECT Amount, count(*) FROM LEDGER GROUP BY Amount ORDER BY Amount",
            -1, &stmt, nullptr)
        != SQLITE_OK)
        return "<failed>";
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out += QByteArray::number(sqlite3_column_int(stmt, 0)) + ':'
            + QByteArray::number(sqlite3_column_int(stmt, 1)) + ' ';
    sqlite3_finalize(stmt);
    return out.trimmed().toStdString();
}

inline std::string committedLedger()
{
    return "5:" + std::to_string(LedgerRows);
}

constexpr char ChangeEveryAmount[] = "UPDATE LEDGER SET Amount = 25, Memo = Memo || 'changed'";

// The sqlcipher tool, started on file with the key, runs sql and stays with
// the transaction open. Answers once it has printed "held".
inline bool toolHolds(QProcess &tool, const QString &file, const QByteArray &key, const QByteArray &sql)
{
    tool.start(QStringLiteral("sqlcipher"), {file});
    if (!tool.waitForStarted())
        return false;
    tool.write("PRAGMA key='" + key + "';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=10;\n" + sql
        + "\nSELECT 'held';\n");
    QByteArray out;
    while (!out.contains("held") && tool.waitForReadyRead(60000))
        out += tool.readAllStandardOutput();
    return out.contains("held");
}

// The tool killed in the middle of the change: the file holds part of it,
// the tool's journal the pages before it.
inline bool toolCutShort(const QString &file, const QByteArray &key)
{
    const QByteArray before = readBytes(file);
    QProcess tool;
    const bool held = toolHolds(tool, file, key, QByteArray("BEGIN;\n") + ChangeEveryAmount + ";");
    tool.kill();
    tool.waitForFinished();
    return held && QFile::exists(file + QStringLiteral("-journal")) && readBytes(file) != before;
}

// The program's engine killed in the middle of the change (a process of its
// own, as the program would be): the file holds part of it, the engine's
// journal the pages before it.
inline bool engineCutShort(const QString &file, const QByteArray &key)
{
    const QByteArray before = readBytes(file);
    const pid_t pid = ::fork();
    if (pid == 0) {
        dao::Connection c;
        if (!c.open(file, key)
            || sqlite3_exec(c.handle(),
                   QByteArray(QByteArray("PRAGMA cache_size=10; BEGIN; ") + ChangeEveryAmount + ";")
                       .constData(),
                   nullptr, nullptr, nullptr)
                != SQLITE_OK)
            ::_exit(1);
        ::raise(SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
        && QFile::exists(file + QStringLiteral("-journal")) && readBytes(file) != before;
}

// A journal in the tool's form as anyone can write it without the key: the
// header (original size in pages, page size, 512-byte sectors), then each
// page record with the tool's checksum over the bytes as given.
struct CraftedRecord
{
    quint32 page;
    QByteArray bytes;
};
inline QByteArray craftedJournal(quint32 originalPages, quint32 pageSize, const QList<CraftedRecord> &records)
{
    auto put4 = [](QByteArray &out, quint32 v) {
        out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    };
    const quint32 nonce = 0x2f1e0d4c;
    QByteArray out = QByteArray::fromHex("d9d505f920a163d7");
    put4(out, quint32(records.size()));
    put4(out, nonce);
    put4(out, originalPages);
    put4(out, 512);
    put4(out, pageSize);
    out.append(QByteArray(512 - out.size(), '\0'));
    for (const CraftedRecord &r : records) {
        QByteArray page = r.bytes.left(int(pageSize));
        page.append(QByteArray(int(pageSize) - page.size(), '\0'));
        quint32 sum = nonce;
        for (int i = int(pageSize) - 200; i > 0; i -= 200)
            sum += quint8(page.at(i));
        put4(out, r.page);
        out.append(page);
        put4(out, sum);
    }
    return out;
}

// The journal's header field at offset (the original size at 16, the page
// size at 24) set to value.
inline QByteArray withHeaderField(QByteArray journal, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        journal[offset + i] = char(value >> (24 - 8 * i));
    return journal;
}

inline bool writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The journal the tool leaves when cut off in the middle of a change to
// another household file: another password, or the same one (another
// salt). Made in folder, read, and the other file removed again.
inline QByteArray othersToolJournal(const QString &folder, const QByteArray &key)
{
    const QString other = folder + QStringLiteral("/other.hrb");
    dao::Connection c;
    if (!c.create(other, key, dao::GeneralOrder).ok())
        return {};
    c.close();
    if (!addLedger(other, key) || !toolCutShort(other, key))
        return {};
    const QByteArray journal = readBytes(other + QStringLiteral("-journal"));
    QFile::remove(other);
    QFile::remove(other + QStringLiteral("-journal"));
    return journal;
}

} // namespace hrb::test

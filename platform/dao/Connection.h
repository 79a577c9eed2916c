#pragma once

#include "platform/dao/Result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

struct sqlite3;

namespace hrb::dao {

// Collating-order tags of the data file, kept in the file's user_version.
constexpr int JapaneseOrder = 0x0411;
constexpr int GeneralOrder = 0x0409;

// The page size of every encrypted file the program makes. Files of the
// engine's former default, 1 KB, still open; the start-up compaction moves
// them over.
constexpr int CipherPageSize = 4096;
constexpr int FormerCipherPageSize = 1024;

// One open data file. The key is handed to the engine as bytes, never as SQL
// text. A file that was written without a key opens whatever key is given.
class Connection final
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Result EngineUnavailable when the engine or its cipher cannot start.
    static Result checkEngine();

    // Opens an existing file (never creates one). A wrong key is WrongPassword.
    Result open(const QString &path, const QByteArray &password, bool exclusive = false);
    // Creates a new file (refused when it exists), encrypted with password when
    // it is not empty, tagged with the collating order; left open.
    Result create(const QString &path, const QByteArray &password, int order);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // Runs statements of the callers' dialect, all or nothing.
    Result execute(const QString &jetSql);
    Result tableExists(const QString &name, bool *exists);
    Result tableCount(int *count);
    // Writes a compacted copy of this file to target (refused when it exists)
    // under the same password, tagged with order: written beside the target
    // under a temporary name, then renamed into place.
    Result exportTo(const QString &target, const QByteArray &password, int order);
    // As exportTo, for a file that may be damaged: every row that still
    // reads goes over, the rows of a table that does not read whole one by
    // one; a row found whose fields do not all read goes over with those
    // that do, the others empty (NULL). Fails only when the copy cannot be
    // written or the file's list of tables does not read.
    struct ReadableCopy
    {
        ReadableCopy(Result result, bool whole)
            : result(std::move(result))
            , whole(whole)
        { }
        Result result;
        bool whole = false; // nothing was left behind
        // The tables that did not read whole: rows of them may be missing.
        QList<QByteArray> partTables;
        // Rows carried with a field left empty, counted by their table.
        QMap<QByteArray, qint64> emptiedRows;
    };
    ReadableCopy exportReadable(const QString &target, const QByteArray &password, int order);
    Result changePassword(const QByteArray &newPassword);
    // Tags the file with a collating order (user_version), one durable write.
    Result setOrder(int order);
    // Commits that do not wait for the disk: only for a work file that is
    // synced whole before it is given a name anyone opens.
    Result commitsWithoutSync();
    // Whether column of table is its row number (INTEGER PRIMARY KEY that
    // counts up by itself), and the row number the last insert was given.
    bool isRowNumber(const QString &table, const QString &column) const;
    qint64 lastRowNumber() const;
    // Reads every page of the file's tables and indexes once; false when
    // one of them is damaged or cannot be read.
    bool passesQuickCheck();
    // The same read, telling a damaged file from one that was not read to
    // the end. why gets the engine's words for anything but Sound.
    enum class PageCheck {
        Sound,
        Damaged,
        SteppedAside, // interrupted (sqlite3_interrupt), or the file locked by a writer
        NoMemory, // the engine could not have the memory the read asked for: nothing is known
        Failed, // another failure (the system refused a read): nothing is known
    };
    PageCheck checkEveryPage(QString *why = nullptr);
    // The number a pragma of ours reads ("page_count", "freelist_count",
    // "user_version", "page_size": from the header page alone). Never
    // outside text.
    Result pragmaNumber(const char *pragma, qint64 *value);

    Result begin();
    Result commit();
    void rollback();

    QString lastError() const;
    // The code of the engine's last failure, read before anything else runs
    // on the handle (a rollback clears it).
    int errorCode() const;

private:
    // The handle on the file (made when missing); on failure none is left.
    Result openHandle(const QString &path);
    Result durableCommits();
    // A new file's salt; the handle is keyed with it and the password.
    QByteArray keyWithNewSalt(const QByteArray &password);
    // Keys the handle for pages of pageSize bytes, before the first read.
    Result key(const QByteArray &key, int pageSize);
    Result exec(const char *sql);
    Result copyInto(const char *schema);
    Result exportWith(const QString &target, const QByteArray &password, int order, ReadableCopy *readable);
    Result copyReadableInto(const char *schema, ReadableCopy *copy);
    Result copyRowsThatRead(const QByteArray &schema, const QByteArray &table, ReadableCopy *copy);

    sqlite3 *m_db = nullptr;
    int m_depth = 0; // open transactions, the outer one first
    QString m_path;
    QByteArray m_salt; // empty for a file without a key
    int m_pageSize = 0; // of the cipher; 0 for a file without a key
};

// Counts the writes made through this process. Rows a record set has read
// ahead stay valid only while it does not move; every write makes them be
// read again, so a change made through one record set shows in the others.
std::uint64_t writeGeneration();
void noteWrite();

// Whether the first 16 bytes of a file are the engine's own header, that is
// the file has no key (a shorter start counts as one too).
bool isPlainHeader(const QByteArray &header);

// Whether the password's key signs the file's first page: a file that does
// not open with it is then damaged rather than locked with another password.
bool keySignsFile(const QString &path, const QByteArray &password);

// The engine's open of an existing file and its first read, as open() makes
// them, for the check program (db/CheckMain.cpp), which runs nothing else.
// Only the engine runs, through a file layer of the check's own; the
// caller prepares the path and the key literal (keyLength 0 for none). The answer is open()'s error code,
// NoError when the file opened (WrongPassword whatever keySignsFile says);
// the engine's text goes into text. The file is closed again.
int probeOpen(const char *path, const char *keyLiteral, int keyLength, char *text, int textSize);

// Compacts source (opened with password) into target. Every page of source
// is read first: a copy carries over what a damaged file reads as (an
// overflow chain that loops repeats a memo's pages, a table that shares
// another's root reads the other's rows) into a file every later check
// calls sound. A source that does not read whole is refused (Damaged).
Result compactFile(const QString &source, const QString &target, const QByteArray &password, int order);

} // namespace hrb::dao

#include "platform/dao/Connection.h"

#include "platform/dao/GuardedVfs.h"
#include "platform/dao/HotJournal.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/KeyCache.h"
#include "platform/dao/LockWait.h"
#include "platform/files/FileOps.h"

#include <QFile>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cstring>
#include <set>
#include <vector>

namespace hrb::dao {

namespace {

constexpr char PlainHeader[] = "SQLite format 3"; // 16 bytes with the NUL
constexpr int BusyTimeoutMs = 2000;
// Pages stay decrypted once read (up to 32 MB, held only as they are read): a
// list walked twice or a table the calendar reads for each of its dates is
// decrypted once.
constexpr char PageCache[] = "PRAGMA cache_size=-32768";
constexpr char ReadOncePageCache[] = "PRAGMA cache_size=-512";

// The files are those of SQLCipher 3: PBKDF2-HMAC-SHA1 over 64,000 rounds,
// HMAC-SHA1 per page, AES-256; the engine's "sqlcipher" scheme in its third
// legacy form writes and reads exactly these.
constexpr char SqlCipherScheme[] = "sqlcipher";
constexpr int SqlCipherVersion = 3;

// No statement of ours comes near these; a crafted schema that does is
// refused before the engine builds anything of it. Jet allowed 255 fields.
constexpr int MaxSqlLength = 1'000'000;
constexpr int MaxColumns = 512;

// Settings every handle gets before its first statement, since any file may
// come from outside: the schema cannot run functions or change the engine's
// own tables, and a page's cells are checked against its size as they are
// read.
bool guardHandle(sqlite3 *db)
{
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, MaxSqlLength);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, MaxColumns);
    int on = 0;
    int off = 1;
    return sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &on) == SQLITE_OK && on == 1
        && sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &off) == SQLITE_OK && off == 0
        && sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The next key given to db (its main file, or a file attached with a key)
// is read as the SQLCipher 3 scheme with pages of pageSize bytes.
bool selectCipher(sqlite3 *db, int pageSize)
{
    const int scheme = sqlite3mc_cipher_index(SqlCipherScheme);
    return scheme >= 0 && sqlite3mc_config(db, "cipher", scheme) == scheme
        && sqlite3mc_config_cipher(db, SqlCipherScheme, "legacy", SqlCipherVersion) == SqlCipherVersion
        && sqlite3mc_config_cipher(db, SqlCipherScheme, "legacy_page_size", pageSize) == pageSize;
}

// A whole file's mark in its header's application field: any value but 0,
// which files written before the mark hold.
qint32 newFileMark()
{
    qint32 mark = 0;
    while (mark == 0)
        mark = qint32(QRandomGenerator::system()->generate());
    return mark;
}

QString notFound(const QString &path)
{
    return QStringLiteral("ファイル '%1' が見つかりません。").arg(path);
}

QString alreadyExists(const QString &path)
{
    return QStringLiteral("ファイル '%1' は既に存在します。").arg(path);
}

// The first 16 bytes: the salt of an encrypted file, or the plain header.
Result readHeader(const QString &path, QByteArray *header)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(
            QStringLiteral("ファイル '%1' を開けません: %2").arg(path, file.errorString()));
    *header = file.read(keys::SaltSize);
    return Result::success();
}

bool firstPageSigned(const QString &path, const QByteArray &password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(CipherPageSize);
    for (int pageSize : {CipherPageSize, FormerCipherPageSize}) {
        if (start.size() >= pageSize && keys::signsFirstPage(password, start.left(pageSize)))
            return true;
    }
    return false;
}

// A full disk and a damaged file call for different answers to the user.
int codeOf(sqlite3 *db)
{
    // The engine refuses to write a file whose name now leads elsewhere: its
    // journal would be beside the wrong file. Not a folder that is read-only.
    if (db && sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED)
        return FileMoved;
    if (db && sqlite3_extended_errcode(db) == SQLITE_IOERR_NOMEM)
        return OutOfMemory;
    switch (db ? sqlite3_errcode(db) : SQLITE_NOMEM) {
    case SQLITE_FULL:
        return DiskFull;
    case SQLITE_NOMEM:
        return OutOfMemory;
    // A read or write the system refused says nothing of what the file holds.
    case SQLITE_IOERR:
        return IoError;
    case SQLITE_CORRUPT:
        return Damaged;
    // The journal could not be made beside the file, or the file is
    // read-only: the data folder cannot be written.
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return CannotWrite;
    // Another program holds the file: waiting longer or later may pass.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Busy;
    default:
        return EngineError;
    }
}

} // namespace

bool isPlainHeader(const QByteArray &header)
{
    return header.size() < keys::SaltSize
        || std::memcmp(header.constData(), PlainHeader, keys::SaltSize) == 0;
}

Connection::~Connection()
{
    close();
}

Result Connection::checkEngine()
{
    static const Result result = [] {
        const QString unavailable = QStringLiteral("Unable to initialize the database engine: %1");
        if (sqlite3_initialize() != SQLITE_OK)
            return Result::failure(unavailable.arg(QStringLiteral("sqlite3_initialize")), EngineUnavailable);
        if (!installGuardedVfs())
            return Result::failure(unavailable.arg(QStringLiteral("file layer")), EngineUnavailable);
        if (sqlite3mc_cipher_index(SqlCipherScheme) < 0)
            return Result::failure(unavailable.arg(QStringLiteral("no cipher support")), EngineUnavailable);
        return Result::success();
    }();
    return result;
}

Result Connection::openHandle(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &m_db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
            == SQLITE_OK
        && guardHandle(m_db)) {
        // Also the first read waits a moment for another program's
        // transaction to end, rather than failing at once.
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        return Result::success();
    }
    const Result r = Result::failure(lastError());
    close();
    return r;
}

QByteArray Connection::keyWithNewSalt(const QByteArray &password)
{
    const QByteArray salt = keys::newSalt();
    (void)key(keys::rawKeyWithSaltLiteral(password, salt), CipherPageSize);
    return salt;
}

Result Connection::key(const QByteArray &key, int pageSize)
{
    if (!selectCipher(m_db, pageSize) || sqlite3_key(m_db, key.constData(), int(key.size())) != SQLITE_OK)
        return Result::failure(lastError(), EngineUnavailable);
    m_pageSize = pageSize;
    return Result::success();
}

Result Connection::open(const QString &path, const QByteArray &password, bool exclusive)
{
    close();
    if (Result r = checkEngine(); !r)
        return r;
    if (!files::exists(path))
        return Result::failure(notFound(path));
    // A change the other engine left cut short goes back before this engine
    // reads the file: it would take the journal for an empty one.
    if (Result r = settleJournal(path, password, false); !r)
        return r;
    QByteArray header;
    if (Result r = readHeader(path, &header); !r)
        return r;
    const RefusedReads refused;
    const bool plain = isPlainHeader(header);
    // The file exists (tested above); the create flag is for the files a
    // compaction attaches.
    if (Result r = openHandle(path); !r)
        return r;
    // A file written without a key is read without one; an empty file gets
    // a key and a salt of its own when it is first written.
    QByteArray salt;
    auto readSchema = [this] {
        return sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    };
    int rc = SQLITE_OK;
    if (!password.isEmpty() && header.size() < keys::SaltSize) {
        salt = keyWithNewSalt(password);
        rc = readSchema();
    } else if (!password.isEmpty() && !plain) {
        salt = header;
        const QByteArray literal = keys::rawKeyLiteral(password, salt);
        (void)key(literal, CipherPageSize);
        rc = readSchema();
        // A file of the former page size reads as no database at all; a key
        // that reads neither size is the wrong one.
        if (rc == SQLITE_NOTADB) {
            close();
            if (Result r = openHandle(path); !r)
                return r;
            (void)key(literal, FormerCipherPageSize);
            rc = readSchema();
        }
    } else {
        rc = readSchema();
    }
    // A page the system refused to read decrypts as no database at all: it
    // says nothing of the key or the file.
    if (rc != SQLITE_OK && refused.any()) {
        close();
        return Result::failure(QStringLiteral("ファイル '%1' を読み込めません。").arg(path), IoError);
    }
    // A key that signed the first page is the right one: its header is
    // damaged or crafted.
    if (rc == SQLITE_NOTADB && !salt.isEmpty() && firstPageSigned(path, password))
        rc = SQLITE_CORRUPT;
    if (rc != SQLITE_OK) {
        const Result r = rc == SQLITE_NOTADB
            ? Result::failure(QStringLiteral("パスワードが違います。"), WrongPassword)
            : Result::failure(rc == SQLITE_CORRUPT
                    ? QStringLiteral("ファイル '%1' の見出しが壊れています。").arg(path)
                    : lastError(),
                rc == SQLITE_CORRUPT ? Damaged : errorCode());
        close();
        return r;
    }
    // The header's own page size must be the one the pages were decrypted
    // with: anything else is a crafted or damaged header.
    if (m_pageSize > 0) {
        qint64 pageSize = 0;
        if (!pragmaNumber("page_size", &pageSize) || pageSize != m_pageSize) {
            close();
            return Result::failure(
                QStringLiteral("ファイル '%1' の見出しが壊れています (ページの大きさ %2)。")
                    .arg(path)
                    .arg(pageSize),
                Damaged);
        }
    }
    Result r = durableCommits();
    if (r)
        r = exec(PageCache);
    if (r && exclusive)
        r = exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
    if (!r) {
        close();
        return r;
    }
    registerJetFunctions(m_db);
    // From here on a long read of this program steps aside for its writes.
    waitForLocks(m_db);
    m_path = path;
    m_salt = salt;
    return Result::success();
}

bool keySignsFile(const QString &path, const QByteArray &password)
{
    return !password.isEmpty() && firstPageSigned(path, password);
}

int probeOpen(const char *path, const char *keyLiteral, int keyLength, char *text, int textSize)
{
    sqlite3 *db = nullptr;
    const RefusedReads refused;
    auto answer = [&](int code) {
        // A page the system refused to read decrypts as no database at all.
        if (code != NoError && refused.any())
            code = IoError;
        if (text && textSize > 0) {
            const char *message = code == NoError ? "" : db ? sqlite3_errmsg(db) : "out of memory";
            int n = 0;
            for (; message[n] && n < textSize - 1; ++n)
                text[n] = message[n];
            text[n] = 0;
        }
        if (db)
            sqlite3_close_v2(db);
        return code;
    };
    // As open() does it, step by step.
    auto openAndRead = [&](int pageSize) {
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
        if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, ChildVfsName) != SQLITE_OK
            || !guardHandle(db))
            return SQLITE_CANTOPEN;
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        if (keyLength > 0
            && (!selectCipher(db, pageSize) || sqlite3_key(db, keyLiteral, keyLength) != SQLITE_OK))
            return SQLITE_INTERNAL;
        return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    };
    int pageSize = keyLength > 0 ? CipherPageSize : 0;
    int rc = openAndRead(CipherPageSize);
    if (rc == SQLITE_NOTADB && keyLength > 0) {
        pageSize = FormerCipherPageSize;
        rc = openAndRead(pageSize);
    }
    switch (rc) {
    case SQLITE_OK:
        break;
    case SQLITE_NOTADB:
        return answer(WrongPassword);
    case SQLITE_CORRUPT:
        return answer(Damaged);
    case SQLITE_CANTOPEN:
        return answer(EngineError);
    case SQLITE_INTERNAL:
        return answer(EngineUnavailable);
    default:
        return answer(codeOf(db));
    }
    if (pageSize > 0) {
        sqlite3_stmt *stmt = nullptr;
        const bool same = sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == pageSize;
        sqlite3_finalize(stmt);
        if (!same)
            return answer(Damaged);
    }
    if (sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return answer(codeOf(db));
    return answer(NoError);
}

Result Connection::create(const QString &path, const QByteArray &password, int order)
{
    close();
    if (Result r = checkEngine(); !r)
        return r;
    if (files::exists(path))
        return Result::failure(alreadyExists(path));
    if (Result r = openHandle(path); !r)
        return r;
    QByteArray salt;
    if (!password.isEmpty())
        salt = keyWithNewSalt(password);
    Result r = durableCommits();
    if (r)
        r = exec(PageCache);
    if (r)
        r = setOrder(order);
    if (!r) {
        close();
        // Only the file this call made goes.
        if (files::exists(path))
            (void)files::remove(path);
        return r;
    }
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    registerJetFunctions(m_db);
    // From here on a long read of this program steps aside for its writes.
    waitForLocks(m_db);
    m_path = path;
    m_salt = salt;
    return Result::success();
}

// No side files: the data file is renamed, copied and compacted whole. A
// commit is reported done only once it survives a power cut: in this journal
// mode the commit point is the journal's deletion, which is durable only
// when the folder is synced after it, and only the EXTRA level does that.
Result Connection::durableCommits()
{
    Result r = exec("PRAGMA journal_mode=DELETE");
    if (r)
        r = exec("PRAGMA synchronous=EXTRA");
    return r;
}

void Connection::close()
{
    if (m_db) {
        // Statements still alive belong to record sets that outlive us; the
        // handle then closes when the last one goes.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
    m_depth = 0;
    m_salt.clear();
    m_pageSize = 0;
}

Result Connection::exec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : lastError();
        sqlite3_free(message);
        // A function such as the export reports its inner failure by text only.
        if (text.contains(QLatin1String(sqlite3_errstr(SQLITE_FULL))))
            return Result::failure(text, DiskFull);
        return Result::failure(text, errorCode());
    }
    return Result::success();
}

int Connection::errorCode() const
{
    return codeOf(m_db);
}

Result Connection::execute(const QString &jetSql)
{
    if (!m_db)
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    QString sql;
    if (Result r = translateJetSql(jetSql, &sql); !r)
        return r;
    if (Result r = begin(); !r)
        return r;
    noteWrite();
    if (Result r = exec(sql.toUtf8().constData()); !r) {
        rollback();
        return r;
    }
    return commit();
}

Result Connection::tableExists(const QString &name, bool *exists)
{
    *exists = false;
    if (!m_db)
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE",
            -1, &stmt, nullptr)
        != SQLITE_OK)
        return Result::failure(lastError());
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return Result::failure(lastError());
    *exists = rc == SQLITE_ROW;
    return Result::success();
}

Result Connection::tableCount(int *count)
{
    *count = 0;
    if (!m_db)
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db,
            "SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite!_%' "
            "ESCAPE '!'",
            -1, &stmt, nullptr)
        != SQLITE_OK)
        return Result::failure(lastError());
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        *count = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW ? Result::success() : Result::failure(lastError());
}

Result Connection::exportTo(const QString &target, const QByteArray &password, int order)
{
    return exportWith(target, password, order, nullptr);
}

Connection::ReadableCopy Connection::exportReadable(
    const QString &target, const QByteArray &password, int order)
{
    ReadableCopy copy {Result::success(), true};
    copy.result = exportWith(target, password, order, &copy);
    return copy;
}

// readable: null for a copy that fails at the first page that does not read.
Result Connection::exportWith(
    const QString &target, const QByteArray &password, int order, ReadableCopy *readable)
{
    if (!m_db)
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    if (files::exists(target))
        return Result::failure(alreadyExists(target));
    const QString temp = files::temporaryBeside(target);

    // The copy keeps this file's salt: it holds the same data under the same
    // password, and its key is then derived already.
    const QByteArray key = password.isEmpty()
        ? QByteArray()
        : keys::rawKeyWithSaltLiteral(password, m_salt.isEmpty() ? keys::newSalt() : m_salt);
    // The key given with the attach is read with the program's page size,
    // whatever this file's.
    if (!key.isEmpty() && !selectCipher(m_db, CipherPageSize))
        return Result::failure(lastError(), EngineUnavailable);
    sqlite3_stmt *attach = nullptr;
    if (sqlite3_prepare_v2(m_db, "ATTACH DATABASE ?1 AS hrb_export KEY ?2", -1, &attach, nullptr)
        != SQLITE_OK)
        return Result::failure(lastError());
    const QByteArray name = QFile::encodeName(temp);
    sqlite3_bind_text(attach, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    // An explicit empty key: the copy must not inherit this file's key.
    sqlite3_bind_text(attach, 2, key.constData(), int(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(attach);
    sqlite3_finalize(attach);
    if (rc != SQLITE_DONE) {
        const Result r = Result::failure(lastError(), errorCode());
        if (files::exists(temp))
            (void)files::remove(temp);
        return r;
    }
    // The copy is written in one transaction with no journal on disk and no
    // sync of its own (nobody else sees it before the rename; a copy cut off
    // halfway is removed or never renamed), then synced once: in autocommit
    // mode every table and index would be a journaled, synced transaction.
    // (The handle's guard refuses a journal switched off; one in memory
    // holds nothing for pages that are new.)
    Result r = exec("PRAGMA hrb_export.journal_mode=MEMORY");
    if (r)
        r = exec("PRAGMA hrb_export.synchronous=OFF");
    // Copies of one household share the salt, and two copies of the same
    // size would have the same first page: the copy's own mark there, which
    // no commit changes, keeps a journal of one from passing for the
    // other's (settleJournal). Set with the order tag, the last write.
    const QByteArray tags = "PRAGMA hrb_export.application_id=" + QByteArray::number(newFileMark())
        + "; PRAGMA hrb_export.user_version=" + QByteArray::number(order);
    if (r && readable) {
        // Step by step, each its own transaction: a page that does not read
        // leaves the engine's reading of this file failing until the
        // transaction that met it ends.
        r = copyReadableInto("hrb_export", readable);
        if (r)
            r = begin();
        if (r) {
            r = exec(tags.constData());
            if (r)
                r = commit();
            else
                rollback();
        }
    } else if (r) {
        r = begin();
        if (r) {
            r = copyInto("hrb_export");
            if (r)
                r = exec(tags.constData());
            if (r)
                r = commit();
            else
                rollback();
        }
    }
    const Result detached = exec("DETACH DATABASE hrb_export");
    if (r && !detached)
        r = detached;
    if (r && !files::syncFile(temp))
        r = Result::failure(QStringLiteral("'%1' を書き込めません。").arg(temp));
    if (r)
        r = [&] {
            const Status moved = files::renameNoReplace(temp, target);
            return moved ? Result::success() : Result::failure(moved.error());
        }();
    if (!r && files::exists(temp))
        (void)files::remove(temp);
    return r;
}

namespace {

QByteArray quoted(const QByteArray &name)
{
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

// The definitions of this file's tables or indexes with the schema name put
// in after their leading words, as the schema check lets them through.
Result definitionsIn(sqlite3 *db, const char *type, const QByteArray &schema, QList<QByteArray> *sqls,
    QList<QByteArray> *names)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db,
            "SELECT name, sql FROM main.sqlite_master WHERE type=?1 AND sql IS NOT NULL "
            "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY rowid",
            -1, &stmt, nullptr)
        != SQLITE_OK)
        return Result::failure(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_bind_text(stmt, 1, type, -1, SQLITE_STATIC);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QByteArray name(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        QByteArray sql(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)), sqlite3_column_bytes(stmt, 1));
        bool placed = false;
        for (const char *lead : {"CREATE TABLE ", "CREATE INDEX ", "CREATE UNIQUE INDEX "}) {
            if (sql.startsWith(lead)) {
                sql.insert(qsizetype(qstrlen(lead)), schema + '.');
                placed = true;
                break;
            }
        }
        if (!placed) {
            sqlite3_finalize(stmt);
            return Result::failure(
                QStringLiteral("想定外の定義です: %1").arg(QString::fromUtf8(name)), Damaged);
        }
        sqls->append(sql);
        names->append(name);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? Result::success()
                             : Result::failure(QString::fromUtf8(sqlite3_errmsg(db)), Damaged);
}

} // namespace

// Writes every table, its rows, the counters of its row numbers and its
// indexes into the attached schema, in the caller's transaction. The indexes
// come last: building one over rows already there is cheaper than keeping
// it up to date row by row.
Result Connection::copyInto(const char *schema)
{
    const QByteArray target = quoted(schema);
    QList<QByteArray> tables, tableNames, indexes, indexNames;
    if (Result r = definitionsIn(m_db, "table", target, &tables, &tableNames); !r)
        return r;
    if (Result r = definitionsIn(m_db, "index", target, &indexes, &indexNames); !r)
        return r;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (Result r = exec(tables[i].constData()); !r)
            return r;
        const QByteArray name = quoted(tableNames[i]);
        if (Result r = exec(
                QByteArray("INSERT INTO " + target + '.' + name + " SELECT * FROM main." + name).constData());
            !r)
            return r;
    }
    bool counted = false;
    if (Result r = tableExists(QStringLiteral("sqlite_sequence"), &counted); !r)
        return r;
    if (counted && !tables.isEmpty()) {
        // The counters go over as they were, also past rows deleted since.
        const QByteArray sequence = target + ".sqlite_sequence";
        if (Result r = exec(QByteArray("DELETE FROM " + sequence + "; INSERT INTO " + sequence
                + " SELECT * FROM main.sqlite_sequence")
                                .constData());
            !r)
            return r;
    }
    for (const QByteArray &sql : std::as_const(indexes)) {
        if (Result r = exec(sql.constData()); !r)
            return r;
    }
    return Result::success();
}

namespace {

// A failure of the copy's own writing: going on cannot help.
bool writeFailed(const Result &r)
{
    return r.code() == DiskFull || r.code() == CannotWrite;
}

// The row numbers a statement lists, as far as it reads.
void collectRowNumbers(sqlite3 *db, const QByteArray &sql, std::set<qint64> *rows)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows->insert(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_finalize(stmt);
}

} // namespace

// As copyInto, going on past what does not read; each step is a
// transaction of its own.
Result Connection::copyReadableInto(const char *schema, ReadableCopy *copy)
{
    const QByteArray target = quoted(schema);
    QList<QByteArray> tables, tableNames, indexes, indexNames;
    if (Result r = definitionsIn(m_db, "table", target, &tables, &tableNames); !r)
        return r;
    if (Result r = definitionsIn(m_db, "index", target, &indexes, &indexNames); !r)
        return r;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (Result r = exec(tables[i].constData()); !r)
            return r;
        const QByteArray name = quoted(tableNames[i]);
        const Result copied = exec(
            QByteArray("INSERT INTO " + target + '.' + name + " SELECT * FROM main." + name).constData());
        if (copied)
            continue;
        if (writeFailed(copied))
            return copied;
        copy->whole = false;
        copy->partTables.append(tableNames[i]);
        if (Result r = copyRowsThatRead(target, tableNames[i], copy); !r)
            return r;
    }
    bool counted = false;
    if (Result r = tableExists(QStringLiteral("sqlite_sequence"), &counted);
        r && counted && !tables.isEmpty()) {
        // Counters that do not read leave those the rows copied set.
        const QByteArray sequence = target + ".sqlite_sequence";
        Result moved = begin();
        if (moved)
            moved = exec(QByteArray("DELETE FROM " + sequence + "; INSERT INTO " + sequence
                + " SELECT * FROM main.sqlite_sequence")
                             .constData());
        if (moved)
            moved = commit();
        else
            rollback();
        if (!moved && writeFailed(moved))
            return moved;
    }
    for (const QByteArray &sql : std::as_const(indexes)) {
        if (Result r = exec(sql.constData()); !r)
            return r;
    }
    return Result::success();
}

// The rows of a table whose tree does not read whole, one by one: those a
// walk forwards meets before the first page that does not read, those a
// walk backwards meets after the last, and those an index of the table
// points to in between. A row found whose whole record does not read (a
// long field over a page that does not) goes over field by field: what
// reads of it is worth more than nothing, and its other fields are empty.
Result Connection::copyRowsThatRead(const QByteArray &schema, const QByteArray &table, ReadableCopy *copy)
{
    const QByteArray name = quoted(table);
    std::set<qint64> rows;
    collectRowNumbers(m_db, "SELECT rowid FROM main." + name + " ORDER BY rowid", &rows);
    collectRowNumbers(m_db, "SELECT rowid FROM main." + name + " ORDER BY rowid DESC", &rows);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name FROM main.sqlite_master WHERE type='index' AND tbl_name=?1", -1,
            &stmt, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, table.constData(), int(table.size()), SQLITE_STATIC);
        QList<QByteArray> indexes;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            indexes.append(QByteArray(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0)));
        sqlite3_finalize(stmt);
        for (const QByteArray &index : std::as_const(indexes))
            collectRowNumbers(m_db, "SELECT rowid FROM main." + name + " INDEXED BY " + quoted(index), &rows);
    } else {
        sqlite3_finalize(stmt);
    }

    sqlite3_stmt *read = nullptr;
    const QByteArray select = "SELECT * FROM main." + name + " WHERE rowid=?1";
    if (sqlite3_prepare_v2(m_db, select.constData(), -1, &read, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read);
        return Result::success();
    }
    const int columns = sqlite3_column_count(read);
    QByteArray insert = "INSERT INTO " + schema + '.' + name + " VALUES (?";
    for (int c = 1; c < columns; ++c)
        insert += ",?";
    insert += ')';
    sqlite3_stmt *write = nullptr;
    if (sqlite3_prepare_v2(m_db, insert.constData(), -1, &write, nullptr) != SQLITE_OK) {
        const Result r = Result::failure(lastError(), errorCode());
        sqlite3_finalize(write);
        sqlite3_finalize(read);
        return r;
    }
    // The reads of one field each, made when a row first needs them: the
    // row's own number first (it is found), then its fields.
    std::vector<sqlite3_stmt *> fields;
    auto prepareFields = [&] {
        if (!fields.empty())
            return true;
        QList<QByteArray> sqls {"SELECT rowid FROM main." + name + " WHERE rowid=?1"};
        for (int c = 0; c < columns; ++c)
            sqls.append(
                "SELECT " + quoted(sqlite3_column_name(read, c)) + " FROM main." + name + " WHERE rowid=?1");
        for (const QByteArray &sql : std::as_const(sqls)) {
            sqlite3_stmt *field = nullptr;
            if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &field, nullptr) != SQLITE_OK) {
                sqlite3_finalize(field);
                for (sqlite3_stmt *f : fields)
                    sqlite3_finalize(f);
                fields.clear();
                return false;
            }
            fields.push_back(field);
        }
        return true;
    };
    // Each row is read in a transaction of its own; the rows read are
    // written in batches, each a transaction of the copy alone (a write per
    // row took ten seconds for a table of 100,000).
    constexpr std::size_t BatchRows = 500;
    std::vector<sqlite3_value *> batch; // the values of the rows in turn; null for an empty field
    auto writeBatch = [&]() {
        Result w = batch.empty() ? Result::success() : begin();
        for (std::size_t at = 0; w && at < batch.size(); at += std::size_t(columns)) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_value *v = batch[at + std::size_t(c)])
                    sqlite3_bind_value(write, c + 1, v);
                else
                    sqlite3_bind_null(write, c + 1);
            }
            if (sqlite3_step(write) != SQLITE_DONE)
                w = Result::failure(lastError(), errorCode());
            sqlite3_reset(write);
        }
        if (!batch.empty()) {
            if (w)
                w = commit();
            else
                rollback();
        }
        for (sqlite3_value *v : batch)
            sqlite3_value_free(v);
        batch.clear();
        return w;
    };
    // One field of a row: its value, or null when it does not read.
    auto readField = [&](sqlite3_stmt *field, qint64 row, bool *held) -> sqlite3_value * {
        sqlite3_bind_int64(field, 1, row);
        sqlite3_value *value = nullptr;
        if (sqlite3_step(field) == SQLITE_ROW) {
            value = sqlite3_value_dup(sqlite3_column_value(field, 0));
            *held = *held && value;
        }
        sqlite3_reset(field);
        return value;
    };
    Result r = Result::success();
    qint64 emptied = 0;
    for (const qint64 row : rows) {
        sqlite3_bind_int64(read, 1, row);
        const int rc = sqlite3_step(read);
        bool held = true;
        if (rc == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                batch.push_back(sqlite3_value_dup(sqlite3_column_value(read, c)));
                held = held && batch.back();
            }
        }
        // The read ends before anything else reads or is written: its
        // transaction must not outlast it.
        sqlite3_reset(read);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // A row on a page that does not read is lost (one only a stale
            // index still lists is no loss); a row found keeps what reads.
            bool found = false;
            if (prepareFields()) {
                sqlite3_value *number = readField(fields[0], row, &held);
                found = number != nullptr;
                sqlite3_value_free(number);
            }
            if (found) {
                bool whole = true;
                for (int c = 0; c < columns; ++c) {
                    batch.push_back(readField(fields[std::size_t(c) + 1], row, &held));
                    whole = whole && batch.back();
                }
                if (!whole)
                    ++emptied;
            }
            copy->whole = false;
        }
        if (!held) {
            r = Result::failure(QStringLiteral("out of memory"));
            break;
        }
        if (batch.size() >= BatchRows * std::size_t(columns)) {
            r = writeBatch();
            if (!r)
                break;
        }
    }
    if (r)
        r = writeBatch();
    if (emptied > 0)
        copy->emptiedRows[table] += emptied;
    for (sqlite3_value *v : batch)
        sqlite3_value_free(v);
    for (sqlite3_stmt *f : fields)
        sqlite3_finalize(f);
    sqlite3_finalize(write);
    sqlite3_finalize(read);
    return r;
}

Result Connection::changePassword(const QByteArray &newPassword)
{
    if (!m_db)
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    if (m_salt.isEmpty())
        return Result::failure(QStringLiteral("暗号化されていないファイルのパスワードは変更できません。"));
    if (newPassword.isEmpty())
        return Result::failure(QStringLiteral("空のパスワードには変更できません。"));
    // The salt goes with the key: given the key alone, the engine would
    // draw a new salt that the key was not derived with.
    const QByteArray key = keys::rawKeyWithSaltLiteral(newPassword, m_salt);
    if (!selectCipher(m_db, m_pageSize))
        return Result::failure(lastError(), EngineUnavailable);
    noteWrite();
    if (sqlite3_rekey(m_db, key.constData(), int(key.size())) != SQLITE_OK)
        return Result::failure(lastError());
    return Result::success();
}

Result Connection::setOrder(int order)
{
    if (!m_db)
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    noteWrite();
    return exec(QByteArray("PRAGMA user_version=" + QByteArray::number(order)).constData());
}

Result Connection::commitsWithoutSync()
{
    if (!m_db)
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    return exec("PRAGMA synchronous=OFF");
}

bool Connection::isRowNumber(const QString &table, const QString &column) const
{
    int primaryKey = 0, autoIncrement = 0;
    return m_db
        && sqlite3_table_column_metadata(m_db, nullptr, table.toUtf8().constData(),
               column.toUtf8().constData(), nullptr, nullptr, nullptr, &primaryKey, &autoIncrement)
        == SQLITE_OK
        && primaryKey && autoIncrement;
}

qint64 Connection::lastRowNumber() const
{
    return m_db ? qint64(sqlite3_last_insert_rowid(m_db)) : 0;
}

bool Connection::passesQuickCheck()
{
    return checkEveryPage() == PageCheck::Sound;
}

Connection::PageCheck Connection::checkEveryPage(QString *why)
{
    if (!m_db)
        return PageCheck::Failed;
    // Every page is read once: a large cache would only fill with decrypted
    // pages nobody reads again (about half the check's processor time at
    // 30 MB, mostly in memory handed out for them).
    (void)exec(ReadOncePageCache);
    const RefusedReads refused;
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    PageCheck outcome = PageCheck::Damaged;
    QString words;
    if (rc == SQLITE_ROW) {
        words = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        if (words == QLatin1String("ok"))
            outcome = PageCheck::Sound;
    } else {
        words = lastError();
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_INTERRUPT)
            outcome = PageCheck::SteppedAside;
        else if (primary == SQLITE_NOMEM || rc == SQLITE_IOERR_NOMEM)
            outcome = PageCheck::NoMemory;
        else if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB)
            outcome = PageCheck::Failed;
    }
    // The check reports a page the system refused to read as a page it
    // could not get, in the words it uses for damage.
    if (outcome == PageCheck::Damaged && refused.any())
        outcome = PageCheck::Failed;
    sqlite3_finalize(stmt);
    (void)exec(PageCache);
    if (why)
        *why = outcome == PageCheck::Sound ? QString() : words;
    return outcome;
}

Result Connection::pragmaNumber(const char *pragma, qint64 *value)
{
    *value = 0;
    if (!m_db)
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = QByteArray("PRAGMA ") + pragma;
    const bool ok = sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW;
    if (ok)
        *value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return ok ? Result::success() : Result::failure(lastError(), errorCode());
}

// Transactions nest: an inner one is a savepoint of the outer, so a caller
// can make several steps that each guard themselves land together.
Result Connection::begin()
{
    if (!m_db)
        return Result::failure(QStringLiteral("データベースが開かれていません。"));
    if (sqlite3_get_autocommit(m_db))
        m_depth = 0; // the engine ended a transaction by itself after an error
    const QByteArray sql
        = m_depth == 0 ? QByteArray("BEGIN") : "SAVEPOINT hrb_" + QByteArray::number(m_depth);
    Result r = exec(sql.constData());
    if (r)
        ++m_depth;
    return r;
}

Result Connection::commit()
{
    if (m_depth == 0)
        return exec("COMMIT");
    const int level = m_depth - 1;
    const QByteArray sql = level == 0 ? QByteArray("COMMIT") : "RELEASE hrb_" + QByteArray::number(level);
    Result r = exec(sql.constData());
    if (r) {
        m_depth = level;
        return r;
    }
    rollback();
    return r;
}

void Connection::rollback()
{
    if (!m_db)
        return;
    if (m_depth <= 1) {
        m_depth = 0;
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    const int level = --m_depth;
    const QByteArray name = "hrb_" + QByteArray::number(level);
    sqlite3_exec(m_db, QByteArray("ROLLBACK TO " + name).constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, QByteArray("RELEASE " + name).constData(), nullptr, nullptr, nullptr);
}

QString Connection::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
}

namespace {
std::uint64_t generation = 1;
}

std::uint64_t writeGeneration()
{
    return generation;
}

void noteWrite()
{
    ++generation;
}

namespace {

Result compactReadSource(const QString &source, const QString &target, const QByteArray &password, int order)
{
    Connection c;
    if (Result r = c.open(source, password); !r)
        return r;
    QString why;
    switch (c.checkEveryPage(&why)) {
    case Connection::PageCheck::Sound:
        break;
    case Connection::PageCheck::Damaged:
        return Result::failure(
            QStringLiteral("ファイル '%1' の一部が読み込めません: %2").arg(source, why), Damaged);
    case Connection::PageCheck::SteppedAside:
        // Another program's lock, not the file's fault.
        return Result::failure(why, Busy);
    case Connection::PageCheck::NoMemory:
        return Result::failure(why, OutOfMemory);
    case Connection::PageCheck::Failed:
        return Result::failure(why, IoError);
    }
    return c.exportTo(target, password, order);
}

} // namespace

Result compactFile(const QString &source, const QString &target, const QByteArray &password, int order)
{
    const RefusedReads refused;
    const Result r = compactReadSource(source, target, password, order);
    // The engine reports a page the system refused to read as damage while
    // it copies: it says nothing of the file.
    if (r.code() == Damaged && refused.any())
        return Result::failure(
            QStringLiteral("ファイル '%1' を読み込めません: %2").arg(source, r.text()), IoError);
    return r;
}

} // namespace hrb::dao

/*
 * Installs a busy handler that calls every callback registered by a live StepAside on each retry
 * and sleeps on a growing schedule. It gives up once the next pause would take the total past
 * LockWaitMs, and then logs who holds the file. The registry is one process-wide list behind a
 * mutex, shared by all connections and threads. lockHolders reads /proc/locks to name the holders
 * for that log line.
 */
#include "platform/dao/LockWait.h"

#include <QFile>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <mutex>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace hrb::dao {

namespace {

Q_LOGGING_CATEGORY(lcLockWait, "hrb.dao.lock")

struct Readers
{
    std::mutex mutex;
    int nextId = 1;
    // Each entry keeps the id its StepAside was given, so a destructor removes only its own
    // callback, even when callbacks are alike.
    std::vector<std::pair<int, std::function<void()>>> asked;
};

Readers &readers()
{
    static Readers r;
    return r;
}

void askReadersToStepAside()
{
    Readers &r = readers();
    // The mutex stays held while the callbacks run, so a callback that constructs or destroys a
    // StepAside on the same thread would deadlock on it.
    const std::lock_guard lock(r.mutex);
    for (const auto &[id, asked] : r.asked)
        asked();
}

// The engine's own pauses between tries, in milliseconds: short at first,
// since a reader that steps aside frees the file within a few.
constexpr int Pauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

// tries counts the earlier calls for this same wait. Returning 0 ends the wait with a busy error;
// returning 1 makes the engine try again.
int waitOnce(void *handle, int tries)
{
    askReadersToStepAside();
    constexpr int kinds = int(sizeof Pauses / sizeof Pauses[0]);
    int waited = 0;
    // waited is the sleep already spent: for tries 3 it is 1+2+5 = 8, and the next pause is 10.
    // After the twelve listed pauses (328 ms), each further try adds 100.
    for (int i = 0; i < tries && i < kinds; ++i)
        waited += Pauses[i];
    if (tries >= kinds)
        waited += (tries - kinds) * Pauses[kinds - 1];
    const int pause = Pauses[tries < kinds ? tries : kinds - 1];
    // At tries 27, 1828 + 100 stays within 2000 and it sleeps; at tries 28, 1928 + 100 exceeds it,
    // so a wait gives up after about 1.9 s of sleep.
    if (waited + pause > LockWaitMs) {
        auto *db = static_cast<sqlite3 *>(handle);
        const QString file = QString::fromUtf8(sqlite3_db_filename(db, "main"));
        const QStringList holders = lockHolders(file);
        qCWarning(lcLockWait).noquote()
            << QStringLiteral("gave up after %1 ms waiting for the lock on %2, held by %3")
                   .arg(waited)
                   .arg(
                       file, holders.isEmpty() ? QStringLiteral("a process not found") : holders.join(u", "));
        return 0;
    }
    sqlite3_sleep(pause);
    return 1;
}

} // namespace

void waitForLocks(sqlite3 *db)
{
    sqlite3_busy_handler(db, &waitOnce, db);
}

StepAside::StepAside(std::function<void()> asked)
{
    Readers &r = readers();
    const std::lock_guard lock(r.mutex);
    m_id = r.nextId++;
    r.asked.emplace_back(m_id, std::move(asked));
}

StepAside::~StepAside()
{
    Readers &r = readers();
    const std::lock_guard lock(r.mutex);
    std::erase_if(r.asked, [this](const auto &entry) { return entry.first == m_id; });
}

QStringList lockHolders(const QString &file)
{
    struct stat st = {};
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    // Lines such as "1: POSIX  ADVISORY  READ 4321 fd:01:1234567 1073741824 1073741824";
    // a waiting lock's line has "->" after its number.
    const QByteArray inode = QByteArray::number(qulonglong(st.st_ino));
    // Builds "major:minor:inode" with at least two hex digits per device number, the form
    // /proc/locks uses, e.g. "fd:01:1234567".
    const QByteArray device = QByteArray::number(::major(st.st_dev), 16).rightJustified(2, '0') + ':'
        + QByteArray::number(::minor(st.st_dev), 16).rightJustified(2, '0') + ':' + inode;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    QStringList holders;
    bool ownLock = false;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Field 1 is "->" on a waiting lock's line and field 5 is the device and inode; lines for
        // other files or waiting locks are skipped.
        if (fields.size() < 6 || fields.at(1) == "->" || fields.at(5) != device)
            continue;
        const qint64 pid = fields.at(4).toLongLong();
        // The waiting connection holds a lock of its own; so may another
        // connection of this program, which the lock does not tell apart.
        if (pid == qint64(::getpid())) {
            ownLock = true;
            continue;
        }
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // A holder whose name cannot be read is still listed, as "pid ()".
        const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
        const QString holder = QStringLiteral("%1 (%2)").arg(pid).arg(QString::fromLocal8Bit(name));
        if (!holders.contains(holder))
            holders << holder;
    }
    // This process is named only when no other holder was found.
    if (holders.isEmpty() && ownLock)
        holders << QStringLiteral("this program");
    return holders;
}

} // namespace hrb::dao

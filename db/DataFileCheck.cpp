#include "db/DataFileCheck.h"

#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/dao/KeyCache.h"
#include "platform/dao/TableDef.h"
#include "platform/files/FileOps.h"
#include "platform/files/Temporaries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcDataFile, "hrb.db")
} // namespace

namespace hrb::db {

namespace {

constexpr qint64 HeaderSize = 16; // the salt, or the engine's header

// Reading a file's header and schema takes milliseconds; a child still at
// it after this long is looping on a crafted file.
constexpr int ProbeLimitMs = 10'000;

ProbeSeam &probeSeam()
{
    static ProbeSeam seam;
    return seam;
}

int probeLimitMs()
{
    return probeSeam().limitMs > 0 ? probeSeam().limitMs : ProbeLimitMs;
}
// Memory a child may take beyond what it shares with the program.
constexpr rlim_t ProbeHeadroom = rlim_t(1) << 30;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

DataFileFault faultOfOpen(const dao::Result &r)
{
    switch (r.code()) {
    case dao::WrongPassword:
        return DataFileFault::NoKey;
    case dao::Busy:
        return DataFileFault::Busy;
    case dao::UnfinishedJournal:
        return DataFileFault::UnfinishedChange;
    case dao::OutOfMemory:
        return DataFileFault::NoMemory;
    case dao::IoError:
        return DataFileFault::ReadFailed;
    case dao::NotAFile:
        return DataFileFault::NotAFile;
    case dao::JournalNotAFile:
        return DataFileFault::JournalNotAFile;
    default:
        return DataFileFault::Damaged;
    }
}

// Opens the file and runs the schema allow-list and the table check; a
// sound file stays open in c.
DataFileFault openAndCheck(
    const QString &path, const QByteArray &password, bool tablesRequired, dao::Connection &c)
{
    if (const dao::Result r = c.open(path, password); !r) {
        qCWarning(lcDataFile) << "does not open:" << path << r.text();
        return faultOfOpen(r);
    }
    const DataFileFault fault = [&] {
        if (const dao::Result r = dao::checkSchema(c); !r) {
            qCWarning(lcDataFile) << "refused:" << path << r.text();
            return DataFileFault::Damaged;
        }
        if (!tablesRequired)
            return DataFileFault::None;
        bool exists = false;
        if (const dao::Result r = c.tableExists(QStringLiteral("VERSIONMANAGE"), &exists); !r)
            return DataFileFault::Damaged;
        return exists ? DataFileFault::None : DataFileFault::NotADataFile;
    }();
    if (fault != DataFileFault::None)
        c.close();
    return fault;
}

// What the parent hands the child, made before the fork: the child runs the
// engine and nothing of Qt's or the program's own, whose locks another
// thread may have held at the fork (the child would wait on one for ever).
struct ProbeRequest
{
    QByteArray path; // as the system names it
    QByteArray key; // the key literal; empty for a file without one
};

// The child's answer: its code, then the engine's text.
struct ProbeReply
{
    int code = -1;
    char text[508] = {};
};

// The engine's process-wide locks the child's open takes (the cipher table,
// the system layer's list of open files, the random numbers), held across
// the fork: another thread inside the engine at that moment would otherwise
// leave one of them taken in the child for good. Taken in the engine's own
// order, and let go on both sides of the fork (they are not recursive, so
// the child may let go of them). The encryption's own list has a lock of
// its own layer's: the child opens through a layer nothing else uses.
class EngineLocksHeld final
{
public:
    EngineLocksHeld()
    {
        for (sqlite3_mutex *m : m_locks)
            sqlite3_mutex_enter(m);
    }
    ~EngineLocksHeld()
    {
        for (auto m = std::rbegin(m_locks); m != std::rend(m_locks); ++m)
            sqlite3_mutex_leave(*m);
    }
    EngineLocksHeld(const EngineLocksHeld &) = delete;
    EngineLocksHeld &operator=(const EngineLocksHeld &) = delete;

private:
    sqlite3_mutex *const m_locks[3] = {sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_PRNG),
        sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_MAIN), sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_VFS1)};
};

// The process's address space from /proc, with system calls only.
rlim_t addressSpace()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[64] = {};
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    rlim_t pages = 0;
    for (ssize_t i = 0; i < n && buffer[i] >= '0' && buffer[i] <= '9'; ++i)
        pages = pages * 10 + rlim_t(buffer[i] - '0');
    return pages * rlim_t(::sysconf(_SC_PAGESIZE));
}

[[noreturn]] void runProbe(const ProbeRequest &request, int answer, pid_t parent, int limitMs)
{
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(1);
    // A crash of the child is an answer; the sanitizers keep their own
    // handlers so that the crash is still reported.
    if (!kSanitized) {
        for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
            ::signal(sig, SIG_DFL);
        const rlim_t space = addressSpace() + ProbeHeadroom;
        const rlimit memory {space, space};
        ::setrlimit(RLIMIT_AS, &memory);
    }
    const rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlim_t seconds = rlim_t(limitMs / 1000 + 1);
    const rlimit cpu {seconds, seconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (probeSeam().inChild)
        probeSeam().inChild();
    ProbeReply reply;
    reply.code = dao::probeOpen(request.path.constData(), request.key.constData(), int(request.key.size()),
        reply.text, int(sizeof reply.text));
    const size_t length = offsetof(ProbeReply, text) + ::strnlen(reply.text, sizeof reply.text);
    const bool sent = ::write(answer, &reply, length) == ssize_t(length);
    ::_exit(sent ? 0 : 1);
}

// The engine reads a file's header and its whole schema at the first
// statement; a fault of the engine there (a crafted file) cannot be caught
// in the same process. So a child opens the file first, and the program
// itself opens only a file the child found sound. A child that dies or takes
// too long leaves a damaged file. The child only opens; what it found is
// logged here.
DataFileFault probeInChild(const QString &path, const QByteArray &password, const QByteArray &header)
{
    ProbeRequest request;
    request.path = QFile::encodeName(path);
    if (!password.isEmpty() && !dao::isPlainHeader(header))
        request.key = dao::keys::rawKeyLiteral(password, header);
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0)
        return DataFileFault::CannotWrite;
    const pid_t parent = ::getpid();
    const int limitMs = probeLimitMs();
    pid_t pid = -1;
    {
        const EngineLocksHeld held;
        pid = ::fork();
    }
    if (pid == 0) {
        ::close(answer[0]);
        runProbe(request, answer[1], parent, limitMs);
    }
    ::close(answer[1]);
    if (pid < 0) {
        ::close(answer[0]);
        return DataFileFault::CannotWrite;
    }
    QElapsedTimer timer;
    timer.start();
    ProbeReply reply;
    size_t received = 0;
    for (;;) {
        const qint64 left = limitMs - timer.elapsed();
        if (left <= 0)
            break;
        pollfd p {answer[0], POLLIN, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const ssize_t got
            = ::read(answer[0], reinterpret_cast<char *>(&reply) + received, sizeof reply - 1 - received);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // the child is gone: its whole answer is in
        received += size_t(got);
        if (received >= sizeof reply - 1)
            break;
    }
    ::close(answer[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (received < offsetof(ProbeReply, text) || reply.code < 0) {
        qCWarning(lcDataFile) << "refused:" << path << "the engine did not survive reading it"
                              << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << timer.elapsed() << "ms";
        return DataFileFault::Damaged;
    }
    if (reply.code == dao::NoError)
        return DataFileFault::None;
    const QString text = QString::fromUtf8(reply.text);
    qCWarning(lcDataFile) << "does not open:" << path << text;
    // A key that signs the first page is the right one: the header is
    // damaged or crafted.
    if (reply.code == dao::WrongPassword && dao::keySignsFile(path, password))
        return DataFileFault::Damaged;
    // A crafted file can make the engine ask for more memory than the child
    // may have: there, memory that ran out is the file's doing.
    if (reply.code == dao::OutOfMemory)
        return DataFileFault::Damaged;
    return faultOfOpen(dao::Result::failure(text, reply.code));
}

} // namespace

DataFileFault inspectDataFile(
    const QString &path, const QByteArray &password, bool tablesRequired, dao::Connection *opened)
{
    // A pipe would hold the open for ever.
    if (!files::isRegularOrMissing(path))
        return DataFileFault::NotAFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DataFileFault::CannotWrite;
    const QByteArray header = file.read(HeaderSize);
    file.close();
    // Every file this program writes holds at least a salt or a header.
    if (header.size() < HeaderSize)
        return DataFileFault::NotADataFile;
    // With a password, a file that reads without one was never ours.
    if (!password.isEmpty() && dao::isPlainHeader(header))
        return DataFileFault::NotADataFile;
    // A change another program left cut short is rolled back first, as it
    // would itself; a file it is still writing is not ours to copy or move.
    int pagesPut = 0;
    if (const dao::Result r = dao::settleJournal(path, password, true, &pagesPut); !r) {
        qCWarning(lcDataFile) << "not opened:" << path << r.text();
        return r.code() == dao::CannotWrite ? DataFileFault::CannotWrite
            : r.code() == dao::DiskFull     ? DataFileFault::NoSpace
                                            : faultOfOpen(r);
    }
    if (pagesPut > 0)
        qCInfo(lcDataFile) << "rolled back a change the sqlcipher tool left cut short in" << path << ":"
                           << pagesPut << "pages";
    if (const DataFileFault fault = probeInChild(path, password, header); fault != DataFileFault::None)
        return fault;
    dao::Connection own;
    return openAndCheck(path, password, tablesRequired, opened ? *opened : own);
}

DataFileFault inspectInThisProcess(const QString &path, const QByteArray &password, bool tablesRequired)
{
    dao::Connection c;
    return openAndCheck(path, password, tablesRequired, c);
}

ReadingCopy::~ReadingCopy()
{
    forget();
}

void ReadingCopy::forget()
{
    if (m_isCopy) {
        for (const QString &name : {m_path, dao::journalOf(m_path)})
            if (files::exists(name))
                if (const Status s = files::remove(name); !s)
                    qCWarning(lcDataFile) << "reading copy not removed:" << name << s.error();
    }
    m_path.clear();
    m_isCopy = false;
}

DataFileFault inspectChosenFile(const QString &path, const QString &copyBeside, const QByteArray &password,
    bool tablesRequired, ReadingCopy *readFrom, dao::Connection *opened)
{
    readFrom->forget();
    if (!files::isRegularOrMissing(path))
        return DataFileFault::NotAFile;
    const QString copy = files::temporaryBeside(copyBeside);
    bool copied = false;
    if (const dao::Result r = dao::copyWithJournal(path, copy, &copied); !r) {
        qCWarning(lcDataFile) << "not copied to be read:" << path << r.text();
        return r.code() == dao::CannotWrite ? DataFileFault::CannotWrite
            : r.code() == dao::DiskFull     ? DataFileFault::NoSpace
                                            : faultOfOpen(r);
    }
    readFrom->m_path = copied ? copy : path;
    readFrom->m_isCopy = copied;
    if (copied)
        qCInfo(lcDataFile) << "a journal lies beside" << path << ": read from a copy";
    const DataFileFault fault = inspectDataFile(readFrom->path(), password, tablesRequired, opened);
    // A refused journal is the chosen file's, not the copy's.
    if (fault == DataFileFault::JournalNotAFile || fault == DataFileFault::NotAFile)
        readFrom->forget();
    return fault;
}

void setProbeSeam(ProbeSeam seam)
{
    probeSeam() = std::move(seam);
}

void removeLeftoverCopies(const QString &file)
{
    // A temporary a live process writes (a conversion's work file in the
    // data folder) is held, and stays.
    (void)files::sweepUnheldTemporaries(file);
}

} // namespace hrb::db

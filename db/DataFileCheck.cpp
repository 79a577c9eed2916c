#include "db/DataFileCheck.h"

#include "platform/dao/Connection.h"
#include "platform/dao/KeyCache.h"
#include "platform/dao/TableDef.h"
#include "platform/files/FileOps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDataFile, "hrb.db")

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

// Opens the file and runs the schema allow-list and the table check; a
// sound file stays open in c.
DataFileFault openAndCheck(
    const QString &path, const QByteArray &password, bool tablesRequired, dao::Connection &c)
{
    if (const dao::Result r = c.open(path, password); !r) {
        qCWarning(lcDataFile) << "does not open:" << path << r.text();
        return r.code() == dao::WrongPassword ? DataFileFault::NoKey : DataFileFault::Damaged;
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

qint64 virtualSize()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readLine().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

[[noreturn]] void runProbe(
    const QString &path, const QByteArray &password, bool tablesRequired, int answer, pid_t parent)
{
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(1);
    // A crash of the child is an answer; the sanitizers keep their own
    // handlers so that the crash is still reported.
    if (!kSanitized) {
        for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
            ::signal(sig, SIG_DFL);
        const rlim_t space = rlim_t(virtualSize()) + ProbeHeadroom;
        const rlimit memory {space, space};
        ::setrlimit(RLIMIT_AS, &memory);
    }
    const rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlim_t seconds = rlim_t(probeLimitMs() / 1000 + 1);
    const rlimit cpu {seconds, seconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (probeSeam().inChild)
        probeSeam().inChild();
    dao::Connection c;
    const char fault = char(openAndCheck(path, password, tablesRequired, c));
    const bool sent = ::write(answer, &fault, 1) == 1;
    ::_exit(sent ? 0 : 1);
}

// The engine reads a file's header and its whole schema at the first
// statement; a fault of the engine there (a crafted file) cannot be caught
// in the same process. So a child opens the file first, and the program
// itself opens only a file the child found sound. A child that dies or takes
// too long leaves a damaged file.
DataFileFault probeInChild(const QString &path, const QByteArray &password, bool tablesRequired)
{
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0)
        return DataFileFault::CannotWrite;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(answer[0]);
        runProbe(path, password, tablesRequired, answer[1], parent);
    }
    ::close(answer[1]);
    if (pid < 0) {
        ::close(answer[0]);
        return DataFileFault::CannotWrite;
    }
    QElapsedTimer timer;
    timer.start();
    char fault = -1;
    for (;;) {
        const qint64 left = probeLimitMs() - timer.elapsed();
        if (left <= 0)
            break;
        pollfd p {answer[0], POLLIN, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0 && ::read(answer[0], &fault, 1) != 1)
            fault = -1;
        break;
    }
    ::close(answer[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (fault < int(DataFileFault::None) || fault > int(DataFileFault::CannotWrite)) {
        qCWarning(lcDataFile) << "refused:" << path << "the engine did not survive reading it"
                              << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << timer.elapsed() << "ms";
        return DataFileFault::Damaged;
    }
    return DataFileFault(fault);
}

} // namespace

DataFileFault inspectDataFile(
    const QString &path, const QByteArray &password, bool tablesRequired, dao::Connection *opened)
{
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
    // The key is derived here, once: the child finds it ready, and so does
    // the open that follows.
    if (!password.isEmpty())
        (void)dao::keys::rawKeyLiteral(password, header);
    if (const DataFileFault fault = probeInChild(path, password, tablesRequired);
        fault != DataFileFault::None)
        return fault;
    dao::Connection own;
    return openAndCheck(path, password, tablesRequired, opened ? *opened : own);
}

DataFileFault inspectInThisProcess(const QString &path, const QByteArray &password, bool tablesRequired)
{
    dao::Connection c;
    return openAndCheck(path, password, tablesRequired, c);
}

void setProbeSeam(ProbeSeam seam)
{
    probeSeam() = std::move(seam);
}

void removeLeftoverCopies(const QString &file)
{
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    const QStringList candidates
        = folder.entryList({info.fileName() + QLatin1String(files::TemporaryMarker) + u'*'},
            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &candidate : candidates) {
        if (!files::isTemporaryOf(candidate, info.fileName()))
            continue;
        if (const Status s = files::remove(folder.filePath(candidate)); !s)
            qCWarning(lcDataFile) << "leftover copy not removed:" << candidate << s.error();
    }
}

} // namespace hrb::db

#include "db/DataFileCheck.h"

#include "db/CheckProtocol.h"
#include "platform/core/ProgramFolder.h"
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

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcDataFile, "hrb.db")
} // namespace

namespace hrb::db {

namespace {

constexpr qint64 HeaderSize = 16; // the salt, or the engine's header

// Reading a file's header and schema takes milliseconds; a check still at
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

// A pipe whose two ends close with it. Neither end is a standard
// descriptor (a program started with one closed gets it from the system):
// the check program's standard input and output are put in their place.
class Pipe final
{
public:
    Pipe()
    {
        if (::pipe2(m_fd, O_CLOEXEC) != 0)
            return;
        m_ok = true;
        for (int &fd : m_fd) {
            if (m_ok && fd <= STDERR_FILENO) {
                const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
                ::close(fd);
                fd = moved;
                m_ok = moved >= 0;
            }
        }
    }
    ~Pipe()
    {
        closeReadEnd();
        closeWriteEnd();
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;
    bool ok() const { return m_ok; }
    int readEnd() const { return m_fd[0]; }
    int writeEnd() const { return m_fd[1]; }
    void closeReadEnd() { closeEnd(0); }
    void closeWriteEnd() { closeEnd(1); }

private:
    void closeEnd(int i)
    {
        if (m_fd[i] >= 0)
            ::close(m_fd[i]);
        m_fd[i] = -1;
    }
    int m_fd[2] = {-1, -1};
    bool m_ok = false;
};

// The whole request goes into the pipe before the check program starts: it
// is far smaller than a pipe holds, and a write can then never wait on a
// program that died.
bool putRequest(int fd, const QByteArray &path, const QByteArray &key, int limitMs)
{
    check::Request request;
    request.parent = ::getpid();
    request.limitMs = limitMs;
    request.pathLength = std::uint32_t(path.size());
    request.keyLength = std::uint32_t(key.size());
    if (request.pathLength == 0 || request.pathLength > check::MaxPathLength
        || request.keyLength > check::MaxKeyLength)
        return false;
    QByteArray bytes(reinterpret_cast<const char *>(&request), sizeof request);
    bytes += path;
    bytes += key;
    if (::fcntl(fd, F_SETFL, O_NONBLOCK) != 0)
        return false;
    return ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
}

// Starts the check program with the request as its input and the answer
// pipe as its output; its own signal dispositions and an empty mask, as a
// program started from a shell has them. The process id, or the error.
pid_t startCheck(const QByteArray &program, int input, int output, int *error)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    sigset_t none;
    sigemptyset(&none);
    sigset_t usual;
    sigemptyset(&usual);
    for (int sig : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGALRM, SIGCHLD,
             SIGHUP, SIGINT, SIGTERM})
        sigaddset(&usual, sig);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &usual);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char *const arguments[] = {const_cast<char *>(check::ProgramName), nullptr};
    pid_t pid = -1;
    *error = ::posix_spawn(&pid, program.constData(), &actions, &attributes, arguments, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    return *error == 0 ? pid : -1;
}

// What came back from the check program.
struct Answer
{
    bool ready = false; // it ran, with its limits, before it touched the file
    bool whole = false; // and answered
    check::Reply reply;
    QByteArray text;
};

// Reads the answer until it is whole, the program has ended, or the limit.
// The end of the program is watched on its own: a process another thread
// forked meanwhile may hold the pipe's other end open.
Answer readAnswer(int fd, pid_t pid, int limitMs, const QElapsedTimer &timer)
{
    const int ended = int(::syscall(SYS_pidfd_open, pid, 0));
    QByteArray bytes;
    const qsizetype head = qsizetype(sizeof check::Ready + sizeof(check::Reply));
    auto wanted = [&] {
        if (bytes.size() < head)
            return head;
        check::Reply reply;
        std::memcpy(&reply, bytes.constData() + sizeof check::Ready, sizeof reply);
        return head + qsizetype(std::min(reply.textLength, check::MaxTextLength));
    };
    bool gone = false;
    while (bytes.size() < wanted()) {
        const qint64 left = limitMs - timer.elapsed();
        if (left <= 0)
            break;
        pollfd p[2] = {{fd, POLLIN, 0}, {ended, POLLIN, 0}};
        const int n = ::poll(p, ended >= 0 ? 2 : 1, int(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (p[0].revents == 0) {
            if (gone)
                break;
            gone = true; // what it wrote before it ended is still read
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            continue;
        }
        char buffer[512];
        const ssize_t got
            = ::read(fd, buffer, size_t(std::min<qsizetype>(wanted() - bytes.size(), sizeof buffer)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // every writer is gone
        bytes.append(buffer, qsizetype(got));
    }
    if (ended >= 0)
        ::close(ended);
    Answer answer;
    answer.ready = bytes.size() >= qsizetype(sizeof check::Ready)
        && std::memcmp(bytes.constData(), check::Ready, sizeof check::Ready) == 0;
    if (answer.ready && bytes.size() >= head) {
        std::memcpy(&answer.reply, bytes.constData() + sizeof check::Ready, sizeof answer.reply);
        answer.text = bytes.mid(head);
        answer.whole = bytes.size() == wanted();
    }
    return answer;
}

// The engine reads a file's header and its whole schema at the first
// statement; a fault of the engine there (a crafted file) cannot be caught
// in the same process. So the check program opens the file first, and the
// program itself opens only a file it found sound. A check that dies or
// takes too long leaves a damaged file; a check program that is missing, or
// does not run as far as the file, leaves nothing known of it. The check
// only opens; what it found is logged here.
DataFileFault probeInChild(const QString &path, const QByteArray &password, const QByteArray &header)
{
    QByteArray key;
    if (!password.isEmpty() && !dao::isPlainHeader(header))
        key = dao::keys::rawKeyLiteral(password, header);
    const int limitMs = probeLimitMs();
    Pipe request;
    Pipe answer;
    if (!request.ok() || !answer.ok()
        || !putRequest(request.writeEnd(), QFile::encodeName(path), key, limitMs))
        return DataFileFault::CannotWrite;
    request.closeWriteEnd();
    const QString program = checkProgramPath();
    QElapsedTimer timer;
    timer.start();
    int error = 0;
    const pid_t pid = startCheck(QFile::encodeName(program), request.readEnd(), answer.writeEnd(), &error);
    request.closeReadEnd();
    answer.closeWriteEnd();
    if (pid < 0) {
        qCWarning(lcDataFile) << "the check program does not start:" << program << ::strerror(error);
        return DataFileFault::NoCheckProgram;
    }
    const Answer got = readAnswer(answer.readEnd(), pid, limitMs, timer);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (!got.ready) {
        qCWarning(lcDataFile) << "the check program did not run:" << program << "exit"
                              << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << "signal" << signal
                              << timer.elapsed() << "ms";
        return DataFileFault::NoCheckProgram;
    }
    if (!got.whole || got.reply.code < 0) {
        qCWarning(lcDataFile) << "refused:" << path << "the engine did not survive reading it" << signal
                              << timer.elapsed() << "ms";
        return DataFileFault::Damaged;
    }
    if (got.reply.code == dao::NoError)
        return DataFileFault::None;
    const QString text = QString::fromUtf8(got.text);
    qCWarning(lcDataFile) << "does not open:" << path << text;
    // A key that signs the first page is the right one: the header is
    // damaged or crafted.
    if (got.reply.code == dao::WrongPassword && dao::keySignsFile(path, password))
        return DataFileFault::Damaged;
    // A crafted file can make the engine ask for more memory than the check
    // may have: there, memory that ran out is the file's doing.
    if (got.reply.code == dao::OutOfMemory)
        return DataFileFault::Damaged;
    return faultOfOpen(dao::Result::failure(text, got.reply.code));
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

QString checkProgramPath()
{
    return programPath(QLatin1String(check::ProgramName));
}

QString checkProgramMissingText()
{
    return QStringLiteral("ファイルを確認するプログラム\n\"%1\"\nが見つからないか起動できないため、"
                          "ファイルを確認できませんでした。\n"
                          "ドミバをインストールし直してください。")
        .arg(checkProgramPath());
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

// HrbCheck: opens one data file with the engine and says whether it opened,
// for a program that must not let a crafted file crash or stall itself. It
// reads the request from its standard input and answers on its standard
// output (db/CheckProtocol.h); a crash or a stall here costs the program
// one refused file.

#include "db/CheckProtocol.h"
#include "platform/dao/Connection.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace hrb::db::check;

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

// Memory the check may take beyond what it has when it starts.
constexpr rlim_t Headroom = rlim_t(1) << 30;

bool readAll(int fd, void *to, size_t n)
{
    auto *p = static_cast<char *>(to);
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool writeAll(int fd, const void *from, size_t n)
{
    const auto *p = static_cast<const char *>(from);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}

// The process's address space from /proc.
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

} // namespace

int main()
{
    // Nothing of a crash is left on the disk, and the check ends with the
    // program that asked for it.
    const rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return 1;
    // A program gone before the request above took effect shows as another
    // parent.
    Request request;
    if (!readAll(STDIN_FILENO, &request, sizeof request) || request.magic != RequestMagic
        || request.parent != ::getppid() || request.pathLength == 0 || request.pathLength > MaxPathLength
        || request.keyLength > MaxKeyLength || request.limitMs <= 0)
        return 1;
    std::string path(request.pathLength, '\0');
    std::string key(request.keyLength, '\0');
    if (!readAll(STDIN_FILENO, path.data(), path.size()) || !readAll(STDIN_FILENO, key.data(), key.size()))
        return 1;
    ::close(STDIN_FILENO);
    if (const hrb::dao::Result engine = hrb::dao::Connection::checkEngine(); !engine)
        return 1;

    // The sanitizer reserves terabytes of address space up front.
    if (!kSanitized) {
        const rlim_t space = addressSpace() + Headroom;
        const rlimit memory {space, space};
        ::setrlimit(RLIMIT_AS, &memory);
    }
    const rlim_t seconds = rlim_t(request.limitMs / 1000 + 1);
    const rlimit cpu {seconds, seconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (!writeAll(STDOUT_FILENO, Ready, sizeof Ready))
        return 1;

    char text[MaxTextLength + 1] = {};
    Reply reply;
    reply.code = hrb::dao::probeOpen(path.c_str(), key.c_str(), int(key.size()), text, int(sizeof text));
    reply.textLength = std::uint32_t(::strnlen(text, MaxTextLength));
    const bool sent
        = writeAll(STDOUT_FILENO, &reply, sizeof reply) && writeAll(STDOUT_FILENO, text, reply.textLength);
    // Nothing to tidy: the engine's handle is closed, and the process goes.
    ::_exit(sent ? 0 : 1);
}

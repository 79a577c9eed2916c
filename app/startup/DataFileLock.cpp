#include "app/startup/DataFileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameFile(int fd, const QByteArray &name)
{
    struct stat held = {}, named = {};
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

} // namespace

DataFileLock::DataFileLock(const QString &dataFile)
    : m_path(dataFile + QStringLiteral(".lock"))
{ }

DataFileLock::~DataFileLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no later start can lock the old file.
    const QByteArray name = QFile::encodeName(m_path);
    if (sameFile(m_fd, name))
        ::unlink(name.constData());
    ::close(m_fd);
}

DataFileLock::Outcome DataFileLock::claim()
{
    if (m_fd >= 0)
        return Outcome::Held;
    const QByteArray name = QFile::encodeName(m_path);
    // A few rounds: a holder that is leaving removes the file between our
    // open and our lock, and the lock on a removed file guards nothing.
    for (int round = 0; round < 8; ++round) {
        // Read-only is enough for flock, so another user whose folder this
        // also is can open a lock left by a crash. The file holds nothing.
        const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            // Another user's lock that this one may not open: its holder may
            // still be running.
            if (errno == EACCES && ::access(name.constData(), F_OK) == 0)
                return Outcome::InUse;
            return Outcome::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Outcome::InUse : Outcome::Unavailable;
        }
        if (sameFile(fd, name)) {
            m_fd = fd;
            return Outcome::Held;
        }
        ::close(fd);
    }
    return Outcome::Unavailable;
}

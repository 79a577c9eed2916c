#include "platform/files/Temporaries.h"

#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcTemporaries, "hrb.files")

const QString kJournal = QStringLiteral("-journal");
} // namespace

namespace hrb::files {

bool holdDescriptor(int fd)
{
    // Not blocking: a sweep holds its lock only while it removes the name,
    // and a file it has taken is lost to this writer anyway.
    return fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
}

TemporaryHold::TemporaryHold(const QString &path)
    : m_path(path)
    , m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC))
{
    if (m_fd >= 0 && !holdDescriptor(m_fd)) {
        qCWarning(lcTemporaries) << "temporary not held:" << path;
        ::close(std::exchange(m_fd, -1));
    }
}

TemporaryHold::~TemporaryHold()
{
    release();
}

TemporaryHold::TemporaryHold(TemporaryHold &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_fd(std::exchange(other.m_fd, -1))
{ }

TemporaryHold &TemporaryHold::operator=(TemporaryHold &&other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

TemporaryHold::Made TemporaryHold::createBeside(const QString &target)
{
    // A sweep that locked a new file before its hold removes it: the next
    // name is then tried.
    for (int round = 0; round < 8; ++round) {
        const QString path = temporaryBeside(target);
        if (faultInjected(QStringLiteral("create"), path))
            return {
                TemporaryHold(), Status::failure(QStringLiteral("create failed (injected): %1").arg(path))};
        const int fd = ::open(QFile::encodeName(path).constData(),
            O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateFileMode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {TemporaryHold(), Status::failure(QString::fromLocal8Bit(std::strerror(errno)))};
        }
        if (!holdDescriptor(fd)) {
            if (errno == EWOULDBLOCK) {
                ::close(fd);
                continue;
            }
            // A file system without these locks has no holders: its sweeps
            // take nothing on the strength of a lock either.
            qCWarning(lcTemporaries) << "temporary not held:" << path;
        }
        // Whatever the umask: the engine writes a household's data into it.
        (void)::fchmod(fd, PrivateFileMode);
        TemporaryHold hold;
        hold.m_path = path;
        hold.m_fd = fd;
        // A sweep that took and removed it between the two steps leaves
        // the hold on a file with no name.
        if (!hold.stillNamed())
            continue;
        recordOp({FileOp::Create, path});
        return {std::move(hold), Status::success()};
    }
    return {TemporaryHold(), Status::failure(QStringLiteral("no free temporary name beside %1").arg(target))};
}

bool TemporaryHold::stillNamed() const
{
    return fate() == Fate::Named;
}

TemporaryHold::Fate TemporaryHold::fate() const
{
    struct stat held = {};
    if (m_fd < 0)
        return Fate::Removed;
    if (::fstat(m_fd, &held) != 0)
        return Fate::OutOfReach;
    if (held.st_nlink == 0)
        return Fate::Removed;
    struct stat named = {};
    if (::lstat(QFile::encodeName(m_path).constData(), &named) == 0)
        return named.st_dev == held.st_dev && named.st_ino == held.st_ino ? Fate::Named : Fate::Removed;
    if (errno != ENOENT && errno != ENOTDIR)
        return Fate::OutOfReach;
    // Still linked, yet not under its name: moved aside on its disk, or the
    // folder's path no longer leads to that disk (unmounted once pulled).
    struct stat folder = {};
    if (::stat(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), &folder) != 0
        || folder.st_dev != held.st_dev)
        return Fate::OutOfReach;
    return Fate::Removed;
}

bool TemporaryHold::writeBackFailed() const
{
    return m_fd >= 0 && ::fsync(m_fd) != 0 && errno == EIO;
}

void TemporaryHold::release()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

namespace {

void removeOne(const QString &folder, const QString &name, QStringList *removed)
{
    if (const Status s = remove(QDir(folder).filePath(name)); !s)
        qCWarning(lcTemporaries) << "leftover temporary not removed:" << name << s.error();
    else
        removed->append(name);
}

// An open descriptor of the temporary with the sweep's own lock on it, or
// -1 when a writer holds it or it cannot be looked at. A link is no one's
// to hold: it gets a descriptor of its own to stand for it (-2).
int takeUnheld(const QString &path)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? -2 : -1;
    // Only another holder's lock keeps it; a file system without these
    // locks has no holders, and its leftovers go as they always went.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QStringList sweepUnheldTemporaries(
    const QString &file, const std::function<bool(const QString &path)> &mayRemove)
{
    const QFileInfo info(file);
    const QString fileName = info.fileName();
    const QString folder = info.absolutePath();
    const QStringList names = QDir(folder).entryList(
        {fileName + QLatin1String(TemporaryMarker) + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    QStringList removed;
    for (const QString &name : names) {
        if (!isTemporaryOf(name, fileName))
            continue;
        const QString path = QDir(folder).filePath(name);
        // A journal is gone already when its temporary went before it.
        if (!exists(path) || (mayRemove && !mayRemove(path)))
            continue;
        if (name.endsWith(kJournal)) {
            // A journal goes with its temporary; alone it is what a write
            // cut short left once the temporary went.
            if (!exists(path.chopped(kJournal.size())))
                removeOne(folder, name, &removed);
            continue;
        }
        const int fd = takeUnheld(path);
        if (fd == -1)
            continue;
        removeOne(folder, name, &removed);
        if (exists(path + kJournal) && (!mayRemove || mayRemove(path + kJournal)))
            removeOne(folder, name + kJournal, &removed);
        if (fd >= 0)
            ::close(fd);
    }
    return removed;
}

} // namespace hrb::files

#include "platform/files/FileOps.h"

#include "platform/files/Temporaries.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcFiles, "hrb.files")
} // namespace

namespace hrb::files {

namespace {

FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

OpRecorder &opRecorder()
{
    static OpRecorder recorder;
    return recorder;
}

bool injectedFault(const QString &step, const QString &path)
{
    const FaultHook &hook = faultHook();
    return hook && hook(step, path);
}

void record(FileOp op)
{
    if (const OpRecorder &recorder = opRecorder())
        recorder(op);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

Status injected(const QString &step, const QString &path)
{
    return Status::failure(QStringLiteral("%1 failed (injected): %2").arg(step, path));
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The rename or unlink itself has happened: a folder that cannot be synced
// is logged, not reported as the step's failure, since callers undo a
// failed step and would then undo one that took place.
void syncFolderOf(const QString &path)
{
    if (const Status s = syncFolder(folderOf(path)); !s)
        qCWarning(lcFiles) << "folder not synced:" << s.error();
}

// A name moved from one folder to another changes both.
void syncFoldersOf(const QString &from, const QString &to)
{
    syncFolderOf(to);
    if (folderOf(from) != folderOf(to))
        syncFolderOf(from);
}

// After a failed link(): the failure to report, or none where the file
// system has no hard links and the caller goes the other way.
std::optional<Status> linkFailure(const QString &to)
{
    if (errno == EEXIST)
        return Status::failure(QStringLiteral("target exists: %1").arg(to));
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return Status::failure(systemError());
    return std::nullopt;
}

// A new file created owner-only and exclusively before any byte lands, so no
// other user can open it while it is written: beside target under a
// temporary name, or under target's own name.
class NewFile final
{
public:
    enum Kind { Beside, Named };

    NewFile(const QString &target, Kind kind)
        : m_name(QFile::encodeName(target)
            + (kind == Beside ? QByteArray(TemporaryMarker) + "XXXXXX" : QByteArray()))
    {
        m_fd = kind == Beside ? ::mkostemp(m_name.data(), O_CLOEXEC)
                              : ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            m_error = systemError();
            return;
        }
        // Held while it is written: no sweep of leftovers takes it.
        if (kind == Beside && !holdDescriptor(m_fd))
            qCWarning(lcFiles) << "temporary not held:" << path();
        record({FileOp::Create, path()});
    }
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_placed && m_fd != -1) {
            ::unlink(m_name.constData());
            record({FileOp::Unlink, path()});
        }
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    Status opened() const { return m_fd >= 0 ? Status::success() : Status::failure(m_error); }
    QString path() const { return QFile::decodeName(m_name); }

    Status write(const char *data, qint64 size)
    {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return Status::failure(
                    n == 0 ? QString::fromLocal8Bit(std::strerror(ENOSPC)) : systemError());
            record({FileOp::Write, path(), {}, m_written + done, QByteArray(data + done, n)});
            done += n;
        }
        m_written += size;
        return Status::success();
    }

    // Copies what is left of `from` from its current offset on, in the
    // kernel where the file system can (the bytes never pass through this
    // process), else through a buffer.
    Status copyRest(int from)
    {
        const off_t start = ::lseek(from, 0, SEEK_CUR) - off_t(m_written);
        for (;;) {
            const ssize_t n = ::copy_file_range(from, nullptr, m_fd, nullptr, std::size_t(1) << 30, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && m_written == 0
                && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
                return readRest(from);
            if (n < 0)
                return Status::failure(systemError());
            // Some file systems end early without a word: what they left is
            // read the usual way.
            if (n == 0)
                return readRest(from);
            if (opRecorder()) {
                QByteArray bytes(n, Qt::Uninitialized);
                if (::pread(from, bytes.data(), size_t(n), start + m_written) != n)
                    return Status::failure(systemError());
                record({FileOp::Write, path(), {}, m_written, bytes});
            }
            m_written += n;
        }
    }

    // The bytes reach the disk before the name does: a rename made durable
    // over data still in the cache could leave an empty file under it.
    Status place(const QString &target)
    {
        if (Status s = syncAndClose(); !s)
            return s;
        if (std::rename(m_name.constData(), QFile::encodeName(target).constData()) != 0)
            return Status::failure(systemError());
        m_placed = true;
        record({FileOp::Rename, path(), target});
        syncFolderOf(target);
        return Status::success();
    }

    // A file made under its own name, kept with the given mode once whole.
    Status keep(mode_t mode)
    {
        if (::fchmod(m_fd, mode) != 0)
            return Status::failure(systemError());
        if (Status s = syncAndClose(); !s)
            return s;
        m_placed = true;
        syncFolderOf(path());
        return Status::success();
    }

private:
    Status readRest(int from)
    {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(from, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Status::failure(systemError());
            if (n == 0)
                return Status::success();
            if (Status s = write(buffer, n); !s)
                return s;
        }
    }

    Status syncAndClose()
    {
        if (::fsync(m_fd) != 0)
            return Status::failure(systemError());
        record({FileOp::Sync, path()});
        const int fd = std::exchange(m_fd, -2);
        if (::close(fd) != 0)
            return Status::failure(systemError());
        return Status::success();
    }

    QByteArray m_name;
    int m_fd = -1;
    qint64 m_written = 0;
    bool m_placed = false;
    QString m_error;
};

} // namespace

bool exists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

bool isRegularOrMissing(const QString &path)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) == 0)
        return S_ISREG(st.st_mode);
    return ::lstat(name.constData(), &st) != 0;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa = {};
    struct stat sb = {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
        && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

SmallFile readSmallFile(const QString &path, qint64 maxSize)
{
    SmallFile file;
    // Without blocking: a pipe that appeared between a test and the open
    // must not hold the open; what it is shows after it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.state = errno == ENOENT ? SmallFile::Missing : SmallFile::Failed;
        return file;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        file.state = SmallFile::Failed;
    else if (!S_ISREG(st.st_mode))
        file.state = SmallFile::NotAFile;
    else if (st.st_size > maxSize)
        file.state = SmallFile::TooLarge;
    else {
        file.state = SmallFile::Read;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                file.state = SmallFile::Failed;
                break;
            }
            if (n == 0)
                break;
            file.bytes.append(buffer, n);
            if (file.bytes.size() > maxSize) {
                file.state = SmallFile::TooLarge;
                break;
            }
        }
    }
    ::close(fd);
    if (file.state != SmallFile::Read)
        file.bytes.clear();
    return file;
}

QString temporaryBeside(const QString &target)
{
    QString name;
    do {
        name = target + QLatin1String(TemporaryMarker)
            + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (exists(name));
    return name;
}

bool isTemporaryOf(const QString &name, const QString &fileName)
{
    if (fileName.isEmpty() || !name.startsWith(fileName))
        return false;
    static const QRegularExpression parts(
        QStringLiteral("^(?:%1[0-9A-Za-z]{6,8})+(?:-journal)?$")
            .arg(QRegularExpression::escape(QLatin1String(TemporaryMarker))));
    return parts.match(QStringView(name).mid(fileName.size())).hasMatch();
}

Status replaceAtomically(const QString &target, const QByteArray &bytes)
{
    if (injectedFault(QStringLiteral("write"), target))
        return injected(QStringLiteral("write"), target);
    NewFile temp(target, NewFile::Beside);
    if (Status s = temp.opened(); !s)
        return s;
    if (Status s = temp.write(bytes.constData(), bytes.size()); !s)
        return s;
    return temp.place(target);
}

Status writeTextAtomically(const QString &target, const QString &text)
{
    return replaceAtomically(target, text.toUtf8());
}

Status renameNoReplace(const QString &from, const QString &to)
{
    if (injectedFault(QStringLiteral("rename"), from))
        return injected(QStringLiteral("rename"), from);
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    // link+unlink refuses an existing target atomically on every file system
    // that has hard links; fall back to a checked rename where it has none.
    if (::link(src.constData(), dst.constData()) == 0) {
        record({FileOp::Link, from, to});
        if (::unlink(src.constData()) != 0) {
            const QString reason = systemError();
            ::unlink(dst.constData());
            record({FileOp::Unlink, to});
            return Status::failure(reason);
        }
        record({FileOp::Unlink, from});
        syncFoldersOf(from, to);
        return Status::success();
    }
    if (std::optional<Status> failed = linkFailure(to))
        return *failed;
    if (exists(to))
        return Status::failure(QStringLiteral("target exists: %1").arg(to));
    return renameReplace(from, to);
}

Status renameReplace(const QString &from, const QString &to)
{
    if (injectedFault(QStringLiteral("rename"), from))
        return injected(QStringLiteral("rename"), from);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Status::failure(systemError());
    record({FileOp::Rename, from, to});
    syncFoldersOf(from, to);
    return Status::success();
}

Status remove(const QString &path)
{
    if (injectedFault(QStringLiteral("remove"), path))
        return injected(QStringLiteral("remove"), path);
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return Status::failure(systemError());
    record({FileOp::Unlink, path});
    syncFolderOf(path);
    return Status::success();
}

Status copyReplace(const QString &from, const QString &to)
{
    if (injectedFault(QStringLiteral("copy"), from))
        return injected(QStringLiteral("copy"), from);
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Status::failure(source.errorString());
    NewFile temp(to, NewFile::Beside);
    if (Status s = temp.opened(); !s)
        return s;
    if (Status s = temp.copyRest(source.handle()); !s)
        return s;
    return temp.place(to);
}

namespace {

// Opens a file or folder only to flush it to the disk; the step is recorded
// as `kind`.
Status openAndSync(const QString &path, int flags, FileOp::Kind kind)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(systemError());
    int rc = ::fsync(fd);
    // Some file systems cannot sync a folder and say so; their folder
    // changes are as durable as they get.
    if (rc != 0 && kind == FileOp::SyncFolder && (errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP))
        rc = 0;
    const QString reason = rc == 0 ? QString() : systemError();
    ::close(fd);
    if (rc != 0)
        return Status::failure(reason);
    record({kind, path});
    return Status::success();
}

} // namespace

Status syncFolder(const QString &folder)
{
    return openAndSync(folder, O_RDONLY | O_DIRECTORY, FileOp::SyncFolder);
}

Status syncFile(const QString &path)
{
    return openAndSync(path, O_RDONLY, FileOp::Sync);
}

Status copyNoReplace(const QString &from, const QString &to)
{
    if (injectedFault(QStringLiteral("copy"), from))
        return injected(QStringLiteral("copy"), from);
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::link(src.constData(), dst.constData()) == 0) {
        record({FileOp::Link, from, to});
        syncFolderOf(to);
        return Status::success();
    }
    if (std::optional<Status> failed = linkFailure(to))
        return *failed;
    QFile source(from);
    struct stat info;
    if (!source.open(QIODevice::ReadOnly) || ::fstat(source.handle(), &info) != 0)
        return Status::failure(source.errorString());
    // Owner-only while it is written; the source's mode once it is whole.
    NewFile target(to, NewFile::Named);
    if (Status s = target.opened(); !s)
        return s;
    if (Status s = target.copyRest(source.handle()); !s)
        return s;
    return target.keep(info.st_mode & 07777);
}

Status makePrivate(const QString &path)
{
    if (::chmod(QFile::encodeName(path).constData(), PrivateFileMode) != 0)
        return Status::failure(systemError());
    return Status::success();
}

Status makeFolder(const QString &path, bool *created)
{
    if (created)
        *created = false;
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), PrivateFolderMode) != 0) {
        if (errno == EEXIST && QFileInfo(path).isDir())
            return Status::success();
        return Status::failure(systemError());
    }
    if (created)
        *created = true;
    // The umask may have taken bits away; the owner needs all three.
    if (::chmod(name.constData(), PrivateFolderMode) != 0)
        return Status::failure(systemError());
    return Status::success();
}

Status keepToOwner(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0)
        return Status::failure(systemError());
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) == 0)
        return Status::success();
    if (::chmod(name.constData(), st.st_mode & 0700) != 0)
        return Status::failure(systemError());
    return Status::success();
}

OpRecorder setOpRecorder(OpRecorder recorder)
{
    return std::exchange(opRecorder(), std::move(recorder));
}

bool hasOpRecorder()
{
    return static_cast<bool>(opRecorder());
}

void recordOp(const FileOp &op)
{
    record(op);
}

FaultHook setFaultHook(FaultHook hook)
{
    return std::exchange(faultHook(), std::move(hook));
}

bool hasFaultHook()
{
    return static_cast<bool>(faultHook());
}

bool faultInjected(const QString &step, const QString &path)
{
    return injectedFault(step, path);
}

} // namespace hrb::files

#include "platform/files/FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hrb::files {

namespace {

FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

bool injectedFault(const QString &step, const QString &path)
{
    const FaultHook &hook = faultHook();
    return hook && hook(step, path);
}

// Owner-only before the bytes land, so no other user can open the file
// while it is written.
bool setPrivate(QFileDevice &file)
{
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

Status injected(const QString &step, const QString &path)
{
    return Status::failure(QStringLiteral("%1 failed (injected): %2").arg(step, path));
}

// Opens a replacement for writing, readable by its owner only.
Status openPrivate(QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(file.errorString());
    if (!setPrivate(file)) {
        file.cancelWriting();
        return Status::failure(file.errorString());
    }
    return Status::success();
}

} // namespace

bool exists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

Status replaceAtomically(const QString &target, const QByteArray &bytes)
{
    if (injectedFault(QStringLiteral("write"), target))
        return injected(QStringLiteral("write"), target);
    QSaveFile file(target);
    if (Status opened = openPrivate(file); !opened)
        return opened;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Status::failure(file.errorString());
    }
    if (!file.commit())
        return Status::failure(file.errorString());
    return Status::success();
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
        if (::unlink(src.constData()) != 0) {
            const QString reason = systemError();
            ::unlink(dst.constData());
            return Status::failure(reason);
        }
        return Status::success();
    }
    if (errno == EEXIST)
        return Status::failure(QStringLiteral("target exists: %1").arg(to));
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return Status::failure(systemError());
    if (exists(to))
        return Status::failure(QStringLiteral("target exists: %1").arg(to));
    if (std::rename(src.constData(), dst.constData()) != 0)
        return Status::failure(systemError());
    return Status::success();
}

Status renameReplace(const QString &from, const QString &to)
{
    if (injectedFault(QStringLiteral("rename"), from))
        return injected(QStringLiteral("rename"), from);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Status::failure(systemError());
    return Status::success();
}

Status remove(const QString &path)
{
    if (injectedFault(QStringLiteral("remove"), path))
        return injected(QStringLiteral("remove"), path);
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return Status::failure(systemError());
    return Status::success();
}

Status copyReplace(const QString &from, const QString &to)
{
    if (injectedFault(QStringLiteral("copy"), from))
        return injected(QStringLiteral("copy"), from);
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Status::failure(source.errorString());
    QSaveFile target(to);
    if (Status opened = openPrivate(target); !opened)
        return opened;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0) {
            target.cancelWriting();
            return Status::failure(source.errorString());
        }
        if (n == 0)
            break;
        if (target.write(buffer, n) != n) {
            target.cancelWriting();
            return Status::failure(target.errorString());
        }
    }
    if (!target.commit())
        return Status::failure(target.errorString());
    return Status::success();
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

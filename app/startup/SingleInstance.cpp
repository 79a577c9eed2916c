#include "app/startup/SingleInstance.h"

#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcInstance, "hrb.app.instance")
} // namespace

namespace {
constexpr int kAnswerWaitMs = 2000;
const QByteArray kRaise = "raise\n";
const QByteArray kShown = "shown\n";

// A folder of this user's that no one else can write in, made when missing.
// In a folder others can write (such as /tmp), another user could put a
// lock or a socket of theirs first and stop or answer this user's starts.
bool ownPrivateFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(name.constData(), 0700);
    }
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return hrb::files::keepToOwner(folder).ok();
}

bool peerIsThisUser(qintptr socket)
{
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}
} // namespace

SingleInstance::SingleInstance(const QString &name, const QString &folder)
    : m_name(name)
{
    const QString preferred
        = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    const QString own
        = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u'/' + name + u"-runtime";
    for (const QString &candidate : {preferred, own}) {
        if (ownPrivateFolder(candidate)) {
            m_folder = candidate;
            break;
        }
        if (!candidate.isEmpty())
            qCWarning(lcInstance) << "not a private folder of this user's:" << candidate;
    }
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const
{
    // A full path: a bare name would put the socket in /tmp.
    return QDir(m_folder).filePath(m_name + QStringLiteral(".socket"));
}

SingleInstance::Outcome SingleInstance::claim()
{
    // Without a safe folder the program still starts; the lock beside the
    // data file keeps a second instance off the data.
    if (m_folder.isEmpty())
        return Outcome::First;
    const QString lockPath = QDir(m_folder).filePath(m_name + QStringLiteral(".lock"));
    struct stat st = {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &st) == 0 && st.st_uid != ::geteuid()) {
        qCWarning(lcInstance) << "lock of another user's removed:" << lockPath;
        QFile::remove(lockPath);
    }
    m_lock = std::make_unique<QLockFile>(lockPath);
    // A lock left by a process that died is taken over (QLockFile checks
    // whether its owner still runs).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Outcome::First;

    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kAnswerWaitMs))
        return Outcome::Busy;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        qCWarning(lcInstance) << "socket of another user's not answered:" << serverName();
        return Outcome::Busy;
    }
    socket.write(kRaise);
    socket.flush();
    if (!socket.waitForReadyRead(kAnswerWaitMs))
        return Outcome::Busy;
    return socket.readLine() == kShown ? Outcome::AlreadyShown : Outcome::Busy;
}

bool SingleInstance::listen()
{
    if (m_server)
        return true;
    if (m_folder.isEmpty())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock file proves no other instance owns the name: a socket file left
    // by a crash can go.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName()))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(socket->socketDescriptor())) {
                socket->disconnectFromServer();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == kRaise) {
                    socket->write(kShown);
                    socket->flush();
                    Q_EMIT raiseRequested();
                }
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

#include "app/startup/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
constexpr int kAnswerWaitMs = 2000;
const QByteArray kRaise = "raise\n";
const QByteArray kShown = "shown\n";
} // namespace

SingleInstance::SingleInstance(const QString &name, const QString &folder)
    : m_name(name)
    , m_folder(folder)
{
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (m_folder.isEmpty())
        m_folder = QDir::tempPath();
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const
{
    // Local socket names live in one namespace per machine; the lock's
    // folder keeps one user's instance apart from another's.
    const QByteArray key
        = QCryptographicHash::hash((m_folder + u'/' + m_name).toUtf8(), QCryptographicHash::Sha1);
    return m_name + u'-' + QString::fromLatin1(key.toHex().left(16));
}

SingleInstance::Outcome SingleInstance::claim()
{
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(m_name + QStringLiteral(".lock")));
    // A lock left by a process that died is taken over (QLockFile checks
    // whether its owner still runs).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Outcome::First;

    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kAnswerWaitMs))
        return Outcome::Busy;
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
    m_server = new QLocalServer(this);
    // The lock file proves no other instance owns the name: a socket file left
    // by a crash can go.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName()))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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

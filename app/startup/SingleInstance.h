#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// Makes the program run once per user. The first start holds a lock file in
// a folder only the user can write (the runtime folder, else a folder of the
// user's own); once its main window is shown it also listens there for later
// starts and brings its window to the front when one asks. Nothing another
// user made is trusted: not the folder, not a lock file, not the peer of a
// socket.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        First, // this process is the one instance
        AlreadyShown, // another instance runs and has been asked to come forward
        Busy, // another instance runs but shows no window yet
    };

    // name: the program's name; folder: where the lock and the socket live
    // (the user's runtime folder by default). A folder that is another
    // user's gives way to the user's own.
    explicit SingleInstance(const QString &name, const QString &folder = QString());
    ~SingleInstance() override;

    Outcome claim();
    // Starts answering later starts; call once the main window is shown.
    bool listen();

    // The folder in use; empty when no safe one was found.
    QString folder() const { return m_folder; }

Q_SIGNALS:
    // A later start asked this instance to come forward.
    void raiseRequested();

private:
    QString serverName() const;

    QString m_name;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

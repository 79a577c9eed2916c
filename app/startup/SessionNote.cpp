#include "app/startup/SessionNote.h"

#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace hrb::app {

namespace {

// The engine's salt, or the plain header's first bytes.
constexpr qint64 kHeadSize = 16;
// A note is a few lines; anything longer is not one.
constexpr qint64 kMaxNoteSize = 4096;

const char *exitName(SessionNote::Exit exit)
{
    switch (exit) {
    case SessionNote::Exit::None:
        return "none";
    case SessionNote::Exit::WriteOut:
        return "write-out";
    case SessionNote::Exit::WriteOutInPlace:
        return "write-out-in-place";
    case SessionNote::Exit::Carry:
        return "carry";
    }
    return "none";
}

// Only a plain name in the data folder: a note never points elsewhere.
QString plainName(const QString &name)
{
    return name.contains(u'/') || name == u"." || name == u".." ? QString() : name;
}

} // namespace

FileIdentity FileIdentity::of(const QString &path)
{
    FileIdentity id;
    struct stat st = {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        id.head = file.read(kHeadSize);
    return id;
}

QString SessionNote::pathFor(const QString &dataFile)
{
    const QFileInfo data(dataFile);
    return data.absoluteDir().filePath(data.completeBaseName() + QStringLiteral(".session"));
}

SessionNote SessionNote::read(const QString &dataFile)
{
    SessionNote note;
    QFile file(pathFor(dataFile));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxNoteSize)
        return note;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "device")
            note.owner.device = dev_t(value.toULongLong());
        else if (key == "inode")
            note.owner.inode = ino_t(value.toULongLong());
        else if (key == "head")
            note.owner.head = QByteArray::fromHex(value);
        else if (key == "exit") {
            for (const Exit e : {Exit::WriteOut, Exit::WriteOutInPlace, Exit::Carry}) {
                if (value == exitName(e))
                    note.exit = e;
            }
        } else if (key == "written")
            note.written = plainName(QString::fromUtf8(value));
        else if (key == "aside")
            note.aside = plainName(QString::fromUtf8(value));
    }
    if (note.written.isEmpty() || (note.exit == Exit::Carry && note.aside.isEmpty()))
        note.exit = Exit::None;
    return note;
}

Status SessionNote::write(const QString &dataFile) const
{
    QByteArray text = "device=" + QByteArray::number(quint64(owner.device))
        + "\ninode=" + QByteArray::number(quint64(owner.inode)) + "\nhead=" + owner.head.toHex() + '\n';
    if (exit != Exit::None) {
        text += QByteArray("exit=") + exitName(exit) + "\nwritten=" + written.toUtf8() + '\n';
        if (!aside.isEmpty())
            text += "aside=" + aside.toUtf8() + '\n';
    }
    return files::replaceAtomically(pathFor(dataFile), text);
}

} // namespace hrb::app

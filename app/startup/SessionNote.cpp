/*
 * Keeps a short key=value text note beside a data file, recording which file the start-up copy
 * belongs to, any exit step under way with the names it writes, and the file that step finished.
 * Files are told apart by device, inode and up to 16 first bytes, all taken by heldUnder from one
 * descriptor. FileIdentity::of follows symbolic links, while FinishedFile::of and FinishedFile::is
 * do not and insist on exactly one name. read parses every line, keeps only plain names and drops
 * half-written states; write emits the same keys under matching conditions and hands the whole
 * text to files::replaceAtomically.
 */
#include "app/startup/SessionNote.h"

#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hrb::app {

namespace {

// The engine's salt, or the plain header's first bytes.
constexpr qint64 kHeadSize = 16;
// A note is a few lines; anything longer is not one.
constexpr qint64 kMaxNoteSize = 4096;

// Gives the token for each Exit on an exit= line. read matches tokens back through this same
// function, so both directions stay in step.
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
    // Any name with a slash, and "." or "..", becomes empty, which then reads as a missing key:
    // "written=../x" leaves written empty, so read drops the exit.
    return name.contains(u'/') || name == u"." || name == u".." ? QString() : name;
}

// What a name holds: a regular file, read through one descriptor (so the
// type, identity and first bytes are of one file), with the count of its
// names. Unknown for anything else. A step's file is looked at under that
// very name: a symbolic link is then not followed.
enum class Links { Follow, DoNotFollow };

// Defaults mean "not a regular file or not opened": links 0 fails the links == 1 tests, and inode
// 0 makes identity unknown.
struct HeldFile
{
    FileIdentity identity;
    qint64 size = -1;
    nlink_t links = 0;
};

HeldFile heldUnder(const QString &path, Links links = Links::DoNotFollow)
{
    HeldFile held;
    // Without blocking: a pipe under the name must not hold the open.
    const int flags
        = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Follow ? 0 : O_NOFOLLOW);
    // With DoNotFollow, O_NOFOLLOW makes the open fail on a symbolic link as the last name part,
    // so a link yields an empty HeldFile.
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return held;
    struct stat st = {};
    // Pipes, folders and devices opened here leave every field at its default.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        held.identity.device = st.st_dev;
        held.identity.inode = st.st_ino;
        held.size = st.st_size;
        held.links = st.st_nlink;
        QByteArray head(kHeadSize, Qt::Uninitialized);
        // Reads at most 16 bytes from offset 0: a 10-byte file gives a 10-byte head, and an empty
        // file or a failed read gives an empty one. The head takes part in FileIdentity's ==.
        const ssize_t got = ::pread(fd, head.data(), size_t(head.size()), 0);
        head.resize(got > 0 ? qsizetype(got) : 0);
        held.identity.head = head;
    }
    ::close(fd);
    return held;
}

} // namespace

FileIdentity FileIdentity::of(const QString &path)
{
    // Follows symbolic links, so the owner is the file the name finally reaches.
    return heldUnder(path, Links::Follow).identity;
}

FinishedFile FinishedFile::of(const QString &path, bool whole)
{
    FinishedFile file;
    file.whole = whole;
    const HeldFile held = heldUnder(path);
    // A file with a second hard link keeps the default identity and size -1, so known() is false
    // and write leaves out every finished key.
    if (held.links == 1) {
        file.identity = held.identity;
        file.size = held.size;
    }
    return file;
}

bool FinishedFile::is(const QString &path) const
{
    if (!known())
        return false;
    // A link from elsewhere, symbolic or hard, reaches a file the step did
    // not leave there.
    const HeldFile held = heldUnder(path);
    // Link count, device, inode, head and size must all match: a file cut from 8192 to 4096 bytes
    // since it was marked is not the finished one.
    return held.links == 1 && held.identity == identity && held.size == size;
}

QString SessionNote::pathFor(const QString &dataFile)
{
    const QFileInfo data(dataFile);
    // completeBaseName drops only the last suffix: data/default.hrb gives data/default.session,
    // a.b.hrb gives a.b.session.
    return data.absoluteDir().filePath(data.completeBaseName() + QStringLiteral(".session"));
}

SessionNote SessionNote::read(const QString &dataFile)
{
    SessionNote note;
    const files::SmallFile file = files::readSmallFile(pathFor(dataFile), kMaxNoteSize);
    // Any state but Read returns the default note: unknown owner, Exit::None, no mark.
    if (file.state != files::SmallFile::Read)
        return note;
    const QList<QByteArray> lines = file.bytes.split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        // Skips lines without '=' or with an empty key, such as the empty piece after the final
        // newline. Unknown keys match no branch, and a repeated key keeps its last value.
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
            // Only the three non-None tokens match; an unknown token leaves exit as it was.
            for (const Exit e : {Exit::WriteOut, Exit::WriteOutInPlace, Exit::Carry}) {
                if (value == exitName(e))
                    note.exit = e;
            }
        } else if (key == "written")
            note.written = plainName(QString::fromUtf8(value));
        else if (key == "aside")
            note.aside = plainName(QString::fromUtf8(value));
        else if (key == "from")
            note.atStart = value == "start";
        else if (key == "damaged-in-use")
            note.damagedInUse = value == "1";
        else if (key == "finished")
            note.finished = plainName(QString::fromUtf8(value));
        else if (key == "finished-device")
            note.mark.identity.device = dev_t(value.toULongLong());
        else if (key == "finished-inode")
            note.mark.identity.inode = ino_t(value.toULongLong());
        else if (key == "finished-head")
            note.mark.identity.head = QByteArray::fromHex(value);
        else if (key == "finished-size") {
            bool ok = false;
            note.mark.size = value.toLongLong(&ok);
            // Unparseable text gives -1, which makes mark.known() false.
            if (!ok)
                note.mark.size = -1;
        } else if (key == "finished-whole")
            note.mark.whole = value == "1";
        else if (key == "finished-records") {
            bool ok = false;
            note.mark.records = value.toLongLong(&ok);
            // -1 is the "not counted" value, so write then leaves out the record keys.
            if (!ok)
                note.mark.records = -1;
        } else if (key == "finished-lost")
            note.mark.lost = qMax<qint64>(value.toLongLong(), 0);
        else if (key == "finished-emptied")
            note.mark.emptied = qMax<qint64>(value.toLongLong(), 0);
    }
    // A mark without its finished name is dropped whole, so stray finished-* keys never survive
    // alone.
    if (note.finished.isEmpty())
        note.mark = FinishedFile();
    // An exit needs its written name, and a carry also its aside: exit=carry with written=new.hrb
    // but no aside reads as None.
    if (note.written.isEmpty() || (note.exit == Exit::Carry && note.aside.isEmpty()))
        note.exit = Exit::None;
    return note;
}

Status SessionNote::write(const QString &dataFile) const
{
    // The owner lines are always written, even for an unknown owner (0, 0, empty head).
    QByteArray text = "device=" + QByteArray::number(quint64(owner.device))
        + "\ninode=" + QByteArray::number(quint64(owner.inode)) + "\nhead=" + owner.head.toHex() + '\n';
    if (damagedInUse)
        text += "damaged-in-use=1\n";
    if (exit != Exit::None) {
        text += QByteArray("exit=") + exitName(exit) + "\nwritten=" + written.toUtf8() + '\n';
        if (!aside.isEmpty())
            text += "aside=" + aside.toUtf8() + '\n';
        if (atStart)
            text += "from=start\n";
        // The finished block needs both a name and a known mark; the record counts also need
        // records >= 0, mirroring read's default of -1.
        if (!finished.isEmpty() && mark.known())
            text += "finished=" + finished.toUtf8()
                + "\nfinished-device=" + QByteArray::number(quint64(mark.identity.device))
                + "\nfinished-inode=" + QByteArray::number(quint64(mark.identity.inode)) + "\nfinished-head="
                + mark.identity.head.toHex() + "\nfinished-size=" + QByteArray::number(mark.size)
                + "\nfinished-whole=" + (mark.whole ? "1" : "0") + '\n';
        if (!finished.isEmpty() && mark.known() && mark.records >= 0)
            text += "finished-records=" + QByteArray::number(mark.records)
                + "\nfinished-lost=" + QByteArray::number(mark.lost)
                + "\nfinished-emptied=" + QByteArray::number(mark.emptied) + '\n';
    }
    // The note's path follows pathFor, and the Status of the replacement is the result.
    return files::replaceAtomically(pathFor(dataFile), text);
}

} // namespace hrb::app

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/types.h>

namespace hrb::test {

// The children of parent, as /proc lists them; with runningOnly, a child
// that has ended but was not yet waited for (a zombie) is left out.
inline QList<pid_t> childrenOf(pid_t parent, bool runningOnly)
{
    QList<pid_t> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold anything.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == parent && !(runningOnly && fields[0] == "Z"))
            children.append(pid_t(entry.toInt()));
    }
    return children;
}

} // namespace hrb::test

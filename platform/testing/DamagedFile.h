#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace hrb::test {

// Overwrites every page after the first: the file still opens with its key,
// but its tables no longer read. False when the file is too small to have
// a page after the first.
inline bool damageAfterFirstPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = file.size();
    if (size <= 2048)
        return false;
    file.seek(1024);
    return file.write(QByteArray(size - 1024, 'x')) == size - 1024;
}

} // namespace hrb::test

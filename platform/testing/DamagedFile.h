#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace hrb::test {

// Overwrites every page after the first (of pageSize bytes): the file still
// opens with its key, but its tables no longer read. False when the file is
// too small to have a page after the first.
inline bool damageAfterFirstPage(const QString &path, qint64 pageSize = 4096)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = file.size();
    if (size <= pageSize)
        return false;
    file.seek(pageSize);
    return file.write(QByteArray(size - pageSize, 'x')) == size - pageSize;
}

} // namespace hrb::test

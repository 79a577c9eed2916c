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

// The number of whole pages of the file.
inline qint64 pageCount(const QString &path, qint64 pageSize = 4096)
{
    return QFile(path).size() / pageSize;
}

// Overwrites one page (numbered from 1) with garbage, as
// dd if=garbage of=path bs=pageSize seek=page-1 count=1 conv=notrunc does;
// the rest of the file stays as it was.
inline bool overwritePage(const QString &path, qint64 page, qint64 pageSize = 4096)
{
    QFile file(path);
    if (page < 1 || !file.open(QIODevice::ReadWrite) || file.size() < page * pageSize)
        return false;
    file.seek((page - 1) * pageSize);
    return file.write(QByteArray(pageSize, 'x')) == pageSize && file.flush();
}

} // namespace hrb::test

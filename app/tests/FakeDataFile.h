#pragma once

#include "platform/files/FileOps.h"

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Stands in for the database library's check with the same file effects: a
// sound file is copied to the start-up copy and "compacted" (marked), a
// missing one created empty, a file reading "garbage" refused.
inline int fakeCheck(const QString &dataFile)
{
    const QString copy = QString(dataFile).replace(QStringLiteral(".hrb"), QStringLiteral(".BAK"));
    if (!hrb::files::exists(dataFile))
        return hrb::files::replaceAtomically(dataFile, "empty").ok() ? 1 : 0;
    const QByteArray bytes = readAll(dataFile);
    if (bytes == "garbage")
        return 0;
    if (!hrb::files::copyReplace(dataFile, copy))
        return 0;
    return hrb::files::replaceAtomically(dataFile, bytes + "+compacted").ok() ? 1 : 0;
}

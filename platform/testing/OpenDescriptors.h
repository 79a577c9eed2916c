#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace hrb::test {

// Descriptors of this process open on path; 0 when path does not exist.
inline int openDescriptors(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return 0;
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == target)
            ++n;
    }
    return n;
}

} // namespace hrb::test

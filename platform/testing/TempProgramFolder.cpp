#include "platform/testing/TempProgramFolder.h"

#include "db/CheckProtocol.h"
#include "platform/testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hrb::test {

TempProgramFolder::TempProgramFolder()
{
    if (!m_dir.isValid())
        return;
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    // The programs the program and the converter start from their folder:
    // the check every file is opened by first, and the earlier release's
    // reader.
    for (const QString &helper : {QString::fromLatin1(db::check::ProgramName), QStringLiteral("HrbConvRead")})
        QFile::link(buildPath(QStringLiteral("bin/") + helper), filePath(helper));
}

bool TempProgramFolder::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString target = filePath(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

bool TempProgramFolder::linkBuiltProgram(const QString &builtBinDir) const
{
    const QDir bin(builtBinDir);
    const auto entries = bin.entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        // Programs and libraries are linked; anything a test may write (the
        // settings file) is copied, so no test changes the built folder.
        const bool binary = entry.suffix() == QLatin1String("so") || entry.isExecutable();
        const QString target = filePath(entry.fileName());
        if (QFileInfo(target).isSymLink()
            && QFileInfo(target).canonicalFilePath() == entry.canonicalFilePath())
            continue; // linked when the folder was made
        const bool done = binary ? QFile::link(entry.absoluteFilePath(), target)
                                 : QFile::copy(entry.absoluteFilePath(), target);
        if (!done)
            return false;
    }
    return true;
}

} // namespace hrb::test

/*
 * Provides the file and folder names the backup and restore commands offer and the checks they
 * apply to a chosen path. The settings file gives the start folder and offered name, the data
 * file's folder and today's date filling in when it holds none. The functions share no state and
 * need no order of calls.
 */
#include "app/backup/BackupNames.h"

#include "platform/datetime/DateTime.h"
#include "platform/files/FileOps.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace hrb::app::backup {

namespace {
const QString kSetting = QStringLiteral("Setting");
const QString kHrb = QStringLiteral(".hrb");
} // namespace

QString startFolder(const QString &iniFile, const QString &dataFile)
{
    QString folder;
    // A missing key and a key with an empty value both fall back to the folder holding the data
    // file.
    if (ini::readText(iniFile, kSetting, QStringLiteral("BkupFolder"), folder) < 1 || folder.isEmpty())
        folder = QFileInfo(dataFile).absolutePath();
    return folder;
}

QString offeredFileName(const QString &iniFile)
{
    QString name;
    if (ini::readText(iniFile, kSetting, QStringLiteral("BkupFile"), name) < 1 || name.isEmpty()) {
        const QDate today = Clock::today();
        // Month and day are zero-padded to two digits, so March gives 03 and the fifth day gives
        // 05 after the year.
        return QString::asprintf("%d%02d%02d.hrb", today.year(), today.month(), today.day());
    }
    // Any ".hrb" anywhere in the stored name keeps it unchanged, so "x.hrb.old" is offered as it
    // stands and only later refused by isAcceptedBackupPath.
    return name.contains(kHrb) ? name : name + kHrb;
}

bool isAcceptedBackupPath(const QString &path)
{
    if (path.size() > 255)
        return false;
    // Only the first ".hrb" counts, and case matters: "a.hrb" passes (found at 1, 1 + 4 = 5 =
    // size), while "a.hrb.hrb" (found at 1, size 9) and "a.HRB" fail.
    const qsizetype at = path.indexOf(kHrb);
    return at >= 0 && at + kHrb.size() == path.size();
}

bool isSameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // Canonical paths resolve links only for existing files; when either path is missing, the
    // cleaned absolute paths are compared instead.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

QString temporarySibling(const QString &target)
{
    return files::temporaryBeside(target);
}

std::optional<QString> writeProtectedFolder(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return std::nullopt;
    // Only a permission refusal or a read-only file system names the folder; any other failure,
    // such as a missing folder, gives nothing.
    if (errno == EACCES || errno == EROFS)
        return folder;
    return std::nullopt;
}

} // namespace hrb::app::backup

#pragma once

#include <QString>

#include <optional>

// Names and checks the backup and restore commands share.
namespace hrb::app::backup {

// The folder the file dialogs open in: BkupFolder of section Setting, or
// the data file's folder.
QString startFolder(const QString &iniFile, const QString &dataFile);
// The file name offered: BkupFile of section Setting (".hrb" added when it
// holds none), or today's date as "%d%02d%02d.hrb".
QString offeredFileName(const QString &iniFile);

// A backup path must hold at most 255 characters and end at its first
// ".hrb".
bool isAcceptedBackupPath(const QString &path);

// Whether two paths name the same file (links and "." steps resolved).
bool isSameFile(const QString &a, const QString &b);

// A name beside target that no file has: the temporary file a copy is
// written to before it is renamed over target.
QString temporarySibling(const QString &target);

// The folder of path when files cannot be written there (no permission, a
// read-only file system); nothing when they can, or when the reason is
// another one (the copy then reports it).
std::optional<QString> writeProtectedFolder(const QString &path);

} // namespace hrb::app::backup

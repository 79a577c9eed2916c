#include "db/DataFileCheck.h"

#include "platform/dao/Connection.h"
#include "platform/dao/TableDef.h"
#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcDataFile, "hrb.db")

namespace hrb::db {

namespace {

constexpr qint64 HeaderSize = 16; // the salt, or the engine's header

} // namespace

DataFileFault inspectDataFile(
    const QString &path, const QByteArray &password, bool tablesRequired, dao::Connection *opened)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DataFileFault::CannotWrite;
    const QByteArray header = file.read(HeaderSize);
    file.close();
    // Every file this program writes holds at least a salt or a header.
    if (header.size() < HeaderSize)
        return DataFileFault::NotADataFile;
    // With a password, a file that reads without one was never ours.
    if (!password.isEmpty() && dao::isPlainHeader(header))
        return DataFileFault::NotADataFile;
    dao::Connection own;
    dao::Connection &c = opened ? *opened : own;
    if (const dao::Result r = c.open(path, password); !r)
        return r.code() == dao::WrongPassword ? DataFileFault::NoKey : DataFileFault::Damaged;
    const DataFileFault fault = [&] {
        if (const dao::Result r = dao::checkSchema(c); !r) {
            qCWarning(lcDataFile) << "refused:" << path << r.text();
            return DataFileFault::Damaged;
        }
        if (!tablesRequired)
            return DataFileFault::None;
        bool exists = false;
        if (const dao::Result r = c.tableExists(QStringLiteral("VERSIONMANAGE"), &exists); !r)
            return DataFileFault::Damaged;
        return exists ? DataFileFault::None : DataFileFault::NotADataFile;
    }();
    if (fault != DataFileFault::None)
        c.close();
    return fault;
}

void removeLeftoverCopies(const QString &file)
{
    const QFileInfo info(file);
    const QString name = QRegularExpression::escape(info.fileName());
    static const QString hex = QStringLiteral("[0-9a-f]{8}");
    // At least one of the temporary parts: the file's own journal stays.
    const QRegularExpression leftover(QStringLiteral("^%1(?:(?:\\.new-%2|\\.tmp|\\.%2\\.tmp)(?:\\.tmp-%2)?"
                                                     "|\\.tmp-%2)(?:-journal)?$")
                                          .arg(name, hex));
    const QDir folder = info.absoluteDir();
    const QStringList candidates = folder.entryList(
        {info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &candidate : candidates) {
        if (!leftover.match(candidate).hasMatch())
            continue;
        if (const Status s = files::remove(folder.filePath(candidate)); !s)
            qCWarning(lcDataFile) << "leftover copy not removed:" << candidate << s.error();
    }
}

} // namespace hrb::db

#include "db/StartupCopy.h"

namespace hrb {

QString startupCopyPath(const QString &dataFile)
{
    const qsizetype slash = dataFile.lastIndexOf(u'/');
    const qsizetype dot = dataFile.lastIndexOf(u'.');
    // A leading dot (".hrb") names a hidden file, not an extension.
    if (dot <= slash + 1)
        return QString();
    return dataFile.left(dot) + QStringLiteral(".BAK");
}

} // namespace hrb

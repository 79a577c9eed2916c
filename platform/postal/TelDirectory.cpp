/*
 * Answers a typed telephone number by reading the root's directory file afresh on every call and
 * scanning each line, comparing digits only.
 */
#include "platform/postal/TelDirectory.h"

#include "platform/postal/TextFold.h"
#include "platform/text/TextCodec.h"

#include <QDir>

namespace hrb::postal {

namespace {
// The typed number is cut to this many bytes before its digits are taken, so any text beyond them
// never reaches the key.
constexpr int kKeyBytes = 39;
}

std::optional<QList<TelEntry>> TelDirectory::search(const QString &root, QStringView typed)
{
    // An empty root or an unreadable file gives nullopt. A readable file with no match gives an
    // empty list.
    if (root.isEmpty())
        return std::nullopt;
    const std::optional<QString> text = readTextFile(QDir(root).filePath(fileName()));
    if (!text)
        return std::nullopt;

    const QString key = telephoneDigits(cutToSjisBytes(typed, kKeyBytes));
    QList<TelEntry> found;
    // A key without digits, such as "---", finds nothing, instead of matching lines whose number
    // has no digits.
    if (key.isEmpty())
        return found;
    for (QStringView line : QStringView(*text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> fields = line.split(QLatin1Char('\t'));
        // split always yields at least one field, so fields[0] exists even for a line with no tab.
        if (telephoneDigits(fields[0]) != key)
            continue;
        TelEntry entry;
        entry.telephone = fields[0].toString();
        if (fields.size() > 1)
            entry.name = fields[1].toString();
        // Fields 2 to 5 are joined with nothing between them; later fields are ignored.
        for (qsizetype i = 2; i < fields.size() && i < 6; ++i)
            entry.address += fields[i];
        found.append(entry);
    }
    return found;
}

} // namespace hrb::postal

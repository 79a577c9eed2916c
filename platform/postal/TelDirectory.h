#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace hrb::postal {

struct TelEntry
{
    QString telephone;
    QString name;
    QString address; // the directory's four address parts, joined
};

// A telephone directory in a search root: the file "teldirectory.tsv", one
// entry per line, tab-separated: telephone, name and up to four address
// parts. UTF-8, or CP932. Empty lines and lines starting with "#" are
// skipped. A number matches when its digits equal the key's digits, so
// hyphens, brackets, blanks and full-width digits do not matter.
class TelDirectory final
{
public:
    static QString fileName() { return QStringLiteral("teldirectory.tsv"); }

    // The entries for the number as typed (its first 39 bytes count);
    // nothing when the root holds no readable directory.
    static std::optional<QList<TelEntry>> search(const QString &root, QStringView typed);
};

} // namespace hrb::postal

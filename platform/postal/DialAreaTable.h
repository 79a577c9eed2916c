#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace hrb::postal {

// Which area a telephone number's first six digits belong to. The postal-code
// file carries no dial prefixes, so they come from a small table of our own
// beside it: one line per prefix and area, "031234,東京都千代田区"; a prefix
// shared by several areas has one line each. UTF-8, or CP932.
class DialAreaTable final
{
public:
    static QString fileName() { return QStringLiteral("dialarea.csv"); }

    // Nothing when the file is missing or unreadable.
    static std::optional<DialAreaTable> load(const QString &path);

    // The areas of a six-digit prefix, in file order.
    QStringList search(QStringView prefix) const;

private:
    QList<std::pair<QString, QString>> m_rows;
};

} // namespace hrb::postal

#pragma once

#include "platform/core/Status.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace hrb::comdlg {

// A genre's list of company names: data/Company<genre>.dat below the program
// folder, one "number,name" line each, CR LF. Written as UTF-8; a file from
// the earlier Windows system (CP932) still reads.
class CompanyListFile final
{
public:
    // Nothing when the genre name could lead out of the data folder.
    static std::optional<QString> path(const QString &programFolder, const QString &genre);

    struct List
    {
        QStringList names;
        bool fromFile = false; // false: the built-in list
    };
    // A missing or unreadable file gives the built-in list; an empty file an
    // empty list. The numbers in the file are not used: the row is the number.
    static List read(const QString &path);
    static QStringList builtInList();
    // Parses the file's text; a last line without a line break counts too.
    static QStringList parse(QStringView text);

    // Numbers the rows 1, 2, 3, ... in the given order. Creates the data
    // folder when missing and replaces the file in one step.
    static Status write(const QString &path, const QStringList &names);
};

} // namespace hrb::comdlg

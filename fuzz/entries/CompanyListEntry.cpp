#include "fuzz/Entries.h"

#include "lookup/comdlg/CompanyListFile.h"

#include <QDir>

namespace hrb::fuzz {

// data/Company<genre>.dat, perhaps from the earlier Windows system: read,
// written back as the list dialog does, and read again unchanged.
void fuzzCompanyList(QByteArrayView input)
{
    using comdlg::CompanyListFile;
    const QString path = scratchFile(QStringLiteral("data/CompanyCard.dat"), input);
    const CompanyListFile::List list = CompanyListFile::read(path);
    require(list.fromFile, "an existing company list is read");
    require(CompanyListFile::write(path, list.names).ok(), "a company list is written");
    require(CompanyListFile::read(path).names == list.names, "a written company list reads back");

    // The genre part of the name never leads out of the data folder.
    const QString genre = QString::fromUtf8(input.first(std::min<qsizetype>(input.size(), 64)));
    if (const std::optional<QString> named = CompanyListFile::path(scratchFolder(), genre)) {
        const QString data = QDir::cleanPath(scratchFolder() + QStringLiteral("/data")) + u'/';
        require(QDir::cleanPath(*named).startsWith(data), "a company list stays in the data folder");
    }
}

} // namespace hrb::fuzz

#include "fuzz/Entries.h"

#include "converter/EarlierFile.h"

namespace hrb::fuzz {

// A data file of the earlier release (a Jet file, or anything under its
// name), opened with the earlier release's password and its tables read as
// the converter reads them.
void fuzzEarlierFile(QByteArrayView input)
{
    const QString path = scratchFile(QStringLiteral("data/old.hrb"), input);
    // A child that loops is stopped well inside the fuzzer's time limit.
    const std::unique_ptr<conv::EarlierFile> file = conv::makeEarlierFileReader(500);
    if (file->open(path, QStringLiteral("kopfet-6.3")) != conv::EarlierFile::OpenResult::Ok)
        return;
    for (const char *name : {"FAMILY", "PASSWORD"}) {
        const QString table = QString::fromLatin1(name);
        if (!file->hasTable(table))
            continue;
        QString error;
        const std::optional<conv::JetTable> read = file->readTable(table, &error);
        require(read.has_value() || !error.isEmpty(), "a table that cannot be read says why");
        if (!read)
            continue;
        for (const std::vector<QVariant> &row : read->rows)
            require(row.size() == read->columns.size(), "a row has a value for every column");
    }
}

} // namespace hrb::fuzz

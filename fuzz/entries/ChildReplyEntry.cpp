#include "fuzz/Entries.h"

#include "converter/ReaderReply.h"

namespace hrb::fuzz {

// What a reader child hands back for the tables it read, as the converter
// takes it: a child running wild on a damaged file may write anything.
void fuzzChildReply(QByteArrayView input)
{
    const QStringList names {QStringLiteral("FAMILY"), QStringLiteral("HISTORY"), QStringLiteral("LOAN")};
    const std::vector<conv::reply::TableResult> results = conv::reply::decodeTables(input, names);
    require(results.size() <= size_t(names.size()), "no more results than tables asked for");
    for (const conv::reply::TableResult &result : results) {
        require(result.table.has_value() || !result.why.isEmpty(), "a table that cannot be read says why");
        if (!result.table)
            continue;
        for (const std::vector<QVariant> &row : result.table->rows)
            require(row.size() == result.table->columns.size(), "a row has a value for every column");
    }
}

} // namespace hrb::fuzz

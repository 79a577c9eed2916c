#include "fuzz/Entries.h"

#include "lookup/dic/SearchKeys.h"
#include "platform/postal/DialAreaTable.h"
#include "platform/postal/TelDirectory.h"

#include <QFileInfo>

namespace hrb::fuzz {

// A telephone directory in a search root and the dial-area table, each
// searched with a number as typed on a card.
// Input: file bytes, NUL, typed number.
void fuzzTelDirectory(QByteArrayView input)
{
    using namespace postal;
    const QList<QByteArray> parts = splitInput(input, 2);
    const QString typed = QString::fromUtf8(parts[1]);

    const QString root
        = QFileInfo(scratchFile(QStringLiteral("tel/") + TelDirectory::fileName(), parts[0])).path();
    const std::optional<QList<TelEntry>> entries = TelDirectory::search(root, typed);
    require(entries.has_value(), "a telephone directory is read");

    const QString areas = scratchFile(DialAreaTable::fileName(), parts[0]);
    const std::optional<DialAreaTable> table = DialAreaTable::load(areas);
    require(table.has_value(), "a dial-area table is read");
    if (const std::optional<QString> digits = dic::dialDigits(typed)) {
        require(digits->size() == 6, "a dial prefix has six digits");
        (void)table->search(*digits);
    }
}

} // namespace hrb::fuzz

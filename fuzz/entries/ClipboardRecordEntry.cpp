#include "fuzz/Entries.h"

#include "platform/ui/ClipboardFormat.h"

namespace hrb::fuzz {

// A record under one of the system's clipboard formats, which any other
// program may have put there: a card (a genre's field count) or a grid cell.
void fuzzClipboardRecord(QByteArrayView input)
{
    const QByteArray bytes = input.toByteArray();
    for (int maxTexts : {1, 3, 40, 4096}) {
        const std::optional<QStringList> texts = unpackClipboardTexts(bytes, maxTexts);
        if (!texts)
            continue;
        require(texts->size() <= maxTexts, "no more clipboard texts than asked for");
        require(texts->size() == bytes.count('\0'), "one clipboard text per NUL byte");
    }
}

} // namespace hrb::fuzz

#pragma once

#include <QString>

namespace hrb {

// A copy that owns its characters. A QStringLiteral (or a fromRawData text)
// points into the library that made it; a process-wide registry that keeps
// one past the unloading of that plug-in reads unmapped memory.
inline QString ownedText(const QString &text)
{
    return QString(text.constData(), text.size());
}

} // namespace hrb

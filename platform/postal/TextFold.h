#pragma once

#include <QString>
#include <QStringView>

namespace hrb::postal {

// Full-width ASCII (U+FF01..U+FF5E) to its half-width form and the
// ideographic space to a blank; nothing else changes. Deliberately narrower
// than NFKC, which would also turn circled numbers into digits.
QString toHalfWidth(QStringView text);

// The form addresses are compared in: half-width, without blanks.
QString foldAddress(QStringView text);

// Only the digits of a telephone text after half-width mapping.
QString telephoneDigits(QStringView text);

} // namespace hrb::postal

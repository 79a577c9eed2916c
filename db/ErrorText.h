#pragma once

#include <QString>

#include <array>

namespace hrb::db {

// The library's error-text convention: a 256-byte buffer per object holding
// the text of the last failure, UTF-8, cut to 255 bytes on a character
// boundary and terminated. Success leaves it alone.
using ErrorBuffer = std::array<char, 256>;

void setErrorText(ErrorBuffer &buffer, const QString &text);
void copyErrorText(ErrorBuffer &buffer, const char *text);

} // namespace hrb::db

#pragma once

#include "platform/testing/CaseName.h"

#include <QByteArray>

namespace hrb::test {

// A parameter row that is a file's (or a clipboard's) bytes, shown by name.
struct NamedBytes
{
    const char *name;
    QByteArray bytes;
};
HRB_CASE_NAME(NamedBytes)

// The bytes of a literal with NULs inside, without the closing NUL: a length
// counted by hand reads past the literal when it is wrong.
template<qsizetype N> QByteArray literalBytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

} // namespace hrb::test

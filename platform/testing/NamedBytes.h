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

} // namespace hrb::test

#pragma once

#include <QString>

#include <ostream>
#include <string>

namespace hrb::test {

inline std::string caseName(const char *name)
{
    return name ? name : "";
}

inline std::string caseName(const QString &name)
{
    return name.toStdString();
}

} // namespace hrb::test

// GoogleTest shows a parameter row (in the test list and in a failure) by
// its member `name` instead of as raw bytes. Put it beside the row type.
#define HRB_CASE_NAME(Type)                                                                                  \
    [[maybe_unused]] inline void PrintTo(const Type &row, std::ostream *os)                                  \
    {                                                                                                        \
        *os << hrb::test::caseName(row.name);                                                                \
    }

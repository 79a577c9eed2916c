#pragma once

#include <QString>

#include <ostream>
#include <string>

namespace hrb::test {

inline std::string caseName(const char *name)
{
    return name ? name : "";
}

inline std::string caseName(const std::string &name)
{
    return name;
}

inline std::string caseName(const QString &name)
{
    return name.toStdString();
}

// The last argument of INSTANTIATE_TEST_SUITE_P: each instantiated row is
// named by its member `name`.
struct ByCaseName
{
    template<class Info> std::string operator()(const Info &info) const { return caseName(info.param.name); }
};
inline constexpr ByCaseName byCaseName;

} // namespace hrb::test

// GoogleTest shows a parameter row (in the test list and in a failure) by
// its member `name` instead of as raw bytes. Put it beside the row type.
#define HRB_CASE_NAME(Type)                                                                                  \
    [[maybe_unused]] inline void PrintTo(const Type &row, std::ostream *os)                                  \
    {                                                                                                        \
        *os << hrb::test::caseName(row.name);                                                                \
    }

// A parameterised suite over rows of Type, each shown by its name.
#define HRB_CASE_SUITE(Suite, Type)                                                                          \
    HRB_CASE_NAME(Type)                                                                                      \
    class Suite : public ::testing::TestWithParam<Type>                                                      \
    { };

// A parameterised suite over rows of Type on a fixture of its own, each row
// shown by its name.
#define HRB_CASE_FIXTURE(Suite, Fixture, Type)                                                               \
    HRB_CASE_NAME(Type)                                                                                      \
    class Suite : public Fixture, public ::testing::WithParamInterface<Type>                                 \
    { };

#pragma once

#include <QString>

namespace hrb::test {

// The folders tests read, found at run time and never compiled in: a path in
// a compile command would name the clone, and a second clone at another path
// could then reuse none of the first's compiles. buildPath() is relative to
// the build folder (the one holding CMakeCache.txt above the running test,
// e.g. "bin", "tests/plugins"), sourcePath() to the source tree that build
// folder was configured from (e.g. "platform/postal/tests/fixtures").
QString buildPath(const QString &relative = QString());
QString sourcePath(const QString &relative = QString());

} // namespace hrb::test

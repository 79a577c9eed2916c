#include "fuzz/Entries.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TestFolders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace hrb::fuzz {
// Test names and messages show the reader's name.
HRB_CASE_NAME(Target)
} // namespace hrb::fuzz

namespace {

using hrb::fuzz::Target;

class FuzzReplay : public ::testing::TestWithParam<Target>
{ };

// Every seed and every input a fuzz run found goes through the reader again:
// a crash, a hang or a broken promise fails here, without the sanitizers.
TEST_P(FuzzReplay, SeedsAndFindingsPass)
{
    const Target target = GetParam();
    int fed = 0;
    for (const char *kind : {"corpus", "regressions"}) {
        const QDir folder(hrb::test::sourcePath(
            QStringLiteral("fuzz/%1/%2").arg(QLatin1String(kind), QLatin1String(target.name))));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
            SCOPED_TRACE(qPrintable(file.fileName()));
            target.entry(file.readAll());
            ++fed;
        }
    }
    EXPECT_GT(fed, 0) << "no seed for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay,
    ::testing::ValuesIn(hrb::fuzz::targets().begin(), hrb::fuzz::targets().end()), hrb::test::byCaseName);

} // namespace

// A household whose lists do not fit in the memory the program may have:
// the real program (memory_limit_child) over a data file with two large
// genres, its address space limited once its window shows. Every read that
// runs out says so and the program goes on; once memory is there again the
// same steps show everything.

#include "bench/fixture/HouseholdFile.h"

#include "app/startup/AppSettings.h"
#include "platform/testing/AddressSpaceLimit.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"

#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The two large genres (the diary and health) hold this many records each.
constexpr int kLarge = 30000;
// What the child may have beyond what it uses when its window shows: room
// for windows, boxes and a calendar month, none for a list of kLarge
// records (about 70 MB).
constexpr int kMarginMb = 24;

// The message as the child prints it (its line break as a blank).
const std::string kNoMemory = "データ取得に失敗しました。 メモリが不足しているため、読み込めませんでした。";

struct Step
{
    int outcome = -2; // -2: the step did not report
    std::string boxes;
};

class MemoryLimit : public ::testing::Test
{
protected:
    hrb::test::TempProgramFolder folder;

    void SetUp() override
    {
        // The child limits its own memory.
        if (!hrb::test::AddressSpaceLimit::bearable)
            GTEST_SKIP() << hrb::test::AddressSpaceLimit::whyUnbearable;
        ASSERT_TRUE(folder.linkBuiltProgram(hrb::test::buildPath(QStringLiteral("bin"))));
        hrb::app::WindowPlacement placement;
        placement.rect = QRect(0, 0, 1024, 700);
        ASSERT_TRUE(placement.write(folder.iniFile()));
        hrb::bench::HouseholdSpec spec;
        spec.bigGenres = 2;
        spec.bigGenreRecords = kLarge;
        spec.records = 2 * kLarge + 2000;
        QString error;
        const hrb::bench::HouseholdFile file
            = hrb::bench::makeHouseholdFile(folder.path(), "kopfet-7.3", spec, &error);
        ASSERT_FALSE(file.tables.isEmpty()) << error.toStdString();
    }

    // The child's steps by name; its exit code in code.
    QMap<QString, Step> run(int *code)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(hrb::test::buildPath(QStringLiteral("tests/memory_limit_child")),
            {folder.path(), QString::number(kMarginMb)});
        EXPECT_TRUE(child.waitForFinished(120000));
        *code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        QMap<QString, Step> steps;
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
        for (const QString &line : lines) {
            const QStringList f = line.split(u'\t');
            if (f.size() == 3)
                steps[f[0]] = {f[1].toInt(), f[2].toStdString()};
        }
        return steps;
    }
};

TEST_F(MemoryLimit, EveryReadThatRunsOutSaysSoAndTheProgramGoesOn)
{
    int code = 0;
    const QMap<QString, Step> steps = run(&code);
    ASSERT_EQ(code, 0) << "the program did not end by 終了";
    ASSERT_EQ(steps.value(QStringLiteral("start")).boxes, "");

    // Under the limit: each large list is left with its captions and says
    // why; the calendar's month is small and shows.
    const Step diary = steps.value(QStringLiteral("limited"));
    EXPECT_LE(diary.outcome, 1);
    EXPECT_EQ(diary.boxes, kNoMemory);
    const Step calendar = steps.value(QStringLiteral("calendar"));
    EXPECT_EQ(calendar.outcome, 1);
    EXPECT_EQ(calendar.boxes, "");
    const Step health = steps.value(QStringLiteral("limited-other"));
    EXPECT_LE(health.outcome, 1);
    EXPECT_EQ(health.boxes, kNoMemory);
    // The catalog reads the same records: the preview is not shown, the
    // message says why and the print sheet comes back.
    const Step preview = steps.value(QStringLiteral("preview"));
    EXPECT_EQ(preview.outcome, 0);
    EXPECT_EQ(preview.boxes, kNoMemory);

    // With memory again, the same steps show every record.
    EXPECT_EQ(steps.value(QStringLiteral("lifted")).outcome, kLarge + 1);
    EXPECT_EQ(steps.value(QStringLiteral("lifted")).boxes, "");
    EXPECT_EQ(steps.value(QStringLiteral("lifted-other")).outcome, kLarge + 1);
    const Step lifted = steps.value(QStringLiteral("lifted-preview"));
    EXPECT_EQ(lifted.outcome, 1);
    EXPECT_EQ(lifted.boxes, "");
}

} // namespace

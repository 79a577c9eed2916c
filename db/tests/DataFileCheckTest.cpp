#include "db/DataFileCheck.h"
#include "platform/dao/Connection.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CraftedSchema.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/Sanitizers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using hrb::db::DataFileFault;
using hrb::test::CraftedSchema;

const QByteArray kKey = "kopfet-7.3";

Q_LOGGING_CATEGORY(lcNoise, "hrb.test.noise")

// A data file in the program's own forms: VERSIONMANAGE with its row.
QString makeDataFile(const QTemporaryDir &dir, int rows = 1)
{
    const QString file = dir.filePath(QStringLiteral("default.hrb"));
    hrb::dao::Connection c;
    EXPECT_TRUE(c.create(file, kKey, hrb::dao::JapaneseOrder).ok());
    EXPECT_TRUE(
        c.execute(QStringLiteral("CREATE TABLE [VERSIONMANAGE] ([TableName] VARCHAR(50) COLLATE NOCASE,"
                                 "[MajorVersion] INTEGER)"))
            .ok());
    for (int i = 0; i < rows; ++i)
        EXPECT_TRUE(c.execute(QStringLiteral("INSERT INTO VERSIONMANAGE VALUES ('FAMILY', 2)")).ok());
    return file;
}

struct CraftedCase
{
    const char *name;
    CraftedSchema kind;
};
HRB_CASE_SUITE(CraftedFile, CraftedCase)

// Each of these killed the program at every start with the engine of old,
// before any check of ours ran. Now each is a damaged file, not a wrong
// password, and the program goes on.
TEST_P(CraftedFile, IsDamagedNotAWrongPassword)
{
    QTemporaryDir dir;
    const QString file = makeDataFile(dir);
    ASSERT_TRUE(hrb::test::addCraftedSchema(file, kKey, GetParam().kind));
    hrb::dao::Connection opened;
    EXPECT_EQ(hrb::db::inspectDataFile(file, kKey, true, &opened), DataFileFault::Damaged);
    EXPECT_FALSE(opened.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CraftedFile,
    ::testing::Values(CraftedCase {"TableFromQuery", CraftedSchema::TableFromQuery},
        CraftedCase {"HeaderPageSize512", CraftedSchema::HeaderPageSize},
        CraftedCase {"StatisticsOnVersionTable", CraftedSchema::VersionStatistics},
        CraftedCase {"VersionTableAView", CraftedSchema::VersionView},
        CraftedCase {"Trigger", CraftedSchema::Trigger}),
    hrb::test::byCaseName);

TEST(DataFileCheck, SoundFileIsLeftOpenAndAnotherPasswordIsNotDamage)
{
    QTemporaryDir dir;
    const QString file = makeDataFile(dir);
    hrb::dao::Connection opened;
    EXPECT_EQ(hrb::db::inspectDataFile(file, kKey, true, &opened), DataFileFault::None);
    EXPECT_TRUE(opened.isOpen());
    opened.close();
    EXPECT_EQ(hrb::db::inspectDataFile(file, "another", true), DataFileFault::NoKey);
}

// The engine dying or stalling inside the child costs a refusal: the test
// process, standing for the program, goes on.
struct ChildCase
{
    const char *name;
    std::function<void()> inChild;
};
HRB_CASE_SUITE(ChildThatFails, ChildCase)

TEST_P(ChildThatFails, LeavesADamagedFileAndTheProgramRunning)
{
    QTemporaryDir dir;
    const QString file = makeDataFile(dir);
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    hrb::db::setProbeSeam({GetParam().inChild, 500});
    QElapsedTimer timer;
    timer.start();
    const DataFileFault fault = hrb::db::inspectDataFile(file, kKey, true);
    const qint64 took = timer.elapsed();
    hrb::db::setProbeSeam({});
    EXPECT_EQ(fault, DataFileFault::Damaged);
    EXPECT_LT(took, 5000) << "the stalled child is ended at its limit";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "the file is untouched";
    // Nothing of the child's is left to the program.
    EXPECT_EQ(hrb::db::inspectDataFile(file, kKey, true), DataFileFault::None);
}

INSTANTIATE_TEST_SUITE_P(Ways, ChildThatFails,
    // Killed, not crashed: a sanitizer build would report a crash as a fault
    // of ours.
    ::testing::Values(ChildCase {"Killed", [] { ::raise(SIGKILL); }},
        ChildCase {"EndsWithoutAnswer", [] { ::_exit(3); }}, ChildCase {"Stalls", [] { ::pause(); }}),
    hrb::test::byCaseName);

// The child inherited the program's memory and locks as they stood at the
// fork: forked while another thread was inside a log call, it waited on the
// logging lock until its limit, and a file under another password was taken
// for a damaged one (set aside without the password question).
TEST(DataFileCheck, ChildForkedWhileOtherThreadsLogAndAllocateAnswersRight)
{
    // The system's malloc takes its own locks across a fork; the sanitizer
    // runtime of this compiler does not take its allocator's, so there a
    // child's first allocation can wait for good on a lock another thread
    // held at the fork, whatever the program does.
    if (hrb::test::kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's allocator is not fork-safe: a child can wait for good on a "
                        "lock another thread held at the fork";
    QTemporaryDir dir;
    const QString file = makeDataFile(dir);
    std::atomic<bool> stop {false};
    std::atomic<long> lines {0};
    // Every line is formatted (under the logging lock) and dropped.
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
              (void)qFormatLogMessage(type, context, text);
          });
    std::vector<std::thread> loggers;
    for (int t = 0; t < 3; ++t) {
        loggers.emplace_back([&, t] {
            while (!stop.load()) {
                QStringList words;
                for (int i = 0; i < 20; ++i)
                    words << QString::number(i * t);
                qCWarning(lcNoise) << "busy logging" << words.join(u',');
                std::vector<char> block(size_t(4096 + t * 512));
                lines.fetch_add(long(block.size() > 0));
            }
        });
    }
    // And one inside the engine, opening and reading another file: the
    // child's open takes the engine's own process-wide locks too.
    QTemporaryDir otherDir;
    const QString other = makeDataFile(otherDir);
    loggers.emplace_back([&] {
        while (!stop.load()) {
            hrb::dao::Connection c;
            bool exists = false;
            if (c.open(other, kKey).ok() && c.tableExists(QStringLiteral("VERSIONMANAGE"), &exists).ok()
                && exists)
                lines.fetch_add(1);
        }
    });
    // Sized by time, so that a loaded or small machine runs fewer rounds
    // rather than for longer: about 8 seconds, between 30 and 300 rounds.
    constexpr int MinRounds = 30, MaxRounds = 300;
    constexpr qint64 Budget = 8'000;
    constexpr qint64 Limit = 10'000; // the child's own limit
    qint64 slowest = 0;
    QStringList wrong;
    QElapsedTimer running;
    running.start();
    int round = 0;
    for (; round < MaxRounds && (round < MinRounds || running.elapsed() < Budget); ++round) {
        for (const auto &[key, expected] : {std::pair {kKey, DataFileFault::None},
                 std::pair {QByteArray("another"), DataFileFault::NoKey}}) {
            QElapsedTimer timer;
            timer.start();
            const DataFileFault fault = hrb::db::inspectDataFile(file, key, true);
            slowest = std::max(slowest, timer.elapsed());
            if (fault != expected)
                wrong << QStringLiteral("round %1 with %2: %3")
                             .arg(round)
                             .arg(QString::fromLatin1(key))
                             .arg(int(fault));
        }
    }
    stop = true;
    for (std::thread &t : loggers)
        t.join();
    qInstallMessageHandler(previous);
    RecordProperty("rounds", round);
    EXPECT_GT(lines.load(), 0);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    EXPECT_LT(slowest, Limit / 2) << "no child waited on a lock toward its limit";
}

} // namespace

#include "db/DataFileCheck.h"
#include "db/CheckProtocol.h"
#include "platform/dao/Connection.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CraftedSchema.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>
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

// A check program that dies or stalls once it runs costs a refusal: the
// test process, standing for the program, goes on. One that is missing, or
// never runs as far as the file, says nothing of the file: the check
// cannot be made, and the file is not called damaged.
struct CheckProgramCase
{
    const char *name;
    const char *script; // stands in for the check program; nullptr: none there
    QFile::Permissions mode;
    DataFileFault expected;
};
HRB_CASE_SUITE(CheckProgramThatFails, CheckProgramCase)

TEST_P(CheckProgramThatFails, IsRefusedAndTheProgramGoesOn)
{
    QTemporaryDir dir;
    const QString file = makeDataFile(dir);
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    hrb::test::TempProgramFolder folder;
    const hrb::test::ProgramFolderInUse inUse(folder.path());
    const QString program = hrb::db::checkProgramPath();
    ASSERT_EQ(program, folder.filePath(QLatin1String(hrb::db::check::ProgramName)));
    ASSERT_TRUE(QFile::exists(program)) << "every test program folder has the check program";
    ASSERT_EQ(hrb::db::inspectDataFile(file, kKey, true), DataFileFault::None);
    ASSERT_TRUE(QFile::remove(program));
    if (GetParam().script) {
        // "READY" stands for what the check program says before it reads.
        const QByteArray ready(hrb::db::check::Ready, sizeof hrb::db::check::Ready);
        ASSERT_TRUE(folder.writeFile(QLatin1String(hrb::db::check::ProgramName),
            QByteArray("#!/bin/sh\n") + QByteArray(GetParam().script).replace("READY", ready) + '\n'));
        ASSERT_TRUE(QFile::setPermissions(program, GetParam().mode));
    }
    hrb::db::setProbeSeam({500});
    QElapsedTimer timer;
    timer.start();
    const DataFileFault fault = hrb::db::inspectDataFile(file, kKey, true);
    const qint64 took = timer.elapsed();
    hrb::db::setProbeSeam({});
    EXPECT_EQ(fault, GetParam().expected);
    EXPECT_LT(took, 5000) << "a stalled check is ended at its limit";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "the file is untouched";
}

constexpr auto kRunnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
INSTANTIATE_TEST_SUITE_P(Ways, CheckProgramThatFails,
    // Killed, not crashed: a sanitizer build would report a crash as a fault
    // of ours.
    ::testing::Values(CheckProgramCase {"KilledWhileReading", "printf READY; kill -KILL $$", kRunnable,
                          DataFileFault::Damaged},
        CheckProgramCase {"EndsWithoutAnswer", "printf READY; exit 3", kRunnable, DataFileFault::Damaged},
        CheckProgramCase {
            "StallsWhileReading", "printf READY; exec sleep 60", kRunnable, DataFileFault::Damaged},
        CheckProgramCase {"Missing", nullptr, {}, DataFileFault::NoCheckProgram},
        CheckProgramCase {"NotExecutable", "printf READY", QFile::ReadOwner | QFile::WriteOwner,
            DataFileFault::NoCheckProgram},
        // As when a library it needs is missing: the loader ends it.
        CheckProgramCase {"EndsBeforeItRuns", "exit 127", kRunnable, DataFileFault::NoCheckProgram},
        CheckProgramCase {"StallsBeforeItRuns", "exec sleep 60", kRunnable, DataFileFault::NoCheckProgram}),
    hrb::test::byCaseName);

// The check once ran in a fork of the program, which inherited the locks
// other threads held at that moment: forked while another thread was inside
// a log call, or the engine's file layer (a thread reading the same file
// statement by statement), it waited on that lock until its limit, and a
// sound file was taken for a damaged one. The check program starts fresh.
TEST(DataFileCheck, CheckWhileOtherThreadsLogAllocateAndReadTheFileAnswersRight)
{
    QTemporaryDir dir;
    const QString file = makeDataFile(dir, 200);
    std::atomic<bool> stop {false};
    std::atomic<long> lines {0};
    std::atomic<long> reads {0};
    // Every line is formatted (under the logging lock) and dropped.
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
              (void)qFormatLogMessage(type, context, text);
          });
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t) {
        workers.emplace_back([&, t] {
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
    // One inside the engine, opening and reading another file.
    QTemporaryDir otherDir;
    const QString other = makeDataFile(otherDir);
    workers.emplace_back([&] {
        while (!stop.load()) {
            hrb::dao::Connection c;
            bool exists = false;
            if (c.open(other, kKey).ok() && c.tableExists(QStringLiteral("VERSIONMANAGE"), &exists).ok()
                && exists)
                lines.fetch_add(1);
        }
    });
    // And one reading the checked file itself on one connection, short
    // statements one after another: each locks and unlocks the file.
    workers.emplace_back([&] {
        hrb::dao::Connection c;
        if (!c.open(file, kKey).ok())
            return;
        while (!stop.load()) {
            bool exists = false;
            if (c.tableExists(QStringLiteral("VERSIONMANAGE"), &exists).ok() && exists)
                reads.fetch_add(1);
        }
    });
    // Sized by time, so that a loaded or small machine runs fewer rounds
    // rather than for longer: about 12 seconds, between 100 and 400 rounds
    // of two checks.
    constexpr int MinRounds = 100, MaxRounds = 400;
    constexpr qint64 Budget = 12'000;
    constexpr qint64 Limit = 10'000; // the check's own limit
    qint64 slowest = 0;
    int checks = 0;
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
            ++checks;
            if (fault != expected)
                wrong << QStringLiteral("round %1 with %2: %3")
                             .arg(round)
                             .arg(QString::fromLatin1(key))
                             .arg(int(fault));
        }
    }
    stop = true;
    for (std::thread &t : workers)
        t.join();
    qInstallMessageHandler(previous);
    RecordProperty("checks", checks);
    RecordProperty("slowest_ms", int(slowest));
    std::printf("%d checks beside %ld reads of the file, %d wrong, the slowest %lld ms\n", checks,
        reads.load(), int(wrong.size()), static_cast<long long>(slowest));
    EXPECT_GT(lines.load(), 0);
    EXPECT_GT(reads.load(), 0) << "the file was read throughout";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    EXPECT_LT(slowest, Limit / 2) << "no check waited on a lock toward its limit";
}

} // namespace

#include "converter/EarlierFile.h"
#include "converter/tests/jet/JetWriter.h"
#include "platform/core/ProgramFolder.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/ChildProcesses.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using hrb::conv::EarlierFile;
using hrb::conv::JetType;

// The reading library runs in a child process; one that has begun but
// answers nothing within the limit (as on a file whose pages loop) is
// stopped, and the file is damaged: no table of it, and no reader missing.
// The same file reads whole with a reader that answers.
TEST(EarlierFileIsolation, ReadingPastTheTimeLimitCallsTheFileDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.hrb"));
    jettest::FileOptions options;
    options.password = QStringLiteral("kopfet-6.3");
    const jettest::Table table {QStringLiteral("T"), {{QStringLiteral("ID"), JetType::Long}}, {{1}, {2}}};
    ASSERT_TRUE(jettest::writeJetFile(path, {table}, options).error.isEmpty());

    {
        const std::unique_ptr<EarlierFile> patient = hrb::conv::makeEarlierFileReader();
        ASSERT_EQ(patient->open(path, options.password), EarlierFile::OpenResult::Ok);
        QString error;
        const std::optional<hrb::conv::JetTable> read = patient->readTable(QStringLiteral("T"), &error);
        ASSERT_TRUE(read.has_value()) << qPrintable(error);
        EXPECT_EQ(read->rows.size(), 2u);
    }

    // A reading program that says it runs and then never answers: a fast
    // machine cannot outrun the limit, as it could a real reader on a file
    // this small.
    QTemporaryDir programs;
    const QString stuck = programs.filePath(QStringLiteral("HrbConvRead"));
    {
        QFile file(stuck);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write("#!/bin/sh\nprintf '!'\nexec sleep 600\n"), 0);
    }
    ASSERT_TRUE(QFile::setPermissions(stuck, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    hrb::setProgramFolder(programs.path());
    const auto usualFolder = qScopeGuard([] { hrb::setProgramFolder(QString()); });

    const std::unique_ptr<EarlierFile> hurried = hrb::conv::makeEarlierFileReader(300);
    EXPECT_EQ(hurried->open(path, options.password), EarlierFile::OpenResult::Damaged);
    EXPECT_FALSE(hurried->hasTable(QStringLiteral("T")));
    EXPECT_TRUE(hurried->whyNotRead().isEmpty()) << qPrintable(hurried->whyNotRead());
    EXPECT_TRUE(hrb::test::childrenOf(::getpid(), false).isEmpty()) << "the stuck reader was left running";
}

// Every table is read by one child at the first request; a damaged table
// still fails alone, and the others read whole, whichever is asked first.
TEST(EarlierFileIsolation, ADamagedTableFailsAloneWhicheverIsReadFirst)
{
    for (const bool damagedFirst : {true, false}) {
        SCOPED_TRACE(damagedFirst ? "damaged table read first" : "good table read first");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.hrb"));
        jettest::FileOptions options;
        options.password = QStringLiteral("kopfet-6.3");
        const std::vector<jettest::Table> tables {
            {QStringLiteral("GOOD"), {{QStringLiteral("ID"), JetType::Long}}, {{1}, {2}, {3}}},
            {QStringLiteral("BAD"), {{QStringLiteral("ID"), JetType::Long}}, {{1}, {2}}},
        };
        const jettest::Layout layout = jettest::writeJetFile(path, tables, options);
        ASSERT_TRUE(layout.error.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The BAD table's data page is no longer a data page.
        file.seek(qint64(layout.dataPages.at(QStringLiteral("BAD")).front()) * layout.pageSize);
        file.write("\x07", 1);
        file.close();

        const std::unique_ptr<EarlierFile> reader = hrb::conv::makeEarlierFileReader();
        ASSERT_EQ(reader->open(path, options.password), EarlierFile::OpenResult::Ok);
        QString error;
        const auto readBad = [&] { return reader->readTable(QStringLiteral("BAD"), &error); };
        const auto readGood = [&] { return reader->readTable(QStringLiteral("GOOD"), nullptr); };
        std::optional<hrb::conv::JetTable> bad;
        std::optional<hrb::conv::JetTable> good;
        if (damagedFirst) {
            bad = readBad();
            good = readGood();
        } else {
            good = readGood();
            bad = readBad();
        }
        EXPECT_FALSE(bad.has_value());
        EXPECT_FALSE(error.isEmpty());
        ASSERT_TRUE(good.has_value());
        EXPECT_EQ(good->rows.size(), 3u);
    }
}

const QString kPassword = QStringLiteral("kopfet-6.3");

// FIRST, LOOPY and LAST, in this order; LOOPY's long memo is a chain whose
// last row links to itself.
QString writeLoopingFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("old.hrb"));
    jettest::FileOptions options;
    options.password = kPassword;
    options.compressText = false;
    const std::vector<jettest::Column> columns {
        {QStringLiteral("ID"), JetType::Long}, {QStringLiteral("Memo"), JetType::Memo}};
    const std::vector<jettest::Table> tables {
        {QStringLiteral("FIRST"), columns, {{1, QVariant()}}},
        {QStringLiteral("LOOPY"), columns, {{1, QStringLiteral("長いメモ").repeated(3000)}}},
        {QStringLiteral("LAST"), columns, {{1, QVariant()}}},
    };
    const jettest::Layout layout = jettest::writeJetFile(path, tables, options);
    if (!layout.error.isEmpty() || !jettest::loopLastLongValueRow(path, layout, options.version))
        return QString();
    return path;
}

// A table the reading library loops on costs the reader's limit once: the
// tables read before it arrive (without waiting for it), it and every table
// not yet read fail with the lack of progress as the reason, and no second
// child waits for it. Meanwhile the caller's events are handled.
TEST(EarlierFileIsolation, ALoopingTableCostsOneLimitAndTheEventsGoOn)
{
    QTemporaryDir dir;
    const QString path = writeLoopingFile(dir);
    ASSERT_FALSE(path.isEmpty());
    const std::unique_ptr<EarlierFile> reader = hrb::conv::makeEarlierFileReader(1500);
    ASSERT_EQ(reader->open(path, kPassword), EarlierFile::OpenResult::Ok);

    QString error;
    const std::optional<hrb::conv::JetTable> first = reader->readTable(QStringLiteral("FIRST"), &error);
    ASSERT_TRUE(first.has_value()) << qPrintable(error);
    EXPECT_EQ(first->rows.size(), 1u);

    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    const QString why
        = QStringLiteral("入力ファイルの読み込みが 2 秒間進みません（テーブル LOOPY で止まりました）。");
    for (const char *name : {"LOOPY", "LAST", "FIRST"}) {
        SCOPED_TRACE(name);
        error.clear();
        EXPECT_FALSE(reader->readTable(QString::fromLatin1(name), &error).has_value());
        EXPECT_EQ(error, why);
    }
    EXPECT_TRUE(handled) << "the event waited until the read was over";
}

// What becomes of the input while the reading child is in the middle of it.
enum class Meanwhile { CutShort, CutShortAndRemoved, CutShortAndReplaced };

struct InputLostCase
{
    const char *name;
    Meanwhile meanwhile;
    const char *state; // what became of it; %1: its size at open, %2: its size now
};
HRB_CASE_SUITE(EarlierFileInputLost, InputLostCase)

// The input cut short under the reading child (a disk pulled, a file
// replaced or truncated by another program) ends it with a bus error. That
// was called a damaged table of a sound file: the reason now says that the
// input could not be read to its end, and what became of it since it was
// opened; no child reads it again.
TEST_P(EarlierFileInputLost, SaysTheInputCouldNotBeReadToItsEnd)
{
    const InputLostCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = writeLoopingFile(dir);
    ASSERT_FALSE(path.isEmpty());
    const qint64 openedBytes = QFileInfo(path).size();
    const std::unique_ptr<EarlierFile> reader = hrb::conv::makeEarlierFileReader();
    ASSERT_EQ(reader->open(path, kPassword), EarlierFile::OpenResult::Ok);
    // The child reads LOOPY (and loops on it) after handing FIRST over.
    ASSERT_TRUE(reader->readTable(QStringLiteral("FIRST"), nullptr).has_value());

    // Less than one page of the system: every page the child reads next is
    // gone from its map.
    const qint64 left = 2048;
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(left)), 0);
    if (c.meanwhile == Meanwhile::CutShortAndRemoved) {
        ASSERT_TRUE(QFile::remove(path));
    }
    if (c.meanwhile == Meanwhile::CutShortAndReplaced) {
        const QString other = dir.filePath(QStringLiteral("other.hrb"));
        ASSERT_TRUE(QFile::copy(path, other));
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    }

    QString state = QString::fromUtf8(c.state);
    if (state.contains(QLatin1String("%1")))
        state = state.arg(openedBytes).arg(left);
    // The child may be at LOOPY or still at a system table before it.
    QString loopy;
    EXPECT_FALSE(reader->readTable(QStringLiteral("LOOPY"), &loopy).has_value());
    EXPECT_TRUE(loopy.startsWith(QStringLiteral("入力ファイルを最後まで読み込めませんでした（テーブル ")))
        << loopy.toStdString();
    EXPECT_TRUE(loopy.endsWith(QStringLiteral("の途中）。") + state)) << loopy.toStdString();
    QString last;
    EXPECT_FALSE(reader->readTable(QStringLiteral("LAST"), &last).has_value());
    EXPECT_EQ(last, loopy) << "a second child read the file";
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlierFileInputLost,
    testing::Values(
        InputLostCase {"CutShort", Meanwhile::CutShort,
            "入力ファイルはコンバート中に変更されました（開いたときは %1 バイト、今は %2 バイト）。"},
        InputLostCase {"CutShortAndRemoved", Meanwhile::CutShortAndRemoved,
            "入力ファイルが見つかりません。コンバート中にディスクが取り外されたか、"
            "ファイルが移動または削除されました。"},
        InputLostCase {"CutShortAndReplaced", Meanwhile::CutShortAndReplaced,
            "入力ファイルはコンバート中に別のファイルに置き換えられました。"}),
    hrb::test::byCaseName);

// The number of the first running child of parent found, or 0. A child that
// has ended but was not yet waited for is not running.
pid_t childOf(pid_t parent)
{
    const QList<pid_t> running = hrb::test::childrenOf(parent, true);
    return running.isEmpty() ? 0 : running.first();
}

// The child of parent that reads on: the one that opened the file answers
// and ends at once, so a child still running a moment after it was seen is
// the reader. 0 when none is seen within 20 s.
pid_t readingChildOf(pid_t parent)
{
    for (int i = 0; i < 2000; ++i) {
        const pid_t seen = childOf(parent);
        if (seen != 0) {
            ::usleep(200000);
            if (childOf(parent) == seen)
                return seen;
        } else {
            ::usleep(10000);
        }
    }
    return 0;
}

// Every child of parent, running or ended but not yet waited for.
int childrenOf(pid_t parent)
{
    return int(hrb::test::childrenOf(parent, false).size());
}

// The looping file made large: the limit no longer grows with the file (it
// was 30 s and 1 s per MB, so a damaged file of a gigabyte held the
// converter for a quarter of an hour). A child that reads no row for the
// limit ends on its own, even while the converter is busy elsewhere and not
// waiting for it; nothing is left running, and no later table is read.
TEST(EarlierFileIsolation, AReaderWithoutProgressEndsWithinTheLimitWhateverTheFileSize)
{
    QTemporaryDir dir;
    const QString path = writeLoopingFile(dir);
    ASSERT_FALSE(path.isEmpty());
    {
        QFile file(path);
        // Free pages at the end: 64 MB, a multiple of both page sizes.
        ASSERT_TRUE(file.resize(qint64(64) << 20));
    }
    const int limitMs = 1500;
    auto reader = hrb::conv::makeEarlierFileReader(limitMs);
    ASSERT_EQ(reader->open(path, kPassword), EarlierFile::OpenResult::Ok);
    ASSERT_TRUE(reader->readTable(QStringLiteral("FIRST"), nullptr).has_value());
    const pid_t reading = readingChildOf(::getpid());
    ASSERT_GT(reading, 0) << "no child reads on";

    // The converter writes records meanwhile: nobody waits for the child.
    QElapsedTimer busy;
    busy.start();
    while (childOf(::getpid()) == reading && busy.elapsed() < limitMs + 10000)
        ::usleep(20000);
    EXPECT_NE(childOf(::getpid()), reading) << "the reading child ran on without progress";

    QString error;
    EXPECT_FALSE(reader->readTable(QStringLiteral("LOOPY"), &error).has_value());
    EXPECT_EQ(error,
        QStringLiteral("入力ファイルの読み込みが 2 秒間進みません（テーブル LOOPY で止まりました）。"));
    EXPECT_FALSE(reader->readTable(QStringLiteral("LAST"), &error).has_value());
    EXPECT_EQ(childrenOf(::getpid()), 0) << "no second child reads after it";
    reader.reset();
    EXPECT_EQ(childrenOf(::getpid()), 0);
}

// A sound table takes as long to read as it takes: the limit is on the
// time between rows, not on the whole reading.
TEST(EarlierFileIsolation, ASoundTableReadsWholePastTheLimitWhileRowsArrive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.hrb"));
    const int rows = 150000;
    {
        jettest::FileOptions options;
        options.password = kPassword;
        jettest::Table table {QStringLiteral("MANY"),
            {{QStringLiteral("ID"), JetType::Long}, {QStringLiteral("Name"), JetType::Text}}, {}};
        for (int i = 0; i < rows; ++i)
            table.rows.push_back({qint64(i), QStringLiteral("山田太郎%1").arg(i)});
        ASSERT_TRUE(jettest::writeJetFile(path, {table}, options).error.isEmpty());
    }
    // Else the child's first allocation sorts the fixture's freed heap, page
    // by copied page, on the reader's clock: on a busy machine longer than
    // the limit, before the file is even read.
    ::malloc_trim(0);

    const int limitMs = 500;
    const std::unique_ptr<EarlierFile> reader = hrb::conv::makeEarlierFileReader(limitMs);
    ASSERT_EQ(reader->open(path, kPassword), EarlierFile::OpenResult::Ok);
    QString error;
    const std::optional<hrb::conv::JetTable> read = reader->readTable(QStringLiteral("MANY"), &error);
    ASSERT_TRUE(read.has_value()) << qPrintable(error);
    EXPECT_EQ(read->rows.size(), size_t(rows));
}

// The caller is away longer than the limit (it writes another step's
// records) while the child reads on: the child's progress notes wait for
// it, and they count before the limit is looked at. Here the child is
// held back meanwhile, paused again and again, so that it is still reading
// when the caller comes back, and has said so all along.
TEST(EarlierFileIsolation, AChildPausedPastTheLimitWhileItsNotesWaitIsNotEnded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.hrb"));
    const int rows = 200000;
    {
        jettest::FileOptions options;
        options.password = kPassword;
        // Rows wide enough that the child, held back, is far from done when
        // the caller comes back.
        const std::vector<jettest::Column> columns {{QStringLiteral("ID"), JetType::Long},
            {QStringLiteral("Name"), JetType::Text}, {QStringLiteral("Reading"), JetType::Text},
            {QStringLiteral("Address"), JetType::Text}, {QStringLiteral("Born"), JetType::DateTime}};
        jettest::Table many {QStringLiteral("MANY"), columns, {}};
        for (int i = 0; i < rows; ++i)
            many.rows.push_back({qint64(i), QStringLiteral("山田太郎%1").arg(i),
                QStringLiteral("やまだたろう"), QStringLiteral("東京都千代田区%1番地").arg(i % 100),
                QDateTime(QDate(1960, 1, 1).addDays(i % 9000), QTime(0, 0), Qt::UTC)});
        const jettest::Table first {QStringLiteral("FIRST"), columns,
            {{qint64(1), QStringLiteral("一"), QVariant(), QVariant(), QVariant()}}};
        ASSERT_TRUE(jettest::writeJetFile(path, {first, many}, options).error.isEmpty());
    }
    ::malloc_trim(0);

    const int limitMs = 1500;
    const std::unique_ptr<EarlierFile> reader = hrb::conv::makeEarlierFileReader(limitMs);
    ASSERT_EQ(reader->open(path, kPassword), EarlierFile::OpenResult::Ok);
    ASSERT_TRUE(reader->readTable(QStringLiteral("FIRST"), nullptr).has_value());
    // The child that opened the file has ended: the one running reads MANY.
    const pid_t reading = childOf(::getpid());
    ASSERT_GT(reading, 0);

    // A tenth of the time running, never paused for long: the child's own
    // clock (set afresh at its rows) never runs out, while the caller's
    // does.
    QElapsedTimer away;
    away.start();
    while (away.elapsed() < limitMs * 3 / 2) {
        ::kill(reading, SIGSTOP);
        ::usleep(90000);
        ::kill(reading, SIGCONT);
        ::usleep(10000);
    }
    ::kill(reading, SIGCONT);

    QString error;
    const std::optional<hrb::conv::JetTable> many = reader->readTable(QStringLiteral("MANY"), &error);
    ASSERT_TRUE(many.has_value()) << qPrintable(error);
    EXPECT_EQ(many->rows.size(), size_t(rows));
}

// A damaged definition claiming 4,000 columns, read from a definition page
// that leads back to itself: each column once got a zero-filled buffer of a
// megabyte, and the reading child grew to gigabytes. Buffers are now made by
// need: the table fails as damaged at once, and the child stays far below
// its memory limit (256 MB beyond what it began with, and more by the
// file's size).
TEST(EarlierFileIsolation, ADefinitionClaiming4000ColumnsFailsFarBelowTheMemoryLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.hrb"));
    jettest::FileOptions options;
    options.password = kPassword;
    std::vector<jettest::Column> columns {{QStringLiteral("ID"), JetType::Long}};
    for (int i = 0; i < 20; ++i) {
        columns.push_back({QStringLiteral("Flag%1").arg(i), JetType::Boolean});
        columns.push_back({QStringLiteral("Name%1").arg(i), JetType::Text, 10});
    }
    jettest::Table wide {QStringLiteral("WIDE"), columns, {}};
    for (int r = 0; r < 200; ++r) {
        std::vector<QVariant> row {qint64(r)};
        for (int i = 0; i < 20; ++i) {
            row.push_back((r + i) % 2 == 0);
            row.push_back(QStringLiteral("名%1").arg(r));
        }
        wide.rows.push_back(std::move(row));
    }
    const jettest::Layout layout = jettest::writeJetFile(path, {wide}, options);
    ASSERT_TRUE(layout.error.isEmpty()) << qPrintable(layout.error);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const int page = layout.definitionPage.at(QStringLiteral("WIDE"));
        QByteArray def = file.readAll().mid(qsizetype(page) * layout.pageSize, layout.pageSize);
        const auto put = [&](int at, quint32 v, int bytes) {
            for (int b = 0; b < bytes; ++b)
                def[at + b] = char(v >> (8 * b));
        };
        put(4, quint32(page), 4); // the next definition page: itself
        // Jet 4: the column counts.
        put(41, 4000, 2);
        put(45, 4000, 2);
        ASSERT_TRUE(file.seek(qint64(page) * layout.pageSize));
        ASSERT_EQ(file.write(def), def.size());
    }

    const std::unique_ptr<EarlierFile> reader = hrb::conv::makeEarlierFileReader();
    ASSERT_EQ(reader->open(path, kPassword), EarlierFile::OpenResult::Ok);
    QString error;
    EXPECT_FALSE(reader->readTable(QStringLiteral("WIDE"), &error).has_value());
    EXPECT_EQ(error, QStringLiteral("テーブル WIDE が壊れています。"));
    // The largest of this test's children, all of which have ended.
    rusage usage {};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(qint64(usage.ru_maxrss) * 1024, qint64(256) << 20)
        << "a reading child grew to " << usage.ru_maxrss / 1024 << " MB";
}

// A table is handed over while the child goes on reading the others; a
// reader dropped meanwhile (a step failed) takes that child with it.
TEST(EarlierFileIsolation, ADroppedReaderLeavesNoChildReading)
{
    QTemporaryDir dir;
    const QString path = writeLoopingFile(dir);
    ASSERT_FALSE(path.isEmpty());
    auto reader = hrb::conv::makeEarlierFileReader(600000);
    ASSERT_EQ(reader->open(path, kPassword), EarlierFile::OpenResult::Ok);
    ASSERT_TRUE(reader->readTable(QStringLiteral("FIRST"), nullptr).has_value());
    const pid_t reading = readingChildOf(::getpid());
    ASSERT_GT(reading, 0) << "no child reads on";
    reader.reset();
    EXPECT_NE(::kill(reading, 0), 0) << "the reading child outlived its reader";
}

// A killed converter takes its reading child with it: none is left running
// on a file it loops on.
TEST(EarlierFileIsolation, TheReadingChildDiesWithTheConverter)
{
    QTemporaryDir dir;
    const QString path = writeLoopingFile(dir);
    ASSERT_FALSE(path.isEmpty());
    // Orphans of the stand-in converter become this test's children.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int opened[2];
    ASSERT_EQ(::pipe(opened), 0);
    const pid_t converter = ::fork();
    ASSERT_GE(converter, 0);
    if (converter == 0) {
        ::close(opened[0]);
        const std::unique_ptr<EarlierFile> reader = hrb::conv::makeEarlierFileReader(600000);
        if (reader->open(path, kPassword) != EarlierFile::OpenResult::Ok)
            ::_exit(2);
        (void)::write(opened[1], "o", 1);
        reader->readTable(QStringLiteral("LOOPY"), nullptr);
        ::_exit(0);
    }
    ::close(opened[1]);
    char c = 0;
    ASSERT_EQ(::read(opened[0], &c, 1), 1);
    ::close(opened[0]);
    const pid_t reading = readingChildOf(converter);
    ::kill(converter, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(converter, &status, 0), converter);
    ASSERT_GT(reading, 0) << "no reading child seen";

    pid_t ended = 0;
    for (int i = 0; i < 3000 && ended == 0; ++i) {
        ended = ::waitpid(reading, &status, WNOHANG);
        if (ended == 0)
            ::usleep(10000);
    }
    if (ended == 0)
        ::kill(reading, SIGKILL);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_EQ(ended, reading) << "the reading child outlived the converter";
    // Killed with it; or, still starting when it went, ended on finding
    // another parent.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        || (WIFEXITED(status) && WEXITSTATUS(status) != 0))
        << "status " << status;
}

} // namespace

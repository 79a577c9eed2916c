// What the data file costs a user: opening a genre's records, walking a
// long list, and the check at every start.

#include "bench/SummaryReporter.h"
#include "db/DataFileCheck.h"
#include "db/HrbDaoRecordSet.h"

#include "platform/dao/Connection.h"
#include "platform/dao/KeyCache.h"
#include "platform/files/FileOps.h"
#include "platform/testing/PageSize.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include <map>
#include <string>
#include <unistd.h>

namespace {

const char *const kPassword = "bench-key-7";
// The list query: each GOLF row is joined through GOLF_SORT.SortIndex and ordered by DataID, so
// rows come in GOLF_SORT's insert order. genreFile inserts SortIndex i for record i, so in its
// files that order equals ID order.
const QString kJoin = QStringLiteral("SELECT GOLF.* FROM GOLF_SORT INNER JOIN GOLF ON GOLF_SORT.SortIndex = "
                                     "GOLF.ID ORDER BY GOLF_SORT.DataID");

// One temporary directory holds every file the benchmarks make. It is a function-local static, so
// it is created on the first call and removed with its contents when the process ends.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A genre table pair with n records, written in one transaction.
QString genreFile(int rows)
{
    // Caches each file's path by its row count, so a size is written once per process.
    // genreFile(200) and genreFile(10000) are two separate files, and a second call for the same
    // count returns the path without looking at the file.
    static std::map<int, QString> made;
    if (auto it = made.find(rows); it != made.end())
        return it->second;
    // For example, 200 rows gives "genre200.hrb" in the shared folder.
    const QString file = folder().filePath(QStringLiteral("genre%1.hrb").arg(rows));
    CHrbDaoRecordSet rs;
    rs.OpenDB(file.toUtf8().constData(), kPassword);
    // The record set only supplies a keyed connection; the tables and rows are written through its
    // raw sqlite3 handle.
    hrb::dao::Connection *c = rs.m_pDaoDB->connection();
    (void)c->execute(QStringLiteral(
        "CREATE TABLE [GOLF] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT,[Name] VARCHAR(50) COLLATE NOCASE,"
        "[Date] DATETIME,[Score] SMALLINT,[Fee] CURRENCY,[SettingNotify] BOOLEAN,[Memo] LONGTEXT COLLATE "
        "NOCASE);"
        "CREATE TABLE [GOLF_SORT] ([DataID] INTEGER PRIMARY KEY AUTOINCREMENT,[SortIndex] INTEGER);"));
    sqlite3 *db = c->handle();
    // One transaction around all inserts, so the 2 × rows statements are committed once, not each
    // on its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 1; i <= rows; ++i) {
        // Worked for i = 5: the day is 5 % 28 + 1 = 6, padded to "06"; Score is 75, Fee 50000 and
        // SettingNotify 1. Days stay within 01..28 and scores within 70..109.
        const QByteArray sql
            = QStringLiteral("INSERT INTO GOLF (Name, Date, Score, Fee, SettingNotify, Memo) VALUES "
                             "('コース %1', '2004-05-%2 00:00:00', %3, %4, %5, 'メモ %1');"
                             "INSERT INTO GOLF_SORT (SortIndex) VALUES (%1)")
                  .arg(i)
                  .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                  .arg(70 + i % 40)
                  .arg(i * 10000)
                  .arg(i % 2)
                  .toUtf8();
        // sqlite3_exec runs both semicolon-separated statements in turn: the GOLF row, then its
        // GOLF_SORT entry.
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    made[rows] = file;
    return file;
}

// A data file of about 50 MB.
QString largeFile()
{
    // An empty path means the file is not built yet; any other value is returned as it stands.
    static QString file;
    if (!file.isEmpty())
        return file;
    file = folder().filePath(QStringLiteral("large.hrb"));
    CHrbDaoRecordSet rs;
    rs.OpenDB(file.toUtf8().constData(), kPassword);
    hrb::dao::Connection *c = rs.m_pDaoDB->connection();
    (void)c->execute(
        QStringLiteral("CREATE TABLE [DIALY] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT,[Date] DATETIME,"
                       "[Memo] LONGTEXT COLLATE NOCASE)"));
    sqlite3 *db = c->handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    // A single prepared insert is bound, stepped and reset once per row. Its 50,000 memos of 1,000
    // bytes make the roughly 50 MB.
    sqlite3_prepare_v2(
        db, "INSERT INTO DIALY (Date, Memo) VALUES ('2004-05-01 00:00:00', ?1)", -1, &insert, nullptr);
    const std::string memo(1000, 'x');
    for (int i = 0; i < 50 * 1000; ++i) {
        // SQLITE_STATIC is allowed because memo outlives every step of the statement.
        sqlite3_bind_text(insert, 1, memo.data(), int(memo.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return file;
}

// Runs a script in the sqlcipher tool on file; false when it failed.
bool runTool(const QString &file, const QByteArray &script)
{
    // The tool reads the script from standard input. closeWriteChannel ends that input, so the
    // tool reaches the end of the script and exits. Success needs an exit within 120 s, exit code
    // 0 and nothing at all on standard error.
    QProcess tool;
    tool.start(QStringLiteral("sqlcipher"), {file});
    tool.write(script);
    tool.closeWriteChannel();
    return tool.waitForFinished(120000) && tool.exitCode() == 0 && tool.readAllStandardError().isEmpty();
}

QByteArray keyScript(int pageSize)
{
    // cipher_page_size follows the key so the tool reads the file in the page size it was written
    // with.
    return QByteArray("PRAGMA key = '") + kPassword
        + "';\nPRAGMA cipher_page_size = " + QByteArray::number(pageSize) + ";\n";
}

// file (written by the program, in 4 KB pages) in pages of pageSize bytes:
// 1 KB as earlier builds wrote it (written by the tool beside it).
QString inPages(const QString &file, int pageSize)
{
    // The program's own page size needs no converted copy.
    if (pageSize == hrb::dao::CipherPageSize)
        return file;
    // The copy sits beside the file, e.g. "genre10000.hrb-1024", and is converted only when it
    // does not exist yet. If the conversion fails, the empty string returned tells callers to
    // skip.
    const QString target = file + QStringLiteral("-%1").arg(pageSize);
    if (!QFile::exists(target) && !hrb::test::writeInPageSize(file, target, kPassword, pageSize))
        return {};
    return target;
}

QString genreFileInPages(int pageSize)
{
    return inPages(genreFile(10000), pageSize);
}

// A genre's list read whole on a connection of its own (no page read yet),
// as the list of a genre switched to: 4 KB against 1 KB pages.
void ColdListScan_10000Records(benchmark::State &state)
{
    // range(0) is the page size given by Arg, 4096 or 1024.
    const QByteArray file = genreFileInPages(int(state.range(0))).toUtf8();
    if (file.isEmpty()) {
        state.SkipWithError("the sqlcipher tool failed");
        return;
    }
    // Each iteration builds a new record set and connection, so nothing read by an earlier
    // iteration's connection helps this one.
    for (auto _ : state) {
        CHrbDaoRecordSet rs;
        rs.OpenDB(file.constData(), kPassword);
        if (!rs.OpenRS(kJoin)) {
            state.SkipWithError(rs.GetErrorMsg());
            break;
        }
        long n = 0;
        rs.GetRecCount(&n);
        QStringList row;
        for (long i = 0; i < n; ++i)
            rs.GetRecValue(i, &row, 0);
        // The row buffer is reused for every record; DoNotOptimize keeps the reads from being
        // dropped.
        benchmark::DoNotOptimize(row);
    }
}

// Yardstick: the sqlcipher tool reading every column of the same list in a
// process of its own, and the same process only opening the file (its
// start and key derivation, to be taken off).
void SqlcipherToolListScan_10000Records(benchmark::State &state)
{
    const QString file = genreFileInPages(int(state.range(0)));
    // Summing the lengths of all six GOLF columns makes the tool read every column of every joined
    // row, as ColdListScan does, yet print only one line.
    const QByteArray script = keyScript(int(state.range(0)))
        + "SELECT count(*), sum(length(GOLF.Name) + length(GOLF.Date) + length(GOLF.Score) + length(GOLF.Fee)"
          " + length(GOLF.SettingNotify) + length(GOLF.Memo)) FROM GOLF_SORT INNER JOIN GOLF ON "
          "GOLF_SORT.SortIndex = GOLF.ID;\n";
    for (auto _ : state) {
        if (file.isEmpty() || !runTool(file, script))
            state.SkipWithError("the sqlcipher tool failed");
    }
}

// Reading sqlite_master needs the key applied and the first page decrypted. The time of this
// benchmark, taken from the list scan's, leaves the scan alone.
void SqlcipherToolOpenOnly(benchmark::State &state)
{
    const QString file = genreFileInPages(int(state.range(0)));
    const QByteArray script = keyScript(int(state.range(0))) + "SELECT count(*) FROM sqlite_master;\n";
    for (auto _ : state) {
        if (file.isEmpty() || !runTool(file, script))
            state.SkipWithError("the sqlcipher tool failed");
    }
}

void OpenRecordSet_FirstInProcess_SQLCipherKdf(benchmark::State &state)
{
    // What every open would cost if the key were stretched each time.
    const QByteArray file = genreFile(200).toUtf8();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The cipher and its legacy settings are chosen before sqlite3_key, so the key is applied
        // under them. The count query is the first access and pays the key stretching in every
        // iteration.
        sqlite3mc_config(db, "cipher", sqlite3mc_cipher_index("sqlcipher"));
        sqlite3mc_config_cipher(db, "sqlcipher", "legacy", 3);
        sqlite3mc_config_cipher(db, "sqlcipher", "legacy_page_size", 4096);
        sqlite3_key(db, kPassword, int(strlen(kPassword)));
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

void KeyDerivation_OncePerFile(benchmark::State &state)
{
    // Paid by the first open of a file in the process (and by each file a
    // compaction writes); later opens use the derived key.
    for (auto _ : state) {
        // A fresh salt each iteration makes every pass a derivation for a file not seen before.
        const QByteArray salt = hrb::dao::keys::newSalt();
        benchmark::DoNotOptimize(hrb::dao::keys::rawKeyLiteral(kPassword, salt));
    }
}

void OpenRecordSet_200Records(benchmark::State &state)
{
    const QByteArray file = genreFile(200).toUtf8();
    {
        // An untimed first open, closed at the end of its scope, pays the once-per-process
        // derivation. The loop then times only opens that reuse the derived key.
        CHrbDaoRecordSet first;
        first.OpenDB(file.constData(), kPassword);
    }
    for (auto _ : state) {
        CHrbDaoRecordSet rs;
        rs.OpenDB(file.constData(), kPassword);
        if (!rs.OpenRS(kJoin))
            state.SkipWithError(rs.GetErrorMsg());
        long n = 0;
        rs.GetRecCount(&n);
        benchmark::DoNotOptimize(n);
    }
}

void WalkByPosition_10000Records(benchmark::State &state)
{
    const QByteArray file = genreFile(10000).toUtf8();
    // The record set is opened once, outside the loop; each iteration walks the same result by
    // position.
    CHrbDaoRecordSet rs;
    rs.OpenDB(file.constData(), kPassword);
    // It uses the same query as PlainStepLoop, with no join, so the ratio printed in main compares
    // like with like.
    rs.OpenRS(QStringLiteral("SELECT * FROM GOLF"));
    long n = 0;
    rs.GetRecCount(&n);
    QStringList row;
    for (auto _ : state) {
        for (long i = 0; i < n; ++i)
            rs.GetRecValue(i, &row, 0);
        benchmark::DoNotOptimize(row);
    }
}

void PlainStepLoop_10000Records(benchmark::State &state)
{
    const QByteArray file = genreFile(10000).toUtf8();
    CHrbDaoRecordSet keep; // the same open connection setup as the walk
    keep.OpenDB(file.constData(), kPassword);
    sqlite3 *db = keep.m_pDaoDB->connection()->handle();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM GOLF", -1, &stmt, nullptr);
    for (auto _ : state) {
        std::size_t bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // Text is fetched before its byte count, so the count is the length of the text
                // just produced.
                sqlite3_column_text(stmt, c);
                bytes += size_t(sqlite3_column_bytes(stmt, c));
            }
        }
        // Rewinds the statement, so the next iteration starts again at the first row.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(stmt);
}

void Export_50MB(benchmark::State &state)
{
    const QString file = largeFile();
    const QString target = folder().filePath(QStringLiteral("export.hrb"));
    for (auto _ : state) {
        if (!hrb::dao::compactFile(file, target, kPassword, hrb::dao::GeneralOrder))
            state.SkipWithError("export failed");
        // Removing the target is untimed, so only the compaction counts, and each iteration writes
        // to a path that no longer exists.
        state.PauseTiming();
        (void)hrb::files::remove(target);
        state.ResumeTiming();
    }
}

void StartupCheck_50MB(benchmark::State &state)
{
    const QString file = largeFile();
    const QString copy = folder().filePath(QStringLiteral("large.BAK"));
    for (auto _ : state) {
        // As after a session kept at exit: no start-up copy is left.
        state.PauseTiming();
        // Removed untimed, so each timed InitDB takes the path of a start with no copy left over.
        QFile::remove(copy);
        state.ResumeTiming();
        CHrbDaoRecordSet rs(file.toUtf8().constData(), kPassword);
        // InitDB returning 1 is the only result counted as a passed check.
        if (rs.InitDB() != 1)
            state.SkipWithError(rs.GetErrorMsg());
    }
}

// The check every file from outside gets before the program opens it: the
// header and schema read in a child first (range 0), against the same check
// in this process alone (range 1, the yardstick).
void InspectDataFile_50MB(benchmark::State &state)
{
    const QString file = largeFile();
    const QByteArray key(kPassword);
    (void)hrb::db::inspectInThisProcess(file, key, false); // the key derived once, as at start
    for (auto _ : state) {
        // The gap between range 0 and range 1 is what the child process adds to the same check.
        const hrb::db::DataFileFault fault = state.range(0) == 0 ? hrb::db::inspectDataFile(file, key, false)
                                                                 : hrb::db::inspectInThisProcess(file, key, false);
        if (fault != hrb::db::DataFileFault::None)
            state.SkipWithError("the file did not pass");
    }
}

// Yardsticks for the check that share no code with it: a plain copy of the
// file synced to disk (the least a compaction writes), and the compaction
// as the sqlcipher tool does it in one transaction.
void PlainCopy_50MB(benchmark::State &state)
{
    const QString file = largeFile();
    const QString target = folder().filePath(QStringLiteral("copy.hrb"));
    for (auto _ : state) {
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(target);
        QFile::copy(file, target);
        QFile copy(target);
        // fsync makes the copy wait for the disk, as a compaction's write must.
        if (!copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0)
            state.SkipWithError("copy failed");
    }
    QFile::remove(target);
}

// The other ways to a start-up copy and to finding a damaged file.
void QuickCheck_50MB(benchmark::State &state)
{
    // Range 4096 checks the file as written; range 1024 checks its converted copy.
    const QString file = inPages(largeFile(), int(state.range(0)));
    for (auto _ : state) {
        hrb::dao::Connection c;
        if (!c.open(file, kPassword) || !c.passesQuickCheck())
            state.SkipWithError("quick_check failed");
    }
}

void FreePageCount_50MB(benchmark::State &state)
{
    const QString file = largeFile();
    for (auto _ : state) {
        hrb::dao::Connection c;
        qint64 pages = 0, freePages = 0;
        // Both counts are read from the open file; no page is walked, in contrast to quick_check.
        if (!c.open(file, kPassword) || !c.pragmaNumber("page_count", &pages)
            || !c.pragmaNumber("freelist_count", &freePages))
            state.SkipWithError("page counts not read");
        benchmark::DoNotOptimize(freePages);
    }
}

void OnlineBackup_50MB(benchmark::State &state)
{
    const QString file = largeFile();
    const QString target = folder().filePath(QStringLiteral("backup.hrb"));
    for (auto _ : state) {
        QFile::remove(target);
        hrb::dao::Connection source, copy;
        if (!source.open(file, kPassword) || !copy.create(target, kPassword, hrb::dao::GeneralOrder)) {
            state.SkipWithError("files not opened");
            break;
        }
        sqlite3_backup *backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
        // A step of -1 copies every page in one call; only SQLITE_DONE means the copy is complete.
        const int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
        // sqlite3_backup_finish accepts a null pointer, so it runs whichever way init went.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            state.SkipWithError(sqlite3_errmsg(copy.handle()));
    }
    QFile::remove(target);
}

void SqlcipherToolExport_50MB(benchmark::State &state)
{
    const QString file = largeFile();
    const QString target = folder().filePath(QStringLiteral("tool.hrb"));
    // The target is attached with the same key, and both sides use 4096-byte pages. The export
    // runs inside one transaction.
    const QString script
        = QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\n"
                         "ATTACH DATABASE '%2' AS e KEY '%1';\nPRAGMA e.cipher_page_size = 4096;\nBEGIN;\n"
                         "SELECT sqlcipher_export('e');\nCOMMIT;\nDETACH DATABASE e;\n")
              .arg(QString::fromLatin1(kPassword), target);
    for (auto _ : state) {
        QFile::remove(target);
        QProcess tool;
        tool.start(QStringLiteral("sqlcipher"), {file});
        tool.write(script.toUtf8());
        tool.closeWriteChannel();
        // Unlike runTool, output on standard error alone does not mark a failure here.
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
            state.SkipWithError("the sqlcipher tool failed");
    }
    QFile::remove(target);
}

// Medians of three runs: the machine may be busy with other work.
BENCHMARK(OpenRecordSet_FirstInProcess_SQLCipherKdf)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyDerivation_OncePerFile)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenRecordSet_200Records)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(WalkByPosition_10000Records)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(PlainStepLoop_10000Records)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
// Without ReportAggregatesOnly, each of the three runs is reported as well as the aggregates.
BENCHMARK(ColdListScan_10000Records)->Arg(4096)->Arg(1024)->Unit(benchmark::kMillisecond)->Repetitions(3);
// Real time, because the work happens in a child process; this process's own processor time hardly
// moves.
BENCHMARK(SqlcipherToolListScan_10000Records)
    ->Arg(4096)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(SqlcipherToolOpenOnly)
    ->Arg(4096)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->UseRealTime();
// A fixed three iterations, since each one writes a whole compacted copy of the 50 MB file.
BENCHMARK(Export_50MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InspectDataFile_50MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(StartupCheck_50MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainCopy_50MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(QuickCheck_50MB)->Arg(4096)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FreePageCount_50MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OnlineBackup_50MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(SqlcipherToolExport_50MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    hrb::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // t reads a benchmark's real time and c its processor time, both from the reporter's maps
    // keyed by name.
    auto t = [&](const char *name) { return reporter.real[name]; };
    // Both loops only compute: their processor times compare fairly on a busy machine.
    auto c = [&](const char *name) { return reporter.cpu[name]; };
    std::printf("\nData file figures (targets in brackets):\n");
    std::printf("  opening a genre's record set after the first open: %.2f ms [at most 2 ms]; "
                "with the key stretched at every open it would be %.1f ms\n",
        t("OpenRecordSet_200Records"), t("OpenRecordSet_FirstInProcess_SQLCipherKdf"));
    // The line is printed only for a non-zero reading.
    if (t("KeyDerivation_OncePerFile") > 0)
        std::printf(
            "  deriving the key for a file, once per process: %.1f ms\n", t("KeyDerivation_OncePerFile"));
    // Also guards the division below. For example, a walk of 24 ms against a step loop of 10 ms
    // prints 2.40 times, within the target of 3.
    if (c("PlainStepLoop_10000Records") > 0)
        std::printf("  reading 10,000 records one by one: %.1f ms, %.2f times a plain step loop (%.1f ms) "
                    "[at most 3 times; processor time]\n",
            c("WalkByPosition_10000Records"),
            c("WalkByPosition_10000Records") / c("PlainStepLoop_10000Records"),
            c("PlainStepLoop_10000Records"));
    // std::max(1.0, …) keeps the divisor at 1 ms or more; a 0.4 ms copy would divide by 1.
    if (t("SqlcipherToolExport_50MB") > 0)
        std::printf(
            "  start-up check of a 50 MB data file: %.0f ms, %.2f times the sqlcipher tool's export in "
            "one transaction (%.0f ms), %.2f times a plain synced copy (%.0f ms); "
            "our own export alone %.0f ms\n",
            t("StartupCheck_50MB"), t("StartupCheck_50MB") / t("SqlcipherToolExport_50MB"),
            t("SqlcipherToolExport_50MB"), t("StartupCheck_50MB") / std::max(1.0, t("PlainCopy_50MB")),
            t("PlainCopy_50MB"), t("Export_50MB"));
    benchmark::Shutdown();
    return 0;
}

// What converting an earlier-release file costs a user, against the
// yardstick of inserting the very rows it writes, in one transaction, with
// plain prepared statements on the engine's connection.

#include "converter/ConvSource.h"
#include "converter/GenreTables.h"
#include "converter/RecordSteps.h"
#include "converter/bench/BenchFiles.h"
#include "db/HrbDaoRecordSet.h"
#include "platform/core/ProgramFolder.h"
#include "platform/dao/Connection.h"
#include "platform/files/FileOps.h"
#include "platform/testing/TestFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

// The tables file is made with this password, and every work file copied from it is opened with
// it. The earlier file uses convtest::kEarlierPassword instead.
const char *const kPassword = "bench-key-7";

// Every table the conversion writes.
const char *const kWritten[]
    = {"FAMILY", "FAMILY_SORT", "CREDITCARD", "CREDITCARD_SORT", "HOSPITAL_HISTORY", "HOSPITAL_HISTORY_SORT",
        "ILLNESS_HISTORY", "ACCOUNT", "ACCOUNT_SORT", "DIPOSIT", "DIPOSIT_SORT", "AUTOPULL", "AUTOPULL_SORT",
        "LIFE", "LIFE_SORT", "INDIVIDUAL", "INDIVIDUAL_SORT", "DAMAGE", "DAMAGE_SORT", "DIALY", "DIALY_SORT",
        "VEHICLE", "VEHICLE_SORT", "PROPERTY_BUILDING", "PROPERTY_BUILDING_SORT", "PROPERTY_PLACE",
        "PROPERTY_PLACE_SORT", "PROPERTY_SHARE", "PROPERTY_SHARE_SORT", "PROPERTY_CLAIM",
        "PROPERTY_CLAIM_SORT", "PROPERTY_PA", "PROPERTY_PA_SORT", "LOAN", "LOAN_SORT"};

// One temporary folder for the whole run, made on first use and removed at exit. Every file the
// benchmarks make lives in it.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Written on the first call only; later calls return the same path. A failed write is only
// printed, so the path is returned either way and convert then fails to open it.
QString earlierFile()
{
    static QString file;
    if (file.isEmpty()) {
        file = folder().filePath(QStringLiteral("earlier.hrb"));
        convbench::writeBenchEarlierFile(file);
    }
    return file;
}

// A data file with every genre's tables and no records.
QString tablesFile()
{
    static QString file;
    if (file.isEmpty()) {
        // Set before any tables are made, since the genre plug-ins that create them are found in
        // the program folder.
        hrb::setProgramFolder(hrb::test::buildPath(QStringLiteral("bin")));
        file = folder().filePath(QStringLiteral("tables.hrb"));
        CHrbDaoRecordSet db(file.toUtf8().constData(), kPassword);
        // InitDB must return 1 and createAllTables an empty error. Otherwise only a message is
        // printed, and the half-made file is still returned and used.
        if (db.InitDB() != 1 || !hrb::conv::createAllTables(file, QString::fromLatin1(kPassword)).isEmpty())
            std::fprintf(stderr, "no tables file\n");
    }
    return file;
}

// Each call replaces work.hrb with a fresh copy of the empty tables file, limited to owner read
// and write. Every run therefore starts from the same state.
QString freshWorkFile()
{
    const QString work = folder().filePath(QStringLiteral("work.hrb"));
    QFile::remove(work);
    QFile::copy(tablesFile(), work);
    QFile::setPermissions(work, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return work;
}

// Runs every conversion step in order on one open earlier file, then syncs the work file once. It
// stops at the first failing step with that step's reason in *error. The progress callback does
// nothing.
bool convert(const QString &work, QString *error)
{
    const std::unique_ptr<hrb::conv::EarlierFile> earlier = hrb::conv::makeEarlierFileReader();
    if (earlier->open(earlierFile(), convtest::kEarlierPassword) != hrb::conv::EarlierFile::OpenResult::Ok) {
        *error = QStringLiteral("cannot open the earlier file");
        return false;
    }
    // Steps run from 1 to conversionSteps().size(), which is the numbering convertRecords takes.
    for (int step = 1; step <= hrb::conv::conversionSteps().size(); ++step) {
        if (!hrb::conv::convertRecords(
                step, *earlier, work, QString::fromLatin1(kPassword), [](int) {}, error))
            return false;
    }
    // The steps' commits are not synced; the finished file is, once.
    if (const hrb::Status synced = hrb::files::syncFile(work); !synced) {
        *error = synced.error();
        return false;
    }
    return true;
}

// Processor time of the ended children (the earlier file's readers).
double childrenCpuMs()
{
    // RUSAGE_CHILDREN counts only children that have ended and been waited for. The difference
    // taken around a conversion is therefore the readers that conversion started and finished.
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    // Seconds become microseconds, both microsecond parts are added, and the sum is divided by
    // 1000. For example, 1 s user time and 500000 µs gives 1,500,000 µs, which is 1500 ms.
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + double(usage.ru_utime.tv_usec)
               + double(usage.ru_stime.tv_usec))
        / 1000.0;
}

// Times one whole conversion of the 100,000-row file. Both shared files are made before the loop,
// so their cost never falls inside the timing.
void Convert_100000Rows(benchmark::State &state)
{
    earlierFile();
    tablesFile();
    double readerMs = 0;
    for (auto _ : state) {
        // Copying the tables file and reading the children's baseline stay outside the timed part.
        state.PauseTiming();
        const QString work = freshWorkFile();
        const double before = childrenCpuMs();
        state.ResumeTiming();
        QString error;
        if (!convert(work, &error))
            state.SkipWithError(qPrintable(error));
        // The children's time is added even when the run failed.
        readerMs += childrenCpuMs() - before;
    }
    // The CPU column is this process only; the reading children come here.
    state.counters["reader_cpu_ms"] = readerMs / double(state.iterations());
}

// One stored value, as the engine holds it.
struct Cell
{
    // type holds the engine's SQLITE_* kind. i and r are read for every cell whatever the type,
    // and text is filled only for SQLITE_TEXT.
    int type = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double r = 0;
    QByteArray text;
};

struct TableRows
{
    QByteArray insert; // INSERT with one parameter per column
    // One vector of cells per stored row, in the column order of SELECT *.
    std::vector<std::vector<Cell>> rows;
};

// The rows one conversion wrote, read back as stored.
const std::vector<TableRows> &writtenRows()
{
    // Filled by one conversion on the first call. The yardstick then reuses these rows in every
    // run.
    static std::vector<TableRows> tables;
    if (!tables.empty())
        return tables;
    const QString work = freshWorkFile();
    QString error;
    if (!convert(work, &error))
        std::fprintf(stderr, "conversion failed: %s\n", qPrintable(error));
    CHrbDaoRecordSet db;
    // Reopened through the data-file class to reach its engine handle, so reading goes through the
    // same connection and key as writing.
    db.OpenDB(work.toUtf8().constData(), kPassword);
    sqlite3 *handle = db.m_pDaoDB->connection()->handle();
    for (const char *name : kWritten) {
        TableRows t;
        sqlite3_stmt *select = nullptr;
        // The table name is double-quoted so the engine reads it as an identifier.
        sqlite3_prepare_v2(handle, QByteArray(QByteArray("SELECT * FROM \"") + name + '"').constData(), -1,
            &select, nullptr);
        const int columns = sqlite3_column_count(select);
        QByteArray params;
        // One ? per column, with commas between them: three columns give ?,?,?.
        for (int c = 0; c < columns; ++c)
            params += c ? ",?" : "?";
        t.insert = QByteArray("INSERT INTO \"") + name + "\" VALUES (" + params + ')';
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::vector<Cell> row(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                Cell &cell = row[size_t(c)];
                cell.type = sqlite3_column_type(select, c);
                cell.i = sqlite3_column_int64(select, c);
                cell.r = sqlite3_column_double(select, c);
                if (cell.type == SQLITE_TEXT)
                    cell.text = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(select, c)),
                        sqlite3_column_bytes(select, c));
            }
            t.rows.push_back(std::move(row));
        }
        sqlite3_finalize(select);
        tables.push_back(std::move(t));
    }
    return tables;
}

// Inserts exactly the rows one conversion wrote, table by table, into a fresh copy of the tables
// file in a single transaction. The conversion's time is measured against this.
void Yardstick_InsertTheSameRowsInOneTransaction(benchmark::State &state)
{
    const std::vector<TableRows> &tables = writtenRows();
    // The total over all written tables, reported as the rows counter.
    size_t rows = 0;
    for (const TableRows &t : tables)
        rows += t.rows.size();
    for (auto _ : state) {
        state.PauseTiming();
        const QString work = freshWorkFile();
        state.ResumeTiming();
        CHrbDaoRecordSet db;
        db.OpenDB(work.toUtf8().constData(), kPassword);
        sqlite3 *handle = db.m_pDaoDB->connection()->handle();
        // BEGIN and COMMIT wrap every table, so the whole insert is a single transaction.
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        for (const TableRows &t : tables) {
            sqlite3_stmt *insert = nullptr;
            sqlite3_prepare_v2(handle, t.insert.constData(), -1, &insert, nullptr);
            for (const std::vector<Cell> &row : t.rows) {
                for (int c = 0; c < int(row.size()); ++c) {
                    const Cell &cell = row[size_t(c)];
                    if (cell.type == SQLITE_INTEGER)
                        sqlite3_bind_int64(insert, c + 1, cell.i);
                    else if (cell.type == SQLITE_FLOAT)
                        sqlite3_bind_double(insert, c + 1, cell.r);
                    else if (cell.type == SQLITE_TEXT)
                        sqlite3_bind_text(
                            insert, c + 1, cell.text.constData(), int(cell.text.size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_null(insert, c + 1);
                }
                // A failed insert marks the run failed, but the loop goes on with the remaining
                // rows.
                if (sqlite3_step(insert) != SQLITE_DONE)
                    state.SkipWithError(sqlite3_errmsg(handle));
                // Resetting lets the same prepared statement take the next row. Every column is
                // bound again for each row, so no earlier value carries over.
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = double(rows);
}

// Each run takes seconds; the median of three, as the machine may be busy.
BENCHMARK(Convert_100000Rows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(Yardstick_InsertTheSameRowsInOneTransaction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    // The conversion's record sets live in a Qt world (texts, dates).
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

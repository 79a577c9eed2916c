/*
 * Times three grid workloads with Google Benchmark: filling and showing a large list, appending
 * rows one by one to a shown grid, and sorting a filled grid by one column. The shared fill helper
 * writes a title row and the data rows with drawing switched off, then switches it back on. It
 * also puts each row's number in its column 0 data. FillAndShow also samples glibc's in-use heap
 * bytes around each iteration.
 */
#include "platform/grid/FlexGrid.h"
#include "platform/testing/BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

void fill(hrb::FlexGrid &grid, int rows, int cols)
{
    grid.setRedraw(0);
    grid.setCols(cols);
    // Row 0 is the title row, so rows records need rows + 1 grid rows.
    grid.setRows(rows + 1);
    grid.setFixedRows(1);
    for (int c = 0; c < cols; ++c)
        grid.setTextMatrix(0, c, QStringLiteral("項目%1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        grid.setCellData(r, 0, r);
        // The row number is scrambled so the texts are not in row order: with 10,000 rows, row 1
        // shows 7919 and row 2 shows 15838 % 10000 = 5838.
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r, c, QStringLiteral("データ%1-%2").arg((r * 7919) % rows).arg(c));
    }
    grid.setRedraw(2);
}

// Filling a list of 10,000 records and showing it, as a genre's record list
// does after every reload; the heap growth is reported per cell.
void FillAndShow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int cols = int(state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        hrb::FlexGrid grid;
        grid.resize(800, 600);
        fill(grid, rows, cols);
        grid.show();
        benchmark::DoNotOptimize(grid.grab());
        // Only the last iteration's growth survives the loop; for 10,000 rows of 10 columns the
        // counter divides it by 100,000 cells.
        bytes = mallinfo2().uordblks - before;
    }
    state.counters["bytes_per_cell"] = double(bytes) / double(rows * cols);
}
BENCHMARK(FillAndShow)->Args({10000, 10})->Args({10000, 20})->Unit(benchmark::kMillisecond);

// The lists that append their rows one by one (InsertItem, then the texts).
void AppendRows(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int cols = int(state.range(1));
    for (auto _ : state) {
        hrb::FlexGrid grid;
        grid.resize(800, 600);
        grid.setCols(cols);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.show();
        for (int r = 1; r <= rows; ++r) {
            grid.addItem(QString());
            for (int c = 0; c < cols; ++c)
                grid.setTextMatrix(r, c, QStringLiteral("データ%1-%2").arg(r).arg(c));
        }
        benchmark::DoNotOptimize(grid.grab());
    }
}
BENCHMARK(AppendRows)->Args({10000, 20})->Unit(benchmark::kMillisecond);

// A user sort by a header: the rows move with their data values.
void SortRows(benchmark::State &state)
{
    hrb::FlexGrid grid;
    grid.resize(800, 600);
    fill(grid, int(state.range(0)), int(state.range(1)));
    grid.show();
    // The grid is filled once; flipping the order on each iteration makes every sort reverse the
    // rows instead of meeting them already in order.
    int order = hrb::FlexGrid::SortGenericAscending;
    for (auto _ : state) {
        grid.setCol(2);
        grid.setSort(order);
        order = order == hrb::FlexGrid::SortGenericAscending ? hrb::FlexGrid::SortGenericDescending
                                                             : hrb::FlexGrid::SortGenericAscending;
    }
}
BENCHMARK(SortRows)->Args({10000, 10})->Args({10000, 20})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return hrb::test::runWidgetBenchmarks(argc, argv);
}

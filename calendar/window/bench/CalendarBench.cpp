#include "calendar/window/CalendarMainFrame.h"
#include "calendar/window/HrbCalendarDlg.h"
#include "calendar/window/tests/plugins/DatedGenre.h"
#include "host/GenreModuleAgent.h"
#include "host/tests/AgentHarness.h"
#include "platform/testing/BenchMain.h"
#include "platform/testing/TestFolders.h"
#include "platform/winmsg/Messages.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kGenres = 25;
constexpr int kRecordsPerGenre = 400;

// 25 genres of 400 dated records each, a third of them monthly, dated over
// ten years; the program folder is a temporary one with the shipped holidays.
class World
{
public:
    World()
    {
        QFile::copy(
            hrb::test::sourcePath(QStringLiteral("app/Hrb.ini")), dir.filePath(QStringLiteral("Hrb.ini")));
        for (int g = 0; g < kGenres; ++g)
            QFile::copy(hrb::test::buildPath(QStringLiteral("bench/plugins/HrbCalBenchGenre.so")),
                dir.filePath(QStringLiteral("HrbBench%1.so").arg(g, 2, 10, QLatin1Char('0'))));
        hrb::test::startAgent(agent, dir, password);
        hrb::test::installLookupWindow(&main, agent);
        const QByteArray comment = QStringLiteral("定期の支払い（口座振替）").toUtf8();
        for (int g = 0; g < agent.ModuleCount(); ++g) {
            std::vector<DatedGenreRecord> records;
            for (int i = 0; i < kRecordsPerGenre; ++i) {
                const int n = g * kRecordsPerGenre + i;
                records.push_back(
                    {i + 1, 2020 + n % 10, 1 + n % 12, 1 + n % 28, comment.constData(), 1, i % 3 == 0});
            }
            hrb::test::genreExport<PFN_DatedGenre_SetRecords>(agent, g, "DatedGenre_SetRecords")(
                records.data(), int(records.size()));
        }
    }
    ~World() { hrb::MainWindow::install(nullptr, nullptr); }

    hrb::test::TempProgramFolder dir;
    QWidget main;
    CHrbGenreModuleAgent agent;
    QByteArray password = "pw";
};

World &world()
{
    static World w;
    return w;
}

// The calendar window over the world, shown on its busiest month.
class ShownMonth
{
public:
    ShownMonth()
        : frame(world().dir.filePath(QStringLiteral("Hrb.ini")))
    {
        frame.resize(800, 600);
        frame.show();
        frame.Dialog()->SetCalendarDate(2029, 12, 1);
    }

    CCalendarMainFrame frame;
};

// What a user waits for at every refresh: the items of all genres fetched,
// holidays added, the cells filled and the grid laid out.
void MonthRefresh(benchmark::State &state)
{
    ShownMonth month;
    CCalendarMainFrame &frame = month.frame;
    for (auto _ : state)
        frame.UpdateAppearance();
    int items = 0;
    for (int r = 0; r < frame.Dialog()->Grid()->rows(); ++r) {
        for (int c = 0; c < 7; ++c) {
            if (const CCalendarCellInfo *cell = frame.Dialog()->GetCalendarCellInfo(r, c))
                items += cell->ItemCount();
        }
    }
    state.counters["items"] = items;
}
BENCHMARK(MonthRefresh)->Unit(benchmark::kMillisecond);

// The same with the month painted.
void MonthRefreshAndPaint(benchmark::State &state)
{
    ShownMonth month;
    for (auto _ : state) {
        month.frame.UpdateAppearance();
        benchmark::DoNotOptimize(month.frame.Dialog()->Grid()->viewport()->grab());
    }
}
BENCHMARK(MonthRefreshAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return hrb::test::runWidgetBenchmarks(argc, argv);
}

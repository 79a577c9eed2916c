// A health genre holding 10,000 records, loaded by the host from a program
// folder: activating it (list filled, first record on the card) and saving
// a changed card.

#include "db/HrbDaoRecordSet.h"
#include "gui/controls/TabView.h"
#include "host/GenreModuleAgent.h"
#include "platform/testing/BenchMain.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/ui/DialogUnits.h"

#include <QApplication>
#include <QLibrary>
#include <QLineEdit>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Records inserted into HEALTH, each with a HEALTH_SORT row.
constexpr int kRecords = 10000;
const QString kHealth = QStringLiteral("健康$/健康状態");

// Shared state for every benchmark: a temporary program folder linked to the built binaries, a
// shown window with a tab view, and the module agent initialized from the folder's files.
struct Program
{
    hrb::test::TempProgramFolder folder;
    QWidget window;
    CHrbTabView *tabView = nullptr;
    CHrbGenreModuleAgent agent;
    // The agent is given raw pointers into these arrays, so they are kept as members for as long
    // as the Program lives.
    QByteArray ini, data, password = "secret";
    int health = -1;

    Program()
    {
        folder.linkBuiltProgram(hrb::test::buildPath(QStringLiteral("bin")));
        tabView = new CHrbTabView(&window);
        window.resize(900, 600);
        tabView->resize(880, 560);
        window.show();
        agent.m_pTabView = tabView;
        ini = folder.iniFile().toLocal8Bit();
        data = folder.dataFile().toLocal8Bit();
        st_HrbGenreModuleInitializeData init {ini.data(), data.data(), password.data()};
        agent.SetInitializeData(&init);
        agent.Search(folder.path());
        agent.Sort();
        health = agent.IndexOfName(kHealth);
        fill();
    }

    // Builds one SQL batch of 2×kRecords statements and runs it in a single call. Month i%12+1 and
    // day i%28+1 always give a real date, and the weight cycles from 50.50 to 89.50; e.g. i = 1
    // gives 2024/2/2 and 51.50.
    void fill()
    {
        CHrbDaoRecordSet set;
        set.OpenDB(data.constData(), password.constData());
        QString sql;
        for (int i = 1; i <= kRecords; ++i) {
            sql += QStringLiteral(
                "INSERT INTO HEALTH (Name, HealthDayDivision, HealthDay, Height, Weight, BodyFat, "
                "[Eyesight-R], [Eyesight-L], [Bloodpressure-U], [Bloodpressure-D], Memo) VALUES "
                "('家族%1', 1, #2024/%2/%3#, '170.00', '%4.50', '20.10', ' 1.20', ' 1.00', "
                "'120.00', '80.00', '備考%1');"
                "INSERT INTO HEALTH_SORT (SortIndex) VALUES (%1);")
                       .arg(i)
                       .arg(i % 12 + 1)
                       .arg(i % 28 + 1)
                       .arg(50 + i % 40);
        }
        set.m_pDaoDB->ExceteSQL(sql.toUtf8().constData());
        set.CloseDB();
    }

    // Finds a card control by id inside the scroll area's widget. It returns null when the card
    // form is not a scroll area or the control is not a line edit.
    QLineEdit *edit(int id) const
    {
        auto *area = qobject_cast<QScrollArea *>(tabView->GetCardForm());
        return area ? qobject_cast<QLineEdit *>(hrb::controlById(area->widget(), id)) : nullptr;
    }
};

// Made after the application and gone before it: widgets must not outlive it.
std::unique_ptr<Program> g_program;

// Built on first use from a benchmark, so the application already exists by then.
Program &program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

void ActivateGenre(benchmark::State &state)
{
    Program &p = program();
    int count = 0;
    // Only activation and the events it posts are timed. Reading the count and deactivating are
    // paused, so every iteration starts with no active module.
    for (auto _ : state) {
        p.agent.ChangeActiveModule(p.health);
        QCoreApplication::processEvents();
        state.PauseTiming();
        p.agent[p.health].DataCount(count);
        p.agent.ChangeActiveModule(-1);
        state.ResumeTiming();
    }
    // Reports the record count read in the last iteration.
    state.counters["records"] = count;
}
BENCHMARK(ActivateGenre)->Unit(benchmark::kMillisecond)->Iterations(10);

// The module's write of a changed record (the host's entry point).
void SaveCard(benchmark::State &state)
{
    Program &p = program();
    p.agent.ChangeActiveModule(p.health);
    p.agent.CommandSelect(5000);
    // Calls the module's exported write directly, resolved from its library, so the host's own
    // handling around CommandWrite is left out.
    QLibrary library(p.agent[p.health].Path());
    auto write = reinterpret_cast<PFN_HrbGM_CommandWrite>(library.resolve("HrbGM_CommandWrite"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new weight each time, 60 to 79, keeps the card changed against the stored record;
        // setting it is not timed.
        p.edit(26005)->setText(QString::number(60 + (++i % 20)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(write());
    }
    p.agent.ChangeActiveModule(-1);
}
BENCHMARK(SaveCard)->Unit(benchmark::kMillisecond)->Iterations(50);

// The user's save as the host runs it: checks, write, and the list filled
// again from the data file.
void SaveCardWithListReload(benchmark::State &state)
{
    Program &p = program();
    p.agent.ChangeActiveModule(p.health);
    p.agent.CommandSelect(5000);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.edit(26005)->setText(QString::number(60 + (++i % 20)));
        state.ResumeTiming();
        // Goes through the agent rather than the exported function, so each timed write includes
        // what the host does around it.
        benchmark::DoNotOptimize(p.agent.CommandWrite());
    }
    p.agent.ChangeActiveModule(-1);
}
BENCHMARK(SaveCardWithListReload)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // The callback handed to the runner releases the shared Program.
    return hrb::test::runWidgetBenchmarks(argc, argv, [] { g_program.reset(); });
}

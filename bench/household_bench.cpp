// What a household at its real size waits for: a data file of 100,000
// records over all genres (bench/fixture), the real plug-ins loaded by the
// host from a program folder, and each step a user takes timed against the
// same step on an empty data file or against independent code doing the
// least the step must do (a plain copy of the file, the sqlcipher tool).

#include "bench/SummaryReporter.h"
#include "bench/fixture/HouseholdFile.h"

#include "app/HrbApp.h"
#include "app/printhelp/HrbPrintRequest.h"
#include "calendar/window/CalendarMainFrame.h"
#include "calendar/window/HrbCalendarDlg.h"
#include "db/HrbDaoRecordSet.h"
#include "db/StartupCopy.h"
#include "gui/controls/TabView.h"
#include "host/GenreModuleAgent.h"
#include "host/tests/AgentHarness.h"
#include "platform/testing/BenchMain.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/winmsg/Messages.h"
#include "print/HrbPrintRun.h"
#include "print/PreviewWindow.h"
#include "print/PrnSelectSheet.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QByteArray kPassword = "kopfet-7.3";

// A program folder with the built program and a data file, a host with the
// real plug-ins and a main window that answers the calendar's lookup.
struct Program
{
    hrb::test::TempProgramFolder folder;
    QWidget window;
    CHrbTabView *tabView = nullptr;
    CHrbGenreModuleAgent agent;
    QByteArray data, password = kPassword;
    hrb::bench::HouseholdFile file;

    explicit Program(bool household)
    {
        folder.linkBuiltProgram(hrb::test::buildPath(QStringLiteral("bin")));
        data = folder.dataFile().toLocal8Bit();
        if (household) {
            QString error;
            file = hrb::bench::makeHouseholdFile(folder.path(), password, {}, &error);
            if (file.tables.isEmpty())
                std::fprintf(stderr, "household file: %s\n", qPrintable(error));
        }
        tabView = new CHrbTabView(&window);
        window.resize(1000, 700);
        tabView->resize(980, 660);
        window.show();
        agent.m_pTabView = tabView;
        hrb::test::startAgent(agent, folder, password);
    }

    // The module whose ID names the table (case and "_" aside).
    int genreOf(const QString &table)
    {
        QString key = table;
        key.remove(u'_');
        for (int i = 0; i < agent.ModuleCount(); ++i) {
            if (agent[i].ID().remove(u'_').compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // The first text field of the shown card.
    QWidget *cardField() const
    {
        auto *area = qobject_cast<QScrollArea *>(tabView->GetCardForm());
        QWidget *form = area ? area->widget() : tabView->GetCardForm();
        if (!form)
            return nullptr;
        if (auto *memo = form->findChild<QPlainTextEdit *>())
            return memo;
        return form->findChild<QLineEdit *>();
    }

    void editCard(int i)
    {
        QWidget *field = cardField();
        const QString text = QStringLiteral("書き換えた備考 %1 回目").arg(i);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
            memo->setPlainText(text);
        else if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->setText(text);
        agent.ChangeData();
    }
};

std::unique_ptr<Program> g_empty;
std::unique_ptr<Program> g_household;

Program &program(const benchmark::State &state)
{
    return state.range(0) ? *g_household : *g_empty;
}

void label(benchmark::State &state)
{
    state.SetLabel(state.range(0) ? "100,000 records" : "empty file");
}

// The list a household fills most (diary memos wrap in their column).
const QString kBigGenre = QStringLiteral("DIALY");

void GenreSwitch(benchmark::State &state)
{
    Program &p = program(state);
    const int genre = p.genreOf(kBigGenre);
    int count = 0;
    for (auto _ : state) {
        p.agent.ChangeActiveModule(genre);
        QCoreApplication::processEvents();
        state.PauseTiming();
        p.agent[genre].DataCount(count);
        p.agent.ChangeActiveModule(-1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["records"] = count;
    label(state);
}

// Activates the genre with the record at 1/divisor of its list on the card.
void openAtRecord(Program &p, int genre, int divisor)
{
    p.agent.ChangeActiveModule(genre);
    int count = 0;
    p.agent[genre].DataCount(count);
    if (count > 0)
        p.agent.CommandSelect(count / divisor);
}

// Times step (given the genre) after a fresh, untimed edit of the card of
// the record at 1/divisor of the genre's list.
void afterEdit(benchmark::State &state, const QString &table, int divisor,
    const std::function<void(Program &, int)> &step)
{
    Program &p = program(state);
    const int genre = p.genreOf(table);
    openAtRecord(p, genre, divisor);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.editCard(++i);
        state.ResumeTiming();
        step(p, genre);
        QCoreApplication::processEvents();
    }
    p.agent.ChangeActiveModule(-1);
    label(state);
}

// 保存 of a changed card in the middle of the list: checks, write and the
// list brought up to date, as the edit bar's write command runs it.
void saveCard(benchmark::State &state, const QString &table)
{
    afterEdit(state, table, 2, [](Program &p, int) { benchmark::DoNotOptimize(p.agent.CommandWrite()); });
}

void SaveCard(benchmark::State &state)
{
    saveCard(state, kBigGenre);
}

// The same in a genre whose list shows texts of its own (the balance
// grouped by three), 10,000 accounts.
void SaveAccountCard(benchmark::State &state)
{
    saveCard(state, QStringLiteral("ACCOUNT"));
}

// 終了 with an unsaved edit: what runs before "変更を保存しますか？" shows
// (the card written, the module's database closed).
void ExitQuestion(benchmark::State &state)
{
    afterEdit(state, kBigGenre, 3, [](Program &p, int genre) {
        p.agent.ChangeCheck();
        p.agent[genre].DatabaseClose();
        p.agent.ChangeActiveModule(p.agent.ActiveIndex());
    });
}

// The calendar window opened on this month: every genre asked for its items.
void CalendarMonth(benchmark::State &state)
{
    Program &p = program(state);
    hrb::test::installLookupWindow(&p.window, p.agent);
    const QDate today = QDate::currentDate();
    int items = 0;
    for (auto _ : state) {
        // As the calendar command opens it: on today's month.
        CCalendarMainFrame frame(p.folder.iniFile());
        frame.resize(800, 600);
        frame.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        items = 0;
        for (int r = 0; r < frame.Dialog()->Grid()->rows(); ++r) {
            for (int c = 0; c < 7; ++c) {
                if (const CCalendarCellInfo *cell = frame.Dialog()->GetCalendarCellInfo(r, c))
                    items += cell->ItemCount();
            }
        }
        if (frame.Dialog()->Grid()->GetCurrentDate().date().month() != today.month())
            state.SkipWithError("the calendar did not open on this month");
        state.ResumeTiming();
    }
    hrb::MainWindow::install(nullptr, nullptr);
    state.counters["items"] = items;
    label(state);
}

// Print preview of the big genre's catalog: from the sheet's OK until the
// preview shows its first page, and until the user has paged to the last.
hrb::print::CHrbPreviewWindow *openPreview(Program &p, st_HrbPrintRequest &request, QWidget &main)
{
    const int genre = p.genreOf(kBigGenre);
    request.pSplitterWnd = &main;
    request.hCalendarWnd = nullptr;
    request.arrName = QStringList {p.agent[genre].Name()};
    request.arrID = QStringList {p.agent[genre].ID()};
    request.arrCatalogSQL = QStringList {p.agent[genre].CatalogSQL()};
    request.strDataFile = p.folder.dataFile();
    request.strPassword = QString::fromUtf8(p.password);
    request.nSelectIndex = 0;
    // A PDF printer stands for the user's printer.
    hrb::print::printServices().choosePrinter = [&p](QWidget *) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(p.folder.filePath(QStringLiteral("out.pdf")));
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        return printer;
    };
    auto *timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto *sheet = dynamic_cast<hrb::print::CHrbPrnSelectSheet *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            sheet->SetActivePage(0);
            sheet->PressOk();
        }
    });
    timer->start();
    hrb::print::runHrbPrint(&request);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *preview = dynamic_cast<hrb::print::CHrbPreviewWindow *>(w); preview && preview->isVisible())
            return preview;
    }
    return nullptr;
}

// The preview's first page, or (toLastPage) paged to the last: the pages
// the preview counts, or the page it ends on.
void preview(benchmark::State &state, bool toLastPage)
{
    Program &p = program(state);
    QWidget main;
    main.resize(1000, 700);
    main.show();
    int pages = 0;
    for (auto _ : state) {
        st_HrbPrintRequest request;
        hrb::print::CHrbPreviewWindow *preview = openPreview(p, request, main);
        QCoreApplication::processEvents();
        // Closing the first page's preview is not the user's wait; paging is.
        if (!toLastPage)
            state.PauseTiming();
        if (preview) {
            QPushButton *next = preview->button(hrb::print::CHrbPreviewWindow::Next);
            while (toLastPage && next->isEnabled()) {
                next->click();
                QCoreApplication::processEvents();
            }
            pages = toLastPage ? preview->currentPage() : preview->pageCount();
            preview->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!toLastPage)
            state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    label(state);
}

void PreviewFirstPage(benchmark::State &state)
{
    preview(state, false);
}

void PreviewAllPages(benchmark::State &state)
{
    preview(state, true);
}

// A session that ends as a user ends it removes its start-up copy: each
// start measured then takes the path a usual start takes, not the one of a
// session cut short.
void endSession(benchmark::State &state, const Program &p)
{
    state.PauseTiming();
    QFile::remove(hrb::startupCopyPath(QString::fromLocal8Bit(p.data)));
    state.ResumeTiming();
}

// The check at every start: the start-up copy taken, the file checked.
void StartupCheck(benchmark::State &state)
{
    Program &p = program(state);
    p.agent.ChangeActiveModule(-1);
    for (auto _ : state) {
        endSession(state, p);
        CHrbDaoRecordSet rs(p.data.constData(), p.password.constData());
        if (rs.InitDB() != 1)
            state.SkipWithError(rs.GetErrorMsg());
    }
    label(state);
}

// Start until the main window would show: the check, every plug-in loaded
// (each makes sure of its tables) and the last genre activated.
void StartToMainWindow(benchmark::State &state)
{
    Program &p = program(state);
    p.agent.ChangeActiveModule(-1);
    const int genre = p.genreOf(kBigGenre);
    for (auto _ : state) {
        endSession(state, p);
        {
            CHrbDaoRecordSet rs(p.data.constData(), p.password.constData());
            rs.InitDB();
        }
        CHrbTabView tabs(&p.window);
        CHrbGenreModuleAgent agent;
        agent.m_pTabView = &tabs;
        hrb::test::startAgent(agent, p.folder, p.password);
        agent.ChangeActiveModule(genre);
        QCoreApplication::processEvents();
        agent.ChangeActiveModule(-1);
    }
    label(state);
}

// Yardsticks for the check: a plain copy of the file (the least any
// compaction must write), and the same compaction by the sqlcipher tool in
// one transaction. Real time: most of the work is the disk's.
void Yardstick_PlainCopy(benchmark::State &state)
{
    Program &p = program(state);
    const QString target = p.folder.filePath(QStringLiteral("copy.hrb"));
    for (auto _ : state) {
        QFile::remove(target);
        QFile::copy(p.folder.dataFile(), target);
        QFile f(target);
        f.open(QIODevice::ReadWrite);
        ::fsync(f.handle());
    }
    QFile::remove(target);
    label(state);
}

void Yardstick_SqlcipherToolExport(benchmark::State &state)
{
    Program &p = program(state);
    const QString target = p.folder.filePath(QStringLiteral("tool.hrb"));
    const QString script
        = QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\n"
                         "ATTACH DATABASE '%2' AS e KEY '%1';\nPRAGMA e.cipher_page_size = 4096;\nBEGIN;\n"
                         "SELECT sqlcipher_export('e');\nCOMMIT;\nDETACH DATABASE e;\n")
              .arg(QString::fromUtf8(p.password), target);
    for (auto _ : state) {
        QFile::remove(target);
        QProcess tool;
        tool.start(QStringLiteral("sqlcipher"), {p.folder.dataFile()});
        tool.write(script.toUtf8());
        tool.closeWriteChannel();
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
            state.SkipWithError("the sqlcipher tool failed");
    }
    QFile::remove(target);
    label(state);
}

// The program started as a user starts it, in a process of its own, until
// its main window shows: the process, the toolkit, the check of the data
// file, the plug-ins and the last genre. Real time, and the child's
// processor time as a counter.
void StartProgram(benchmark::State &state)
{
    Program &p = program(state);
    p.agent.ChangeActiveModule(-1);
    QProcess::execute(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--start-program"), p.folder.path()});
    double cpu = 0;
    for (auto _ : state) {
        endSession(state, p);
        rusage before {}, after {};
        getrusage(RUSAGE_CHILDREN, &before);
        const int code = QProcess::execute(
            QCoreApplication::applicationFilePath(), {QStringLiteral("--start-program"), p.folder.path()});
        getrusage(RUSAGE_CHILDREN, &after);
        if (code != 0)
            state.SkipWithError("the program did not show its main window");
        auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
        cpu += (seconds(after.ru_utime) + seconds(after.ru_stime))
            - (seconds(before.ru_utime) + seconds(before.ru_stime));
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    label(state);
}

// The child of StartProgram: the program's own start, ended at once when
// its main window shows.
int startProgram(int argc, char **argv, const QString &folder)
{
    QApplication application(argc, argv);
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("CMainFrame") && w->isVisible())
                ::_exit(0);
        }
    });
    poll.start();
    QTemporaryDir lock;
    CHrbApp app;
    app.setInstanceFolder(lock.path());
    if (app.InitInstance({QStringLiteral("Hrb")}, folder, CHrbApp::databaseServices()) != CHrbApp::Start::Run)
        return 1;
    QTimer::singleShot(10000, [] { ::_exit(2); });
    return application.exec();
}

// How each step is measured: on the empty file (argument 0) where that
// compares, and on the household (1); medians of three repetitions.
struct Measure
{
    const char *name;
    void (*step)(benchmark::State &);
    int iterations;
    bool emptyFileToo = true;
    bool realTime = false;
};

const Measure kMeasures[] = {
    {"GenreSwitch", GenreSwitch, 5},
    {"SaveCard", SaveCard, 10},
    {"SaveAccountCard", SaveAccountCard, 10},
    {"ExitQuestion", ExitQuestion, 10},
    {"CalendarMonth", CalendarMonth, 3},
    {"PreviewFirstPage", PreviewFirstPage, 1},
    {"PreviewAllPages", PreviewAllPages, 1, false},
    {"StartupCheck", StartupCheck, 1},
    {"StartToMainWindow", StartToMainWindow, 1},
    {"StartProgram", StartProgram, 1, true, true},
    {"Yardstick_PlainCopy", Yardstick_PlainCopy, 1, false, true},
    {"Yardstick_SqlcipherToolExport", Yardstick_SqlcipherToolExport, 1, false, true},
};

void registerMeasures()
{
    for (const Measure &m : kMeasures) {
        benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(m.name, m.step);
        if (m.emptyFileToo)
            b->Arg(0);
        b->Arg(1)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(m.iterations)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        if (m.realTime)
            b->UseRealTime();
    }
}

} // namespace

int main(int argc, char **argv)
{
    hrb::test::prepareBenchProcess();
    if (argc == 3 && std::string(argv[1]) == "--start-program")
        return startProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    registerMeasures();
    benchmark::Initialize(&argc, argv);
    // A message box would wait for a user: each is answered, and named at
    // the end, since the step it interrupted was not the user's usual one.
    hrb::test::MessageBoxRecorder boxes;
    QElapsedTimer made;
    made.start();
    g_empty = std::make_unique<Program>(false);
    g_household = std::make_unique<Program>(true);
    std::printf("household data file: %d records in %lld tables, made in %.1f s\n", g_household->file.total,
        qint64(g_household->file.tables.size()), made.elapsed() / 1000.0);
    if (g_household->file.total == 0)
        return 1;
    hrb::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto c = [&](const char *name) { return reporter.cpu[name]; };
    auto r = [&](const char *name) { return reporter.real[name]; };
    std::printf("\nAt 100,000 records (processor time, medians; targets in brackets):\n");
    std::printf("  genre switch to 10,000 records: %.0f ms (empty file %.0f ms) [at most 100 ms]\n",
        c("GenreSwitch/1"), c("GenreSwitch/0"));
    std::printf("  保存 in a list of 10,000: %.1f ms (empty file %.1f ms) [at most 30 ms]\n", c("SaveCard/1"),
        c("SaveCard/0"));
    std::printf("  保存 in a list of 10,000 accounts: %.1f ms (empty file %.1f ms) [at most 30 ms]\n",
        c("SaveAccountCard/1"), c("SaveAccountCard/0"));
    std::printf(
        "  終了 with an unsaved edit until the question: %.1f ms (empty file %.1f ms) [at most 30 ms]\n",
        c("ExitQuestion/1"), c("ExitQuestion/0"));
    std::printf("  calendar opened on this month: %.0f ms (empty file %.0f ms) [at most 150 ms]\n",
        c("CalendarMonth/1"), c("CalendarMonth/0"));
    std::printf(
        "  print preview of 10,000 records, first page: %.0f ms (empty file %.0f ms) [at most 300 ms]\n",
        c("PreviewFirstPage/1"), c("PreviewFirstPage/0"));
    std::printf("  the same paged to the last page: %.0f ms [at most 4,000 ms]\n", c("PreviewAllPages/1"));
    std::printf(
        "  program start until the main window (own process, real time): %.0f ms, %.2f times the empty "
        "file's (%.0f ms) [at most 1.3 times]; inside an already running process %.0f ms processor "
        "(empty file %.0f ms)\n",
        r("StartProgram/1"), r("StartProgram/1") / std::max(1.0, r("StartProgram/0")), r("StartProgram/0"),
        c("StartToMainWindow/1"), c("StartToMainWindow/0"));
    std::printf("  start-up check: %.0f ms processor, %.0f ms real (empty file %.0f ms real); a plain copy "
                "of the file %.0f ms real, the sqlcipher tool's export in one transaction %.0f ms real "
                "[the check at most that export]\n",
        c("StartupCheck/1"), r("StartupCheck/1"), r("StartupCheck/0"), r("Yardstick_PlainCopy/1"),
        r("Yardstick_SqlcipherToolExport/1"));
    if (!boxes.boxes().isEmpty())
        std::printf("\nmessage boxes shown: %s\n", qPrintable(boxes.texts().join(QStringLiteral(" / "))));
    benchmark::Shutdown();
    // Widgets go before the application.
    g_household.reset();
    g_empty.reset();
    return 0;
}

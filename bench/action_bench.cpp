// What the user waits for, as whole actions in the real program: the
// program started over a program folder, its main window at 1280x800, and
// each action begun by the user's own event (a click in the genre tree, a
// tool-bar button, the print sheet's OK, 終了 after a memo typed into the
// card) and ended when the window that answers is shown, grabbed and no
// event is left pending. Every run is a process of its own, so each action
// is the session's first, as a user meets it; runs alternate between an
// empty data file and the household of bench/fixture. The figures are the
// whole process's processor time (all threads) and the wall time.
//
//   action_bench [runs] [--records N,N...] [--pin processor] [--cache-kb N]
//   action_bench --run-actions <program folder> [--keep] [--cache-kb N]
//
// 5 runs on each file by default, on a household of 100,000 records, or of
// each size given (every genre grown in proportion). --cache-kb measures
// another limit of the kept connection's page cache. --run-actions is one
// child's run over a program folder made before.
//
// household_bench keeps the same steps timed function by function.

#include "bench/fixture/HouseholdFile.h"

#include "app/HrbApp.h"
#include "app/frame/MainFrame.h"
#include "app/frame/RightFrame.h"
#include "app/startup/AppSettings.h"
#include "app/startup/DataFileReadCheck.h"
#include "app/startup/JapaneseQt.h"
#include "app/startup/MemoryUse.h"
#include "calendar/window/CalendarMainFrame.h"
#include "db/KeptConnection.h"
#include "gui/controls/ColorPropertySheet.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/MenuBar.h"
#include "gui/controls/TabView.h"
#include "platform/ini/IniFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testing/BenchMain.h"
#include "platform/testing/DrainEvents.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <vector>

namespace {

const QString kFrom = QStringLiteral("記録$/冠婚葬祭");
const QString kDiary = QStringLiteral("記録$/日記・予定");
const QString kHealth = QStringLiteral("健康$/健康状態");
constexpr int kDiaryContents = 29003;
constexpr int kCalendarOpens = 3;
const QString kExitQuestion = QStringLiteral("変更を保存しますか？");

qint64 monotonicNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

long minorFaults()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}

double processCpuMs()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

// Processor and wall time of one action; pause() leaves out a wait that is
// the user's (a dialog waiting for an answer).
class ActionClock
{
public:
    void start()
    {
        m_cpu = processCpuMs();
        m_wall = monotonicNs();
        m_faultsAt = minorFaults();
        if (m_first == 0)
            m_first = m_wall;
        m_running = true;
    }
    void pause()
    {
        if (!m_running)
            return;
        m_cpuTotal += processCpuMs() - m_cpu;
        m_wallTotal += (monotonicNs() - m_wall) / 1e6;
        m_faults += minorFaults() - m_faultsAt;
        m_running = false;
    }
    void report(const char *action)
    {
        pause();
        std::printf("%s\t%.2f\t%.2f\n", action, m_cpuTotal, m_wallTotal);
        std::fflush(stdout);
        // For a profiler's time filter (perf record -k CLOCK_MONOTONIC), with
        // the pages the action touched first (minor faults).
        if (qEnvironmentVariableIsSet("HRB_ACTION_MARKS"))
            std::fprintf(stderr, "mark %s %.6f,%.6f faults %ld\n", action, m_first / 1e9, monotonicNs() / 1e9,
                m_faults);
        m_cpuTotal = m_wallTotal = 0;
        m_faults = 0;
        m_first = 0;
    }

private:
    double m_cpu = 0, m_cpuTotal = 0, m_wallTotal = 0;
    qint64 m_wall = 0, m_first = 0;
    long m_faultsAt = 0, m_faults = 0;
    bool m_running = false;
};

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The answering window painted as it shows, and the program quiet after.
// Painted into an image kept from one action to the next, as a window
// paints into its own kept backing store: a new image each time would add
// the first touch of its memory, which the program never pays.
void settle(QWidget *window)
{
    if (window) {
        static QImage painted;
        const QSize size = window->size() * window->devicePixelRatio();
        if (painted.size() != size)
            painted = QImage(size, QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(window->devicePixelRatio());
        window->render(&painted);
    }
    hrb::test::drainEvents();
}

CTreeListItem *findItem(CTreeListItem &parent, const QString &caption)
{
    for (CTreeListItem *item : parent.GetSubItems()) {
        if (item->GetCaption() == caption)
            return item;
        if (CTreeListItem *found = findItem(*item, caption))
            return found;
    }
    return nullptr;
}

// A left click on the genre's row in the tree; false when it is not shown.
bool clickGenre(CMainFrame &frame, const QString &path)
{
    CTreeListView &tree = frame.genreList().treeList();
    CTreeListItem *item = findItem(tree.GetRootItem(), path.section(QStringLiteral("$/"), -1));
    if (!item)
        return false;
    for (int y = 0; y < tree.height(); y += 2) {
        const QPoint at(tree.width() / 2, y);
        if (tree.HitItem(at) == item) {
            QTest::mouseClick(&tree, Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

// The genre made the shown one without timing: its group opened first.
void showGenre(CMainFrame &frame, const QString &path)
{
    if (!clickGenre(frame, path))
        frame.genreList().SetSelectItem(path);
    hrb::test::drainEvents();
}

QWidget *newTopLevel(const QList<QWidget *> &before, const std::function<bool(QWidget *)> &is)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !before.contains(w) && is(w))
            return w;
    }
    return nullptr;
}

bool hasButton(QWidget *w, const QString &text)
{
    const auto buttons = w->findChildren<QPushButton *>();
    return std::any_of(buttons.begin(), buttons.end(), [&](QPushButton *b) { return b->text() == text; });
}

void clickBarButton(CMainFrame &frame, unsigned int id)
{
    if (QAbstractButton *button = frame.toolBar().FindButton(id))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        std::fprintf(stderr, "tool-bar button %u missing\n", id);
}

// The child: the program over folder, every action once, figures on
// standard output as "action<TAB>processor ms<TAB>wall ms" (the start:
// processor time since the process began and the monotonic end in ns).
int runActions(int argc, char **argv, const QString &folder, bool keep)
{
    hrb::app::reserveLessAddressSpace();
    hrb::app::useJapaneseSystemLocale();
    QApplication application(argc, argv);
    hrb::app::keepPaintThreads();
    hrb::app::installJapaneseQtTexts(application);
    QTemporaryDir lock;
    ActionClock clock;
    QStringList otherBoxes;
    hrb::setMessageBoxHandler([&](const hrb::MessageBoxRequest &request) {
        if (request.text != kExitQuestion) {
            otherBoxes << request.text;
            return int(
                request.buttons == hrb::MsgButtons::YesNo || request.buttons == hrb::MsgButtons::YesNoCancel
                    ? hrb::IdYes
                    : hrb::IdOk);
        }
        // The question as the user sees it: a real box, shown and painted.
        QMessageBox box(QMessageBox::Question, request.caption, request.text,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, request.owner);
        box.show();
        settle(&box);
        clock.report("exit");
        // The changes go, so the next run starts on the same file.
        return int(keep ? hrb::IdYes : hrb::IdNo);
    });

    CHrbApp app;
    app.setInstanceFolder(lock.path());
    CHrbApp::Services services = CHrbApp::databaseServices();
    // The start-up notices wait for the user; the main window is up before.
    services.notify = nullptr;
    if (app.InitInstance(application.arguments(), folder, services) != CHrbApp::Start::Run)
        return 1;
    CMainFrame &frame = *app.mainFrame();
    settle(&frame);
    const qint64 started = monotonicNs();
    std::printf("start\t%.2f\t%lld\n", processCpuMs(), started);
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("HRB_ACTION_MARKS"))
        std::fprintf(stderr, "mark start 0,%.6f pid %lld\n", started / 1e9,
            qint64(QCoreApplication::applicationPid()));
    // The read of every page begins a moment after the window above, on a
    // thread of its own: no one waits for it. Run here, before the next
    // action, and shown on its own.
    if (hrb::app::DataFileReadCheck *check = app.readCheck()) {
        clock.start();
        check->finish();
        clock.report("check");
    }
    if (frame.size() != QSize(1280, 800))
        std::fprintf(stderr, "main window %dx%d\n", frame.width(), frame.height());

    // What the kept connection read from the file (in MB) over a round.
    auto readMb = [] { return hrb::db::KeptConnection::pagesRead() * 4096 / 1048576.0; };

    // 冠婚葬祭 → 日記・予定.
    auto switchGenre = [&](const char *action) {
        showGenre(frame, kFrom);
        clock.start();
        if (!clickGenre(frame, kDiary))
            std::fprintf(stderr, "%s not in the tree\n", qPrintable(kDiary));
        settle(&frame);
        clock.report(action);
    };

    // The calendar command: its window on this month, opened and closed
    // again (the same button).
    QList<QWidget *> before;
    auto openCalendar = [&](const char *action) {
        before = QApplication::topLevelWidgets();
        clock.start();
        clickBarButton(frame, app.m_MenuBarIDs.nCalendarID);
        QWidget *calendar = newTopLevel(before, [](QWidget *w) { return w->inherits("CCalendarMainFrame"); });
        settle(calendar);
        clock.report(action);
        if (!calendar)
            std::fprintf(stderr, "no calendar window\n");
        clickBarButton(frame, app.m_MenuBarIDs.nCalendarID);
        hrb::test::drainEvents();
    };

    // The 健康状態 catalog: the sheet's OK until the preview shows, less the
    // printer dialog's wait for the user.
    auto preview = [&](const char *action) {
        showGenre(frame, kHealth);
        before = QApplication::topLevelWidgets();
        bool sheetSeen = false, printerSeen = false;
        QTimer answer;
        answer.setInterval(1);
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *sheet = qobject_cast<CColorPropertySheet *>(modal); sheet && !sheetSeen) {
                sheetSeen = true;
                sheet->SetActivePage(0);
                for (QCheckBox *box : sheet->findChildren<QCheckBox *>()) {
                    if (box->text() == QStringLiteral("印刷プレビュー(&V)"))
                        box->setChecked(true);
                }
                clock.start();
                QTest::mouseClick(sheet->GetButton(CColorPropertySheet::IDOK), Qt::LeftButton);
            } else if (auto *printer = qobject_cast<QPrintDialog *>(modal); printer && !printerSeen) {
                printerSeen = true;
                clock.pause();
                answer.stop();
                printer->grab();
                clock.start();
                printer->accept();
            }
        });
        answer.start();
        clickBarButton(frame, app.m_MenuBarIDs.nPrintID);
        answer.stop();
        QWidget *shown
            = newTopLevel(before, [](QWidget *w) { return hasButton(w, QStringLiteral("次ﾍﾟｰｼﾞ(&N)")); });
        settle(shown);
        clock.report(action);
        if (!shown)
            std::fprintf(stderr, "no preview window (sheet %d, printer dialog %d)\n", sheetSeen, printerSeen);
        else
            shown->close();
        hrb::test::drainEvents();
    };

    // The first round: each action the session's first; the calendar a few
    // times over.
    const double readAtStart = readMb();
    switchGenre("switch");
    for (int open = 1; open <= kCalendarOpens; ++open)
        openCalendar(open == 1 ? "calendar" : qPrintable(QStringLiteral("calendar%1").arg(open)));
    preview("preview");
    const double readInRound = readMb();
    // The same round again: what everyday use costs once the file has been
    // read, and what it reads from the file again.
    switchGenre("switch-again");
    openCalendar("calendar-again");
    preview("preview-again");
    std::printf("read\t%.1f\t%.1f\n", readInRound - readAtStart, readMb() - readInRound);
    std::fflush(stdout);

    // 終了 after a memo typed into a diary card a third down the list.
    showGenre(frame, kDiary);
    const int count = app.agent().ActiveDataCount();
    if (count > 0)
        app.agent().CommandSelect(count / 3);
    hrb::test::drainEvents();
    auto *area = qobject_cast<QScrollArea *>(frame.rightFrame().tabView().GetCardForm());
    auto *memo
        = area ? qobject_cast<QPlainTextEdit *>(hrb::controlById(area->widget(), kDiaryContents)) : nullptr;
    if (memo) {
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        QTest::keyClicks(memo, QStringLiteral("memo"));
    } else {
        std::fprintf(stderr, "no diary memo on the card\n");
    }
    hrb::test::drainEvents();
    // What the data file's kept connection holds after every action above,
    // and the whole process, in MB.
    std::printf("memory\t%.1f\t%.1f\n", hrb::db::KeptConnection::cacheBytes() / 1048576.0, residentMb());
    std::fflush(stdout);
    clock.start();
    clickBarButton(frame, ID_APP_EXIT);
    hrb::test::drainEvents();

    for (const QString &text : std::as_const(otherBoxes))
        std::fprintf(stderr, "message box: %s\n", qPrintable(text));
    return 0;
}

struct Figures
{
    QMap<QString, QList<double>> cpu, wall;
};

// The load average over the last minute, 5 and 15 minutes.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 2);
}

// The processors this process may run on, as taskset writes them.
QString allowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return QStringLiteral("?");
    QStringList cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &set))
            cpus << QString::number(c);
    }
    return cpus.join(u',');
}

// The clock of the processors allowed, in MHz (their mean); the kernel's
// frequency driver when there is one, else what the processor reports.
QString cpuMHz()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    double sum = 0;
    int n = 0;
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly)) {
        int cpu = -1;
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (line.startsWith("processor"))
                cpu = line.mid(line.indexOf(':') + 1).trimmed().toInt();
            if (!line.startsWith("cpu MHz") || cpu < 0 || !CPU_ISSET(cpu, &set))
                continue;
            QFile scaled(QStringLiteral("/sys/devices/system/cpu/cpu%1/cpufreq/scaling_cur_freq").arg(cpu));
            if (scaled.open(QIODevice::ReadOnly))
                sum += scaled.readAll().trimmed().toDouble() / 1000.0;
            else
                sum += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
            ++n;
        }
    }
    return n ? QString::number(sum / n, 'f', 0) : QStringLiteral("?");
}

// What every child is given besides its folder (a cache limit to measure).
QStringList childOptions;

// One run of the child over folder; false when it failed. A label prints
// the run's figures on one line, with the load and the clock it met.
bool runOnce(const QString &folder, Figures &figures, bool keep = false, const char *label = nullptr)
{
    const QString load = loadAverage(), mhz = cpuMHz();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 spawned = monotonicNs();
    QStringList arguments {QStringLiteral("--run-actions"), folder};
    if (keep)
        arguments << QStringLiteral("--keep");
    arguments << childOptions;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "a run over %s failed\n", qPrintable(folder));
        return false;
    }
    const QStringList lines
        = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QString own;
    for (const QString &line : lines) {
        const QStringList f = line.split(u'\t');
        if (f.size() != 3)
            continue;
        figures.cpu[f[0]].append(f[1].toDouble());
        figures.wall[f[0]].append(
            f[0] == QLatin1String("start") ? (f[2].toLongLong() - spawned) / 1e6 : f[2].toDouble());
        own += QStringLiteral(" %1 %2").arg(f[0]).arg(f[1].toDouble(), 0, 'f', 0);
    }
    if (label) {
        std::printf("%-10s load %s  %s MHz %s\n", label, qPrintable(load), qPrintable(mhz), qPrintable(own));
        std::fflush(stdout);
    }
    return true;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString runsOf(const QList<double> &values, int decimals = 0)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'f', decimals);
    return texts.join(QStringLiteral(" "));
}

// A program folder over the built program, its window at 1280x800.
bool prepareFolder(const hrb::test::TempProgramFolder &folder)
{
    if (!folder.linkBuiltProgram(hrb::test::buildPath(QStringLiteral("bin"))))
        return false;
    hrb::app::WindowPlacement placement;
    placement.rect = QRect(0, 0, 1280, 800);
    return placement.write(folder.iniFile());
}

} // namespace

int main(int argc, char **argv)
{
    hrb::test::prepareBenchProcess();
    if (argc >= 3 && qstrcmp(argv[1], "--run-actions") == 0) {
        bool keep = false;
        for (int i = 3; i < argc; ++i) {
            if (qstrcmp(argv[i], "--keep") == 0)
                keep = true;
            else if (qstrcmp(argv[i], "--cache-kb") == 0 && i + 1 < argc)
                hrb::db::KeptConnection::setCacheLimitKb(QByteArray(argv[++i]).toLongLong());
        }
        return runActions(argc, argv, QString::fromLocal8Bit(argv[2]), keep);
    }
    QCoreApplication application(argc, argv);
    int runs = 5;
    QList<int> sizes;
    const QStringList args = application.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pin") && i + 1 < args.size()) {
            // The children inherit it.
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(args[++i].toInt(), &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0) {
                std::fprintf(stderr, "cannot run on processor %s\n", qPrintable(args[i]));
                return 1;
            }
        } else if (args[i] == QLatin1String("--cache-kb") && i + 1 < args.size()) {
            childOptions << QStringLiteral("--cache-kb") << args[++i];
        } else if (args[i] == QLatin1String("--records") && i + 1 < args.size()) {
            for (const QString &n : args[++i].split(u',', Qt::SkipEmptyParts))
                sizes << std::max(1000, n.toInt());
        } else {
            runs = std::max(1, args[i].toInt());
        }
    }
    if (sizes.isEmpty())
        sizes << 100000;
    std::printf("platform %s, processors %s, %d runs on each file\n",
        qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")), qPrintable(allowedCpus()), runs);

    hrb::test::TempProgramFolder empty;
    std::vector<std::unique_ptr<hrb::test::TempProgramFolder>> households;
    QStringList sizeNames;
    if (!prepareFolder(empty)) {
        std::fprintf(stderr, "program folders not made\n");
        return 1;
    }
    for (int records : std::as_const(sizes)) {
        households.push_back(std::make_unique<hrb::test::TempProgramFolder>());
        if (!prepareFolder(*households.back())) {
            std::fprintf(stderr, "program folders not made\n");
            return 1;
        }
        QElapsedTimer made;
        made.start();
        QString error;
        const hrb::bench::HouseholdFile file = hrb::bench::makeHouseholdFile(
            households.back()->path(), "kopfet-7.3", hrb::bench::householdOf(records), &error);
        if (file.tables.isEmpty()) {
            std::fprintf(stderr, "household file: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("household data file: %d records in %lld tables, %.0f MB, made in %.1f s\n", file.total,
            qint64(file.tables.size()), QFileInfo(file.dataFile).size() / 1e6, made.elapsed() / 1000.0);
        sizeNames << QLocale(QLocale::English).toString(records);
    }

    // A first run on each makes the empty file, fills the disk cache and
    // leaves 日記・予定 as the genre the next start opens on. The empty file's
    // first session is kept (its one diary entry with it): otherwise each
    // start would find a file without the genres' tables and make them anew,
    // which a user's empty file does only once.
    Figures warm, onEmpty;
    std::vector<Figures> onHousehold(sizes.size());
    if (!runOnce(empty.path(), warm, true))
        return 1;
    for (const auto &household : households) {
        if (!runOnce(household->path(), warm))
            return 1;
    }
    std::printf("\nEach run, processor ms:\n");
    for (int i = 0; i < runs; ++i) {
        const QByteArray e = QStringLiteral("empty %1").arg(i + 1).toUtf8();
        if (!runOnce(empty.path(), onEmpty, false, e.constData()))
            return 1;
        for (std::size_t k = 0; k < households.size(); ++k) {
            const QByteArray h = QStringLiteral("%1 %2").arg(sizeNames[k]).arg(i + 1).toUtf8();
            if (!runOnce(households[k]->path(), onHousehold[k], false, h.constData()))
                return 1;
        }
    }

    struct Row
    {
        const char *key;
        const char *caption;
        double goalMs; // 0: the goal is a ratio to the empty file's; < 0: none
    };
    // The goals hold for a household of 100,000 records (a tenth of them
    // in each big genre).
    const Row rows[] = {
        {"start", "start until the main window shows", 0},
        {"check", "then the read of every page (own thread, not waited for)", -1},
        {"switch", "冠婚葬祭 → 日記・予定 (a tenth of the records)", 100},
        {"calendar", "カレンダー, month view, first open", 150},
        {"calendar2", "カレンダー, second open", -1},
        {"calendar3", "カレンダー, third open", -1},
        {"exit", "終了 after an unsaved memo edit, until 変更を保存しますか？", 30},
        {"preview", "印刷 of the 健康状態 catalog (a tenth of the records) until the preview shows", 300},
        {"switch-again", "the switch again, after the calendar and the preview", -1},
        {"calendar-again", "カレンダー again, after the preview", -1},
        {"preview-again", "the preview again", -1},
    };
    auto bySize = [&](const QString &key, bool cpu, int decimals = 0) {
        QStringList texts;
        for (const Figures &f : onHousehold)
            texts << runsOf(cpu ? f.cpu[key] : f.wall[key], decimals);
        return texts.join(QStringLiteral(" / "));
    };
    std::printf("\nHousehold sizes: %s records\n", qPrintable(sizeNames.join(QStringLiteral(" / "))));
    std::printf("Memory before 終了, MB: the data file's kept connection (empty file / each size) %s / %s; "
                "the whole process %s / %s\n",
        qPrintable(runsOf(onEmpty.cpu[QStringLiteral("memory")])),
        qPrintable(bySize(QStringLiteral("memory"), true)),
        qPrintable(runsOf(onEmpty.wall[QStringLiteral("memory")])),
        qPrintable(bySize(QStringLiteral("memory"), false)));
    std::printf(
        "Read from the data file by its kept connection, MB, the first round (switch, calendar, preview) "
        "%s; the same round again %s\n",
        qPrintable(bySize(QStringLiteral("read"), true, 1)),
        qPrintable(bySize(QStringLiteral("read"), false, 1)));
    std::printf(
        "\nWhole actions, process processor time, medians of %d runs (wall time in brackets):\n\n", runs);
    QString head = QStringLiteral("| action | empty file |"), rule = QStringLiteral("|---|---|");
    for (qsizetype k = 0; k < sizes.size(); ++k) {
        head += QStringLiteral(" %1 records |").arg(sizeNames[k]);
        rule += QStringLiteral("---|");
        if (k > 0) {
            head += QStringLiteral(" × %1 |").arg(sizeNames[0]);
            rule += QStringLiteral("---|");
        }
    }
    const bool goalsApply = sizes.contains(100000);
    if (goalsApply) {
        head += QStringLiteral(" goal at 100,000 |");
        rule += QStringLiteral("---|");
    }
    std::printf("%s\n%s\n", qPrintable(head), qPrintable(rule));
    bool allMet = true;
    for (const Row &row : rows) {
        const QString key = QString::fromLatin1(row.key);
        const double e = median(onEmpty.cpu[key]);
        QString line = QStringLiteral("| %1 | %2 ms (%3) |")
                           .arg(QString::fromUtf8(row.caption))
                           .arg(e, 0, 'f', 0)
                           .arg(median(onEmpty.wall[key]), 0, 'f', 0);
        const double first = median(onHousehold[0].cpu[key]);
        for (qsizetype k = 0; k < sizes.size(); ++k) {
            const double h = median(onHousehold[k].cpu[key]);
            line += QStringLiteral(" %1 ms (%2) |")
                        .arg(h, 0, 'f', 0)
                        .arg(median(onHousehold[k].wall[key]), 0, 'f', 0);
            if (k > 0)
                line += QStringLiteral(" %1× |").arg(first > 0 ? h / first : 0, 0, 'f', 2);
        }
        if (goalsApply) {
            const double h = median(onHousehold[sizes.indexOf(100000)].cpu[key]);
            const double goal = row.goalMs > 0 ? row.goalMs : 1.3 * e;
            const bool met = row.goalMs < 0 || h <= goal;
            allMet = allMet && met;
            line += row.goalMs < 0
                ? QStringLiteral(" none |")
                : QStringLiteral(" %1%2 |").arg(row.goalMs > 0
                        ? QStringLiteral("≤ %1 ms").arg(row.goalMs)
                        : QStringLiteral("≤ 1.3× the empty start (%1 ms)").arg(goal, 0, 'f', 0),
                    met ? QStringLiteral(" met") : QStringLiteral(" NOT MET"));
        }
        std::printf("%s\n", qPrintable(line));
    }
    std::printf("\nEvery run, processor ms (empty file / each size):\n");
    for (const Row &row : rows) {
        const QString key = QString::fromLatin1(row.key);
        std::printf("  %-14s %s / %s\n", row.key, qPrintable(runsOf(onEmpty.cpu[key])),
            qPrintable(bySize(key, true)));
    }
    if (goalsApply)
        std::printf("\n%s\n", allMet ? "every goal met" : "some goals not met");
    return 0;
}

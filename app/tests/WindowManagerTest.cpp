// The main window's place and size, and the splash window's picture, as a
// user meets them: the built program in a program folder of its own, on an
// X server of the test's own with a window manager (openbox) drawing the
// title bar around it. The offscreen platform has no window manager, so it
// cannot show where the frame lands; nor can a bare X server, which shows a
// window the moment it is asked to, show when it is drawn.

#include "platform/dao/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

const QStringList kTools = {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"),
    QStringLiteral("xwininfo"), QStringLiteral("xprop")};

QStringList missingTools()
{
    QStringList missing;
    for (const QString &tool : kTools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    return missing;
}

// Polls until the condition holds; the X server, the window manager and the
// program are other processes, so there is nothing to wait on but them.
template<class Condition> bool waitUntil(Condition condition, std::chrono::milliseconds limit = 30s)
{
    QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// An X server of the test's own, 1280 x 1024, with openbox managing it.
class Desktop final
{
public:
    Desktop()
    {
        // Two runs starting at the same moment can reach for one display;
        // the one whose window manager does not come up tries again.
        for (int attempt = 0; attempt < 3 && !m_ready; ++attempt) {
            if (attempt > 0)
                stop();
            m_ready = start();
        }
    }
    ~Desktop() { stop(); }

    bool isReady() const { return m_ready; }
    // What the server and the window manager said, for a failure message.
    std::string output()
    {
        return "display " + m_display.toStdString() + "\nXvfb: "
            + m_server.readAllStandardError().toStdString() + "\nopenbox: " + m_wm.readAll().toStdString();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        return env;
    }

    // Runs an X tool on this display; its standard output.
    QString run(const QString &tool, const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(tool, arguments);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // What the screen shows in the area (a null image when it cannot be
    // read). The file is an X window dump that the server draws into.
    QImage grab(const QRect &area) const
    {
        QFile file(QDir(m_screenFolder.path()).filePath(QStringLiteral("Xvfb_screen0")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray header = file.read(80);
        if (header.size() < 80)
            return {};
        auto field = [&header](int index) { return qFromBigEndian<quint32>(header.constData() + 4 * index); };
        const quint32 headerSize = field(0), width = field(4), height = field(5), bitsPerPixel = field(11),
                      bytesPerLine = field(12), colours = field(19);
        const bool lsbFirst = field(7) == 0;
        const quint32 masks[] = {field(14), field(15), field(16)}; // red, green, blue
        if (bitsPerPixel != 32 || !QRect(0, 0, int(width), int(height)).contains(area))
            return {};
        const qint64 pixels = qint64(headerSize) + qint64(colours) * 12; // after the colour map
        QImage image(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y) {
            if (!file.seek(pixels + qint64(area.y() + y) * bytesPerLine + qint64(area.x()) * 4))
                return {};
            const QByteArray line = file.read(qint64(area.width()) * 4);
            if (line.size() != qint64(area.width()) * 4)
                return {};
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < area.width(); ++x) {
                const char *at = line.constData() + 4 * x;
                const quint32 pixel = lsbFirst ? qFromLittleEndian<quint32>(at) : qFromBigEndian<quint32>(at);
                int channel[3];
                for (int c = 0; c < 3; ++c)
                    channel[c] = int((pixel & masks[c]) >> qCountTrailingZeroBits(masks[c])) & 0xff;
                out[x] = qRgb(channel[0], channel[1], channel[2]);
            }
        }
        return image;
    }

private:
    bool start()
    {
        // The server picks a free display itself and writes its number.
        // Its screen kept in a file, where the test reads what it shows.
        m_server.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-fbdir"), m_screenFolder.path()});
        if (!m_server.waitForStarted()
            || !waitUntil(
                [this] {
                    m_server.waitForReadyRead(100);
                    return m_server.canReadLine();
                },
                20s))
            return false;
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
        m_wm.setProcessEnvironment(environment());
        m_wm.setProcessChannelMode(QProcess::MergedChannels);
        m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_wm.waitForStarted())
            return false;
        // Ready once this openbox manages the display: tools that reached
        // another server (one of another run) must not drive it.
        const QString pid = QStringLiteral("= %1").arg(m_wm.processId());
        return waitUntil(
            [&] {
                return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_OPENBOX_PID")})
                    .trimmed()
                    .endsWith(pid);
            },
            20s);
    }
    void stop()
    {
        for (QProcess *p : {&m_wm, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    QProcess m_server, m_wm;
    QTemporaryDir m_screenFolder;
    QString m_display;
    bool m_ready = false;
};

// Where the window manager shows a window: its client area and the frame
// around it.
struct Placement
{
    QRect client;
    QMargins extents; // _NET_FRAME_EXTENTS: the frame's left, top, right, bottom
    QPoint frameTopLeft() const { return client.topLeft() - QPoint(extents.left(), extents.top()); }
};

std::string text(const QRect &r)
{
    return std::to_string(r.width()) + 'x' + std::to_string(r.height()) + " at " + std::to_string(r.x()) + ','
        + std::to_string(r.y());
}

std::ostream &operator<<(std::ostream &os, const Placement &p)
{
    return os << "frame at " << p.frameTopLeft().x() << ',' << p.frameTopLeft().y() << ", client "
              << p.client.width() << 'x' << p.client.height() << " at " << p.client.x() << ',' << p.client.y()
              << ", title bar " << p.extents.top();
}

// Where a window's own area lies on the screen.
std::optional<QRect> areaOf(const Desktop &desktop, const QString &window)
{
    const QString info = desktop.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    auto number = [&info](const char *label) -> std::optional<int> {
        const QRegularExpressionMatch m
            = QRegularExpression(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)")).match(info);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = number("Absolute upper-left X"), y = number("Absolute upper-left Y"),
               width = number("Width"), height = number("Height");
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRect(*x, *y, *width, *height);
}

std::optional<Placement> placementOf(const Desktop &desktop, const QString &window)
{
    const std::optional<QRect> client = areaOf(desktop, window);
    const QRegularExpressionMatch extents
        = QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"))
              .match(desktop.run(QStringLiteral("xprop"),
                  {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (!client || !extents.hasMatch())
        return std::nullopt;
    // The property lists left, right, top, bottom.
    return Placement {*client,
        QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(), extents.captured(2).toInt(),
            extents.captured(4).toInt())};
}

// What the window manager says of a window's kinds, states or allowed actions
// (_NET_WM_WINDOW_TYPE, _NET_WM_STATE, _NET_WM_ALLOWED_ACTIONS).
QString property(const Desktop &desktop, const QString &window, const char *name)
{
    return desktop.run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QString::fromLatin1(name)});
}

// The built program in a fresh program folder of its own.
class Program final
{
public:
    explicit Program(const Desktop &desktop)
        : m_desktop(desktop)
    {
        m_valid = m_folder.linkBuiltProgram(hrb::test::buildPath(QStringLiteral("bin")))
            // The program takes its folder from where its file lies, and a
            // link leads back to the built folder: a copy of its own.
            && QFile::remove(m_folder.filePath(QStringLiteral("Hrb")))
            && QFile::copy(
                hrb::test::buildPath(QStringLiteral("bin/Hrb")), m_folder.filePath(QStringLiteral("Hrb")))
            // The settings file as installed, not one a run of the built
            // folder may have written to.
            && QFile::remove(m_folder.iniFile())
            && QFile::copy(hrb::test::sourcePath(QStringLiteral("app/Hrb.ini")), m_folder.iniFile())
            && QFile::setPermissions(m_folder.iniFile(), QFile::ReadOwner | QFile::WriteOwner);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool isValid() const { return m_valid; }

    // The start's work waits, in a genre plug-in of its own, while the file
    // exists.
    bool holdStartWhile(const QString &file)
    {
        m_hold = file;
        return QFile::copy(hrb::test::buildPath(QStringLiteral("tests/plugins/HrbFakeHold.so")),
            m_folder.filePath(QStringLiteral("HrbFakeHold.so")));
    }
    // The check of the damaged file that a carry makes first waits while the
    // file exists, so that the test sees the carry under way: the check
    // program is a script that waits while the session note says a carry is
    // under way, then runs the built one (which the program gives ten
    // seconds from its start). Bounded, so a test that went wrong leaves no
    // script waiting.
    bool holdCarryWhile(const QString &file)
    {
        const QString check = m_folder.filePath(QStringLiteral("HrbCheck"));
        const QString note = m_folder.filePath(QStringLiteral("data/default.session"));
        const QByteArray script = "#!/bin/sh\nn=0\nwhile [ -e '" + QFile::encodeName(file)
            + "' ] && grep -qx 'exit=carry' '" + QFile::encodeName(note)
            + "' && [ $n -lt 1500 ]; do\n  n=$((n + 1))\n  sleep 0.02\ndone\nexec '"
            + QFile::encodeName(hrb::test::buildPath(QStringLiteral("bin/HrbCheck"))) + "'\n";
        return QFile::remove(check) && m_folder.writeFile(QStringLiteral("HrbCheck"), script)
            && QFile::setPermissions(check, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString dataFile() const { return m_folder.dataFile(); }
    // The damaged files a carry set aside.
    QStringList setAside() const
    {
        return QDir(m_folder.dataFolder())
            .entryList({QStringLiteral("default.hrb.[0-9]*")}, QDir::Files, QDir::Name);
    }
    // The picture the program shows as its splash.
    bool putSplashPicture(const QImage &picture) const
    {
        return picture.save(m_folder.filePath(QStringLiteral("HrbSplash.bmp")), "BMP");
    }

    // Starts the program and goes on at once.
    bool launch()
    {
        QProcessEnvironment env = m_desktop.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // A single-instance lock of its own, beside no other run's.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        if (!m_hold.isEmpty())
            env.insert(QStringLiteral("HRB_TEST_HOLD_FILE"), m_hold);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(m_folder.filePath(QStringLiteral("Hrb")), {});
        return m_process.waitForStarted();
    }

    // Starts the program; the id of its main window once the window manager
    // shows it alone, or an empty text.
    QString start() { return launch() ? waitForMainWindow() : QString(); }

    // The id of the main window once the window manager shows it alone, or
    // an empty text.
    QString waitForMainWindow()
    {
        m_window.clear();
        waitUntil([this] {
            m_window = mainWindow();
            return !m_window.isEmpty() || m_process.waitForFinished(0);
        });
        return m_window;
    }

    // The id of the splash window once the window manager shows it, or an
    // empty text.
    QString waitForSplashWindow()
    {
        QString splash;
        waitUntil([&] {
            for (const QString &window : shownWindows()) {
                if (kinds(window).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_SPLASH")))
                    splash = window;
            }
            return !splash.isEmpty() || m_process.waitForFinished(0);
        });
        return splash;
    }

    // The id of the window the program shows while a damaged file's data is
    // carried over (its only modal window then) once the window manager
    // shows it, or an empty text.
    QString waitForBusyWindow()
    {
        QString busy;
        waitUntil([&] {
            for (const QString &window : shownWindows()) {
                if (property(m_desktop, window, "_NET_WM_STATE")
                        .contains(QStringLiteral("_NET_WM_STATE_MODAL")))
                    busy = window;
            }
            return !busy.isEmpty() || m_process.waitForFinished(0);
        });
        return busy;
    }

    // Whether a window other than the splash is shown.
    bool showsMoreThanTheSplash() const
    {
        const QStringList shown = shownWindows();
        return std::any_of(shown.begin(), shown.end(), [this](const QString &window) {
            return !kinds(window).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_SPLASH"));
        });
    }

    // The window's placement once the window manager shows its frame at the
    // expected top-left and its client area at the expected size; the last
    // one seen when that does not come within the time limit.
    std::optional<Placement> placementOnceAt(const QRect &expected) const
    {
        std::optional<Placement> last;
        waitUntil([&] {
            last = placementOf(m_desktop, m_window);
            return last && last->frameTopLeft() == expected.topLeft()
                && last->client.size() == expected.size();
        });
        return last;
    }

    // Closes the window as a user does, with the window manager's Alt+F4;
    // true when the program then ends by itself.
    bool close()
    {
        m_desktop.run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});
        m_desktop.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
        return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }

    int stored(const char *key) const
    {
        int number = -1;
        hrb::ini::readNumber(
            m_folder.iniFile(), QStringLiteral("WindowLocate"), QString::fromLatin1(key), number);
        return number;
    }
    QRect storedRect() const
    {
        return QRect(stored("Locate_X"), stored("Locate_Y"), stored("Locate_Width"), stored("Locate_Height"));
    }

private:
    // The main window, once it is the program's only shown window: the
    // splash window over it (whose kinds name the normal one too) has gone
    // and takes no clicks meant for the main window.
    QString mainWindow() const
    {
        const QStringList shown = shownWindows();
        if (shown.size() != 1)
            return {};
        return kinds(shown.first())
                   .contains(QRegularExpression(QStringLiteral("=\\s*_NET_WM_WINDOW_TYPE_NORMAL")))
            ? shown.first()
            : QString();
    }
    // The program's windows the window manager shows.
    QStringList shownWindows() const
    {
        return m_desktop
            .run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(m_process.processId())})
            .split(u'\n', Qt::SkipEmptyParts);
    }
    // A window's kinds, as the property lists them.
    QString kinds(const QString &window) const { return property(m_desktop, window, "_NET_WM_WINDOW_TYPE"); }

    const Desktop &m_desktop;
    hrb::test::TempProgramFolder m_folder;
    QTemporaryDir m_runtime;
    QProcess m_process;
    QString m_window;
    QString m_hold;
    bool m_valid = false;
};

// Drags with the left button held, from one point of the screen to another, in
// steps as a hand does, and lets go once the window shows as expected (the
// window manager waits for the program to follow each step); the placement
// after that.
std::optional<Placement> drag(
    const Desktop &desktop, const Program &program, QPoint from, QPoint to, const QRect &expected)
{
    auto xdotool = [&](const QString &command, const QString &argument) {
        desktop.run(QStringLiteral("xdotool"), {command, argument});
    };
    auto moveTo = [&](QPoint p) {
        desktop.run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    };
    moveTo(from);
    xdotool(QStringLiteral("mousedown"), QStringLiteral("1"));
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps);
    program.placementOnceAt(expected);
    xdotool(QStringLiteral("mouseup"), QStringLiteral("1"));
    return program.placementOnceAt(expected);
}

} // namespace

// At 1,1 the stored place was given to the client area, so the title bar lay
// above the screen; a window moved by its title bar came back one title bar
// higher at every start.
TEST(WindowManager, FrameComesBackWhereTheUserLeftIt)
{
    if (const QStringList missing = missingTools(); !missing.isEmpty())
        GTEST_SKIP() << "needs an X server and a window manager: " << missing.join(u' ').toStdString()
                     << " not found (scripts/install-deps installs them)";
    Desktop desktop;
    ASSERT_TRUE(desktop.isReady()) << "Xvfb with openbox did not start: " << desktop.output();
    Program program(desktop);
    ASSERT_TRUE(program.isValid());

    // A first start: the frame, title bar included, at 1,1 and as large as
    // the main window is made.
    ASSERT_FALSE(program.start().isEmpty()) << "the main window did not show";
    const std::optional<Placement> first = program.placementOnceAt(QRect(1, 1, 640, 480));
    ASSERT_TRUE(first) << "no frame around the main window";
    EXPECT_GT(first->extents.top(), 0) << "no title bar: " << *first;
    EXPECT_EQ(first->frameTopLeft(), QPoint(1, 1)) << *first;
    EXPECT_EQ(first->client.size(), QSize(640, 480)) << *first;

    // The user drags the window by its title bar, then makes it larger by
    // the grip at the lower right corner of its frame.
    const QPoint grip = first->frameTopLeft() + QPoint(first->client.width() / 3, first->extents.top() / 2);
    const std::optional<Placement> moved
        = drag(desktop, program, grip, grip + QPoint(98, 79), QRect(99, 80, 640, 480));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->frameTopLeft(), QPoint(99, 80)) << *moved;
    const QPoint corner
        = moved->client.bottomRight() + QPoint(moved->extents.right() - 4, moved->extents.bottom() - 2);
    const std::optional<Placement> resized
        = drag(desktop, program, corner, corner + QPoint(60, 40), QRect(99, 80, 700, 520));
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->frameTopLeft(), QPoint(99, 80)) << *resized;
    EXPECT_EQ(resized->client.size(), QSize(700, 520)) << *resized;
    ASSERT_TRUE(program.close());
    EXPECT_EQ(program.storedRect(), QRect(99, 80, 700, 520)) << text(program.storedRect());
    EXPECT_EQ(program.stored("Window"), 0);

    // Two more starts: the frame where it was left, the same size, no creep.
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        const QRect stored = program.storedRect();
        ASSERT_FALSE(program.start().isEmpty()) << "the main window did not show";
        const std::optional<Placement> again = program.placementOnceAt(stored);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->frameTopLeft(), stored.topLeft()) << *again;
        EXPECT_EQ(again->client.size(), stored.size()) << *again;
        ASSERT_TRUE(program.close());
        EXPECT_EQ(program.storedRect(), stored) << text(program.storedRect());
    }
}

namespace {

// A picture of four colours, none of them black, so that a window showing it
// is told apart from one that was never painted.
QImage fourColours()
{
    QImage picture(320, 200, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 160, 60), qRgb(50, 70, 210), qRgb(240, 220, 120)};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(
                x, y, colours[(y < picture.height() / 2 ? 0 : 2) + (x < picture.width() / 2 ? 0 : 1)]);
    }
    return picture;
}

// What a grab shows, for a failure message: its size and commonest colours.
std::string summary(const QImage &image)
{
    if (image.isNull())
        return "nothing: the screen could not be read";
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & 0xffffff];
    }
    QList<QPair<int, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.append({it.value(), it.key()});
    std::sort(byCount.begin(), byCount.end(), std::greater<>());
    std::string text = std::to_string(image.width()) + 'x' + std::to_string(image.height()) + ", "
        + std::to_string(counts.size()) + " colours:";
    const qint64 all = qint64(image.width()) * image.height();
    for (qsizetype i = 0; i < std::min<qsizetype>(byCount.size(), 4); ++i) {
        text += ' ' + QStringLiteral("#%1").arg(byCount[i].second, 6, 16, QLatin1Char('0')).toStdString()
            + ' ' + std::to_string(byCount[i].first * 100 / all) + '%';
    }
    return text;
}

} // namespace

// On a busy machine the start's work keeps the program away from its
// events for seconds. The splash window shows its picture meanwhile; it
// was a black rectangle until the work was done, by when it was closed.
TEST(WindowManager, SplashShowsItsPictureWhileTheStartIsBusy)
{
    if (const QStringList missing = missingTools(); !missing.isEmpty())
        GTEST_SKIP() << "needs an X server and a window manager: " << missing.join(u' ').toStdString()
                     << " not found (scripts/install-deps installs them)";
    Desktop desktop;
    ASSERT_TRUE(desktop.isReady()) << "Xvfb with openbox did not start: " << desktop.output();
    Program program(desktop);
    ASSERT_TRUE(program.isValid());
    const QImage picture = fourColours();
    ASSERT_TRUE(program.putSplashPicture(picture));
    // The start is kept busy until the test has looked.
    QTemporaryDir holdFolder;
    const QString hold = holdFolder.filePath(QStringLiteral("hold"));
    QFile holdFile(hold);
    ASSERT_TRUE(holdFile.open(QIODevice::WriteOnly));
    holdFile.close();
    ASSERT_TRUE(program.holdStartWhile(hold));
    // The server draws the pointer into its screen: away from the splash.
    desktop.run(
        QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});

    ASSERT_TRUE(program.launch());
    const QString splash = program.waitForSplashWindow();
    ASSERT_FALSE(splash.isEmpty()) << "no splash window was shown";
    // A window left unpainted stays so while the start is busy: waiting
    // longer only lets a slow machine catch up.
    QImage shown;
    waitUntil([&] {
        const std::optional<QRect> area = areaOf(desktop, splash);
        shown = area ? desktop.grab(*area) : QImage();
        return shown == picture;
    });
    EXPECT_TRUE(shown == picture) << "the splash window shows " << summary(shown) << "; its picture is "
                                  << summary(picture);
    // Seen before the main window: the start was still at its work.
    EXPECT_FALSE(program.showsMoreThanTheSplash()) << "the start was not held";

    ASSERT_TRUE(QFile::remove(hold));
    ASSERT_FALSE(program.waitForMainWindow().isEmpty()) << "the main window did not show";
    ASSERT_TRUE(program.close());
}

namespace {

const char kHouseholdKey[] = "kopfet-7.3";

// A table of the program's form that no genre reads, its last page (the
// file's last) overwritten. With pages set free before it, the start
// compacts the file and so reads it whole: the damage is found at start;
// without, by the read of every page after the window.
bool damageATableNoGenreReads(const QString &dataFile, bool foundAtStart)
{
    {
        hrb::dao::Connection c;
        if (!c.open(dataFile, kHouseholdKey))
            return false;
        const QByteArray rows = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
                                " INSERT INTO %2 SELECT hex(randomblob(100)) FROM n;";
        QByteArray sql;
        if (foundAtStart)
            sql += "CREATE TABLE \"Z\" (\"Name\" LONGTEXT COLLATE NOCASE);"
                + QByteArray(rows).replace("%1", "3000").replace("%2", "Z");
        sql += "CREATE TABLE \"T\" (\"Name\" LONGTEXT COLLATE NOCASE);"
            + QByteArray(rows).replace("%1", "300").replace("%2", "T");
        if (foundAtStart)
            sql += "DROP TABLE \"Z\";";
        if (sqlite3_exec(c.handle(), sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return hrb::test::overwritePage(dataFile, hrb::test::pageCount(dataFile));
}

// Whether a picture is a window of dark text on a light ground, as the busy
// window is: not black, not the screen's background, not empty.
bool textOnLightGround(const QImage &image)
{
    if (image.isNull() || image.width() < 100 || image.height() < 20)
        return false;
    QHash<QRgb, int> counts;
    qint64 dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ++counts[pixel & 0xffffff];
            if (qGray(pixel) < 96)
                ++dark;
        }
    }
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    const qint64 all = qint64(image.width()) * image.height();
    return qGray(ground) >= 200 && most * 2 >= all && dark * 200 >= all && dark * 5 <= all;
}

} // namespace

// While what still reads of a damaged data file went into a new one (16 s
// at start on a large household, up to a minute when the damage came to
// light after the window), the window saying so was a black rectangle, or
// an empty frame over the window below: the program looked hung, and a
// household may end it. Its close button promised what the program could
// not do while it carried.
TEST(WindowManager, BusyWindowShowsItsTextWhileACarryRuns)
{
    if (const QStringList missing = missingTools(); !missing.isEmpty())
        GTEST_SKIP() << "needs an X server and a window manager: " << missing.join(u' ').toStdString()
                     << " not found (scripts/install-deps installs them)";
    Desktop desktop;
    ASSERT_TRUE(desktop.isReady()) << "Xvfb with openbox did not start: " << desktop.output();
    // The server draws the pointer into its screen: away from the window.
    desktop.run(
        QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});

    QImage atStart;
    for (const bool foundAtStart : {true, false}) {
        SCOPED_TRACE(foundAtStart ? "damage found at start" : "damage found after the window");
        Program program(desktop);
        ASSERT_TRUE(program.isValid());
        // A first start makes the data file; it ends as a user ends it.
        ASSERT_FALSE(program.start().isEmpty()) << "the main window did not show";
        ASSERT_TRUE(program.close());
        ASSERT_TRUE(damageATableNoGenreReads(program.dataFile(), foundAtStart));
        QTemporaryDir holdFolder;
        const QString hold = holdFolder.filePath(QStringLiteral("hold"));
        QFile holdFile(hold);
        ASSERT_TRUE(holdFile.open(QIODevice::WriteOnly));
        holdFile.close();
        ASSERT_TRUE(program.holdCarryWhile(hold));

        ASSERT_TRUE(program.launch());
        const QString busy = program.waitForBusyWindow();
        ASSERT_FALSE(busy.isEmpty()) << "no window while the carry ran";
        // Looked at within the ten seconds the held check has. After the
        // window, the same picture as at start: the window below shows text
        // on a light ground too.
        QImage shown;
        waitUntil(
            [&] {
                const std::optional<QRect> area = areaOf(desktop, busy);
                shown = area ? desktop.grab(*area) : QImage();
                return foundAtStart ? textOnLightGround(shown) : shown == atStart;
            },
            8s);
        EXPECT_TRUE(textOnLightGround(shown)) << "the window shows " << summary(shown);
        if (foundAtStart)
            atStart = shown;
        else
            EXPECT_TRUE(shown == atStart)
                << "after the window it shows " << summary(shown) << "; at start " << summary(atStart);
        const QString allowed = property(desktop, busy, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(
            allowed.contains(QStringLiteral("_NET_WM_ACTION")) && !allowed.contains(QStringLiteral("CLOSE")))
            << "the window manager allows " << allowed.toStdString();
        EXPECT_TRUE(property(desktop, busy, "_NET_FRAME_EXTENTS").contains(QStringLiteral("0, 0, 0, 0")))
            << "a frame with a title bar around the window";

        // The carry goes on: the damaged file goes aside.
        ASSERT_TRUE(QFile::remove(hold));
        EXPECT_TRUE(waitUntil([&] { return !program.setAside().isEmpty(); })) << "no carry ran";
    }
}

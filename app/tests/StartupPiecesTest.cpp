#include "app/startup/BusyWindow.h"
#include "app/startup/ColorText.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/SplashWindow.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/DrainEvents.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/winmsg/Messages.h"
#include "platform/winmsg/WindowMessage.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <unistd.h>

struct ColorCase
{
    const char *name;
    const char *text;
    int r, g, b;
};

HRB_CASE_SUITE(ColorText, ColorCase)

TEST_P(ColorText, ThreeNumbersModulo256)
{
    EXPECT_EQ(ParseColorText(QString::fromLatin1(GetParam().text)),
        QColor(GetParam().r, GetParam().g, GetParam().b));
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorText,
    ::testing::Values(ColorCase {"three", "51,51,153", 51, 51, 153},
        ColorCase {"two_numbers", "0,128", 0, 128, 0}, ColorCase {"over_255_wraps", "300,0,0", 44, 0, 0},
        ColorCase {"blanks", " 1 , 2 , 3", 1, 2, 3}, ColorCase {"empty", "", 0, 0, 0},
        ColorCase {"not_numbers", "red,green", 0, 0, 0}),
    hrb::test::byCaseName);

TEST(AboutDlg, ShowsTheRegisteredUserOrNothing)
{
    hrb::test::TempProgramFolder folder;
    {
        CAboutDlg without(nullptr, folder.iniFile());
        EXPECT_TRUE(without.userName().isEmpty());
        EXPECT_TRUE(without.organization().isEmpty());
    }
    ASSERT_TRUE(folder.writeFile(
        QStringLiteral("Hrb.ini"), "[UserInfo]\nUserName=山田太郎\nOrganization=山田商店\n"));
    CAboutDlg dialog(nullptr, folder.iniFile());
    EXPECT_EQ(dialog.userName(), QStringLiteral("山田太郎"));
    EXPECT_EQ(dialog.organization(), QStringLiteral("山田商店"));
    dialog.show();
    hrb::test::saveScreenshot(&dialog, QStringLiteral("about-dialog"));
}

TEST(SplashWindow, PictureFromTheFileBesideTheProgramElseBuiltIn)
{
    hrb::test::TempProgramFolder folder;
    const QPixmap builtIn = CSplashWindow::loadPicture(folder.path());
    EXPECT_FALSE(builtIn.isNull());

    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("HrbSplash.bmp")), "BMP"));
    EXPECT_EQ(CSplashWindow::loadPicture(folder.path()).size(), QSize(400, 300));
}

// The splash was shown and left to the event loop, which the start's work
// keeps away for seconds: it stayed black until the main window came and
// closed it. On its return from being shown, its picture is on the screen.
TEST(SplashWindow, IsOnTheScreenBeforeTheStartsWorkGoesOn)
{
    hrb::test::TempProgramFolder folder;
    QImage picture(200, 120, QImage::Format_RGB32);
    picture.fill(QColor(0, 160, 0));
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("HrbSplash.bmp")), "BMP"));
    QWidget main; // the main window, built but not yet shown
    CSplashWindow::ShowSplashScreen(&main, folder.path());
    CSplashWindow *splash = CSplashWindow::current();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->windowHandle() && splash->windowHandle()->isExposed());
    const QImage shown = splash->screen()->grabWindow(0).toImage();
    const QRect where = splash->frameGeometry();
    for (const QPoint &p :
        {where.center(), where.topLeft() + QPoint(3, 3), where.bottomRight() - QPoint(3, 3)})
        EXPECT_EQ(shown.pixelColor(p), QColor(0, 160, 0)) << p.x() << "," << p.y();
    EXPECT_FALSE(main.isVisible());
    delete splash;
}

TEST(SplashWindow, DisabledSplashShowsNothing)
{
    CSplashWindow::EnableSplashScreen(false);
    CSplashWindow::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWindow::current(), nullptr);
    CSplashWindow::EnableSplashScreen(true);
    CSplashWindow::ShowSplashScreen(nullptr);
    ASSERT_NE(CSplashWindow::current(), nullptr);
    hrb::test::saveScreenshot(CSplashWindow::current(), QStringLiteral("splash"));
    delete CSplashWindow::current();
}

namespace {

const QString kBusyText
    = QStringLiteral("読み込めるデータを新しいデータファイルに移しています。しばらくお待ちください。");

// A widget that counts the window messages posted to it.
class MessageReceiver final : public QWidget
{
public:
    QList<QList<qint64>> received;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == hrb::WindowMessageEvent::eventType()) {
            const auto *m = static_cast<hrb::WindowMessageEvent *>(event);
            received.append({qint64(m->message()), qint64(m->wParam()), qint64(m->lParam())});
            return true;
        }
        return QWidget::event(event);
    }
};

// What the screen shows where the widget's window lies.
QImage onTheScreen(QWidget *window)
{
    return window->screen()
        ->grabWindow(0)
        .toImage()
        .copy(window->geometry())
        .convertToFormat(QImage::Format_RGB32);
}

// Runs the event loop until the condition holds or a while has passed.
template<class Condition> bool processUntil(Condition condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired()) {
        hrb::test::drainEvents();
        QThread::msleep(5);
    }
    return condition();
}

} // namespace

// The window was shown and repainted before it was exposed, and the work
// then kept the event loop away: a black rectangle, or an empty frame over
// the window below, until the work was done. While it waits to be seen,
// nothing the program would do on its events may run: a timer, a socket, a
// genre chosen in the list a moment before; each runs after the work, once.
TEST(BusyWindow, IsOnTheScreenBeforeTheWorkAndNothingElseRunsMeanwhile)
{
    QWidget owner;
    owner.resize(700, 400);
    owner.show();
    ASSERT_TRUE(processUntil([&] { return owner.windowHandle()->isExposed(); }));
    int timed = 0, sockets = 0;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timed; });
    timer.start(0);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const auto closePipe = qScopeGuard([&] {
        ::close(fds[0]);
        ::close(fds[1]);
    });
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte;
        if (::read(fds[0], &byte, 1) == 1)
            ++sockets;
    });
    MessageReceiver genreList;
    hrb::postWindowMessage(&genreList, 0xC123, 1, 2);
    QThread::msleep(5); // the timer is due

    QPointer<QWidget> busy;
    bool seen = false;
    QImage shown, drawn;
    QString text;
    int timedMeanwhile = -1, socketsMeanwhile = -1;
    qsizetype messagesMeanwhile = -1;
    hrb::app::runWhileBusy(&owner, kBusyText, [&] {
        busy = QApplication::activeModalWidget();
        if (!busy)
            return;
        seen = true;
        timedMeanwhile = timed;
        socketsMeanwhile = sockets;
        messagesMeanwhile = genreList.received.size();
        shown = onTheScreen(busy);
        drawn = busy->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (auto *label = busy->findChild<QLabel *>())
            text = label->text();
    });
    ASSERT_TRUE(seen) << "no window while the work ran";
    EXPECT_EQ(text, kBusyText);
    EXPECT_FALSE(drawn.isNull());
    EXPECT_TRUE(shown == drawn) << "the window was not on the screen when the work began";
    hrb::test::saveScreenshot(QPixmap::fromImage(shown), QStringLiteral("busy-window"));
    EXPECT_EQ(timedMeanwhile, 0);
    EXPECT_EQ(socketsMeanwhile, 0);
    EXPECT_EQ(messagesMeanwhile, 0);

    EXPECT_EQ(busy, nullptr) << "the window outlived the work";
    EXPECT_TRUE(processUntil([&] { return timed > 0 && sockets > 0 && !genreList.received.isEmpty(); }));
    EXPECT_EQ(timed, 1);
    EXPECT_EQ(sockets, 1);
    EXPECT_EQ(genreList.received, QList<QList<qint64>>({{0xC123, 1, 2}}));
}

// A close the window still gets (the window manager's, Escape) neither
// takes it away nor stops the work: it goes when the work is done.
TEST(BusyWindow, ClosingItChangesNothing)
{
    QWidget owner;
    owner.show();
    bool stayed = false, workDone = false;
    hrb::app::runWhileBusy(&owner, kBusyText, [&] {
        QWidget *busy = QApplication::activeModalWidget();
        if (!busy)
            return;
        busy->windowHandle()->close();
        QTest::keyClick(busy, Qt::Key_Escape);
        stayed = busy->isVisible() && QApplication::activeModalWidget() == busy;
        workDone = true;
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(workDone);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Once a main window exists the splash has done its part; left up, it
// stayed over the window of a carry found after the window, which is
// centred where the splash is on a maximised window, until the carry ended.
TEST(BusyWindow, TheSplashGoesWhenItShows)
{
    QWidget main;
    hrb::MainWindow::install(&main, [](hrb::WParam, hrb::LParam) { return hrb::LResult(0); });
    main.show();
    CSplashWindow::EnableSplashScreen(true);
    CSplashWindow::ShowSplashScreen(&main);
    const QPointer<CSplashWindow> splash = CSplashWindow::current();
    ASSERT_NE(splash, nullptr);
    bool splashShown = true;
    hrb::app::runWhileBusy(&main, kBusyText, [&] { splashShown = splash && splash->isVisible(); });
    EXPECT_FALSE(splashShown);
    delete splash.data();
}

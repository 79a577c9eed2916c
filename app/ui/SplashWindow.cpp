/*
 * Shows one splash window at a time, and `g_current` tracks it. `ShowSplashScreen` builds the
 * window from the file picture or the drawn fallback, and `paintNow` waits until the window is
 * exposed and then restarts its timer. On timeout, `HideSplashScreen` retries every 500 ms until a
 * main window exists, then closes the splash; `WA_DeleteOnClose` deletes it, which clears
 * `g_current`.
 */
#include "app/ui/SplashWindow.h"

#include "app/ui/ShowBeforeWork.h"
#include "platform/winmsg/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kShownMs = 1500;
bool g_enabled = true;
// A `QPointer`, so it turns null once the closed splash is deleted, and a later `ShowSplashScreen`
// can show one again.
QPointer<CSplashWindow> g_current;

QPixmap builtInPicture()
{
    QPixmap picture(400, 260);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(51, 51, 153));
    gradient.setColorAt(1, QColor(24, 24, 80));
    p.fillRect(picture.rect(), gradient);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    // The rect loses 40 px at the bottom (height 220), so the title centres at y=110, 20 px above
    // the middle; the subtitle's rect runs 120..260, centring it at y=190.
    p.drawText(picture.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("ドミバ"));
    QFont sub = p.font();
    sub.setPixelSize(16);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(picture.rect().adjusted(0, 120, 0, 0), Qt::AlignCenter, QStringLiteral("家庭の記録"));
    return picture;
}
} // namespace

void CSplashWindow::EnableSplashScreen(bool enable)
{
    g_enabled = enable;
}

CSplashWindow *CSplashWindow::current()
{
    return g_current.data();
}

QPixmap CSplashWindow::loadPicture(const QString &folder)
{
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    QPixmap picture(QDir(dir).filePath(QStringLiteral("HrbSplash.bmp")));
    // A missing or unreadable file gives a null pixmap, so the built-in 400x260 picture is used
    // instead.
    return picture.isNull() ? builtInPicture() : picture;
}

void CSplashWindow::ShowSplashScreen(QWidget *parent, const QString &folder)
{
    if (!g_enabled || g_current)
        return;
    auto *splash = new CSplashWindow(loadPicture(folder), parent);
    g_current = splash;
    splash->paintNow();
}

void CSplashWindow::paintNow()
{
    // The start's work that follows keeps the event loop away for seconds.
    hrb::app::showBeforeWork(this);
    // Its time on the screen counts from when it could be seen.
    m_timer.start(kShownMs);
}

CSplashWindow::CSplashWindow(const QPixmap &picture, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_picture(picture)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(m_picture.size());
    // Without a primary screen the window keeps its default position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CSplashWindow::HideSplashScreen);
    // `paintNow` restarts this after exposure, so the 1.5 s counts from then.
    m_timer.start(kShownMs);
}

void CSplashWindow::HideSplashScreen()
{
    // Without a main window yet, look again shortly.
    if (!hrb::MainWindow::window()) {
        m_timer.start(500);
        return;
    }
    // `WA_DeleteOnClose` makes this delete the splash.
    close();
    if (QWidget *main = hrb::MainWindow::window())
        main->update();
}

void CSplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

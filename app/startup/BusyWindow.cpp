#include "app/startup/BusyWindow.h"

#include "app/ui/ShowBeforeWork.h"
#include "app/ui/SplashWindow.h"
#include "platform/msgbox/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

namespace hrb::app {

namespace {

// The text in a raised frame. The work runs on this thread and no event is
// handled meanwhile, so nothing on the window could move or answer: no bar
// (it would stand still part-filled), and no title bar, whose close button
// could stop nothing. A splash window has none on any window manager, and
// is one the window manager does not offer to close, nor to end as a
// program that does not answer.
class BusyWindow final : public QDialog
{
public:
    BusyWindow(QWidget *owner, const QString &text)
        : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
    {
        setWindowTitle(appCaption());
        setWindowModality(Qt::ApplicationModal);
        auto *frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(2);
        auto *label = new QLabel(text, frame);
        auto *inside = new QVBoxLayout(frame);
        inside->setContentsMargins(24, 20, 24, 20);
        inside->addWidget(label);
        auto *outside = new QVBoxLayout(this);
        outside->setContentsMargins(0, 0, 0, 0);
        outside->addWidget(frame);
    }

protected:
    // A close that still comes (a window manager's own, Escape) changes
    // nothing: the work goes on, and the window goes when it is done.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
    void reject() override { }
};

} // namespace

void runWhileBusy(QWidget *owner, const QString &text, const std::function<void()> &work)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    // The splash has done its part once a main window exists; left up, it
    // would stay over this window until the work is done.
    if (CSplashWindow *splash = CSplashWindow::current())
        splash->HideSplashScreen();
    // The window is on the screen before the work begins, and the work runs
    // here: nothing of the program reads or writes the files meanwhile.
    BusyWindow window(owner, text);
    showBeforeWork(&window);
    work();
    window.hide();
}

} // namespace hrb::app

#include "app/ui/ShowBeforeWork.h"

#include "platform/winmsg/WindowMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace hrb::app {

namespace {

constexpr int kExposeWaitMs = 2000;

// Keeps the program's own events from running while the window waits for
// its exposure. Timers and sockets come again when the loop next runs, so
// they are dropped here (the loop is also told to leave them, but not every
// event dispatcher honours that for sockets). A posted window message (a
// genre chosen in the list a moment before) would not come again: it is
// kept and posted anew once the wait is over. Queued calls cannot be held
// back and still run; the program's own (damage found, the read of every
// page done) first look whether the file they are about is still in use.
class HoldBack final : public QObject
{
public:
    HoldBack() { QCoreApplication::instance()->installEventFilter(this); }
    ~HoldBack() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const Kept &kept : std::as_const(m_kept)) {
            if (kept.receiver)
                QCoreApplication::postEvent(
                    kept.receiver, new WindowMessageEvent(kept.message, kept.wParam, kept.lParam));
        }
    }
    HoldBack(const HoldBack &) = delete;
    HoldBack &operator=(const HoldBack &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Timer:
        case QEvent::SockAct:
        case QEvent::SockClose:
            return true;
        default:
            break;
        }
        if (event->type() == WindowMessageEvent::eventType()) {
            const auto *message = static_cast<const WindowMessageEvent *>(event);
            m_kept.append({receiver, message->message(), message->wParam(), message->lParam()});
            return true;
        }
        return false;
    }

private:
    struct Kept
    {
        QPointer<QObject> receiver;
        unsigned int message;
        WParam wParam;
        LParam lParam;
    };
    QList<Kept> m_kept;
};

} // namespace

bool showBeforeWork(QWidget *window)
{
    const HoldBack holdBack;
    // A splash window's show handles every pending event itself while the
    // event loop has not begun.
    window->show();
    QWindow *handle = window->windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (handle && !handle->isExposed() && waited.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers,
            10);
        if (!handle->isExposed())
            QThread::msleep(5);
    }
    // An exposed window's repaint reaches the screen before it returns.
    window->repaint();
    return handle && handle->isExposed();
}

} // namespace hrb::app

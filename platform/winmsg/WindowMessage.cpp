/*
 * Creates window-message events under one custom event type and queues them on a target widget
 * through the event loop.
 */
#include "platform/winmsg/WindowMessage.h"

#include <QCoreApplication>
#include <QWidget>

namespace hrb {

WindowMessageEvent::WindowMessageEvent(unsigned int message, WParam wParam, LParam lParam)
    : QEvent(eventType())
    , m_message(message)
    , m_wParam(wParam)
    , m_lParam(lParam)
{ }

QEvent::Type WindowMessageEvent::eventType()
{
    // One number per process: this library exists once, whoever posts.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void postWindowMessage(QWidget *target, unsigned int message, WParam wParam, LParam lParam)
{
    if (!target)
        return;
    // Heap-allocated because postEvent takes ownership and deletes the event after it is
    // dispatched.
    QCoreApplication::postEvent(target, new WindowMessageEvent(message, wParam, lParam));
}

} // namespace hrb

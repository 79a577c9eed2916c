/*
 * Registers one custom event type for window commands on first use, and delivers command events
 * synchronously to a target object.
 */
#include "platform/winmsg/WindowCommand.h"

#include <QCoreApplication>

namespace hrb {

QEvent::Type WindowCommandEvent::type()
{
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}

void sendWindowCommand(QObject *target, WParam wParam, LParam lParam)
{
    if (!target)
        return;
    WindowCommandEvent event(wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace hrb

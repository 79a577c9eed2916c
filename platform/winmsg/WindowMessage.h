#pragma once

#include "platform/winmsg/Messages.h"

#include <QEvent>

class QWidget;

namespace hrb {

// A registered message posted to one widget, as PostMessage did to a window:
// the receiver sees it as an event of eventType() when the event loop runs,
// and an event filter on the receiver sees it first (pre-translation).
class WindowMessageEvent final : public QEvent
{
public:
    WindowMessageEvent(unsigned int message, WParam wParam, LParam lParam);

    static QEvent::Type eventType();

    unsigned int message() const { return m_message; }
    WParam wParam() const { return m_wParam; }
    LParam lParam() const { return m_lParam; }

private:
    unsigned int m_message;
    WParam m_wParam;
    LParam m_lParam;
};

// Queued; dropped when the target is destroyed before the event loop runs.
void postWindowMessage(QWidget *target, unsigned int message, WParam wParam, LParam lParam);

} // namespace hrb

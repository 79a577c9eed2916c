#pragma once

#include "platform/winmsg/Messages.h"

#include <QEvent>

class QObject;

namespace hrb {

// WM_COMMAND sent to a window other than the main window (a card page, a
// grid's parent): delivered at once as an event that the receiver handles in
// its event(). Receivers that do not know it ignore it.
class WindowCommandEvent final : public QEvent
{
public:
    WindowCommandEvent(WParam wParam, LParam lParam)
        : QEvent(type())
        , m_wParam(wParam)
        , m_lParam(lParam)
    { }

    static QEvent::Type type();
    WParam wParam() const { return m_wParam; }
    LParam lParam() const { return m_lParam; }

private:
    WParam m_wParam;
    LParam m_lParam;
};

// Synchronous, like SendMessage(WM_COMMAND); nothing without a target.
void sendWindowCommand(QObject *target, WParam wParam, LParam lParam);

} // namespace hrb

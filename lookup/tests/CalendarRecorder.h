#pragma once

#include "platform/winmsg/Messages.h"

#include <QList>
#include <QWidget>

namespace hrb::test {

// A main window that notes what the dialogs ask of the calendar window
// (HRB2_CALWND_ENABLE: 0 disable, 1 enable).
class CalendarRecorder final
{
public:
    CalendarRecorder()
    {
        MainWindow::install(&m_window, [this](WParam wParam, LParam lParam) -> LResult {
            if (wParam == registerMessage(QStringLiteral("HRB2_CALWND_ENABLE")))
                enables.append(int(lParam));
            return 1;
        });
    }
    ~CalendarRecorder() { MainWindow::install(nullptr, {}); }
    CalendarRecorder(const CalendarRecorder &) = delete;
    CalendarRecorder &operator=(const CalendarRecorder &) = delete;

    QList<int> enables;

private:
    QWidget m_window;
};

} // namespace hrb::test

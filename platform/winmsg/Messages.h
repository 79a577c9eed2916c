#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace hrb {

using WParam = unsigned int;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Stand-in for registered window messages: each name gets one number for the
// life of the process, counted up from 0xC000, the same in every library and
// plug-in because the registry lives once in this shared library.
unsigned int registerMessage(const QString &name);

// The main window's command channel. The main window installs one handler;
// components reach it with the registered number in wParam, like WM_COMMAND.
using CommandHandler = std::function<LResult(WParam, LParam)>;

class MainWindow final
{
public:
    // Registers the main window and its command handler; passing nullptr
    // removes the registration (also done when the widget is destroyed).
    static void install(QWidget *window, CommandHandler handler);
    static QWidget *window();

    // Synchronous, like SendMessage: returns the handler's result, 0 without
    // a main window.
    static LResult sendCommand(WParam wParam, LParam lParam);
    // Queued through the event loop, like PostMessage; dropped when the main
    // window is gone by the time the event loop runs it.
    static void postCommand(WParam wParam, LParam lParam);

    static void setEnabled(bool enabled);
    static bool isEnabled();
};

} // namespace hrb

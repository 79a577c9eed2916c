#include "platform/winmsg/Messages.h"

#include "platform/core/OwnedText.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace hrb {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, unsigned int> numbers;
    unsigned int next = 0xC000;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

struct MainWindowState
{
    QPointer<QWidget> window;
    CommandHandler handler;
};

MainWindowState &mainState()
{
    static MainWindowState state;
    return state;
}

} // namespace

unsigned int registerMessage(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // Window message names are matched without regard to case.
    const QString key = name.toUpper();
    auto it = r.numbers.constFind(key);
    if (it != r.numbers.constEnd())
        return it.value();
    const unsigned int number = r.next++;
    // The name may be a plug-in's literal; the plug-in may be unloaded
    // while the number lives on.
    r.numbers.insert(ownedText(key), number);
    return number;
}

void MainWindow::install(QWidget *window, CommandHandler handler)
{
    MainWindowState &s = mainState();
    s.window = window;
    s.handler = window ? std::move(handler) : CommandHandler();
}

QWidget *MainWindow::window()
{
    return mainState().window.data();
}

LResult MainWindow::sendCommand(WParam wParam, LParam lParam)
{
    MainWindowState &s = mainState();
    if (!s.window || !s.handler)
        return 0;
    // Copy: the handler may replace the registration while it runs.
    const CommandHandler handler = s.handler;
    return handler(wParam, lParam);
}

void MainWindow::postCommand(WParam wParam, LParam lParam)
{
    QWidget *target = mainState().window.data();
    if (!target)
        return;
    QTimer::singleShot(0, target, [wParam, lParam] { sendCommand(wParam, lParam); });
}

void MainWindow::setEnabled(bool enabled)
{
    if (QWidget *w = window())
        w->setEnabled(enabled);
}

bool MainWindow::isEnabled()
{
    QWidget *w = window();
    return w && w->isEnabled();
}

} // namespace hrb

#include "app/startup/BusyWindow.h"

#include "platform/msgbox/MessageBox.h"

#include <QApplication>
#include <QProgressDialog>
#include <QThread>

namespace hrb::app {

void runWhileBusy(QWidget *owner, const QString &text, const std::function<void()> &work)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    // A range of nothing: a bar without a count. The window is drawn once
    // and the work runs here: no event is handled meanwhile, so nothing of
    // the program reads or writes the files while they move.
    QProgressDialog window(text, QString(), 0, 0, owner);
    window.setWindowTitle(appCaption());
    window.setCancelButton(nullptr);
    window.setWindowModality(Qt::ApplicationModal);
    window.setWindowFlag(Qt::WindowCloseButtonHint, false);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setMinimumDuration(0);
    window.show();
    window.repaint();
    work();
    window.hide();
}

} // namespace hrb::app

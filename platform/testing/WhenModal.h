#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace hrb::test {

// Runs handler on the next modal dialog once it is up: the command that
// opens it returns only when it is closed. A dialog the handler leaves open
// is cancelled, so a failing test ends instead of waiting for a user.
inline void whenModal(std::function<void(QWidget *)> handler)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handler, tries = 0]() mutable {
        QWidget *dialog = QApplication::activeModalWidget();
        if ((!dialog || !dialog->isVisible()) && ++tries < 300)
            return;
        timer->stop();
        timer->deleteLater();
        if (!dialog) {
            ADD_FAILURE() << "no dialog came up";
            return;
        }
        const QPointer<QWidget> shown(dialog);
        handler(dialog);
        if (shown && shown->isVisible() && QApplication::activeModalWidget() == shown) {
            ADD_FAILURE() << "the dialog was left open";
            if (auto *d = qobject_cast<QDialog *>(shown.data()))
                d->reject();
        }
    });
    timer->start();
}

} // namespace hrb::test

#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace hrb::test {

// The code under test blocks in a modal dialog's event loop; this runs the
// user's part on that dialog once it is up. A dialog the action leaves open
// is cancelled, so a failing test ends instead of waiting for a user.
template<typename Dialog> void whenModalShown(std::function<void(Dialog *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, tries = 0]() mutable {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && ++tries < 300)
            return;
        timer->stop();
        timer->deleteLater();
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog of the expected kind came up";
            return;
        }
        action(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
    });
    timer->start();
}

} // namespace hrb::test

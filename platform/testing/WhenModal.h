#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace hrb::test {

namespace detail {

// Looks for the modal dialog every 10 ms, at most triesLeft times.
inline void whenModalWithin(std::function<void(QWidget *)> handler, int triesLeft)
{
    QTimer::singleShot(10, [handler, triesLeft] {
        QWidget *dialog = QApplication::activeModalWidget();
        if ((!dialog || !dialog->isVisible()) && triesLeft > 1) {
            whenModalWithin(handler, triesLeft - 1);
            return;
        }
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
}

} // namespace detail

// Runs handler on the next modal dialog once it is up: the command that
// opens it returns only when it is closed. A dialog the handler leaves open
// is cancelled, so a failing test ends instead of waiting for a user.
inline void whenModal(std::function<void(QWidget *)> handler)
{
    detail::whenModalWithin(std::move(handler), 300);
}

} // namespace hrb::test

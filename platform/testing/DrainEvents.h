#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace hrb::test {

// Until no event is left: what was posted, painted and exposed meanwhile.
inline void drainEvents()
{
    QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher();
    for (int i = 0; i < 10000; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

} // namespace hrb::test

#pragma once

#include "platform/ui/DialogUnits.h"

#include <QList>
#include <QWidget>

namespace hrb::test {

// The control with a dialog id anywhere below root, as T (null when there is
// none or it is not a T).
template<class T> T *control(QWidget *root, int id)
{
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (hrb::controlId(w) == id)
            return qobject_cast<T *>(w);
    }
    return nullptr;
}

} // namespace hrb::test

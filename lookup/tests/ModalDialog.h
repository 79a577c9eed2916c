#pragma once

#include "platform/testing/WhenModal.h"

#include <gtest/gtest.h>

#include <functional>

namespace hrb::test {

// whenModal for a dialog of a known kind: action gets it typed, and the test
// fails where a modal widget of another kind comes up instead.
template<typename Dialog> void whenModalShown(std::function<void(Dialog *)> action)
{
    whenModal([action](QWidget *shown) {
        auto *dialog = qobject_cast<Dialog *>(shown);
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog of the expected kind came up";
            return;
        }
        action(dialog);
    });
}

} // namespace hrb::test

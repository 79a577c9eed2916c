#pragma once

#include "platform/msgbox/MessageBox.h"

#include <QString>

namespace hrb::print {

// The print plug-in's message boxes: caption "ドミバ", owned by the
// application's main window (none when there is none).
void showMessage(const QString &text, MsgIcon icon);

} // namespace hrb::print

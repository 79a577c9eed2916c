/*
 * Shows a message with an OK button and the plug-in's caption over the main window.
 */
#include "print/PrintMessages.h"

#include "platform/winmsg/Messages.h"

namespace hrb::print {

void showMessage(const QString &text, MsgIcon icon)
{
    messageBox(MainWindow::window(), text, MsgButtons::Ok, icon, QStringLiteral("ドミバ"));
}

} // namespace hrb::print

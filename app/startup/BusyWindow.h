#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace hrb::app {

// Runs work while a window says what is under way, so that a step of many
// seconds does not look like a program that hangs (and invites a forced
// end). Without a widget application there is no window.
void runWhileBusy(QWidget *owner, const QString &text, const std::function<void()> &work);

} // namespace hrb::app

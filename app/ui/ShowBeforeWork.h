#pragma once

class QWidget;

namespace hrb::app {

// Shows a window and puts it on the screen before work that keeps the event
// loop away for seconds: a window the window manager has not mapped yet
// stays black (or shows what lay under it) until the loop runs again, and a
// paint before it is exposed reaches no screen. Waits for the exposure,
// bounded (a window manager that never answers must not hold the work),
// then paints at once. Meanwhile no timer, no socket and no genre chosen in
// the list a moment before is handled: they wait for the loop. Nor is user
// input, but for what Qt itself hands out while it shows a splash window
// before the event loop has begun; a modal window then refuses it to every
// other window. True when the window was exposed.
bool showBeforeWork(QWidget *window);

} // namespace hrb::app

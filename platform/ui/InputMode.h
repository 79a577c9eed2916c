#pragma once

class QWidget;

namespace hrb {

// The three input modes a card control can ask for. Qt has no way to force an
// input method open; the request is kept on the widget as hints (and readable
// for tests) and the platform's input method follows them as far as it can.
enum class InputMode {
    None,       // no input method: single-byte fields
    Closed,     // input method present but off
    OpenNative, // open, full-width native (kana-kanji) mode
};

void setInputMode(QWidget *widget, InputMode mode);
// The mode last set on the widget; OpenNative for a widget never set.
InputMode inputMode(const QWidget *widget);

} // namespace hrb

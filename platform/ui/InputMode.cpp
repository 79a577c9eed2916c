/*
 * Stores a requested input mode on a widget as a dynamic property and maps it onto Qt's
 * input-method attribute and Latin hints. inputMode reads the property back.
 */
#include "platform/ui/InputMode.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QVariant>
#include <QWidget>

namespace hrb {

namespace {
constexpr char kProperty[] = "hrbInputMode";
}

void setInputMode(QWidget *widget, InputMode mode)
{
    if (!widget)
        return;
    widget->setProperty(kProperty, int(mode));
    Qt::InputMethodHints hints = widget->inputMethodHints();
    // Both Latin hints are cleared first, so switching modes never keeps the previous mode's hint.
    // Other hints stay as they were.
    hints &= ~(Qt::ImhLatinOnly | Qt::ImhPreferLatin);
    switch (mode) {
    case InputMode::None:
        widget->setAttribute(Qt::WA_InputMethodEnabled, false);
        hints |= Qt::ImhLatinOnly;
        break;
    case InputMode::Closed:
        widget->setAttribute(Qt::WA_InputMethodEnabled, true);
        hints |= Qt::ImhPreferLatin;
        break;
    case InputMode::OpenNative:
        widget->setAttribute(Qt::WA_InputMethodEnabled, true);
        break;
    }
    widget->setInputMethodHints(hints);
    // Only the focused widget's hints reach the active input method, so it is asked to query them
    // again.
    if (widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints | Qt::ImEnabled);
}

InputMode inputMode(const QWidget *widget)
{
    if (!widget)
        return InputMode::OpenNative;
    const QVariant v = widget->property(kProperty);
    return v.isValid() ? InputMode(v.toInt()) : InputMode::OpenNative;
}

} // namespace hrb

#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace hrb::gui {

// "r , g , b": three decimal numbers, blanks around the commas optional,
// text after the third number ignored; nothing when a number is missing or
// outside 0 to 255.
std::optional<QColor> parseIniColor(const QString &text);

} // namespace hrb::gui

// The colour under key in section Color of <program folder>/Hrb.ini, or the
// default when the key is missing or its value does not parse.
QColor ReadIniColor(const QString &key, const QColor &crDefault);

#pragma once

#include <QString>

class QPixmap;
class QWidget;

namespace hrb::test {

// Writes what the widget shows to <build>/screenshots/<name>.png, so that a
// reviewer can look at what a user sees. Returns the file's path, or an empty
// text when it could not be written.
QString saveScreenshot(QWidget *widget, const QString &name);
// The same for a picture put together by the test (a window with its tool
// tip, which is a window of its own).
QString saveScreenshot(const QPixmap &picture, const QString &name);

} // namespace hrb::test

/*
 * Saves pictures as PNG files in the build folder's screenshots folder and returns the path, or an
 * empty text on failure; the widget overload grabs the widget's picture and passes it on.
 */
#include "platform/testing/Screenshot.h"

#include "platform/testing/TestFolders.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace hrb::test {

QString saveScreenshot(QWidget *widget, const QString &name)
{
    if (!widget)
        return QString();
    return saveScreenshot(widget->grab(), name);
}

QString saveScreenshot(const QPixmap &picture, const QString &name)
{
    if (picture.isNull())
        return QString();
    // mkpath succeeds when the folder already exists, so every call may make it.
    const QString folder = buildPath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    return picture.save(path) ? path : QString();
}

} // namespace hrb::test

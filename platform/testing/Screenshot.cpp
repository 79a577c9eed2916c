#include "platform/testing/Screenshot.h"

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
#ifdef HRB_SCREENSHOT_DIR
    const QString folder = QStringLiteral(HRB_SCREENSHOT_DIR);
#else
    const QString folder = QDir::tempPath() + QStringLiteral("/hrb-screenshots");
#endif
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    return picture.save(path) ? path : QString();
}

} // namespace hrb::test

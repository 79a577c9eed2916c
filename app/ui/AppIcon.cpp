/*
 * Supplies the program icon: Hrb.ico from the given folder when it loads, otherwise one drawn at
 * runtime.
 */
#include "app/ui/AppIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace {

// Draws the same rounded blue square with a white ド at 16, 32 and 48 pixels. At 48, the corner
// radius is 8 and the glyph is 36 pixels.
QIcon builtInIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(51, 51, 153));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(picture.rect(), size / 6.0, size / 6.0);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(size * 3 / 4);
        font.setBold(true);
        p.setFont(font);
        p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("ド"));
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

QIcon LoadAppIcon(const QString &programFolder)
{
    const QString file = QDir(programFolder).filePath(QStringLiteral("Hrb.ico"));
    if (QFileInfo::exists(file)) {
        QIcon icon(file);
        // A file that exists but loads with no sizes falls back to the drawn icon.
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
    return builtInIcon();
}

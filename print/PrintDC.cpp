/*
 * Implements the page surface. Points in 0.1 mm with y upward become device pixels through the
 * drawing device's logical dpi. Text sizes are measured on the measuring device and turned back
 * into 0.1 mm. Extents are kept per font: selectFont drops the metrics and the current font's
 * cache index when the font changes, and the next textExtent finds or adds that font's cache.
 * Drawing calls do nothing without a painter, and they set the painter's pen or font only when it
 * differs.
 */
#include "print/PrintDC.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace hrb::print {

namespace {

// CR LF becomes LF so that Qt breaks the line there; a lone CR is left as it is.
QString forDrawing(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

} // namespace

CHrbPrintDC::CHrbPrintDC(QPaintDevice *device, int pageWidth, int pageHeight)
    : m_device(device)
    , m_measure(device)
    , m_width(pageWidth)
    , m_height(pageHeight)
{ }

CHrbPrintDC::CHrbPrintDC(QPainter *painter, int pageWidth, int pageHeight)
    : m_painter(painter)
    , m_device(painter->device())
    , m_measure(painter->device())
    , m_width(pageWidth)
    , m_height(pageHeight)
{ }

CHrbPrintDC::CHrbPrintDC(QPainter *painter, QPaintDevice *measureOn, int pageWidth, int pageHeight)
    : m_painter(painter)
    , m_device(painter->device())
    , m_measure(measureOn)
    , m_width(pageWidth)
    , m_height(pageHeight)
{ }

QSize CHrbPrintDC::printableArea(const QPrinter &printer)
{
    const QRectF mm = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // Example: a paint rect 190.4 mm wide gives 1900. The added 0.001 keeps a width of 190.0 mm
    // that computes as 189.9999 from becoming 1890.
    return QSize(int(std::floor(mm.width() + 0.001)) * 10, int(std::floor(mm.height() + 0.001)) * 10);
}

QFont CHrbPrintDC::gothic(int points)
{
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(points);
    return font;
}

QFont CHrbPrintDC::selectFont(const QFont &font)
{
    QFont old = m_font;
    // An equal font keeps the cached metrics and the cache index.
    if (!(font == m_font)) {
        m_metrics.reset();
        m_fontExtents = -1;
    }
    m_font = font;
    return old;
}

double CHrbPrintDC::toPx(int units, bool vertical) const
{
    // Example: 254 units, that is 25.4 mm, are 600 pixels at 600 dpi.
    const int dpi = vertical ? m_device->logicalDpiY() : m_device->logicalDpiX();
    return units * dpi / 254.0;
}

QPointF CHrbPrintDC::toDevice(int x, int y) const
{
    // y is negated because page y grows upward while device y grows downward: y -100 lies 1 mm
    // below the top.
    return QPointF(toPx(x, false), toPx(-y, true));
}

QSize CHrbPrintDC::textExtent(const QString &text) const
{
    // On the first call after a font change, this finds the index of this font's cache in
    // m_extents, adding an empty one if there is none.
    if (m_fontExtents < 0) {
        const auto it = std::find_if(
            m_extents.begin(), m_extents.end(), [this](const Extents &e) { return e.font == m_font; });
        m_fontExtents = int(it - m_extents.begin());
        if (it == m_extents.end())
            m_extents.push_back({m_font, {}});
    }
    // The reference is taken after any push_back, so it stays valid while it is used.
    QHash<MeasuredText, QSize> &sizes = m_extents[size_t(m_fontExtents)].sizes;
    const MeasuredText key {text};
    if (const auto known = sizes.constFind(key); known != sizes.cend())
        return *known;
    const QSize size = measure(text);
    sizes.insert(key, size);
    return size;
}

QSize CHrbPrintDC::measure(const QString &text) const
{
    // The metrics are built on demand for the current font on the measuring device, after
    // selectFont has dropped the old ones.
    if (!m_metrics)
        m_metrics.emplace(m_font, m_measure);
    const QFontMetricsF &fm = *m_metrics;
    double width = 0;
    qsizetype lineCount = 1;
    // Otherwise the widest line sets the width, and each line adds one font height.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        width = fm.horizontalAdvance(text);
    } else {
        const QStringList lines = forDrawing(text).split(QLatin1Char('\n'));
        for (const QString &line : lines)
            width = qMax(width, fm.horizontalAdvance(line));
        lineCount = lines.size();
    }
    const double height = fm.height() * lineCount;
    // Pixels are turned back into 0.1 mm and rounded up: 96 pixels at 96 dpi are 254.
    return QSize(int(std::ceil(width * 254.0 / m_measure->logicalDpiX())),
        int(std::ceil(height * 254.0 / m_measure->logicalDpiY())));
}

void CHrbPrintDC::line(int x1, int y1, int x2, int y2)
{
    if (!m_painter)
        return;
    QPen pen(Qt::black);
    pen.setCosmetic(m_cosmeticPen);
    // A cosmetic pen of width 0 draws one device pixel; otherwise the pen is 1 unit, 0.1 mm, in
    // device pixels.
    pen.setWidthF(m_cosmeticPen ? 0 : toPx(1, false));
    // Only changes go to the painter: a recorded preview page keeps one
    // entry per change, not one per line and text.
    if (m_painter->pen() != pen)
        m_painter->setPen(pen);
    m_painter->drawLine(toDevice(x1, y1), toDevice(x2, y2));
}

void CHrbPrintDC::drawText(const URect &rect, Align align, const QString &text)
{
    if (!m_painter || text.isEmpty())
        return;
    // Page top lies above bottom, so on the device top comes before bottom; any other rect has no
    // size and draws nothing.
    const QRectF target(toDevice(rect.left, rect.top), toDevice(rect.right, rect.bottom));
    if (target.width() <= 0 || target.height() <= 0)
        return;
    const int h = align == Center ? Qt::AlignHCenter : align == Right ? Qt::AlignRight : Qt::AlignLeft;
    QFont font = m_font;
    // Measured on another device: unhinted glyphs keep the measured widths
    // at any size.
    if (m_measure != m_device)
        font.setHintingPreference(QFont::PreferNoHinting);
    if (m_painter->font() != font)
        m_painter->setFont(font);
    if (m_painter->pen() != QPen(Qt::black))
        m_painter->setPen(Qt::black);
    // Text is set at the top of the rect and breaks only at line feeds.
    m_painter->drawText(target, h | Qt::AlignTop, forDrawing(text));
}

void CHrbPrintDC::drawIcon(int x, int y, const QIcon &icon)
{
    if (!m_painter || icon.isNull())
        return;
    // 32 units each way, 3.2 mm, going down from (x, y).
    const QRectF target(toDevice(x, y), toDevice(x + 32, y - 32));
    m_painter->fillRect(target, Qt::white);
    // The icon may have no 32-pixel image; the whole pixmap it gives fills
    // the square.
    const QPixmap pixmap = icon.pixmap(32, 32);
    m_painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

} // namespace hrb::print

#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QIcon>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace hrb::print {

// A rectangle on a page in 0.1 mm units; top lies above bottom (top > bottom).
struct URect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return top - bottom; }
    friend bool operator==(const URect &, const URect &) = default;
};

// A page surface in 0.1 mm units: x to the right from the left edge of the
// printable area, y upward from its top edge, so every point on a page has a
// negative y. Measures on the device it is made for; draws only
// when it has a painter. Texts keep their CR LF: a CR LF starts a new line.
class CHrbPrintDC final
{
public:
    enum Align { Left, Center, Right };

    // Measuring only, on a device (a printer or any paint device).
    CHrbPrintDC(QPaintDevice *device, int pageWidth, int pageHeight);
    // Drawing with painter, which is active on device.
    CHrbPrintDC(QPainter *painter, int pageWidth, int pageHeight);
    // Drawing with painter while measuring texts on another device: a
    // preview drawn at screen size takes the printer's measures, so its
    // pages end where the paper's do.
    CHrbPrintDC(QPainter *painter, QPaintDevice *measureOn, int pageWidth, int pageHeight);

    // The printable area of a printer in 0.1 mm: whole millimetres times ten.
    static QSize printableArea(const QPrinter &printer);
    // "ＭＳ ゴシック" at the given points: a fixed-pitch Japanese gothic.
    static QFont gothic(int points);

    int pageWidth() const { return m_width; } // W
    int pageHeight() const { return m_height; } // V

    // The current font; select returns the one it replaces.
    QFont selectFont(const QFont &font);
    const QFont &currentFont() const { return m_font; }
    // The font of a fresh device context.
    static QFont defaultFont() { return gothic(10); }

    // Extent of a text in the current font; a text with CR LF measures its
    // widest line and all its lines.
    QSize textExtent(const QString &text) const;

    // Lines: a hairline on paper, a 0.1 mm pen otherwise.
    void setThinPen(bool cosmetic) { m_cosmeticPen = cosmetic; }
    void line(int x1, int y1, int x2, int y2);
    void drawText(const URect &rect, Align align, const QString &text);
    // A 3.2 mm square on a white ground, its top left at (x, y).
    void drawIcon(int x, int y, const QIcon &icon);

    bool canDraw() const { return m_painter != nullptr; }

private:
    QSize measure(const QString &text) const;
    double toPx(int units, bool vertical) const;
    QPointF toDevice(int x, int y) const;

    QPainter *m_painter = nullptr;
    QPaintDevice *m_device = nullptr;
    QPaintDevice *m_measure = nullptr;
    int m_width = 0;
    int m_height = 0;
    QFont m_font = defaultFont();
    // Metrics of the current font on the device, made on first use: a
    // catalog measures every cell of every record.
    mutable std::optional<QFontMetricsF> m_metrics;
    // The extents measured so far, per font: a catalog measures each cell
    // for the column widths and again for the rows, and many cells repeat.
    // Keyed with a cheap hash: Qt's own for strings is a keyed one made to
    // withstand chosen keys, and cost more than measuring saved.
    struct MeasuredText
    {
        QString text;
        friend bool operator==(const MeasuredText &, const MeasuredText &) = default;
        friend size_t qHash(const MeasuredText &key, size_t seed) noexcept
        {
            const std::u16string_view units(
                reinterpret_cast<const char16_t *>(key.text.constData()), size_t(key.text.size()));
            return std::hash<std::u16string_view> {}(units) ^ seed;
        }
    };
    struct Extents
    {
        QFont font;
        QHash<MeasuredText, QSize> sizes;
    };
    mutable std::vector<Extents> m_extents;
    mutable int m_fontExtents = -1; // the current font's in m_extents

    bool m_cosmeticPen = false;
};

} // namespace hrb::print

// Draws the bar button pictures of the control library into a folder:
//   cmake --build build --target HrbGuiDrawBitmaps && build/HrbGuiDrawBitmaps gui/controls/bitmaps
// The PNGs are kept in the repository; this is their source.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

using Glyph = std::function<void(QPainter &, const QRectF &)>;

// Colour for outlines, labels and glyph strokes.
const QColor kInk(40, 60, 110);

// Renders one button face: a shaded rounded rectangle on flat grey, with the glyph above the label
// or beside it. down picks the darker gradient and border and moves the contents 1 pixel right and
// down.
QImage button(QSize size, bool down, const QString &label, const Glyph &glyph, bool labelRight)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts 1-pixel antialiased lines on pixel centres, which keeps them
    // sharp.
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, down ? QColor(196, 208, 228) : QColor(252, 252, 252));
    g.setColorAt(1, down ? QColor(170, 186, 214) : QColor(222, 226, 234));
    // A freshly constructed QImage holds uninitialised pixels, so the whole face is filled before
    // the rounded shape leaves its corners bare.
    p.fillRect(image.rect(), QColor(241, 241, 241));
    p.setPen(down ? QColor(90, 110, 150) : QColor(160, 168, 184));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    const qreal shift = down ? 1 : 0;

    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(labelRight ? 11 : 10);
    p.setFont(font);
    p.setPen(kInk);
    if (labelRight) {
        // For a 64x24 face the glyph box is 16x16 at (5,4), and the label starts at x 23 with a
        // width of 39.
        const QRectF icon(5 + shift, (size.height() - 16) / 2.0 + shift, 16, 16);
        // save and restore keep the glyph's pen, brush and font changes from reaching the label.
        p.save();
        glyph(p, icon);
        p.restore();
        p.setPen(kInk);
        p.drawText(QRectF(23 + shift, shift, size.width() - 25, size.height()), Qt::AlignCenter, label);
    } else {
        // For a 64x42 face the 22-pixel glyph sits at x 21 and y 3, and the 14-pixel label strip
        // at y 26 fits inside the 42-pixel height.
        const QRectF icon((size.width() - 22) / 2.0 + shift, 3 + shift, 22, 22);
        p.save();
        glyph(p, icon);
        p.restore();
        p.setPen(kInk);
        p.drawText(QRectF(shift, 26 + shift, size.width(), 14), Qt::AlignCenter, label);
    }
    return image;
}

void pen(QPainter &p, const QColor &c, qreal w = 1.5)
{
    // Round caps and joins soften the stroke ends; the default width is 1.5.
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void calendar(QPainter &p, const QRectF &r)
{
    pen(p, kInk);
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(1, 3, -1, -1));
    // The coloured header band covers 22% of the glyph height below the top inset.
    p.fillRect(QRectF(r.left() + 1, r.top() + 3, r.width() - 2, r.height() * 0.22), QColor(200, 60, 60));
    pen(p, kInk, 1);
    for (int i = 1; i < 4; ++i) {
        // Splits the inner width into four columns; for a 22-wide box the lines fall at left + 6,
        // + 11 and + 16.
        const qreal x = r.left() + 1 + i * (r.width() - 2) / 4;
        p.drawLine(QPointF(x, r.top() + 9), QPointF(x, r.bottom() - 1));
    }
    for (int i = 1; i < 3; ++i) {
        const qreal y = r.top() + 8 + i * (r.height() - 9) / 3;
        p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
    }
}

void disk(QPainter &p, const QRectF &r)
{
    pen(p, kInk);
    p.setBrush(QColor(90, 130, 200));
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top() + 2, r.width() * 0.4, r.height() * 0.3));
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.center().y() + 1, r.width() * 0.5, r.height() * 0.35));
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    pen(p, c, 2);
    p.drawLine(from, to);
    // d is the unit direction and n its normal. The head's tip lies 2 beyond to, and its base lies
    // 4 back and 4 to either side.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.setBrush(c);
    const QPointF head[3] = { to + d * 2, to - d * 4 + n * 4, to - d * 4 - n * 4 };
    p.drawPolygon(head, 3);
}

void backup(QPainter &p, const QRectF &r)
{
    // The disk is shrunk on the right and lowered, leaving room for the upward arrow beside it.
    disk(p, r.adjusted(0, 4, -6, 0));
    arrow(p, QPointF(r.right() - 3, r.top() + 12), QPointF(r.right() - 3, r.top() + 2), QColor(30, 150, 60));
}

void restore(QPainter &p, const QRectF &r)
{
    pen(p, kInk);
    p.setBrush(QColor(240, 200, 90));
    QPainterPath folder;
    folder.moveTo(r.left() + 1, r.top() + 6);
    folder.lineTo(r.left() + 8, r.top() + 6);
    folder.lineTo(r.left() + 10, r.top() + 8);
    folder.lineTo(r.right() - 1, r.top() + 8);
    folder.lineTo(r.right() - 1, r.bottom() - 1);
    folder.lineTo(r.left() + 1, r.bottom() - 1);
    folder.closeSubpath();
    p.drawPath(folder);
    arrow(p, QPointF(r.center().x(), r.top() + 10), QPointF(r.center().x(), r.bottom() - 5),
        QColor(30, 150, 60));
}

void printer(QPainter &p, const QRectF &r)
{
    pen(p, kInk);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + 5, r.top() + 1, r.width() - 10, r.height() * 0.4));
    p.setBrush(QColor(150, 160, 180));
    p.drawRoundedRect(
        QRectF(r.left() + 1, r.top() + r.height() * 0.35, r.width() - 2, r.height() * 0.4), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + 5, r.top() + r.height() * 0.6, r.width() - 10, r.height() * 0.38));
}

void gear(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    pen(p, kInk, 3);
    for (int i = 0; i < 8; ++i) {
        // Eight thick spokes at 45-degree steps are drawn first. The body circle, with radius 0.32
        // of the width, then covers their inner parts and leaves teeth standing out.
        const qreal a = i * M_PI / 4;
        p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * (r.width() / 2 - 1));
    }
    pen(p, kInk);
    p.setBrush(QColor(170, 180, 200));
    p.drawEllipse(c, r.width() * 0.32, r.width() * 0.32);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r.width() * 0.12, r.width() * 0.12);
}

void chart(QPainter &p, const QRectF &r)
{
    pen(p, kInk, 1);
    // Three bars share the width less 4; for a 22-wide box each slot is 6 wide and each bar 4
    // wide.
    const qreal w = (r.width() - 4) / 3;
    const qreal heights[3] = { 0.45, 0.75, 0.3 };
    const QColor colors[3] = { QColor(60, 120, 210), QColor(40, 160, 80), QColor(210, 60, 60) };
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colors[i]);
        const qreal h = (r.height() - 2) * heights[i];
        p.drawRect(QRectF(r.left() + 2 + i * w, r.bottom() - 1 - h, w - 2, h));
    }
    pen(p, kInk);
    p.drawLine(QPointF(r.left() + 1, r.bottom() - 1), QPointF(r.right() - 1, r.bottom() - 1));
}

void book(QPainter &p, const QRectF &r)
{
    pen(p, kInk);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + 1, r.top() + 3, r.width() / 2 - 1, r.height() - 5));
    p.drawRect(QRectF(r.center().x(), r.top() + 3, r.width() / 2 - 1, r.height() - 5));
    pen(p, kInk, 1);
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + 8 + i * 4;
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.center().x() - 3, y));
        p.drawLine(QPointF(r.center().x() + 3, y), QPointF(r.right() - 4, y));
    }
}

void question(QPainter &p, const QRectF &r)
{
    pen(p, kInk);
    p.setBrush(QColor(70, 140, 220));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    // The question mark is sized to 70% of the glyph height.
    f.setPixelSize(int(r.height() * 0.7));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

void door(QPainter &p, const QRectF &r)
{
    pen(p, kInk);
    p.setBrush(QColor(170, 120, 80));
    p.drawRect(QRectF(r.left() + 2, r.top() + 1, r.width() * 0.5, r.height() - 2));
    arrow(p, QPointF(r.left() + r.width() * 0.45, r.center().y()), QPointF(r.right() - 3, r.center().y()),
        QColor(200, 50, 50));
}

void page(QPainter &p, const QRectF &r)
{
    pen(p, kInk, 1.2);
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(2, 0, -3, -1));
}

void newPage(QPainter &p, const QRectF &r)
{
    page(p, r);
    pen(p, QColor(30, 150, 60), 2);
    p.drawLine(r.center() + QPointF(-4, 0), r.center() + QPointF(4, 0));
    p.drawLine(r.center() + QPointF(0, -4), r.center() + QPointF(0, 4));
}

void eraseGlyph(QPainter &p, const QRectF &r)
{
    pen(p, QColor(200, 40, 40), 2.5);
    p.drawLine(r.topLeft() + QPointF(3, 3), r.bottomRight() - QPointF(3, 3));
    p.drawLine(r.topRight() + QPointF(-3, 3), r.bottomLeft() + QPointF(3, -3));
}

void copyGlyph(QPainter &p, const QRectF &r)
{
    // Two pages are offset against each other so the front one overlaps the back one.
    page(p, r.adjusted(-2, -1, -5, -4));
    page(p, r.adjusted(3, 3, 0, 0));
}

void paste(QPainter &p, const QRectF &r)
{
    pen(p, kInk, 1.2);
    p.setBrush(QColor(200, 160, 100));
    p.drawRoundedRect(r.adjusted(1, 1, -4, -1), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(5, 5, 0, 0));
}

QImage recordButton(bool first, bool down)
{
    // A fixed 19x24 face. The first form puts the bar on the left with the triangle's point at the
    // bar; the other form mirrors it.
    QImage image(19, 24, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    image.fill(QColor(241, 241, 241));
    QLinearGradient g(0, 0, 0, 24);
    g.setColorAt(0, down ? QColor(196, 208, 228) : QColor(252, 252, 252));
    g.setColorAt(1, down ? QColor(170, 186, 214) : QColor(222, 226, 234));
    p.setPen(down ? QColor(90, 110, 150) : QColor(160, 168, 184));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 18, 23), 3, 3);
    const qreal s = down ? 1 : 0;
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    if (first) {
        p.drawRect(QRectF(5 + s, 7 + s, 2, 10));
        const QPointF t[3] = { QPointF(7 + s, 12 + s), QPointF(14 + s, 7 + s), QPointF(14 + s, 17 + s) };
        p.drawPolygon(t, 3);
    } else {
        p.drawRect(QRectF(12 + s, 7 + s, 2, 10));
        const QPointF t[3] = { QPointF(12 + s, 12 + s), QPointF(5 + s, 7 + s), QPointF(5 + s, 17 + s) };
        p.drawPolygon(t, 3);
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before QPainter can draw text with fonts.
    QGuiApplication app(argc, argv);
    // Without an argument, the pictures go to the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // mkpath creates missing parent folders and also succeeds when the folder already exists.
    QDir().mkpath(folder);
    struct Entry
    {
        int up;
        int down;
        const char *label;
        Glyph glyph;
    };
    // Each entry holds the file number for the raised face, the file number for the pressed face,
    // the label and the glyph.
    const Entry menu[] = {
        { 20056, 20058, "カレンダー", calendar },
        { 20010, 20011, "バックアップ", backup },
        { 20013, 20012, "復元", restore },
        { 20004, 20005, "印刷", printer },
        { 20000, 20001, "設定", gear },
        { 20053, 20054, "簡易損益", chart },
        { 20008, 20009, "ジャンル説明", book },
        { 20007, 20006, "ヘルプ", question },
        { 20003, 20002, "終了", door },
    };
    const Entry edit[] = {
        { 20017, 20018, "新規", newPage },
        { 20023, 20024, "保存", disk },
        { 20021, 20022, "削除", eraseGlyph },
        { 20015, 20016, "コピー", copyGlyph },
        { 20019, 20020, "貼付け", paste },
    };
    // Files are named <folder>/<number>.png; the result of save is ignored.
    auto save = [&](const QImage &image, int id) { image.save(folder + QStringLiteral("/%1.png").arg(id)); };
    for (const Entry &e : menu) {
        // Menu buttons are 64x42 with the glyph stacked above the label.
        save(button(QSize(64, 42), false, QString::fromUtf8(e.label), e.glyph, false), e.up);
        save(button(QSize(64, 42), true, QString::fromUtf8(e.label), e.glyph, false), e.down);
    }
    for (const Entry &e : edit) {
        // Edit buttons are 64x24 with the label to the right of the glyph.
        save(button(QSize(64, 24), false, QString::fromUtf8(e.label), e.glyph, true), e.up);
        save(button(QSize(64, 24), true, QString::fromUtf8(e.label), e.glyph, true), e.down);
    }
    // Four record buttons are saved: a raised and a pressed face for each of the two directions.
    save(recordButton(true, false), 20014);
    save(recordButton(true, true), 20026);
    save(recordButton(false, false), 20025);
    save(recordButton(false, true), 20027);
    return 0;
}

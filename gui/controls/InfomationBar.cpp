/*
 * Shows a word-wrapped text in a doubled status-bar font on a coloured, sunken-edged background,
 * with an optional picture at the right. The bar's height follows its text: textHeight measures
 * the wrapped text for a width and adds the borders, and heightForWidth, sizeHint and
 * CalcFixedLayout all ask it. resizeEvent keeps the last width in m_nAvailWidth and calls
 * updateGeometry so layouts ask again, and setters that change the text's size do the same before
 * repainting.
 */
#include "gui/controls/InfomationBar.h"

#include "gui/controls/IniColor.h"

#include <QApplication>
#include <QPainter>

namespace {

// Borders inside the bar: the sunken edge plus the bar's own margins.
const int kEdge = 2;
const int kBorderX = 6;
const int kBorderY = 4;
const int kTextFlags = Qt::TextWordWrap;

} // namespace

// Colours come from the ini file with these defaults; the vertical policy is fixed but
// height-for-width, so a layout takes the bar's height from heightForWidth.
CHrbInfomationBar::CHrbInfomationBar(QWidget *parent)
    : QWidget(parent)
    , m_crInfoBack(ReadIniColor(QStringLiteral("InformationBarBGColor"), QColor(51, 51, 153)))
    , m_crInfoText(ReadIniColor(QStringLiteral("InformationBarTextColor"), QColor(255, 255, 255)))
{
    m_font = makeFont(QString());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

CHrbInfomationBar::~CHrbInfomationBar() = default;

QFont CHrbInfomationBar::makeFont(const QString &face) const
{
    // The status bar's font at twice its height.
    QFont font = QApplication::font("QStatusBar");
    // pixelSize() is -1 for a font sized in points, so the branch doubles whichever unit the font
    // uses, e.g. 9 pt becomes 18 pt.
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * 2);
    else
        font.setPointSizeF(font.pointSizeF() * 2);
    if (!face.isEmpty())
        font.setFamily(face);
    return font;
}

void CHrbInfomationBar::SetText(const QString &text)
{
    if (text == m_strText)
        return;
    m_strText = text;
    updateGeometry();
    update();
}

bool CHrbInfomationBar::SetTextFont(const QString &face)
{
    m_font = makeFont(face);
    updateGeometry();
    update();
    return true;
}

bool CHrbInfomationBar::SetBitmap(unsigned int nID)
{
    m_bitmap = QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(nID));
    // The repaint comes before the check, so a failed load still repaints and, with the null
    // picture, draws none.
    update();
    if (m_bitmap.isNull())
        return false; // the old size stays
    m_sizeBitmap = m_bitmap.size();
    return true;
}

void CHrbInfomationBar::SetBackgroundColor(const QColor &color)
{
    m_crInfoBack = color;
    update();
}

void CHrbInfomationBar::SetTextColor(const QColor &color)
{
    m_crInfoText = color;
    update();
}

QRect CHrbInfomationBar::insideRect(const QRect &rect) const
{
    return rect.adjusted(kEdge + kBorderX, kEdge + kBorderY, -(kEdge + kBorderX), -(kEdge + kBorderY));
}

// The text is measured in a rectangle 16 px narrower and tall enough never to cut it, then 12 px
// of borders are added; the inner width is kept at least 1 because m_nAvailWidth is 0 until the
// first resize.
int CHrbInfomationBar::textHeight(int width) const
{
    const QFontMetrics metrics(m_font);
    const int inner = qMax(1, width - 2 * (kEdge + kBorderX));
    return metrics.boundingRect(QRect(0, 0, inner, 100000), kTextFlags, m_strText).height()
        + 2 * (kEdge + kBorderY);
}

QSize CHrbInfomationBar::CalcFixedLayout(bool, bool) const
{
    return QSize(32767, textHeight(m_nAvailWidth));
}

int CHrbInfomationBar::heightForWidth(int width) const
{
    return textHeight(width);
}

QSize CHrbInfomationBar::sizeHint() const
{
    const int w = m_nAvailWidth > 0 ? m_nAvailWidth : 200;
    return QSize(w, textHeight(w));
}

QSize CHrbInfomationBar::minimumSizeHint() const
{
    return QSize(0, textHeight(m_nAvailWidth > 0 ? m_nAvailWidth : 200));
}

void CHrbInfomationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a width change alters the wrapping, so only that asks the layout for a new height.
    if (m_nAvailWidth != width()) {
        m_nAvailWidth = width();
        updateGeometry();
    }
}

void CHrbInfomationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_crInfoBack);
    // A sunken edge, as the bar's client edge was drawn.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());

    // The text area reaches 2 px past the inside at top and bottom, leaving 4 px of border each
    // way.
    QRect text = insideRect(rect()).adjusted(0, -2, 0, 2);
    painter.setFont(m_font);
    painter.setPen(m_crInfoText);
    // Word-wrapped; a last line that does not fit ends with an ellipsis.
    const QFontMetrics metrics(m_font);
    const int lineHeight = metrics.lineSpacing();
    // Whole lines that fit, at least one: a 50 px area with 20 px line spacing holds 2.
    const int lines = qMax(1, text.height() / qMax(1, lineHeight));
    const QRect needed = metrics.boundingRect(QRect(0, 0, text.width(), 100000), kTextFlags, m_strText);
    if (needed.height() <= text.height()) {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | kTextFlags, m_strText);
    } else {
        // Too long: the text is cut to the width of that many full lines, e.g. 280 px × 2 = 560
        // px, and wrapped again when drawn.
        const QString elided = metrics.elidedText(m_strText, Qt::ElideRight, text.width() * lines);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | kTextFlags, elided);
    }
    if (!m_bitmap.isNull())
        painter.drawPixmap(text.right() + 1 - m_sizeBitmap.width(),
            (text.bottom() + 1 - m_sizeBitmap.height()) / 2, m_bitmap);
}

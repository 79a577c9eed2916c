/*
 * Loads a button's pictures from numbered resource images and paints the picture that matches the
 * button's state, while the up picture gives the size hint and size.
 */
#include "gui/controls/BitmapButton.h"

#include <QPainter>

CHrbBitmapButton::CHrbBitmapButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QPixmap CHrbBitmapButton::LoadBitmap(unsigned int nID)
{
    // Number 0 yields a null pixmap, so the optional focus and disabled pictures fall back to the
    // up picture.
    if (nID == 0)
        return QPixmap();
    return QPixmap(QStringLiteral(":/hrbgui/bitmaps/%1.png").arg(nID));
}

bool CHrbBitmapButton::LoadBitmaps(
    unsigned int nUp, unsigned int nDown, unsigned int nFocus, unsigned int nDisabled)
{
    m_up = LoadBitmap(nUp);
    m_down = LoadBitmap(nDown);
    m_focus = LoadBitmap(nFocus);
    m_disabled = LoadBitmap(nDisabled);
    // Only the up and down pictures decide success.
    return !m_up.isNull() && !m_down.isNull();
}

QSize CHrbBitmapButton::sizeHint() const
{
    return m_up.size();
}

void CHrbBitmapButton::SizeToContent()
{
    resize(m_up.size());
}

void CHrbBitmapButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap *picture = &m_up;
    // Pressed wins over disabled, and disabled wins over focus.
    if (isDown())
        picture = &m_down;
    else if (!isEnabled() && !m_disabled.isNull())
        picture = &m_disabled;
    else if (hasFocus() && !m_focus.isNull())
        picture = &m_focus;
    painter.drawPixmap(0, 0, *picture);
}

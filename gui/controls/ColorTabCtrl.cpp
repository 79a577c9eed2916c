/*
 * Lets the tab bar paint itself, then paints the selected tab's inside with the button colour
 * again and writes its label in bold blue, left-aligned on one line.
 */
#include "gui/controls/ColorTabCtrl.h"

#include <QPainter>

CColorTabCtrl::CColorTabCtrl(QWidget *parent)
    : QTabBar(parent)
{
    setDrawBase(true);
    setExpanding(false);
}

CColorTabCtrl::~CColorTabCtrl() = default;

void CColorTabCtrl::paintEvent(QPaintEvent *event)
{
    QTabBar::paintEvent(event);
    const int selected = currentIndex();
    if (selected < 0)
        return;
    // The one-pixel inset keeps the tab's frame visible.
    const QRect r = tabRect(selected).adjusted(1, 1, -1, -1);
    QPainter painter(this);
    painter.fillRect(r, palette().color(QPalette::Button));
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.setPen(QColor(0, 0, 255));
    // The label is cut to 511 characters.
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tabText(selected).left(511));
}

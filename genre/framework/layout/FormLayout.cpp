/*
 * Builds a layout tree from a flat layout table, measures it on the window's font, and places the
 * window's controls by it. The constructor adds the items with AddItems, sets the gap margin and
 * the row height on every item, and caches the measured size. RecalcRowHeight measures again with
 * a new row height. Arrange treats the cached size as the smallest area and passes that area to
 * the root item for placing.
 */
#include "genre/framework/layout/FormLayout.h"

#include <QFontMetrics>
#include <QWidget>

using namespace hrb::layout;

namespace {

int TextHeight(const QWidget *window)
{
    return QFontMetrics(window->font()).height();
}

} // namespace

CHrbFormLayout::CHrbFormLayout(const st_Layout_Infomation *table, const QWidget *window)
{
    AddItems(&m_root, table);
    m_root.SetMargin(QSize(kGap, kGap), true);
    // With a font 16 pixels high, rows are 16 + 2 + 8 = 26. Without a window they are 20.
    m_root.SetRowHeight(window ? TextHeight(window) + kSystemEdgeHeight + 8 : kDefaultRowHeight, true);
    m_size = m_root.CalcSize();
}

CHrbFormLayout::~CHrbFormLayout() = default;

const st_Layout_Infomation *CHrbFormLayout::AddItems(
    CHrbLayoutItem *parent, const st_Layout_Infomation *table)
{
    // A null parent or table adds nothing and hands the table back unchanged.
    if (!parent || !table)
        return table;
    const st_Layout_Infomation *entry = table;
    while (entry->dwFlags != LI_END) {
        if (entry->dwFlags & LI_OPEN) {
            // The children of an opening entry start at the next entry. The recursive call returns
            // the entry that closed them, and the scan resumes after it. For LINE, A, B, CLOSE, C,
            // LI_END, the line gets A and B, and the root gets the line and C.
            const st_Layout_Infomation *end = AddItems(parent->AddItem(entry), entry + 1);
            // A group left open runs to the end of the table, which ends
            // every level.
            if (end->dwFlags == LI_END)
                return end;
            entry = end + 1;
            continue;
        }
        // A closing entry ends this level and is returned for the caller to step past. At the top
        // level it stops the rest of the table being read.
        if (entry->dwFlags & LI_CLOSE)
            return entry;
        parent->AddItem(entry);
        ++entry;
    }
    return entry;
}

void CHrbFormLayout::RecalcRowHeight(const QWidget *window)
{
    if (!window)
        return;
    // The height here is text height + 4, not the constructor's text height + edge + 8. For
    // example, a 16-pixel font gives 20 rather than 26.
    m_root.SetRowHeight(TextHeight(window) + 4, true);
    m_size = m_root.CalcSize();
}

QSize CHrbFormLayout::Arrange(QWidget *window)
{
    return window ? Arrange(window, window->size()) : QSize();
}

QSize CHrbFormLayout::Arrange(QWidget *window, const QSize &clientSize)
{
    if (!window)
        return QSize();
    // A 400×300 client gives the rectangle at (16,16) of size 368×268. If the measured width is
    // 500, the width is raised to 500 and the card scrolls over it.
    QRect area = QRect(QPoint(0, 0), clientSize).normalized().adjusted(kGap, kGap, -kGap, -kGap);
    if (area.width() < m_size.width())
        area.setWidth(m_size.width());
    if (area.height() < m_size.height())
        area.setHeight(m_size.height());
    // The root refuses an area smaller than its measured size, so without the enlarging above
    // nothing would be placed.
    m_root.MoveItems(window, area);
    return area.size();
}

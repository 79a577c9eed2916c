/*
 * Paints and hit-tests the rows of a CTreeListView, scrolls it by moving the top row, and keeps
 * its selection. A hidden root item holds the top-level rows. paintEvent and HitItem both walk the
 * expanded items in order from that root, skip every row before m_pTopItem, and stack the rows
 * downward using rowGeometry, so a click maps to the row painted at that spot. ScrollUp and
 * ScrollDown move m_pTopItem to the row before or after it in that same order. SetSelectItem
 * changes the flags through the items' notifications and then posts the registered select message
 * to the parent widget.
 */
#include "gui/controls/TreeListView.h"

#include "platform/winmsg/WindowMessage.h"

#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace {

// True when subtree is item itself or any ancestor of it.
bool isInSubtree(const CTreeListItem *item, const CTreeListItem *subtree)
{
    for (const CTreeListItem *p = item; p; p = p->GetParentItem()) {
        if (p == subtree)
            return true;
    }
    return false;
}

int indexInParent(const CTreeListItem *item)
{
    const CTreeListItem *parent = item->GetParentItem();
    // -1 for an item without a parent; the const_cast is needed only because indexOf takes a
    // non-const pointer.
    return parent ? static_cast<int>(parent->GetSubItems().indexOf(const_cast<CTreeListItem *>(item))) : -1;
}

QColor averageColor(const QColor &a, const QColor &b)
{
    // Channel-wise mean: (204,236,255) and (0,0,0) give (102,118,127). Alpha keeps QColor's
    // default.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

CTreeListView::CTreeListView(QWidget *parent)
    : QWidget(parent)
    , m_crBack(palette().color(QPalette::Dark)) // the system's application-workspace grey
{
    // The root is never drawn, but DrawTree and HitItem descend only into expanded items, so the
    // root must be expanded for the top-level rows to appear.
    m_root.m_bExpand = true;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CTreeListView::~CTreeListView() = default;

CTreeListItem *CTreeListView::InsertItem(CTreeListItem *item, CTreeListItem *where, bool after)
{
    if (!item)
        return nullptr;
    if (!where) {
        m_root.m_subItems.append(item);
        m_root.OnInsertSubItem(item->GetExpandSubItemCont());
        item->m_pParent = &m_root;
    } else {
        CTreeListItem *parent = where->m_pParent;
        const int index = parent ? static_cast<int>(parent->m_subItems.indexOf(where)) : -1;
        if (index < 0)
            return nullptr;
        parent->m_subItems.insert(after ? index + 1 : index, item);
        parent->OnInsertSubItem(item->GetExpandSubItemCont());
        item->m_pParent = parent;
    }
    // The first item inserted becomes the top row, so painting starts at it.
    if (!m_pTopItem)
        m_pTopItem = item;
    return item;
}

CTreeListItem *CTreeListView::RemoveItem(CTreeListItem *item)
{
    if (!item || !item->m_pParent)
        return nullptr;
    CTreeListItem *parent = item->m_pParent;
    const int index = static_cast<int>(parent->m_subItems.indexOf(item));
    if (index < 0)
        return nullptr;

    // The top row moves off the removed branch, so that it never points into
    // items the caller is about to delete.
    if (m_pTopItem && isInSubtree(m_pTopItem, item)) {
        // Removing the second of three siblings makes the third the top row. Removing the last of
        // them picks the previous one. An only child gives way to its parent, or to nullptr at the
        // top level.
        if (index + 1 < parent->GetSubItemCount())
            m_pTopItem = parent->m_subItems.at(index + 1);
        else if (index > 0)
            m_pTopItem = parent->m_subItems.at(index - 1);
        else
            m_pTopItem = parent == &m_root ? nullptr : parent;
    }
    if (m_pSelectItem && isInSubtree(m_pSelectItem, item))
        m_pSelectItem = nullptr;

    parent->m_subItems.removeAt(index);
    parent->OnRemoveSubItem(item->GetExpandSubItemCont());
    item->OnRemoveItem();
    item->m_pParent = nullptr;
    return item;
}

CTreeListItem *CTreeListView::SetSelectItem(CTreeListItem *item)
{
    // Moves only one level up: a top row at level 3 ends up at level 2.
    if (m_pTopItem && m_pTopItem->GetLevel() > 1)
        m_pTopItem = m_pTopItem->m_pParent;
    if (m_pSelectItem)
        m_pSelectItem->OnSelectItem(false);
    if (item) {
        // A group is never selected itself: its first entry is.
        while (!item->m_subItems.isEmpty()) {
            item->SetExpandItem(true);
            item = item->m_subItems.first();
        }
        item->OnSelectItem(true);
    }
    m_pSelectItem = item;
    // Posted even when item is nullptr, so the parent also hears when the selection is cleared.
    hrb::postWindowMessage(parentWidget(), SelectMessageID(), 0, 0);
    if (parentWidget())
        parentWidget()->update();
    update();
    return item;
}

void CTreeListView::SetTopItem(CTreeListItem *item)
{
    m_pTopItem = item;
    update();
}

void CTreeListView::SetGap(int horizontal, int vertical)
{
    m_nGapX = horizontal;
    m_nGapY = vertical;
}

unsigned int CTreeListView::SelectMessageID()
{
    return hrb::registerMessage(QStringLiteral("HRB2_TREELIST_SELECT"));
}

CTreeListView::RowGeometry CTreeListView::rowGeometry(const CTreeListItem *item, int top) const
{
    RowGeometry g;
    const int level = item->GetLevel();
    // Each level indents by half the small-icon width: with the default 16x16 icons, level 1
    // starts at x 0 and level 2 at x 8.
    const int indent = m_sizeSmallIcon.width() > 0 ? m_sizeSmallIcon.width() / 2 : 0;
    TreeRowRect rc { (level - 1) * indent, top, m_rcClient.right() + 1, top };
    const QSize iconSize = level == 1 ? m_sizeIcon : m_sizeSmallIcon;
    g.icon = QRect(QPoint(rc.left + m_nGapX, rc.top + m_nGapY), iconSize);
    const int iconBottom = g.icon.top() + iconSize.height();
    const int fontHeight = fontMetrics().height();
    // Example with a level-1 row at top 0, a 32x32 icon, a vertical gap of 3 and a font 15 high:
    // the icon spans y 3 to 35 and the row bottom is 38. With a font taller than the icon, the
    // bottom is top + font height + 6.
    rc.bottom = fontHeight < iconSize.height() ? iconBottom + m_nGapY : rc.top + fontHeight + 2 * m_nGapY;
    g.row = rc;
    // The caption starts after the icon's right edge measured from the row's
    // own left edge, so below the top level it sits one indentation further in.
    const int iconRight = g.icon.left() + iconSize.width();
    g.caption
        = { rc.left + iconRight + m_nIconGap, rc.top + m_nGapY, rc.right - m_nGapX, rc.bottom - m_nGapY };
    return g;
}

QColor CTreeListView::rowFill(const CTreeListItem *item) const
{
    // A group on the selection path gets a colour halfway between the selection and the background
    // colours.
    if (item->m_bSelectSub)
        return averageColor(m_crSelectBack, m_crBack);
    if (item == m_pSelectItem)
        return m_crSelectBack;
    return m_crBack;
}

void CTreeListView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(m_rcClient, m_crBack);
    // m_nDrawState: 0 until the walk meets the top row, 1 when it does (the next row starts at y
    // 0), 2 while rows are painted, and 3 once a row's top passes the bottom edge, which ends the
    // walk.
    m_nDrawState = 0;
    TreeRowRect rc;
    DrawTree(&painter, rc, &m_root);
}

void CTreeListView::DrawTree(QPainter *painter, TreeRowRect &rc, CTreeListItem *item)
{
    if (m_nDrawState == 3)
        return;
    if (m_nDrawState == 1 || m_nDrawState == 2) {
        if (m_nDrawState == 1) {
            rc.top = 0;
            m_nDrawState = 2;
        }
        rc.left = 0;
        rc.right = m_rcClient.width();
        DrawItem(painter, rc, item);
        rc.top = rc.bottom + 1;
        if (m_rcClient.bottom() + 1 <= rc.top)
            m_nDrawState = 3;
    }
    if (!item->m_bExpand)
        return;
    for (CTreeListItem *child : std::as_const(item->m_subItems)) {
        if (child == m_pTopItem)
            m_nDrawState = 1;
        DrawTree(painter, rc, child);
        if (m_nDrawState == 3)
            return;
    }
}

void CTreeListView::DrawItem(QPainter *painter, TreeRowRect &rc, CTreeListItem *item)
{
    if (!item)
        return;
    const RowGeometry g = rowGeometry(item, rc.top);
    rc = g.row;
    // The fill spans the whole client width whatever the indentation, and stops one pixel above
    // the exclusive bottom.
    const QRect row(QPoint(m_rcClient.left(), rc.top), QPoint(m_rcClient.right(), rc.bottom - 1));

    QColor textColor = m_crText;
    if (item->m_bSelectSub || item == m_pSelectItem) {
        textColor = m_crSelectText;
        painter->fillRect(row, rowFill(item));
    } else {
        // An unselected row is only outlined in the background colour over the fill already
        // painted.
        painter->setPen(m_crBack);
        painter->drawRect(
            QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)).adjusted(0, 0, -1, -1));
    }

    const int level = item->GetLevel();
    const QIcon icon = level > 1 && !item->m_hSmallImage.isNull() ? item->m_hSmallImage : item->m_hImage;
    if (!icon.isNull()) {
        // Small icons get the row's fill painted under them first, so their transparent parts
        // match the row.
        if (level > 1)
            painter->fillRect(g.icon, rowFill(item));
        icon.paint(painter, g.icon);
    }

    painter->setPen(textColor);
    const QRect caption(
        QPoint(g.caption.left, g.caption.top), QPoint(g.caption.right - 1, g.caption.bottom - 1));
    painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item->GetCaption());
}

void CTreeListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // m_rcClient is set only here, and both painting and hit-testing measure against it.
    m_rcClient = rect();
}

CTreeListItem *CTreeListView::HitItem(const QPoint &point) const
{
    // The painting walk with the same geometry, but on past the window's bottom.
    CTreeListItem *hit = nullptr;
    bool started = false;
    int top = 0;
    std::function<bool(const CTreeListItem *)> walk = [&](const CTreeListItem *item) {
        if (!item->m_bExpand)
            return false;
        // started stays true across recursion levels, just like the painting walk's state.
        for (CTreeListItem *child : item->m_subItems) {
            if (child == m_pTopItem)
                started = true;
            if (started) {
                const TreeRowRect r = rowGeometry(child, top).row;
                if (point.x() >= r.left && point.x() < m_rcClient.right() + 1 && point.y() >= r.top
                    && point.y() < r.bottom) {
                    // Rows above the top row are never tested, so a point can only hit a row that
                    // is painted.
                    hit = child;
                    return true;
                }
                top = r.bottom + 1;
            }
            if (walk(child))
                return true;
        }
        return false;
    };
    walk(&m_root);
    return hit;
}

bool CTreeListView::IsScrollUp() const
{
    // Up is possible whenever the top row is not the first top-level row.
    return !m_root.m_subItems.isEmpty() && m_root.m_subItems.first() != m_pTopItem;
}

bool CTreeListView::IsScrollDown() const
{
    // Reports true when some row covers the bottom-right pixel, meaning the last visible row
    // reaches the window's edge.
    return HitItem(QPoint(m_rcClient.right(), m_rcClient.bottom())) != nullptr;
}

CTreeListItem *CTreeListView::ScrollUp()
{
    if (!m_pTopItem)
        return nullptr;
    CTreeListItem *next = nullptr;
    const int index = indexInParent(m_pTopItem);
    if (index > 0) {
        next = m_pTopItem->m_pParent->m_subItems.at(index - 1);
        // The previous sibling's last visible descendant, reached through expanded items, is the
        // row painted just above the top row.
        while (next->m_bExpand && !next->m_subItems.isEmpty())
            next = next->m_subItems.last();
    } else if (m_pTopItem->m_pParent != &m_root) {
        // Without a previous sibling, the parent is the row above; at the top level there is none.
        next = m_pTopItem->m_pParent;
    }
    if (next)
        m_pTopItem = next;
    return next;
}

CTreeListItem *CTreeListView::ScrollDown()
{
    if (!m_pTopItem)
        return nullptr;
    CTreeListItem *next = nullptr;
    // Matches the painting order: the first child of an expanded top row, otherwise the next
    // sibling of the nearest ancestor that has one.
    if (m_pTopItem->m_bExpand && !m_pTopItem->m_subItems.isEmpty()) {
        next = m_pTopItem->m_subItems.first();
    } else {
        for (CTreeListItem *p = m_pTopItem; p && p != &m_root && !next; p = p->m_pParent) {
            const int index = indexInParent(p);
            if (index >= 0 && index + 1 < p->m_pParent->GetSubItemCount())
                next = p->m_pParent->m_subItems.at(index + 1);
        }
    }
    if (next)
        m_pTopItem = next;
    return next;
}

void CTreeListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    CTreeListItem *item = HitItem(event->position().toPoint());
    // A click on the row that is already selected posts no message.
    if (item && item != m_pSelectItem)
        SetSelectItem(item);
}

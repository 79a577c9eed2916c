/*
 * Hosts the genre tree between two scroll arrows, laid out on resize with each arrow as tall as a
 * scroll bar is wide. Genres are addressed by "group$/genre" paths: InsertItem splits a caption
 * into group and child, SetSelectItem walks a path down the tree, and GetSelectItemPath rebuilds
 * one from the selection. Window-message events reaching the view are re-emitted as windowMessage.
 * Each arrow reads its enabled look from the tree when painted, and a press or double click
 * scrolls one row and repaints the arrow, the tree and the view.
 */
#include "gui/controls/GenreListView.h"

#include "platform/winmsg/WindowMessage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

const QString kSeparator = QStringLiteral("$/");

} // namespace

CHrbGenreListView::CHrbGenreListView(QWidget *parent)
    : QWidget(parent)
    , m_cyButton(style()->pixelMetric(QStyle::PM_ScrollBarExtent))
{
    m_treeList = new CTreeListView(this);
    m_btnUp = new CTreeListScrollButton(true, m_treeList, this);
    m_btnDown = new CTreeListScrollButton(false, m_treeList, this);
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the view passes on to the tree.
    setFocusProxy(m_treeList);
}

CHrbGenreListView::~CHrbGenreListView() = default;

bool CHrbGenreListView::InsertItem(CTreeListItem *item)
{
    if (!item)
        return false;
    const QString caption = item->GetCaption();
    const qsizetype sep = caption.indexOf(kSeparator);
    // Without a separator the item itself goes into the tree and is not deleted.
    if (sep < 0)
        return m_treeList->InsertItem(item, nullptr, true) != nullptr;

    // Only the first "$/" splits: "a$/b$/c" files child "b$/c" under group "a".
    const QString groupName = caption.left(sep);
    CTreeListItem *group = nullptr;
    // Only top-level captions are searched for the group.
    for (CTreeListItem *top : m_treeList->GetRootItem().GetSubItems()) {
        if (top->GetCaption() == groupName) {
            group = top;
            break;
        }
    }
    if (!group) {
        // A new group takes the images of the first item filed under it.
        group = new CTreeListItem(groupName, item->GetImage(), item->GetSmallImage());
        m_treeList->InsertItem(group, nullptr, true);
    }
    // After the first child: a group filled a, b, c, d shows a, d, c, b.
    group->InsertAfter(
        0, new CTreeListItem(caption.mid(sep + kSeparator.size()), item->GetImage(), item->GetSmallImage()));
    // The caption and images were copied into a new child, so the caller must not use item
    // afterwards.
    delete item;
    return true;
}

CTreeListItem *CHrbGenreListView::RemoveItem(CTreeListItem *item)
{
    return m_treeList->RemoveItem(item);
}

CTreeListItem *CHrbGenreListView::FindItem(const QString &caption)
{
    return FindItem(caption, &m_treeList->GetRootItem());
}

// Searches depth-first and returns the first match, whether that match is a group or a genre.
CTreeListItem *CHrbGenreListView::FindItem(const QString &caption, CTreeListItem *parent)
{
    if (!parent)
        return nullptr;
    for (CTreeListItem *child : parent->GetSubItems()) {
        if (child->GetCaption() == caption)
            return child;
        if (CTreeListItem *found = FindItem(caption, child))
            return found;
    }
    return nullptr;
}

bool CHrbGenreListView::SetSelectItem(const QString &path, CTreeListItem *parent)
{
    if (!parent)
        parent = &m_treeList->GetRootItem();
    const qsizetype sep = path.indexOf(kSeparator);
    const QString head = sep < 0 ? path : path.left(sep);
    for (CTreeListItem *child : parent->GetSubItems()) {
        if (child->GetCaption() != head)
            continue;
        if (sep < 0)
            return m_treeList->SetSelectItem(child) != nullptr;
        // Only the first child with that caption is followed; a miss beneath it returns false
        // without trying later siblings.
        return SetSelectItem(path.mid(sep + kSeparator.size()), child);
    }
    return false;
}

bool CHrbGenreListView::SetSelectItem(int index)
{
    CTreeListItem *item = GetReferenceFromIndex(&m_treeList->GetRootItem(), index);
    if (!item)
        return false;
    m_treeList->SetSelectItem(item);
    return true;
}

// index is taken by reference and decremented as items are passed, so the caller's variable
// changes; 0 gives the first top-level item.
CTreeListItem *CHrbGenreListView::GetReferenceFromIndex(CTreeListItem *parent, int &index)
{
    if (!parent)
        return nullptr;
    for (CTreeListItem *child : parent->GetSubItems()) {
        if (index == 0)
            return child;
        if (CTreeListItem *found = GetReferenceFromIndex(child, index))
            return found;
        --index;
    }
    return nullptr;
}

QString CHrbGenreListView::GetSelectItem() const
{
    return GetSelectItemPath(m_treeList->GetSelectItem());
}

QString CHrbGenreListView::GetSelectItemPath(const CTreeListItem *item)
{
    if (!item)
        return QString();
    const CTreeListItem *parent = item->GetParentItem();
    // A top-level item's parent is the root, which has no parent, so it yields its caption alone;
    // a genre C under group G yields "G$/C".
    if (!parent || !parent->GetParentItem())
        return item->GetCaption();
    return GetSelectItemPath(parent) + kSeparator + item->GetCaption();
}

void CHrbGenreListView::SetListBackgroundColor(const QColor &color)
{
    m_treeList->SetBackColor(color);
}

void CHrbGenreListView::SetListTextColor(const QColor &color)
{
    m_treeList->SetTextColor(color);
}

void CHrbGenreListView::SetGap(int horizontal, int vertical)
{
    m_treeList->SetGap(horizontal, vertical);
}

void CHrbGenreListView::SetIconGap(int gap)
{
    m_treeList->SetIconGap(gap);
}

bool CHrbGenreListView::event(QEvent *event)
{
    if (event->type() == hrb::WindowMessageEvent::eventType()) {
        const auto *message = static_cast<hrb::WindowMessageEvent *>(event);
        // The event is accepted here and not passed on to QWidget.
        Q_EMIT windowMessage(message->message(), message->wParam(), message->lParam());
        return true;
    }
    return QWidget::event(event);
}

void CHrbGenreListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect rc = rect();
    const int h = m_cyButton;
    m_btnUp->setGeometry(rc.left(), rc.top(), rc.width(), h);
    // E.g. height 300 with 16-pixel buttons puts the tree at 16 with height 268 and the down arrow
    // at 284; qMax keeps the height from going negative.
    m_treeList->setGeometry(rc.left(), rc.top() + h, rc.width(), qMax(0, rc.height() - 2 * h));
    m_btnDown->setGeometry(rc.left(), rc.top() + rc.height() - h, rc.width(), h);
}

void CHrbGenreListView::paintEvent(QPaintEvent *)
{
    // The children cover the view; only the arrows' look is refreshed here.
    m_btnUp->SetArrowEnabled(m_treeList->IsScrollUp());
    m_btnDown->SetArrowEnabled(m_treeList->IsScrollDown());
}

void CHrbGenreListView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_treeList->setFocus();
}

CTreeListScrollButton::CTreeListScrollButton(bool up, CTreeListView *treeList, QWidget *parent)
    : QWidget(parent)
    , m_bUp(up)
    , m_pTreeList(treeList)
{ }

void CTreeListScrollButton::paintEvent(QPaintEvent *)
{
    // The arrow follows the tree at every paint, as the owner's paint did.
    m_bEnable = m_bUp ? m_pTreeList->IsScrollUp() : m_pTreeList->IsScrollDown();

    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(r.adjusted(0, 0, -1, -1));

    const int w = r.width();
    const int h = r.height();
    const int left = r.left();
    const int top = r.top();
    const int bottom = top + h; // exclusive, as a window rectangle's
    const int cx = left + w / 2;
    // The apex sits at the centre, and the base runs h-8 to each side: h 16 gives a base from cx-8
    // to cx+8.
    int x[3] = { cx, cx + (h - 8), cx - (h - 8) };
    // Narrower than 8 pixels, the triangle collapses to a point and draws nothing visible.
    if (w < 8)
        x[0] = x[1] = x[2] = left;
    int y[3];
    if (m_bUp) {
        y[0] = top + 4;
        // For h 16, the up arrow's apex is at top+4 and its base at top+13.
        y[1] = y[2] = bottom - 3;
        if (h < 8)
            y[0] = y[1] = y[2] = top;
    } else {
        y[0] = bottom - 4;
        y[1] = y[2] = top + 4;
        if (h < 8)
            y[0] = y[1] = y[2] = bottom;
    }
    const QPoint triangle[3] = { QPoint(x[0], y[0]), QPoint(x[1], y[1]), QPoint(x[2], y[2]) };
    const QColor color
        = palette().color(m_bEnable ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(triangle, 3, Qt::WindingFill);
}

void CTreeListScrollButton::scroll()
{
    if (m_bUp) {
        if (m_pTreeList->IsScrollUp())
            m_pTreeList->ScrollUp();
    } else if (m_pTreeList->IsScrollDown()) {
        m_pTreeList->ScrollDown();
    }
    // The owner is repainted so that its paintEvent refreshes both arrows' flags.
    if (QWidget *owner = parentWidget())
        owner->update();
    m_pTreeList->update();
    update();
}

void CTreeListScrollButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        scroll();
    // The base still receives the press after the scroll.
    QWidget::mousePressEvent(event);
}

void CTreeListScrollButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a pair arrives as this event alone: it scrolls one
    // row too, and the base must not take it for a further press.
    if (event->button() == Qt::LeftButton)
        scroll();
    event->accept();
}

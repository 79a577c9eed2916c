/*
 * Keeps each tree node's child list, parent link and expand and select flags. Linking goes through
 * insertAt and RemoveAt: the first accepts only an item without a parent, and the second clears
 * the parent link of the child it takes out. RemoveAll uses RemoveAt to unlink each descendant
 * depth-first, then deletes it. Selection and expansion travel upward: OnSelectItem hands off to
 * the parent's OnSelectSubItem, which opens each ancestor and collapses the other children of that
 * ancestor's parent through collapseSiblings.
 */
#include "gui/controls/TreeListItem.h"

CTreeListItem::CTreeListItem(
    const QString &caption, const QIcon &image, const QIcon &smallImage, CTreeListItem *parent)
    : m_strCaption(caption)
    , m_hImage(image)
    , m_hSmallImage(smallImage)
    , m_pParent(parent) // only remembered: the parent does not list this item yet
{ }

CTreeListItem::~CTreeListItem()
{
    RemoveAll();
}

// Counts the parent links up to the root; a child of a top-level row under the view's root gives
// 2.
int CTreeListItem::GetLevel() const
{
    int level = 0;
    for (const CTreeListItem *p = m_pParent; p; p = p->m_pParent)
        ++level;
    return level;
}

void CTreeListItem::SetExpandItem(bool expand)
{
    m_bExpand = expand;
    OnExpandItem(expand);
}

CTreeListItem *CTreeListItem::insertAt(int position, CTreeListItem *item)
{
    // An item already linked elsewhere is refused, so no item is ever listed by two parents.
    if (!item || item->m_pParent)
        return nullptr;
    m_subItems.insert(position, item);
    if (m_pParent)
        m_pParent->OnInsertSubItem(item->GetExpandSubItemCont());
    item->m_pParent = this;
    return item;
}

CTreeListItem *CTreeListItem::InsertAfter(int index, CTreeListItem *item)
{
    const int count = GetSubItemCount();
    // With 3 children, index 1 inserts at position 2; index 5 or -1 appends at position 3.
    return insertAt(index >= 0 && index < count ? index + 1 : count, item);
}

CTreeListItem *CTreeListItem::InsertBefore(int index, CTreeListItem *item)
{
    const int count = GetSubItemCount();
    // With 3 children, index 2 inserts at position 2; index -1 or 3 inserts at position 0.
    return insertAt(index >= 0 && index < count ? index : 0, item);
}

CTreeListItem *CTreeListItem::RemoveAt(int index)
{
    if (index < 0 || index >= GetSubItemCount())
        return nullptr;
    CTreeListItem *child = m_subItems.takeAt(index);
    if (m_pParent)
        m_pParent->OnRemoveSubItem(GetExpandSubItemCont());
    child->OnRemoveItem();
    // Clearing the link lets the child be inserted again, since insertAt refuses parented items.
    child->m_pParent = nullptr;
    return child;
}

CTreeListItem *CTreeListItem::SubItemAt(int index) const
{
    if (index < 0 || index >= GetSubItemCount())
        return nullptr;
    return m_subItems.at(index);
}

void CTreeListItem::RemoveAll()
{
    // Each child is unlinked before its own subtree is emptied and it is deleted, so its
    // destructor's RemoveAll finds nothing left to remove.
    while (!m_subItems.isEmpty()) {
        CTreeListItem *child = RemoveAt(0);
        child->RemoveAll();
        delete child;
    }
}

void CTreeListItem::collapseSiblings()
{
    if (!m_pParent)
        return;
    // A copy: a notification may in principle reorder the parent's children.
    const QList<CTreeListItem *> siblings = m_pParent->m_subItems;
    for (CTreeListItem *sibling : siblings) {
        if (sibling != this)
            sibling->SetExpandItem(false);
    }
}

unsigned int CTreeListItem::OnInsertSubItem(int)
{
    return 0xFFFFFFFFu;
}

unsigned int CTreeListItem::OnRemoveItem()
{
    return 0xFFFFFFFFu;
}

unsigned int CTreeListItem::OnRemoveSubItem(int)
{
    return 0xFFFFFFFFu;
}

unsigned int CTreeListItem::OnSelectItem(bool select)
{
    m_bSelect = select;
    if (!m_pParent)
        return 0;
    // A selected item opens itself and shuts its siblings, then tells its parent, which continues
    // up the chain; a root only records the flag.
    SetExpandItem(true);
    collapseSiblings();
    return m_pParent->OnSelectSubItem(select);
}

unsigned int CTreeListItem::OnSelectSubItem(bool select)
{
    m_bSelectSub = select;
    // Every ancestor on the selection path is opened, so the selected row is reachable by the
    // painting walk.
    if (!m_bExpand)
        SetExpandItem(true);
    if (!m_pParent)
        return 0;
    collapseSiblings();
    return m_pParent->OnSelectSubItem(select);
}

unsigned int CTreeListItem::OnExpandItem(bool expand)
{
    // Set here as well because this virtual can be called directly, without SetExpandItem.
    m_bExpand = expand;
    if (!m_pParent)
        return 0;
    return m_pParent->OnExpandSubItem(expand, GetExpandSubItemCont());
}

unsigned int CTreeListItem::OnExpandSubItem(bool expand, int count)
{
    if (expand)
        m_bExpandSub = true; // never cleared again
    if (!m_pParent)
        return 0;
    if (expand)
        collapseSiblings();
    // Propagation stops at a collapsed ancestor, so expansion hidden inside it does not reach
    // higher levels.
    if (!m_bExpand)
        return 0;
    return m_pParent->OnExpandSubItem(expand, count);
}

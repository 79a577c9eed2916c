#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class CTreeListView;

// A node of the genre tree. An item owns its children and deletes them when
// it goes; it does not unlink itself from its parent, so callers unlink first
// (RemoveAt, or the view's RemoveItem). The notifications keep at most one
// item of each sibling group expanded.
class CTreeListItem
{
public:
    explicit CTreeListItem(const QString &caption = QString(), const QIcon &image = QIcon(),
        const QIcon &smallImage = QIcon(), CTreeListItem *parent = nullptr);
    virtual ~CTreeListItem();

    CTreeListItem(const CTreeListItem &) = delete;
    CTreeListItem &operator=(const CTreeListItem &) = delete;

    QString GetCaption() const { return m_strCaption; }
    void SetCaption(const QString &caption) { m_strCaption = caption; }
    QIcon GetImage() const { return m_hImage; }
    void SetImage(const QIcon &image) { m_hImage = image; }
    QIcon GetSmallImage() const { return m_hSmallImage; }
    void SetSmallImage(const QIcon &image) { m_hSmallImage = image; }

    bool IsExpandItem() const { return m_bExpand; }
    bool IsSelectItem() const { return m_bSelect; }
    bool IsExpandSubItem() const { return m_bExpandSub; }
    bool IsSelectSubItem() const { return m_bSelectSub; }

    // 0 for a root; the view's top-level rows are level 1.
    int GetLevel() const;
    CTreeListItem *GetParentItem() const { return m_pParent; }
    const QList<CTreeListItem *> &GetSubItems() const { return m_subItems; }
    int GetSubItemCount() const { return static_cast<int>(m_subItems.size()); }

    void SetExpandItem(bool expand);

    // Both refuse (nullptr) an item that already has a parent; an index
    // outside the children appends (after) or puts the item first (before).
    CTreeListItem *InsertAfter(int index, CTreeListItem *item);
    CTreeListItem *InsertBefore(int index, CTreeListItem *item);
    // Unlinks and returns the child (not deleted); nullptr for an index that
    // names no child.
    CTreeListItem *RemoveAt(int index);
    CTreeListItem *SubItemAt(int index) const;
    void RemoveAll();
    int GetExpandSubItemCont() const { return 0; }

    // Notifications; the base keeps the expand and select flags consistent.
    virtual unsigned int OnInsertSubItem(int count);
    virtual unsigned int OnRemoveItem();
    virtual unsigned int OnRemoveSubItem(int count);
    virtual unsigned int OnSelectItem(bool select);
    virtual unsigned int OnSelectSubItem(bool select);
    virtual unsigned int OnExpandItem(bool expand);
    virtual unsigned int OnExpandSubItem(bool expand, int count);

private:
    friend class CTreeListView;

    CTreeListItem *insertAt(int position, CTreeListItem *item);
    void collapseSiblings();

    QString m_strCaption;
    QIcon m_hImage;
    QIcon m_hSmallImage;
    bool m_bExpand = false;
    bool m_bExpandSub = false;
    bool m_bSelect = false;
    bool m_bSelectSub = false;
    int m_nReserved = 0;
    CTreeListItem *m_pParent = nullptr;
    QList<CTreeListItem *> m_subItems;
};

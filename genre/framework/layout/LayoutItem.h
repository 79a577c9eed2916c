#pragma once

#include "genre/framework/layout/LayoutInfomation.h"

#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

class QWidget;

// What a layout item keeps of its own: its table entry and what measuring
// found. Copied as it is; the tree links are the item's.
struct HrbLayoutItemValues
{
    struct Line
    {
        int first = 0; // index of the line's first child
        int count = 0;
        int fixedHeight = 0; // the line's height when every item on it is fixed-height, else 0
        bool stretchesHeight = false;
        int height = 0; // tallest item
        int fixedWidth = 0; // sum of the fixed widths
        int stretchCount = 0; // items whose width stretches
    };

    st_Layout_Infomation m_entry {};
    int m_rowHeight = hrb::layout::kDefaultRowHeight;
    QSize m_margin {0, 0};
    QSize m_size {0, 0};
    std::vector<Line> m_lines;
    int m_stretchLineCount = 0; // lines with a stretchable height
};

// One node of a card's layout tree: a control, a spacer, or a group of items
// laid out in lines. Measuring (CalcSize) records per line what placing
// (MoveItems) needs, so a card is measured once per font and placed at every
// resize.
class CHrbLayoutItem : private HrbLayoutItemValues
{
public:
    // Copies the entry (zeros for null, which behaves as a group).
    explicit CHrbLayoutItem(const st_Layout_Infomation *entry = nullptr, CHrbLayoutItem *parent = nullptr);
    // Copies are deep; the copied children belong to the copy.
    CHrbLayoutItem(const CHrbLayoutItem &other);
    CHrbLayoutItem &operator=(const CHrbLayoutItem &other);
    virtual ~CHrbLayoutItem();

    CHrbLayoutItem *AddItem(const st_Layout_Infomation *entry);
    void RemoveAllItems();
    int GetItemCount() const { return int(m_items.size()); }
    CHrbLayoutItem *GetItem(int index) const;
    CHrbLayoutItem *GetParent() const { return m_parent; }
    const st_Layout_Infomation &GetEntry() const { return m_entry; }

    void SetMargin(const QSize &margin, bool recursive);
    void SetRowHeight(int rowHeight, bool recursive);
    QSize GetMargin() const { return m_margin; }
    int GetRowHeight() const { return m_rowHeight; }

    // Controls and spacers by their flags; a group when every child is
    // fixed that way (an empty group is).
    bool IsFixedWidth() const;
    bool IsFixedHeight() const;

    QSize CalcSize();
    QSize GetSize() const { return m_size; }

    // Places the item in area, whose coordinates are parent's. Controls are
    // found among parent's direct children by control ID; nothing is placed
    // in an area smaller than the measured size.
    void MoveItems(QWidget *parent, const QRect &area);

private:
    std::uint32_t Kind() const { return m_entry.dwFlags & LI_KIND_MASK; }
    bool IsLeaf() const { return Kind() == LI_CONTROL || Kind() == LI_SPACER; }
    bool IsRow() const { return Kind() == LI_ROW; }
    QSize MeasureGroup();
    void PlaceControl(QWidget *parent, const QRect &area) const;
    void PlaceChildren(QWidget *parent, const QRect &area);
    int HeightShare(int areaHeight) const;
    int WidthShare(const Line &line, int areaWidth) const;
    void CopyChildrenFrom(const CHrbLayoutItem &other);

    CHrbLayoutItem *m_parent = nullptr;
    // Held through pointers so that an item's address, which its children
    // keep as their parent, stays valid while siblings are added.
    std::vector<std::unique_ptr<CHrbLayoutItem>> m_items;
};

#pragma once

#include "gui/controls/TreeListItem.h"

#include <QColor>
#include <QSize>
#include <QWidget>

// Edges of a row as the painting walk computes them; right and bottom are
// exclusive, so the next row starts at bottom + 1.
struct TreeRowRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// An owner-drawn list of icon rows arranged as a shallow tree: groups with
// large icons, their entries with small icons. No scroll bar of its own: the
// owner scrolls it row by row. Every selection, the user's and the program's,
// posts HRB2_TREELIST_SELECT (0, 0) to the parent widget.
class CTreeListView final : public QWidget
{
public:
    explicit CTreeListView(QWidget *parent = nullptr);
    ~CTreeListView() override;

    // Ownership of item passes to the tree; where == nullptr appends to the
    // top level. nullptr when where is not in the tree. Does not redraw.
    CTreeListItem *InsertItem(CTreeListItem *item, CTreeListItem *where = nullptr, bool after = true);
    // Unlinks item; the caller owns it again. nullptr when it is not linked.
    CTreeListItem *RemoveItem(CTreeListItem *item);

    CTreeListItem *SetSelectItem(CTreeListItem *item);
    CTreeListItem *GetSelectItem() const { return m_pSelectItem; }
    void SetTopItem(CTreeListItem *item);
    CTreeListItem *GetTopItem() const { return m_pTopItem; }
    CTreeListItem *HitItem(const QPoint &point) const;
    CTreeListItem &GetRootItem() { return m_root; }

    bool IsScrollUp() const;
    bool IsScrollDown() const;
    // Callers call these only after IsScrollUp/IsScrollDown said yes; neither redraws.
    CTreeListItem *ScrollUp();
    CTreeListItem *ScrollDown();

    static unsigned int SelectMessageID();

    // The setters do not redraw.
    void SetBackColor(const QColor &color) { m_crBack = color; }
    void SetTextColor(const QColor &color) { m_crText = color; }
    void SetSelectBackColor(const QColor &color) { m_crSelectBack = color; }
    void SetSelectTextColor(const QColor &color) { m_crSelectText = color; }
    QColor GetBackColor() const { return m_crBack; }
    QColor GetTextColor() const { return m_crText; }
    void SetGap(int horizontal, int vertical);
    void SetIconGap(int gap) { m_nIconGap = gap; }

    void DrawTree(QPainter *painter, TreeRowRect &rc, CTreeListItem *item);
    void DrawItem(QPainter *painter, TreeRowRect &rc, CTreeListItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct RowGeometry
    {
        TreeRowRect row; // the item's rectangle, from its indentation
        QRect icon;
        TreeRowRect caption;
    };
    RowGeometry rowGeometry(const CTreeListItem *item, int top) const;
    QColor rowFill(const CTreeListItem *item) const;

    QColor m_crBack;
    QColor m_crText = QColor(255, 255, 255);
    QColor m_crSelectBack = QColor(204, 236, 255);
    QColor m_crSelectText = QColor(0, 0, 0);
    CTreeListItem *m_pTopItem = nullptr;
    CTreeListItem *m_pSelectItem = nullptr;
    int m_nGapY = 3;
    int m_nGapX = 1;
    int m_nIconGap = 1;
    QSize m_sizeIcon = QSize(32, 32);
    QSize m_sizeSmallIcon = QSize(16, 16);
    QRect m_rcClient;
    int m_nDrawState = 0;
    CTreeListItem m_root;
};

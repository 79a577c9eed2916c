#pragma once

#include "genre/framework/layout/LayoutItem.h"

#include <QRect>
#include <QSize>

class QWidget;

// A card's layout: the tree built from the genre's layout table, measured on
// the card's font, and placed in the card at every resize.
class CHrbFormLayout
{
public:
    // Builds the tree from table (which ends with an LI_END entry; null for
    // an empty layout) and measures it. Row height: the window's text height
    // + the system edge + 8, or the default without a window.
    explicit CHrbFormLayout(const st_Layout_Infomation *table, const QWidget *window = nullptr);
    virtual ~CHrbFormLayout();

    // Appends the entries from table on as children of parent, descending
    // into every opened group; returns the entry that ended this level (a
    // closing entry or the end of the table).
    static const st_Layout_Infomation *AddItems(CHrbLayoutItem *parent, const st_Layout_Infomation *table);

    // The window's text height + 4 on every item; measures again.
    void RecalcRowHeight(const QWidget *window);

    // Places the controls in window: its rectangle less the gap on every
    // side, enlarged to the measured size when smaller. Returns the size used
    // (the extent the card scrolls over).
    QSize Arrange(QWidget *window);
    QSize Arrange(QWidget *window, const QSize &clientSize);

    QSize GetSize() const { return m_size; }
    CHrbLayoutItem &GetRoot() { return m_root; }
    const CHrbLayoutItem &GetRoot() const { return m_root; }

private:
    CHrbLayoutItem m_root;
    QSize m_size { 0, 0 };
};

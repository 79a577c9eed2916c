#pragma once

#include "gui/controls/TreeListItem.h"

#include <QStringList>

// The captions of an item's sub-items, in their order.
inline QStringList captions(const CTreeListItem &item)
{
    QStringList out;
    for (const CTreeListItem *child : item.GetSubItems())
        out << child->GetCaption();
    return out;
}

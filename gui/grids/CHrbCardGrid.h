#pragma once

#include "platform/grid/CardGridBase.h"

// The grid the card pages embed to enter lists of lines inside one record
// (golf scores, ceremonial occasions, hospital visits). Its operations are
// those of the card-grid base, in the grid control's units.
class CHrbCardGrid : public hrb::CardGridBase
{
    Q_OBJECT

public:
    explicit CHrbCardGrid(QWidget *parent = nullptr)
        : hrb::CardGridBase(parent)
    { }
};

#pragma once

#include "gui/grids/CGridCtrl.h"

#include "platform/winmsg/Messages.h"

// The owner-drawn grid as a record list: it marks the whole selected row and
// reports every selection to the main window with HRB_GRID_SELECTED, whose
// argument points to {column, row} for the time of the call.
class CHrbGridCtrl : public CGridCtrl
{
    Q_OBJECT

public:
    struct SelectedReport
    {
        int col;
        int row;
    };

    explicit CHrbGridCtrl(QWidget *parent = nullptr);

    static UINT GridSelectedMessageID() { return hrb::registerMessage(QStringLiteral("HRB_GRID_SELECTED")); }
    int OnSelected(int col, int row) override;

private:
    bool m_bFirstSelect = true;
};

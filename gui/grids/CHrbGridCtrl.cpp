#include "gui/grids/CHrbGridCtrl.h"

#include "platform/winmsg/NamedGuard.h"

CHrbGridCtrl::CHrbGridCtrl(QWidget *parent)
    : CGridCtrl(parent)
{ }

int CHrbGridCtrl::OnSelected(int col, int row)
{
    if ((col < 0 || col >= m_nColumns) && (row < 0 || row >= m_nRows))
        return 1;
    SetHorizontalLineSelect(true);
    SetSelectRow(row); // an existing row leaves the selection as it is
    SelectedReport report { col, row };
    auto guard = hrb::NamedGuard::acquire(QStringLiteral("HRB_GRID_SELECTED_MESSAGE_MUTEX"));
    if (!guard)
        return 1; // a report is still being handled
    // The main window is looked up at every report, so that a selection made
    // before it existed does not silence the grid for good.
    m_bFirstSelect = false;
    hrb::MainWindow::sendCommand(GridSelectedMessageID(), reinterpret_cast<hrb::LParam>(&report));
    AdjustSelected();
    return 1;
}

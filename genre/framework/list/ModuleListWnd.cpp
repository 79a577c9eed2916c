#include "genre/framework/list/ModuleListWnd.h"

#include "genre/framework/module/GenreModule.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QTimer>
#include <QVBoxLayout>

CHrbModuleListWnd::CHrbModuleListWnd(CHrbGenreModule *owner, int gridId, QWidget *parent)
    : QWidget(parent)
    , m_owner(owner)
    , m_grid(new CHrbListGrid(this))
{
    // The grid exists from the start (not only from the first show) so that
    // the list can be filled while its tab is hidden.
    hrb::setControlId(m_grid, gridId);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    connect(m_grid, &hrb::FlexGrid::afterSort, this, &CHrbModuleListWnd::OnAfterSort);
    connect(m_grid, &hrb::FlexGrid::dblClick, this, &CHrbModuleListWnd::OnDblClick);
    connect(m_grid, &hrb::FlexGrid::mouseDown, this, &CHrbModuleListWnd::OnMouseDown);
}

CHrbModuleListWnd::~CHrbModuleListWnd() = default;

// The list may be filled while its tab is hidden and the grid not yet laid
// out: the last column was then cut to that small width, and a long memo in
// it made its row taller than the window. Once the window has its real size
// the list is sized for it.
void CHrbModuleListWnd::FitToWindow()
{
    QTimer::singleShot(0, this, [this] {
        if (m_grid->isVisible())
            m_grid->FitToClientWidth();
    });
}

void CHrbModuleListWnd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitToWindow();
}

void CHrbModuleListWnd::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FitToWindow();
}

void CHrbModuleListWnd::OnAfterSort()
{
    if (m_owner)
        m_owner->SaveSortOrder();
}

void CHrbModuleListWnd::OnDblClick()
{
    const int row = m_grid->mouseRow();
    if (m_owner && row > 0 && row < m_grid->rows())
        m_owner->ChangeCardRecord(row - 1);
}

void CHrbModuleListWnd::OnMouseDown()
{
    if (!hrb::MainWindow::window())
        return;
    GridPoint point {m_grid->mouseCol(), m_grid->mouseRow()};
    static const unsigned int message = hrb::registerMessage(QStringLiteral("HRB_GRID_SELECTED"));
    hrb::MainWindow::sendCommand(message, reinterpret_cast<hrb::LParam>(&point));
}

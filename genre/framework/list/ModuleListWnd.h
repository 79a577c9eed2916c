#pragma once

#include "genre/framework/list/ListGrid.h"

#include <QWidget>

class CHrbGenreModule;

// The "一覧表示" tab of a genre: one list grid filling the window. A sort by
// a header click stores the new order through the owner module, a double
// click on a record row shows that record on the card, and a mouse press on
// the grid is reported to the main window as HRB_GRID_SELECTED.
class CHrbModuleListWnd : public QWidget
{
    Q_OBJECT

public:
    CHrbModuleListWnd(CHrbGenreModule *owner, int gridId, QWidget *parent);
    ~CHrbModuleListWnd() override;

    CHrbListGrid *GetGrid() { return m_grid; }

    // The pair whose address HRB_GRID_SELECTED carries.
    struct GridPoint
    {
        int col;
        int row;
    };

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FitToWindow();
    void OnAfterSort();
    void OnDblClick();
    void OnMouseDown();

    CHrbGenreModule *m_owner;
    CHrbListGrid *m_grid;
};

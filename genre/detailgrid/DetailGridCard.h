#pragma once

#include "genre/framework/engine/GenreCard.h"

class CHrbDetailGridDlg;
class QPushButton;

// clang-format off
// The layout lines of the grid under its label, and of 新規 and 削除 under
// the grid, indented by indent.
#define HRB_DETAIL_GRID_LINES(label, labelWidth, grid, indent, add, del) \
    LINE, GROUP, {label, labelWidth, 1, F}, {grid, 100, 5, LI_CONTROL}, CLOSE, CLOSE, \
    LINE, GROUP, {0, indent, 1, SPACER_F}, {add, 150, 1, F}, {del, 150, 1, F}, CLOSE, CLOSE
// clang-format on

// A card with a detail grid and 新規 and 削除 for its rows: the buttons
// follow the grid's focus and editing, Ctrl+N adds a row, Tab and Enter stay
// inside the grid, and Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste a cell
// (a pasted text checked as a typed one).
class CHrbDetailGridCard : public CHrbGenreCard
{
    Q_OBJECT

public:
    using CHrbGenreCard::CHrbGenreCard;

    // The bound fields emptied and the grid with no rows.
    void ClearCard() override;

    CHrbDetailGridDlg *GridDlg() const { return m_GridDlg; }
    // 削除 is enabled when forced, or while the grid has the focus, is not
    // editing and has rows; 新規 while it is not editing.
    void UpdateRowButtons(bool forceDelete);
    // A new row at the bottom (dated today when the rows keep dates),
    // selected.
    void OnAddRow();
    // Asks, then deletes the current row.
    void OnDeleteRow();

protected:
    // Takes the grid (a child of the card's widget) and makes the two
    // buttons under their control IDs.
    void AdoptDetailGrid(CHrbDetailGridDlg *dlg, int dlgId, int addId, int deleteId);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool GridKey(QKeyEvent *event);

    CHrbDetailGridDlg *m_GridDlg = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
};

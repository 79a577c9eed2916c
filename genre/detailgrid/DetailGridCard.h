#pragma once

#include "genre/detailgrid/DetailGridDlg.h"
#include "genre/detailgrid/DetailGridIds.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/rows/CardRows.h"

class QPushButton;

// A card with a detail grid and 新規 and 削除 for its rows: the buttons
// follow the grid's focus and editing, Ctrl+N adds a row, Tab and Enter stay
// inside the grid, and Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste a cell
// (a pasted text checked as a typed one). The main table's controls are the
// card's rows.
class CHrbDetailGridCard : public CHrbRowCard
{
    Q_OBJECT

public:
    using CHrbRowCard::CHrbRowCard;
    ~CHrbDetailGridCard() override;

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
    // The grid's label, the grid (a Dlg on the card's widget, showing the
    // detail fields) and its two buttons, under their control IDs.
    template<class Dlg = CHrbDetailGridDlg>
    void AddDetailGrid(const HrbDetailGridIds &ids, const char *label, std::span<const HrbDetailField> fields)
    {
        AddStatic(ids.label, QString::fromUtf8(label));
        auto *dlg = new Dlg(widget(), ids.grid, fields);
        dlg->InitGrid();
        AdoptDetailGrid(dlg, ids);
    }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AdoptDetailGrid(CHrbDetailGridDlg *dlg, const HrbDetailGridIds &ids);
    bool GridKey(QKeyEvent *event);

    CHrbDetailGridDlg *m_GridDlg = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
};

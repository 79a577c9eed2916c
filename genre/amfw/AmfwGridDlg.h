#pragma once

#include "gui/grids/CHrbCardGrid.h"

#include <QWidget>

#include <functional>

// The gift grid of the ceremonial-occasions card: one row per person given
// to or received from, with the two amounts, under a caption row.
class CHrbAmfwGridDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CHrbAmfwGridDlg(QWidget *parent = nullptr);
    ~CHrbAmfwGridDlg() override;

    CHrbCardGrid *GetGrid() { return m_Grid; }

    // Empties the grid and sets its three columns under the caption row.
    void InitGiftGrid();
    void FitWidths();
    void FitHeights();
    void MoveToNextCell();
    void MoveToPrevCell();
    // Tab and Shift+Tab between the cells.
    void MoveByTab(bool forward);
    // Commits an open cell editor (its text is checked as typed).
    void EndCellEdit();
    void SkipNextEdit() { m_bSkipEdit = true; }
    bool IsEditing() const { return m_bEditing; }
    int DataRows() const { return m_Grid->rows() - 1; }

    // A cell text put by code (paste, cut, clear): the card counts as
    // changed.
    void SetCellByUser(int row, int col, const QString &text);

    // Whether the card's 削除 is enabled (Delete then asks for the row).
    std::function<bool()> deleteEnabled;

Q_SIGNALS:
    // Editing began or ended (the card's row buttons follow).
    void editStateChanged();
    // Delete was pressed while the card's 削除 is enabled.
    void deleteRequested();

private:
    void OnKeyDown(int *key, Qt::KeyboardModifiers modifiers);
    void OnBeforeEdit(int row, int col, bool *cancel);
    void OnSetupEditWindow(int row, int col, QWidget *editor);
    void OnKeyDownEdit(int row, int col, int *key, Qt::KeyboardModifiers modifiers);
    void OnValidateEdit(int row, int col, bool *cancel);
    void OnAfterEdit(int row, int col);
    void ShowCheckMessage(const QString &text);

    CHrbCardGrid *m_Grid = nullptr;
    QString m_strRejected;
    bool m_bMoving = false;
    bool m_bEditing = false;
    bool m_bSkipEdit = false;
    // Whether the last edit ended by Enter.
    bool m_endEnter = false;
};

#pragma once

#include "gui/grids/CHrbCardGrid.h"

#include <QWidget>

#include <functional>

class CEraDate;

// The score grid of the golf card: one row per game under a caption row.
// Each data row owns a date object (its notation and day) kept as the cell
// data of its date cell; 合計 and 平均 are computed, never edited.
class CHrbGolfGridDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CHrbGolfGridDlg(QWidget *parent = nullptr);
    ~CHrbGolfGridDlg() override;

    CHrbCardGrid *GetGrid() { return m_Grid; }

    // Empties the grid and sets its nine columns under the caption row.
    void InitScoreGrid();
    void RecalcTotals();
    void FitWidths();
    void FitHeights();
    void MoveToNextCell();
    void MoveToPrevCell();
    // Tab and Shift+Tab between the cells (the computed ones skipped).
    void MoveByTab(bool forward);
    // Commits an open cell editor (its text is checked as typed).
    void EndCellEdit();
    void SkipNextEdit() { m_bSkipEdit = true; }
    bool IsEditing() const { return m_bEditing; }

    // The date object of a data row (nullptr when it has none).
    CEraDate *RowDate(int row) const;
    // Gives the row its own copy of date.
    void SetRowDate(int row, const CEraDate &date);
    void ClearRowDates();
    void DeleteScoreRow(int row);
    int DataRows() const { return m_Grid->rows() - 1; }

    // A cell text put by code (paste, cut, clear): the date column's date
    // object follows, the totals are computed again and the card counts as
    // changed.
    void SetCellByUser(int row, int col, const QString &text);

Q_SIGNALS:
    // Editing began or ended (the card's row buttons follow).
    void editStateChanged();
    // Delete was pressed while the card's 削除 is enabled.
    void deleteRequested();

private:
    void OnKeyDown(int *key, Qt::KeyboardModifiers modifiers);
    void OnBeforeEdit(int row, int col, bool *cancel);
    void OnSetupEditWindow(int row, int col, QWidget *editor, bool combo);
    void OnKeyDownEdit(int row, int col, int *key, Qt::KeyboardModifiers modifiers);
    void OnValidateEdit(int row, int col, bool *cancel);
    void OnAfterEdit(int row, int col);
    void OnRowColChange();
    void OnCellButtonClick(int row, int col);
    void ShowCheckMessage(const QString &text);

    CHrbCardGrid *m_Grid = nullptr;
    QString m_strRejected;
    bool m_bMoving = false;
    bool m_bEditing = false;
    bool m_bSkipEdit = false;
    bool m_bForward = true;
    bool m_bCalendarOpen = false;
    // The key that ended the last edit: 0, Qt::Key_Return or Qt::Key_Tab.
    int m_endKey = 0;
    bool m_endShift = false;

public:
    // Whether the card's 削除 is enabled (Delete then asks for the row).
    std::function<bool()> deleteEnabled;
};

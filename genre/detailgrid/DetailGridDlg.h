#pragma once

#include "genre/detailgrid/DetailFields.h"
#include "gui/grids/CHrbCardGrid.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <span>

class CEraDate;

// The detail grid of a card: one row per detail (a game, a visit, a gift)
// under a caption row. Tab and Enter move through the cells, also out of an
// open cell editor; a cell's text is checked as it is typed. With a date
// column, each data row owns a date object (its notation and day) kept as
// the cell data of its date cell. The grid's columns, their checks and
// which column is the date, breaks lines or stretches come from the detail
// table's fields.
class CHrbDetailGridDlg : public QWidget
{
    Q_OBJECT

public:
    // Without a stretched field the last column takes the width the others
    // leave. InitGrid follows the construction.
    CHrbDetailGridDlg(QWidget *parent, int gridId, std::span<const HrbDetailField> fields);
    ~CHrbDetailGridDlg() override;

    CHrbCardGrid *GetGrid() { return m_Grid; }
    int ColumnCount() const { return m_columnCount; }
    int DateColumn() const { return m_dateColumn; }

    // Empties the grid and sets its columns under the caption row.
    void InitGrid();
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
    void DeleteRow(int row);
    int DataRows() const { return m_Grid->rows() - 1; }

    // A cell text put by code (paste, cut, clear): the date column's date
    // object follows, the computed cells and the sizes follow and the card
    // counts as changed.
    void SetCellByUser(int row, int col, const QString &text);

    // The check of a typed or pasted cell text: on success normalized holds
    // what the cell keeps, on failure message what the user is shown.
    bool CheckCellText(int col, const QString &text, QString &message, QString &normalized) const;
    // Columns the grid computes: never edited, skipped by the cursor keys.
    bool IsComputed(int col) const;
    // Fills the computed columns from the others.
    virtual void RecalcComputed() { }

    // Whether the card's 削除 is enabled (Delete then asks for the row).
    std::function<bool()> deleteEnabled;

Q_SIGNALS:
    // Editing began or ended (the card's row buttons follow).
    void editStateChanged();
    // Delete was pressed while the card's 削除 is enabled.
    void deleteRequested();

protected:
    // After the captions are set, before the widths are fitted.
    virtual void SetUpColumns() { }

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void MoveCell(bool forward);
    void OnKeyDown(int *key, Qt::KeyboardModifiers modifiers);
    void OnBeforeEdit(int row, int col, bool *cancel);
    void OnSetupEditWindow(int row, int col, QWidget *editor, bool combo);
    void OnKeyDownEdit(int row, int col, int *key, Qt::KeyboardModifiers modifiers);
    void OnValidateEdit(int row, int col, bool *cancel);
    void OnAfterEdit(int row, int col);
    void OnRowColChange();
    void OnCellButtonClick(int row, int col);
    void ShowCheckMessage(const QString &text);
    void SetDateFromText(int row, const QString &text);
    // Only text columns open the input method: dates and numbers are typed
    // in single-byte characters.
    bool OpensInputMethod(int col) const;
    // A cell editor just opened on a cell's own text: an amount is edited
    // without its thousands separators.
    void PrepareEditor(int row, int col);

    const std::span<const HrbDetailField> m_fields;
    const int m_columnCount;
    const int m_dateColumn;
    const int m_stretchColumn;
    // The column whose text may break lines (Ctrl or Alt with Enter).
    const int m_multiLineColumn;
    CHrbCardGrid *m_Grid = nullptr;
    bool m_bMoving = false;
    bool m_bEditing = false;
    bool m_bSkipEdit = false;
    bool m_bForward = true;
    bool m_bCalendarOpen = false;
    // The key that ended the last edit: 0, Qt::Key_Return or Qt::Key_Tab.
    int m_endKey = 0;
    bool m_endShift = false;
};

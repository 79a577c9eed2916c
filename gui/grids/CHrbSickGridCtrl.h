#pragma once

#include "gui/grids/CGridCtrl.h"

#include "platform/datetime/DateTime.h"

#include <QDateEdit>

class CHrbSickGridCtrl;

// The date picker the date grid opens over a cell of its date column. It
// commits when the focus leaves it (not to its own calendar) or with Enter,
// and cancels with Escape.
class CGridDateEdit final : public QDateEdit
{
    Q_OBJECT

public:
    static constexpr int EditorId = 101;
    CGridDateEdit(
        CHrbSickGridCtrl *grid, const QRect &rect, QString &cellText, const QFont &font, int col, int row);
    void EndEdit(bool bCommit);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    CHrbSickGridCtrl *m_grid;
    int m_nColumn;
    int m_nRow;
    bool m_ended = false;
};

// A date read from a cell text. A text holding "(" is cut before it and
// trimmed (a date followed by a weekday in parentheses reads as the date),
// and the cut text is written back. Invalid for an empty or unreadable text.
hrb::DateTime TextToDate(QString &text);

// A dated list in three columns under a title row: column 0 a date edited
// with a date picker, column 1 a one-line text of at most 50 bytes, column 2
// a memo of at most 2048 bytes (bytes in CP932). Rows are appended, copied
// and pasted whole or by cell ("FamilyGrid", "FamilyCell") and deleted after
// a question.
class CHrbSickGridCtrl : public CGridCtrl
{
    Q_OBJECT

public:
    static constexpr int EditorId = 101;
    static constexpr int TextLimit = 50;
    static constexpr int MemoLimit = 2048;

    explicit CHrbSickGridCtrl(QWidget *parent = nullptr);
    ~CHrbSickGridCtrl() override;

    int SetSelectCell(int col, int row) override;
    int SetSelectColumn(int col) override;
    int SetSelectRow(int row) override;
    bool EditCell(int col, int row, const QKeyEvent *startKey = nullptr) override;
    bool EndEditCell(bool bCommit) override;
    void AutoAllAdjust() override;
    // The row sized as AutoAllAdjust sizes it, the column from its plain
    // text widths plus 4; the scroll bars are not recomputed.
    void AutoAdjust(int col, int row) override;

    void InsertGrid();
    void CopyGrid();
    void PastGrid(bool bCell);
    void DeleteGrid();
    void CopyCell();
    static bool IsDateFormat(QString &text) { return TextToDate(text).isValid(); }

    CGridDateEdit *dateEdit() const { return m_pDateEdit; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    int editorId() const override { return EditorId; }
    // Rows as high as their lines, without padding; an empty date column
    // as wide as a date.
    int cellHeight(const st_GridCtrlCell &cell) const override;
    int rowPadding() const override { return 0; }
    int cellWidth(const QFontMetrics &fm, int col, const st_GridCtrlCell &cell) const override;
    // 0 stored; 1 a column-1 text over 50 bytes; 2 a column-2 text over 2048
    // bytes (nothing stored).
    int cellEdited(const NOTIFYCELL &cell) override;

private:
    friend class CGridDateEdit;
    bool hasDataRowSelected() const { return m_nSelectRow >= 1 && m_nSelectRow < m_nRows; }
    void dateEditGone(CGridDateEdit *edit);

    QPointer<CGridDateEdit> m_pDateEdit;
};

#pragma once

#include <QPlainTextEdit>

class CGridCtrl;
using UINT = unsigned int;

// The edit box a grid places over a cell. It commits with Enter or when the
// focus leaves it, cancels with Escape, hands the text to the grid's
// NotifyProc and deletes itself when the edit ends. A refused text (the date
// grid's length limits) stays in the editor for correction.
class CGridEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    // startKey, when given, is the key that started the edit: the editor
    // opens empty and takes it as its first input.
    CGridEdit(CGridCtrl *pParent, const QRect &rect, UINT nID, const QString &strInit, int col, int row,
        const QKeyEvent *startKey, bool bMultiLine, UINT nLimit);

    void EditEnd(bool bCommit);
    void AdjustRect();
    bool isEditing() const { return m_bEditing; }

    UINT GridChangeMessageID() const { return m_nGridChangeID; }
    UINT GridErrorMessageID() const { return m_nGridErrorID; }
    UINT MemoErrorMessageID() const { return m_nMemoErrorID; }
    UINT MemoErrorSetMessageID() const { return m_nMemoErrorSetID; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    CGridCtrl *m_grid;
    bool m_bMultiLine;
    UINT m_nID;
    int m_nRow;
    int m_nColumn;
    bool m_bEditing = false;
    QRect m_rcCell;
    bool m_bReturnDown = false;
    bool m_bError = false;
    bool m_ending = false;
    UINT m_nGridChangeID = 0;
    UINT m_nGridErrorID = 0;
    UINT m_nMemoErrorID = 0;
    UINT m_nMemoErrorSetID = 0;
};

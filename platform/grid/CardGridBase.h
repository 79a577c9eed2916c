#pragma once

#include "platform/grid/FlexGrid.h"

#include <QSet>

namespace hrb {

// The card-grid operations over the grid control, in the control's own units:
// rows and columns from 0 with the fixed ones first, sizes in twips, colours
// as 0x00BBGGRR values. Results are the original's TRUE/FALSE.
//
// Shared by the control library's card grid and the grid library's grid,
// which offer the same operations.
class CardGridBase : public FlexGrid
{
    Q_OBJECT

public:
    explicit CardGridBase(QWidget *parent = nullptr);

    void InitializeGrid();
    // notify receives HRB2_BEGIN_EDIT_GRID and HRB2_END_EDIT_GRID as window
    // commands; keep may take the focus without clearing isFocused().
    void SetParentParent(QWidget *notify, QWidget *keep);
    bool isFocused() const { return m_bFocused; }

    bool SetCellText(int row, int col, const QString &text, int align = -1, const char *format = nullptr);
    bool GetCellText(int row, int col, QString &text) const;
    bool SetTitleText(int col, const QString &text, int align);
    // The cell's data value; 0 when it holds none. Wide enough for a pointer.
    qintptr GetData(int row, int col) const { return cellData(row, col); }
    void SetData(int row, int col, qintptr value) { setCellData(row, col, value); }
    bool SetCell(long setting, long row1, long col1, long row2, long col2, qint64 value);
    void SetCell(long setting, long row, long col, qint64 value);
    void SetCell(long setting, long row, long col, const QString &value);

    void InsertItem() { addItem(QString()); }
    void InsertItem(const QString &text) { addItem(text); }
    void DelItem() { removeItem(row()); }
    void DelItem(int row) { removeItem(row); }
    void RemoveAll() { Clear(0, 0); }
    bool Clear(long where, long what);

    bool SelectRow(int row);
    bool SelectCell(int row, int col);
    bool SortAscending(int row, int col);
    bool SortDescending(int row, int col);
    int GetSelectLine() const;
    void NoEdit();
    quint32 GetFixBkColor(int col);
    void SetFixBkColor(int col, quint32 color);

    virtual bool inNonFixedCell() const { return inNonFixedCell(row(), col()); }
    bool inNonFixedCell(int row, int col) const;
    bool isRowSelected() const;
    bool isEmptyBottomRow() const;
    void AddBottomRow();
    void DeleteBottomRow();

    void AutoSize(long col1, long col2, bool equal, long extra)
    {
        autoSize(int(col1), int(col2), equal, int(extra));
    }
    void AutoSizeAll(int col);
    void ExtendCol(int col);
    int GetColWidthTotal(int col1, int col2) const;
    void AddCellWidthButton(int col, int px);
    void FitRowHeight(int row);

    int TwipsToPixelX(int twips) const { return twipsToPixel(twips, logicalDpiX()); }
    int TwipsToPixelY(int twips) const { return twipsToPixel(twips, logicalDpiY()); }
    int PixelToTwipsX(int px) const { return pixelToTwips(px, logicalDpiX()); }
    int PixelToTwipsY(int px) const { return pixelToTwips(px, logicalDpiY()); }
    // 1440 / dpi first, both divisions whole numbers, as the original.
    static int twipsToPixel(int twips, int dpi) { return twips / (1440 / std::max(1, dpi)); }
    static int pixelToTwips(int px, int dpi) { return (1440 / std::max(1, dpi)) * px; }

    static int GetCountOfCR(const QString &text) { return int(text.count(u'\n')); }
    static int GetCountOfLine(const QString &text) { return text.isEmpty() ? 0 : GetCountOfCR(text) + 1; }
    static QString GetTextFromClipboard();
    bool SetTextToClipboard(const QString &text);

    // Whether a key that should start cell editing is down, judged from the
    // keys this grid has seen pressed and not yet released.
    bool isNonSpecialKeyDown() const;
    // The same rule for one set of keys (Qt key codes) and the modifiers.
    static bool isNonSpecialKeyDown(const QSet<int> &keysDown, Qt::KeyboardModifiers modifiers);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    int clientWidthTwips() const;
    int clientHeightTwips() const;

private:
    QPointer<QWidget> m_hFocusKeepWnd;
    bool m_bFocused = false;
    QPointer<QWidget> m_pNotifyWnd;
    QSet<int> m_keysDown;
};

} // namespace hrb

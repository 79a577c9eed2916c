#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QFontMetrics;
class QScrollBar;
class CGridEdit;

using UINT = unsigned int;

// One cell: its text, the text-drawing flags, the attribute bits and the
// character limit handed to the editor when the length-limited bit is set.
struct st_GridCtrlCell
{
    QString strText;
    UINT nFormat = 0x20;
    UINT nAttribute = 3;
    UINT nLimit = 0;
};

struct st_GridCtrlColumn
{
    UINT nReserved = 0; // kept with the column, not interpreted
    UINT nWidth = 50; // pixels
};

// A committed edit: the text and where it goes.
struct NOTIFYCELL
{
    QString strText;
    int nColumn = 0;
    int nRow = 0;
};

// The control library's own spreadsheet-like grid: text cells with fixed
// leading rows and columns, scrolling by whole rows and columns, three
// button-like frame styles and in-place editing. Cells are addressed
// (column, row) from 0. Int results: 0 done, 1 refused or nothing to do,
// 2 out of memory, 3 an index outside the grid, 4 a scrolled-away cell.
class CGridCtrl : public QWidget
{
    Q_OBJECT

public:
    // Text-drawing flags of st_GridCtrlCell::nFormat.
    static constexpr UINT DtLeft = 0x00, DtCenter = 0x01, DtRight = 0x02, DtVCenter = 0x04, DtBottom = 0x08,
                          DtWordBreak = 0x10, DtSingleLine = 0x20;
    // Attribute bits of st_GridCtrlCell::nAttribute.
    static constexpr UINT AttrReadOnly = 0x0001, AttrSelectable = 0x0002, AttrFrameMask = 0x0070,
                          AttrFlat = 0x0010, AttrRaised = 0x0020, AttrDoubleRaised = 0x0040,
                          AttrLengthLimited = 0x1000, AttrOutside = 0x8000;
    static constexpr int EditorId = 100;

    explicit CGridCtrl(QWidget *parent = nullptr);
    ~CGridCtrl() override;

    virtual int OnClearSelected() { return 1; }
    virtual int OnSelected(int col, int row);
    virtual void InitInstance();
    virtual void ExitInstance();
    int AdjustHeight();

    int InsertRow(int index, int count);
    int RemoveRow(int row);
    int InsertColumn(int index, int count, const st_GridCtrlColumn *pColumn = nullptr);
    int RemoveColumn(int col);
    int RemoveAll();
    int SetHeight(int row, UINT height);
    int SetWidth(int col, UINT width);
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetFixedColumns() const { return m_nFixedColumns; }
    int GetFixedRows() const { return m_nFixedRows; }
    int GetStartColumn() const { return m_nStartColumn; }
    int GetStartRow() const { return m_nStartRow; }
    int GetSelectColumn() const { return m_nSelectColumn; }
    int GetSelectRow() const { return m_nSelectRow; }
    int GetDefaultHeight() const { return m_nDefaultHeight; }

    // The caller guarantees that the position exists.
    st_GridCtrlCell &Cell(int col, int row) { return m_rows[std::size_t(row)][std::size_t(col)]; }
    bool SetCellText(int col, int row, const QString &text);
    UINT GetFormat(int col, int row) const;
    UINT GetAttribute(int col, int row) const;
    int SetFormatCell(int col, int row, UINT format);
    int SetAttributeCell(int col, int row, UINT attribute);
    int SetFormatRange(int col1, int row1, int col2, int row2, UINT value);
    int SetAttributeRange(int col1, int row1, int col2, int row2, UINT value);
    int SetLimitRange(int col1, int row1, int col2, int row2, UINT value);

    int GetCellRect(int col, int row, QRect &rect) const;
    QPoint GetPtInCell(QPoint point) const;

    virtual int SetSelectCell(int col, int row);
    virtual int SetSelectColumn(int col);
    virtual int SetSelectRow(int row);
    virtual int SetSelectOffset(int dx, int dy);
    void ClearSelected();
    void SetVerticalLineSelect(bool on) { m_bVerticalLineSelect = on; }
    void SetHorizontalLineSelect(bool on) { m_bHorizontalLineSelect = on; }

    int SetStartColumn(int col);
    int SetStartRow(int row);
    int SetStartOffset(int dx, int dy);
    int SetFixedColumns(int n);
    int SetFixedRows(int n);
    virtual int AdjustSelected();
    int AdjustScrollBar();
    virtual void AutoAllAdjust();
    virtual void AutoAdjust(int col, int row);

    virtual bool EditCell(int col, int row, const QKeyEvent *startKey = nullptr);
    virtual bool EndEditCell(bool bCommit);
    // Takes an editor's committed text. 0 accepts it; a grid with limits
    // may refuse it (see the date grid).
    int NotifyProc(UINT nID, NOTIFYCELL *pCell);

    UINT GridChangeMessageID() const { return m_nGridChangeID; }
    UINT GridErrorMessageID() const { return m_nGridErrorID; }
    UINT MemoErrorMessageID() const { return m_nMemoErrorID; }
    UINT MemoErrorSetMessageID() const { return m_nMemoErrorSetID; }

    const QFont &gridFont() const { return m_font; }
    // The open editor, nullptr when none.
    QWidget *editor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

    virtual void DrawItem(QPainter &painter, int col, int row, const QRect &rect);
    bool inGrid(int col, int row) const { return col >= 0 && col < m_nColumns && row >= 0 && row < m_nRows; }
    // Keys the grid itself receives; an open editor's keys never start
    // another edit.
    bool keyIsForGrid() const;
    void notifyParent(UINT message);
    // Whether col,row is the selected cell an edit may start on; rect then
    // holds its rectangle.
    bool beginEdit(int col, int row, QRect &rect);
    // Opens the grid's text editor over a cell, taking at most limit bytes.
    void openTextEditor(int col, int row, const QRect &rect, const QKeyEvent *startKey, UINT limit);
    // Stores an editor's committed text and tells the parent; the columns
    // are fitted again when fit.
    void storeEditedText(const NOTIFYCELL &cell, bool fit);
    // What AutoAllAdjust fits rows and columns to: the height of a cell's
    // text, added to below it in each row; the width a cell asks of its
    // column.
    virtual int cellHeight(const st_GridCtrlCell &cell) const;
    virtual int rowPadding() const { return 6; }
    virtual int cellWidth(const QFontMetrics &fm, int col, const st_GridCtrlCell &cell) const;
    // AutoAdjust's sizing: the row as AutoAllAdjust sizes one, the column
    // from its cells' plain line widths (one pixel more for a right-aligned
    // one-line cell when rightPixel) plus 4. The scroll bars are left alone.
    void fitRowAndColumn(int col, int row, bool rightPixel);
    // A row's height as AutoAllAdjust fits it.
    UINT fittedHeight(int row);
    // The widest line of a text, or the whole of a single-line one.
    static int textExtent(const QFontMetrics &fm, const QString &text, bool singleLine);
    // The id the grid's own editors notify with; NotifyProc ignores others.
    virtual int editorId() const { return EditorId; }
    // A text the grid's own editor committed; the result is NotifyProc's.
    virtual int cellEdited(const NOTIFYCELL &cell);
    void moveFocusInParent(bool backwards);
    int clientHeight() const;
    int clientWidth() const;
    void setStartRaw(int col, int row);

    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nFixedColumns = 0;
    int m_nFixedRows = 0;
    int m_nSelectColumn = -1;
    int m_nSelectRow = -1;
    int m_nStartColumn = 0;
    int m_nStartRow = 0;
    int m_nMaxStartColumn = 0;
    int m_nMaxStartRow = 0;
    QColor m_crGridBack;
    QColor m_crCellBack;
    QColor m_crGridLine;
    QColor m_crFace;
    QColor m_crFaceLight;
    QColor m_crFaceShadow;
    std::vector<std::vector<st_GridCtrlCell>> m_rows;
    std::vector<st_GridCtrlColumn> m_columns;
    st_GridCtrlCell m_cellDefault;
    st_GridCtrlColumn m_columnDefault;
    int m_nDefaultHeight = 0;
    std::vector<UINT> m_heights;
    QRect m_rcClient;
    bool m_bDoubleBuffer = true;
    bool m_bVerticalLineSelect = false;
    bool m_bHorizontalLineSelect = false;
    bool m_bCellSelect = true;
    bool m_bFocus = false;
    QFont m_font;
    UINT m_nGridChangeID = 0;
    UINT m_nGridErrorID = 0;
    UINT m_nMemoErrorID = 0;
    UINT m_nMemoErrorSetID = 0;
    QScrollBar *m_vBar = nullptr;
    QScrollBar *m_hBar = nullptr;
    bool m_scrolling = false;
};

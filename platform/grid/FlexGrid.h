#pragma once

#include <QColor>
#include <QFont>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QVariant>

#include <memory>

class QAbstractButton;
class QListWidget;

namespace hrb {

class GridModel;
class GridDelegate;
class GridHeader;

// A color as the grid's callers pass it in a number: 0x00BBGGRR.
inline quint32 toColorRef(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

// The system's grid control: rows and columns counted from 0 with the fixed
// (title) rows and columns first, as the callers of the original control count
// them. Fixed rows become the column header and fixed columns the row header,
// so they never scroll. Cells live in one model of plain values (no widget or
// item object per cell); sizes and positions are in twips where the callers
// expect twips.
//
// Events arrive as signals. Arguments passed by pointer are the by-reference
// arguments of the original events: a handler may change them (a cancel flag,
// a key code set to 0 to swallow the key). Connect them directly, not queued.
class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    // Cell settings of cell() and setCell().
    enum CellSetting {
        CellText = 0,
        CellAlignment = 2,
        CellPictureAlignment = 4,
        CellChecked = 5, // 0 none, 1 checked, 2 unchecked
        CellBackColor = 6,
        CellForeColor = 7,
        CellData = 20, // a value that travels with its cell through a sort
        CellLeft = 22, // read only, twips
        CellTop = 23,
        CellWidth = 24,
        CellHeight = 25,
    };
    // Alignment codes: 0..8 left/centre/right x top/centre/bottom, 9 general
    // (numbers right, texts left).
    enum {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignCenterCenter = 4,
        AlignRightCenter = 7,
        AlignGeneral = 9
    };
    // Sort codes of setSort().
    enum {
        SortNone = 0,
        SortGenericAscending = 1,
        SortGenericDescending = 2,
        SortNumericAscending = 3,
        SortNumericDescending = 4,
        SortStringNoCaseAscending = 5,
        SortStringNoCaseDescending = 6,
        SortStringAscending = 7,
        SortStringDescending = 8
    };

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // Layout.
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const;
    void setFixedRows(int rows);
    int fixedCols() const;
    void setFixedCols(int cols);
    int colWidth(int col) const; // twips
    void setColWidth(int col, int twips);
    int rowHeight(int row) const; // twips
    void setRowHeight(int row, int twips);
    int colAlignment(int col) const;
    void setColAlignment(int col, int align);
    // Numeric texts of the column's data cells are shown through the format
    // ("###", "#,###"; see formatCellText); textMatrix keeps them as set.
    QString colFormat(int col) const;
    void setColFormat(int col, const QString &format);
    int fixedAlignment(int col) const;
    void setFixedAlignment(int col, int align);
    // Moves a column with its cells and settings to another position.
    void setColPosition(int col, int position);
    // "|a|b" offers a list that still accepts typing, "a|b" one to choose
    // from only: the current cell's arrow, F4 or Alt+Down in the editor
    // opens it. "..." puts a button into the column's current cell
    // (cellButtonClick).
    QString colComboList(int col) const;
    void setColComboList(int col, const QString &list);
    bool extendLastCol() const;
    void setExtendLastCol(bool on);
    bool isWordWrap() const { return wordWrap(); }
    void setGridWordWrap(bool on);
    int fontSize() const;
    void setFontSize(int points);
    int scrollBars() const { return m_scrollBars; }
    void setScrollBars(int bars); // 0 none, 1 horizontal, 2 vertical, 3 both
    int allowUserResizing() const { return m_allowUserResizing; }
    void setAllowUserResizing(int mode); // 0 none, 1 columns, 2 rows, 3 both
    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor &color);

    // Text and data.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    void setTextMatrix(int row, int col, QString &&text);
    QString text() const { return textMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }
    QVariant cell(int setting, int row1, int col1, int row2 = -1, int col2 = -1) const;
    void setCell(int setting, int row1, int col1, int row2, int col2, const QVariant &value);
    qintptr cellData(int row, int col) const;
    void setCellData(int row, int col, qintptr value);
    QColor cellBackColor() const;
    void setCellBackColor(const QColor &color);
    void setCellFont(int row, int col, const QFont &font);
    // Cells shown as one over the rectangle (non-fixed cells only).
    void mergeCells(int row1, int col1, int row2, int col2);

    // Current cell and selection.
    int row() const { return m_row; }
    void setRow(int row);
    int col() const { return m_col; }
    void setCol(int col);
    int rowSel() const { return m_rowSel; }
    int colSel() const { return m_colSel; }
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }
    void select(int row, int col, int row2 = -1, int col2 = -1);
    void getSelection(int *row1, int *col1, int *row2, int *col2) const;
    bool isSelected(int row) const;
    void setIsSelected(int row, bool selected);
    int selectedRows() const;
    int selectedRow(int index) const;
    int gridSelectionMode() const { return m_selectionMode; }
    void setGridSelectionMode(int mode); // 0 free, 1 whole rows, 2 whole columns
    bool allowSelection() const { return m_allowSelection; }
    void setAllowSelection(bool on);
    int highLight() const { return m_highLight; }
    void setHighLight(int mode); // 0 never, 1 always, 2 with the focus
    QColor backColorSel() const { return m_backColorSel; }
    void setBackColorSel(const QColor &color);
    void showCell(int row, int col);

    // Editing and drawing.
    int editable() const { return m_editable; }
    void setEditable(int mode); // 0 no, 1 keyboard, 2 keyboard and mouse
    int ownerDraw() const { return m_ownerDraw; }
    void setOwnerDraw(int mode);
    int ellipsis() const { return m_ellipsis; }
    void setEllipsis(int mode); // 0 none, 1 at the end, 2 in the middle
    int picturesOver() const { return m_picturesOver; }
    void setPicturesOver(int on) { m_picturesOver = on; }
    int redraw() const { return m_redraw; }
    void setRedraw(int mode);
    void editCell();
    // The open cell editor, nullptr when none.
    QPlainTextEdit *editWindow() const { return m_editor; }
    // Line breaks of the editor text read and write as CR LF, like the cells.
    QString editText() const;
    void setEditText(const QString &text);
    int editSelStart() const;
    void setEditSelStart(int start);
    int editSelLength() const;
    void setEditSelLength(int length);
    QString editSelText() const;

    // Contents.
    // Appends (or inserts at position) a row; tabs separate the cell texts.
    void addItem(const QString &text, int position = -1);
    void removeItem(int row);
    // where: 0 everywhere, 1 fixed, 2 scrollable, 3 selection;
    // what: 0 everything, 1 formatting, 2 data.
    void clear(int where = 0, int what = 0);
    int sort() const { return 0; }
    void setSort(int order);
    int explorerBar() const { return m_explorerBar; }
    void setExplorerBar(int mode); // 5 sorts by a header click and shows the mark
    int autoSizeMode() const { return m_autoSizeMode; }
    void setAutoSizeMode(int mode) { m_autoSizeMode = mode; } // 0 widths, 1 heights
    bool autoSizeMouse() const { return m_autoSizeMouse; }
    void setAutoSizeMouse(bool on) { m_autoSizeMouse = on; }
    void autoSize(int col1, int col2, bool equal = false, int extraTwips = 0);

    // Units.
    int twipsPerPixelX() const;
    int twipsPerPixelY() const;

    GridModel *gridModel() const { return m_model; }

Q_SIGNALS:
    void afterSort(int col, int order);
    void click();
    void dblClick();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void keyDown(int *key, Qt::KeyboardModifiers modifiers);
    void keyPress(int *character);
    void rowColChange();
    void selChange();
    void beforeEdit(int row, int col, bool *cancel);
    void setupEditWindow(int row, int col, QWidget *editor, bool isCombo);
    void keyDownEdit(int row, int col, int *key, Qt::KeyboardModifiers modifiers);
    void keyPressEdit(int row, int col, int *character);
    void changeEdit();
    void validateEdit(int row, int col, bool *cancel);
    void afterEdit(int row, int col);
    void cellButtonClick(int row, int col);
    // Owner drawing: after the grid drew the cell; rect in viewport pixels
    // (header pixels for fixed cells).
    void drawCell(QPainter *painter, int row, int col, const QRect &rect, bool *done);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class GridDelegate;
    friend class GridHeader;

    QModelIndex viewIndex(int row, int col) const;
    int gridRowOf(const QModelIndex &index) const;
    int gridColOf(const QModelIndex &index) const;
    void updateMouseCell(const QPoint &viewportPos);
    void applyHeaders();
    template<typename Text> void storeText(int row, int col, Text &&text);
    bool measuresOnStore();
    // Forgets the widths the cells keep when the font is not the one they
    // were measured in.
    void useAdvanceFont();
    void paintCorner();
    void applyTriggers();
    void applySelectionBehaviour();
    void sortRows(int col, int order);
    void onHeaderClicked(int section);
    // Editing, called by the delegate.
    void editorOpened(QWidget *editor, const QModelIndex &index);
    bool finishEdit(bool commit);
    bool editorKey(QKeyEvent *event);
    // Opens the open editor's combo list; false when its column has none.
    bool showDropList();
    QRect cellButtonRect(const QModelIndex &index) const;
    // Wrapped row heights: measured exactly for the rows on screen (and for
    // any row whose height is asked for); the others keep an estimate from
    // their texts' widths until they come into view.
    int measureRowHeight(int row, int col1, int col2) const;
    void measureRow(int viewRow) const;
    void measureVisibleRows() const;

    GridModel *m_model = nullptr;
    GridDelegate *m_delegate = nullptr;
    GridHeader *m_hHeader = nullptr;
    GridHeader *m_vHeader = nullptr;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_selectionMode = 0;
    bool m_allowSelection = true;
    int m_highLight = 1;
    QColor m_backColorSel;
    QColor m_gridColor;
    int m_editable = 0;
    int m_ownerDraw = 0;
    int m_ellipsis = 0;
    int m_picturesOver = 0;
    int m_redraw = 1;
    int m_explorerBar = 0;
    int m_autoSizeMode = 0;
    bool m_autoSizeMouse = true;
    int m_scrollBars = 3;
    int m_allowUserResizing = 0;
    int m_lastSortCol = -1;
    int m_lastSortOrder = 0;
    QPointer<QAbstractButton> m_corner;
    QPointer<QPlainTextEdit> m_editor;
    QPointer<QListWidget> m_dropList;
    QPersistentModelIndex m_editIndex;
    bool m_finishing = false;
    // While removeItem runs: told when the view moves the current cell.
    bool *m_removalMovedCurrent = nullptr;
    bool m_editRefused = false;
    // Per view row: its height is an estimate still to be measured over the
    // columns of the last height pass.
    mutable std::vector<char> m_heightPending;
    int m_heightCol1 = 0;
    int m_heightCol2 = -1;
    mutable bool m_measuring = false;
    QFont m_advanceFont;
    // Whether the shared widths table is one for this grid's font, asked for
    // m_storeFont and the table numbered m_storeTable: a text written then is
    // measured at once, while it is at hand.
    QFont m_storeFont;
    quint64 m_storeTable = 0;
    bool m_storeMeasures = false;
};

} // namespace hrb

// The name the callers of the original control know this grid by.
using CVSFlexGrid = hrb::FlexGrid;

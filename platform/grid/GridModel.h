#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace hrb {

// Settings a cell rarely has; kept apart so that a plain cell stays small.
struct GridCellStyle
{
    int alignment = -1; // -1: the column's
    int pictureAlignment = 0;
    int checked = 0; // 0 no check box, 1 checked, 2 unchecked
    QColor back;
    QColor fore;
    std::optional<QFont> font;
};

struct GridCell
{
    QString text;
    qintptr data = 0;
    std::unique_ptr<GridCellStyle> style;
    // Width of the shown text in the grid's font, kept for sizing: -1 not
    // measured, -2 more than one line. Whoever changes the text resets it.
    int advance = -1;

    void setText(const QString &value)
    {
        text = value;
        advance = -1;
    }
    void setText(QString &&value)
    {
        text = std::move(value);
        advance = -1;
    }

    GridCellStyle &ensureStyle()
    {
        if (!style)
            style = std::make_unique<GridCellStyle>();
        return *style;
    }
};

struct GridColumn
{
    int alignment = 9;
    int fixedAlignment = -1; // -1: as the column
    QString format;
    QString comboList;
};

// All cells of the grid, fixed ones included, addressed as the grid's callers
// count (row 0 is the first fixed row). Qt sees only the non-fixed part as
// its rows and columns; the fixed part is served as header data.
class GridModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit GridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int rows() const { return int(m_cells.size()); }
    int cols() const { return m_cols; }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setRows(int rows);
    void setCols(int cols);
    void setFixedRows(int rows);
    void setFixedCols(int cols);
    void insertGridRow(int position, const QStringList &texts);
    void appendGridRows(int count);
    void removeGridRow(int row);
    void moveColumn(int col, int position);

    bool inRange(int row, int col) const { return row >= 0 && row < rows() && col >= 0 && col < m_cols; }
    const GridCell *cellAt(int row, int col) const
    {
        return inRange(row, col) ? &m_cells[row][col] : nullptr;
    }
    GridCell *cellAt(int row, int col) { return inRange(row, col) ? &m_cells[row][col] : nullptr; }
    // The text a cell shows: a data cell's numeric text through its
    // column's format, any other as stored.
    QString shownText(int row, int col) const;
    // Whether shownText is the cell's text as stored.
    bool showsAsStored(int row, int col) const
    {
        return row < m_fixedRows || col < m_fixedCols || m_columns[col].format.isEmpty();
    }
    GridColumn &column(int col) { return m_columns[col]; }
    const GridColumn &column(int col) const { return m_columns[col]; }
    // Tells the view that cells of the rectangle changed (grid coordinates).
    void cellsChanged(int row1, int col1, int row2, int col2);
    void headersChanged();
    // While held, changed cells are only gathered; release tells the view
    // once about the rectangle that covers them (a list filled cell by cell
    // would announce each of its cells).
    void holdChanges();
    void releaseChanges();

    void setEditable(bool editable) { m_editable = editable; }
    void setGridFont(const QFont &font) { m_font = font; }

    // Stable sort of the non-fixed rows by one column; each row takes its
    // cells, settings and data values along. Returns the old row index of
    // each new position (grid coordinates).
    std::vector<int> sortRows(int col, int order);

    // Qt::Alignment for a code 0..9 and a text (9 decides by the text).
    static Qt::Alignment alignmentFor(int code, const QString &text);

private:
    int alignmentCode(int row, int col) const;

    std::vector<std::vector<GridCell>> m_cells;
    std::vector<GridColumn> m_columns;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    bool m_editable = false;
    QFont m_font;
    bool m_holding = false;
    int m_heldRow1 = 0, m_heldCol1 = 0, m_heldRow2 = -1, m_heldCol2 = -1; // none while row2 < 0
};

} // namespace hrb

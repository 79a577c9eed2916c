/*
 * Holds every cell of the grid, fixed ones included, and serves it to Qt views as a table whose
 * rows and columns begin after the fixed ones. Coordinates are shifted by m_fixedRows and
 * m_fixedCols on the way in and out, and fixed cells reach the view through headerData. Structural
 * edits prepare their memory before signalling, and they reset the whole model when the fixed part
 * is touched. Changes can be gathered between holdChanges and releaseChanges, and sortRows
 * reorders data rows while carrying persistent indexes along.
 */
#include "platform/grid/GridModel.h"

#include "platform/grid/GridFormat.h"

#include <QBrush>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace hrb {

namespace {

// The number a cell's text reads as. Amounts reach the lists grouped
// ("10,000") and signed. A short unit behind the number ("円", "%", "歳") is
// kept in mind only when sorting, so that "3丁目" still aligns as a text.
std::optional<double> numberOf(const QString &text, bool unitAllowed = false)
{
    // Group 1 is the sign and group 2 the integer digits, either correctly grouped or plain. Group
    // 3 is a point with its decimals. Group 4 is a unit of one to four characters whose first is
    // not a digit, blank, point, comma or sign; "-1,200.5円" reads as -1200.5 when units are
    // allowed.
    static const QRegularExpression number(QStringLiteral(
        "^\\s*([+-]?)(\\d{1,3}(?:,\\d{3})+|\\d+)?(\\.\\d*)?\\s*([^\\d\\s.,+-][^\\d\\s]{0,3})?$"));
    const QRegularExpressionMatch match = number.match(text);
    // Without integer digits the decimal part needs at least one digit, so ".5" passes while "."
    // and an empty text do not.
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) <= 1)
        || (!unitAllowed && match.capturedLength(4) > 0))
        return std::nullopt;
    QString digits = match.captured(1) + match.captured(2) + match.captured(3);
    digits.remove(u',');
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    return std::nullopt;
}

// A cell's place in a sort: its number when it reads as one, read once per
// row rather than at every comparison.
struct SortKey
{
    std::optional<double> number;
    // Points into m_cells, so a key is valid only until the rows are moved.
    const QString *text;
};

int compareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Generic order: numbers before texts and by value, texts without case.
int genericCompare(const SortKey &a, const SortKey &b)
{
    if (a.number && b.number)
        return compareNumbers(*a.number, *b.number);
    if (a.number.has_value() != b.number.has_value())
        return a.number ? -1 : 1;
    return a.text->compare(*b.text, Qt::CaseInsensitive);
}

} // namespace

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, rows() - m_fixedRows);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_cols - m_fixedCols);
}

Qt::Alignment GridModel::alignmentFor(int code, const QString &text)
{
    // Codes outside 0..8, the column default 9 among them, align by content: numeric texts right,
    // others left, both centred vertically.
    if (code < 0 || code > 8)
        return Qt::AlignVCenter | (numberOf(text) ? Qt::AlignRight : Qt::AlignLeft);
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The horizontal part is code / 3 and the vertical part code % 3, so code 5 gives AlignHCenter
    // | AlignBottom.
    return horizontal[code / 3] | vertical[code % 3];
}

QString GridModel::shownText(int row, int col) const
{
    const GridCell *cell = cellAt(row, col);
    if (!cell)
        return {};
    return showsAsStored(row, col) ? cell->text : formatCellText(cell->text, m_columns[col].format);
}

int GridModel::alignmentCode(int row, int col) const
{
    // Expects row and col in range. A cell's own alignment wins, then the column's fixed alignment
    // for any fixed cell, then the column's alignment.
    const GridCell &cell = m_cells[row][col];
    if (cell.style && cell.style->alignment >= 0)
        return cell.style->alignment;
    const GridColumn &column = m_columns[col];
    if ((row < m_fixedRows || col < m_fixedCols) && column.fixedAlignment >= 0)
        return column.fixedAlignment;
    return column.alignment;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row() + m_fixedRows;
    const int col = index.column() + m_fixedCols;
    const GridCell *cell = cellAt(row, col);
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Only data cells reach here, so this equals shownText: with an empty format,
        // formatCellText returns the stored text.
        return formatCellText(cell->text, m_columns[col].format);
    case Qt::EditRole:
        return cell->text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentFor(alignmentCode(row, col), cell->text));
    case Qt::BackgroundRole:
        if (cell->style && cell->style->back.isValid())
            return QBrush(cell->style->back);
        return {};
    case Qt::ForegroundRole:
        if (cell->style && cell->style->fore.isValid())
            return QBrush(cell->style->fore);
        return {};
    case Qt::FontRole:
        if (cell->style && cell->style->font)
            return *cell->style->font;
        return {};
    case Qt::CheckStateRole:
        // A checked value of 0 means the cell has no check box, so the role gives nothing and the
        // view draws none.
        if (cell->style && cell->style->checked)
            return cell->style->checked == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = index.row() + m_fixedRows;
    const int col = index.column() + m_fixedCols;
    GridCell *cell = cellAt(row, col);
    if (!cell)
        return false;
    if (role == Qt::EditRole) {
        cell->setText(value.toString());
    } else if (role == Qt::CheckStateRole) {
        // Any state other than Checked, partially checked included, is stored as unchecked; a cell
        // without a check box gains one here.
        cell->ensureStyle().checked = value.toInt() == Qt::Checked ? 1 : 2;
    } else {
        return false;
    }
    Q_EMIT dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable) {
        flags |= Qt::ItemIsEditable;
        const GridCell *cell = cellAt(index.row() + m_fixedRows, index.column() + m_fixedCols);
        if (cell && cell->style && cell->style->checked)
            flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The header of a column shows its fixed rows; a row's its fixed columns.
    const bool horizontal = orientation == Qt::Horizontal;
    const int fixedCount = horizontal ? m_fixedRows : m_fixedCols;
    // section counts view columns or rows; adding the other fixed count gives the grid column or
    // row that the header belongs to.
    const int other = section + (horizontal ? m_fixedCols : m_fixedRows);
    if (fixedCount == 0)
        return {};
    auto cellOf = [&](int i) -> const GridCell * { return horizontal ? cellAt(i, other) : cellAt(other, i); };
    switch (role) {
    case Qt::DisplayRole: {
        QStringList parts;
        for (int i = 0; i < fixedCount; ++i) {
            if (const GridCell *cell = cellOf(i))
                parts.append(cell->text);
        }
        // Each fixed row gives one line, so with two fixed rows holding "Name" and "Kana" the
        // column header reads "Name\nKana".
        return parts.join(u'\n');
    }
    case Qt::TextAlignmentRole: {
        // fixedCount is above zero here, so grid row or column 0 exists; the empty text makes code
        // 9 align left.
        const int code = horizontal ? alignmentCode(0, other) : alignmentCode(other, 0);
        return QVariant::fromValue(alignmentFor(code, QString()));
    }
    case Qt::BackgroundRole: {
        const GridCell *cell = cellOf(0);
        if (cell && cell->style && cell->style->back.isValid())
            return QBrush(cell->style->back);
        return {};
    }
    case Qt::ForegroundRole: {
        const GridCell *cell = cellOf(0);
        if (cell && cell->style && cell->style->fore.isValid())
            return QBrush(cell->style->fore);
        return {};
    }
    default:
        return {};
    }
}

void GridModel::setRows(int newRows)
{
    newRows = std::max(0, newRows);
    if (newRows == rows())
        return;
    // The new rows are made before anything changes: when memory runs out
    // the grid stays as it was, whole, and the view is never left reset.
    std::vector<std::vector<GridCell>> added;
    const auto old = m_cells.size();
    // Each new row gets m_cols empty cells. The outer vector is reserved too, so the move below
    // cannot reallocate.
    if (std::size_t(newRows) > old) {
        added.reserve(std::size_t(newRows) - old);
        for (std::size_t r = old; r < std::size_t(newRows); ++r)
            added.emplace_back(std::size_t(m_cols));
        m_cells.reserve(std::size_t(newRows));
    }
    beginResetModel();
    // Shrinking drops the trailing rows; growing keeps them all and then appends the prepared
    // ones.
    m_cells.resize(std::min(old, std::size_t(newRows)));
    std::move(added.begin(), added.end(), std::back_inserter(m_cells));
    m_fixedRows = std::min(m_fixedRows, newRows);
    endResetModel();
}

void GridModel::setCols(int newCols)
{
    newCols = std::max(0, newCols);
    if (newCols == m_cols)
        return;
    // Made aside first, as the rows above; nothing moves until all the
    // memory is there.
    std::vector<std::vector<GridCell>> cells(m_cells.size());
    for (auto &row : cells)
        row.reserve(std::size_t(newCols));
    std::vector<GridColumn> columns = m_columns;
    columns.resize(std::size_t(newCols));
    // Each new row was reserved at newCols, so neither the pushes nor the resize reallocate;
    // surplus cells are dropped and missing ones are default-constructed.
    for (std::size_t r = 0; r < m_cells.size(); ++r) {
        for (int c = 0; c < newCols && c < m_cols; ++c)
            cells[r].push_back(std::move(m_cells[r][std::size_t(c)]));
        cells[r].resize(std::size_t(newCols));
    }
    beginResetModel();
    m_cells = std::move(cells);
    m_columns = std::move(columns);
    m_cols = newCols;
    m_fixedCols = std::min(m_fixedCols, newCols);
    endResetModel();
}

void GridModel::setFixedRows(int fixed)
{
    // Any change of the fixed count moves cells between the headers and the body, so the whole
    // model resets.
    fixed = std::clamp(fixed, 0, rows());
    if (fixed == m_fixedRows)
        return;
    beginResetModel();
    m_fixedRows = fixed;
    endResetModel();
}

void GridModel::setFixedCols(int fixed)
{
    fixed = std::clamp(fixed, 0, m_cols);
    if (fixed == m_fixedCols)
        return;
    beginResetModel();
    m_fixedCols = fixed;
    endResetModel();
}

void GridModel::insertGridRow(int position, const QStringList &texts)
{
    // A position outside 0..rows() appends. Texts beyond the column count are ignored, and missing
    // ones leave cells empty.
    position = (position < 0 || position > rows()) ? rows() : position;
    std::vector<GridCell> cells(static_cast<std::size_t>(m_cols));
    for (int c = 0; c < m_cols && c < texts.size(); ++c)
        cells[std::size_t(c)].text = texts[c];
    // Room first, so that the insert below cannot fail half-way.
    if (m_cells.size() == m_cells.capacity())
        m_cells.reserve(m_cells.size() + m_cells.size() / 2 + 1);
    // The fixed count stays the same, so the last fixed row slides into the body and the headers
    // change. With one fixed row, inserting at 0 makes the new row the header and the old header
    // view row 0.
    if (position < m_fixedRows) {
        beginResetModel();
        m_cells.insert(m_cells.begin() + position, std::move(cells));
        endResetModel();
        return;
    }
    const int viewRow = position - m_fixedRows;
    beginInsertRows(QModelIndex(), viewRow, viewRow);
    m_cells.insert(m_cells.begin() + position, std::move(cells));
    endInsertRows();
}

void GridModel::appendGridRows(int count)
{
    if (count <= 0)
        return;
    std::vector<std::vector<GridCell>> added;
    added.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        added.emplace_back(static_cast<std::size_t>(m_cols));
    if (m_cells.capacity() < m_cells.size() + added.size())
        m_cells.reserve(std::max(m_cells.size() + added.size(), m_cells.size() + m_cells.size() / 2));
    const int first = rows() - m_fixedRows;
    beginInsertRows(QModelIndex(), first, first + count - 1);
    std::move(added.begin(), added.end(), std::back_inserter(m_cells));
    endInsertRows();
}

void GridModel::removeGridRow(int row)
{
    if (row < 0 || row >= rows())
        return;
    // Removing a fixed row pulls the first data row into the headers, hence the reset. The fixed
    // count drops only when fewer rows remain: with two fixed rows out of two, removing row 0
    // leaves one row and one fixed row.
    if (row < m_fixedRows) {
        beginResetModel();
        m_cells.erase(m_cells.begin() + row);
        m_fixedRows = std::min(m_fixedRows, rows());
        endResetModel();
        return;
    }
    const int viewRow = row - m_fixedRows;
    beginRemoveRows(QModelIndex(), viewRow, viewRow);
    m_cells.erase(m_cells.begin() + row);
    endRemoveRows();
}

void GridModel::moveColumn(int col, int position)
{
    if (col < 0 || col >= m_cols || position < 0 || position >= m_cols || col == position)
        return;
    beginResetModel();
    // position is the index after removal, so moving column 0 to 2 in A B C D gives B C A D.
    auto move = [&](auto &vec) {
        auto item = std::move(vec[std::size_t(col)]);
        vec.erase(vec.begin() + col);
        vec.insert(vec.begin() + position, std::move(item));
    };
    for (auto &row : m_cells)
        move(row);
    move(m_columns);
    endResetModel();
}

void GridModel::holdChanges()
{
    // Holds are not counted: one release ends any number of them.
    m_holding = true;
}

void GridModel::releaseChanges()
{
    if (!m_holding)
        return;
    m_holding = false;
    // The gathered rectangle is clipped to the grid's current size and cleared. m_holding is
    // already false, so cellsChanged announces the rectangle instead of gathering it again.
    const int row2 = std::min(m_heldRow2, rows() - 1);
    const int col2 = std::min(m_heldCol2, m_cols - 1);
    m_heldRow2 = m_heldCol2 = -1;
    if (row2 >= m_heldRow1 && col2 >= m_heldCol1)
        cellsChanged(m_heldRow1, m_heldCol1, row2, col2);
}

void GridModel::cellsChanged(int row1, int col1, int row2, int col2)
{
    if (m_holding) {
        // The first range is taken as it is, and later ones widen it: (2,1)-(2,1) followed by
        // (5,0)-(5,3) gives (2,0)-(5,3).
        const bool first = m_heldRow2 < 0;
        m_heldRow1 = first ? row1 : std::min(m_heldRow1, row1);
        m_heldCol1 = first ? col1 : std::min(m_heldCol1, col1);
        m_heldRow2 = first ? row2 : std::max(m_heldRow2, row2);
        m_heldCol2 = first ? col2 : std::max(m_heldCol2, col2);
        return;
    }
    // Fixed rows are the column header and fixed columns the row header:
    // only the sections the range covers change (announcing all of them at
    // every row number written made filling a list quadratic).
    if (row1 < m_fixedRows && col2 >= m_fixedCols) {
        // Only the data columns within the range have header sections, and the end is clipped to
        // the last column.
        const int first = std::max(col1, m_fixedCols) - m_fixedCols;
        const int last = std::min(col2, m_cols - 1) - m_fixedCols;
        if (last >= first)
            Q_EMIT headerDataChanged(Qt::Horizontal, first, last);
    }
    if (col1 < m_fixedCols && row2 >= m_fixedRows) {
        const int first = std::max(row1, m_fixedRows) - m_fixedRows;
        const int last = std::min(row2, rows() - 1) - m_fixedRows;
        if (last >= first)
            Q_EMIT headerDataChanged(Qt::Vertical, first, last);
    }
    // The body part is shifted to view coordinates, with its start clipped to the first data cell.
    // With one fixed row and one fixed column, (0,0)-(3,2) gives view cells (0,0)-(2,1) next to
    // horizontal headers 0..1 and vertical headers 0..2.
    const int r1 = std::max(row1, m_fixedRows) - m_fixedRows;
    const int c1 = std::max(col1, m_fixedCols) - m_fixedCols;
    const int r2 = row2 - m_fixedRows;
    const int c2 = col2 - m_fixedCols;
    if (r2 >= r1 && c2 >= c1 && r2 >= 0 && c2 >= 0)
        Q_EMIT dataChanged(index(r1, c1), index(r2, c2));
}

void GridModel::headersChanged()
{
    // Announces every header section in both orientations, for changes not tied to a range.
    if (m_cols > m_fixedCols)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - m_fixedCols - 1);
    if (rows() > m_fixedRows)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rows() - m_fixedRows - 1);
}

std::vector<int> GridModel::sortRows(int col, int order)
{
    std::vector<int> order_(m_cells.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = int(i);
    // Orders run from 1 to 8, odd ascending and even descending: 1-2 generic, 3-4 numeric, 5-6
    // text ignoring case, 7-8 text with case. Bad arguments or fewer than two data rows return the
    // identity and change nothing.
    if (col < 0 || col >= m_cols || order < 1 || order > 8 || rows() - m_fixedRows < 2)
        return order_;

    const bool descending = order % 2 == 0;
    std::vector<SortKey> keys(m_cells.size());
    for (std::size_t r = std::size_t(m_fixedRows); r < m_cells.size(); ++r) {
        const QString &text = m_cells[r][std::size_t(col)].text;
        // Numbers, units allowed, are read only for orders 1-4. In orders 3-4, a text that is not
        // a number counts as 0.
        keys[r] = {order <= 4 ? numberOf(text, true) : std::nullopt, &text};
    }
    auto compare = [&](const SortKey &a, const SortKey &b) {
        switch (order) {
        case 3:
        case 4:
            return compareNumbers(a.number.value_or(0.0), b.number.value_or(0.0));
        case 5:
        case 6:
            return a.text->compare(*b.text, Qt::CaseInsensitive);
        case 7:
        case 8:
            return a.text->compare(*b.text, Qt::CaseSensitive);
        default:
            return genericCompare(a, b);
        }
    };
    std::stable_sort(order_.begin() + m_fixedRows, order_.end(), [&](int a, int b) {
        const int result = compare(keys[std::size_t(a)], keys[std::size_t(b)]);
        // Descending tests result > 0 instead of reversing the sort, so equal keys keep their
        // original order in both directions.
        return descending ? result > 0 : result < 0;
    });

    // The memory first: the view is told of nothing a failure would undo.
    std::vector<std::vector<GridCell>> sorted;
    sorted.reserve(m_cells.size());
    std::vector<int> newPosition(order_.size());
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    for (int from : order_)
        sorted.push_back(std::move(m_cells[std::size_t(from)]));
    m_cells = std::move(sorted);

    // Persistent indexes (current cell, selection, an open editor) follow
    // their rows.
    for (std::size_t to = 0; to < order_.size(); ++to)
        newPosition[std::size_t(order_[to])] = int(to);
    // newPosition inverts the permutation. With one fixed row and order_ [0,3,1,2], grid row 3
    // goes to position 1, so a persistent index on view row 2 moves to view row 0.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &idx : before) {
        const int to = newPosition[std::size_t(idx.row() + m_fixedRows)] - m_fixedRows;
        after.append(index(to, idx.column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return order_;
}

} // namespace hrb

/*
 * Builds the grid control on a QTableView over GridModel. Grid coordinates count the fixed rows
 * and columns first, while the view shows only the data area, with the fixed row as the horizontal
 * header and the fixed column as the vertical one. Every call therefore converts through
 * viewIndex, gridRowOf and gridColOf, and sizes go in and out in twips at 1440 / DPI per pixel.
 * Edits open a GridEditor through GridDelegate, its keys reach editorKey, and finishEdit is the
 * one path that closes it. Widths come from a shared per-character table and cached cell advances;
 * row heights are estimated in bulk and measured exactly as rows come into view.
 */
#include "platform/grid/FlexGrid.h"

#include "platform/grid/GridModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace hrb {

namespace {

// A QColor passes as it is. Anything else is read as 0x00BBGGRR: 0x0000FF00 gives red 0, green 255
// and blue 0, and the top byte is ignored.
QColor colorFrom(const QVariant &value)
{
    if (value.canConvert<QColor>() && value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>();
    // A COLORREF: 0x00BBGGRR.
    const quint32 ref = quint32(value.toLongLong());
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// Cells keep CR LF line breaks like the texts the data file holds; the editor
// works with LF.
QString toEditorText(QString text)
{
    // For example, "a\r\nb" becomes "a\nb"; a lone CR stays as it is.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString fromEditorText(QString text)
{
    // For example, "a\nb" becomes "a\r\nb".
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

// Widths per UTF-16 unit in the font last measured, -1 where not known yet;
// one table shared by every grid (the user-interface thread's only). Each
// table made for another font has a number of its own.
struct AdvanceTable
{
    // The key of the font the widths were measured in; autoSize starts a new table when the grid's
    // font key differs.
    QString font;
    // One entry for each of the 65536 UTF-16 units, so a character indexes the table directly.
    std::vector<int> widths;
    // Raised each time the table is made anew, so a grid can tell from measuresOnStore that its
    // cached decision is stale.
    quint64 number = 0;
};

AdvanceTable &advanceTable()
{
    // A function-local static: made once and shared by every grid.
    static AdvanceTable table;
    return table;
}

// A text's single-line width from the table: -2 when it has a line break,
// -1 when one of its characters has not been measured yet.
int knownAdvance(QStringView text, const std::vector<int> &widths)
{
    // Only reads the table and measures nothing, so it needs no font metrics. For example, widths
    // 7 and 8 give "ab" a width of 15. widths must hold all 65536 entries, as autoSize makes it.
    int width = 0;
    for (const QChar ch : text) {
        if (ch == u'\n')
            return -2;
        const int known = widths[ch.unicode()];
        if (known < 0)
            return -1;
        width += known;
    }
    return width;
}

// Position in the CR LF text for a position in the editor's LF text.
int toCrLfPosition(const QString &lfText, int position)
{
    // For example, in "a\nb", LF position 3 becomes 3 + 1 = 4 in "a\r\nb". Positions outside the
    // text are clamped first.
    position = std::clamp(position, 0, int(lfText.size()));
    return position + int(lfText.left(position).count(u'\n'));
}

int fromCrLfPosition(const QString &lfText, int crLfPosition)
{
    // Walks the text, counting each LF as two CR LF units. In "a\nb", CR LF position 2, which lies
    // between the CR and the LF, maps to 2, just after the break. A position past the end gives
    // the text's length.
    int crlf = 0;
    for (int i = 0; i < lfText.size(); ++i) {
        if (crlf >= crLfPosition)
            return i;
        crlf += lfText[i] == u'\n' ? 2 : 1;
    }
    return int(lfText.size());
}

// A combo list's choices: "|a|b" (typing allowed) or "a|b" (choose only);
// "..." is the cell button, not a list.
bool isComboList(const QString &list)
{
    // An empty list means a plain cell, and exactly "..." means a cell button that opens no list.
    return !list.isEmpty() && list != QStringLiteral("...");
}

QStringList comboItems(const QString &list)
{
    // "|a|b" and "a|b" both give the items a and b.
    return (list.startsWith(u'|') ? list.mid(1) : list).split(u'|');
}

} // namespace

// The cell editor; a combo-list column's editor has a drop button on its
// right that opens the list of choices.
class GridEditor final : public QPlainTextEdit
{
public:
    explicit GridEditor(QWidget *parent)
        : QPlainTextEdit(parent)
    { }

    // The right margin of kDropWidth pixels keeps the text from running under the button. Because
    // the button takes no focus, clicking it leaves the focus in the editor, and the edit is not
    // ended by a focus loss.
    QToolButton *addDropButton()
    {
        m_drop = new QToolButton(this);
        m_drop->setArrowType(Qt::DownArrow);
        m_drop->setFocusPolicy(Qt::NoFocus);
        m_drop->setCursor(Qt::ArrowCursor);
        setViewportMargins(0, 0, kDropWidth, 0);
        return m_drop;
    }

    static constexpr int kDropWidth = 16;

protected:
    // Keeps the button on the editor's right edge at full height whenever the editor is resized.
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        if (m_drop)
            m_drop->setGeometry(width() - kDropWidth, 0, kDropWidth, height());
    }

private:
    QToolButton *m_drop = nullptr;
};

// The drop-down list of a combo-list cell: a click or Enter takes the item,
// Escape closes the list.
class GridDropList final : public QListWidget
{
public:
    // Qt::Popup makes the list a top-level popup that closes when the user clicks outside it.
    // choose receives the text of the item taken.
    GridDropList(QWidget *parent, std::function<void(const QString &)> choose)
        : QListWidget(parent)
        , m_choose(std::move(choose))
    {
        setWindowFlags(Qt::Popup);
        setFocusPolicy(Qt::StrongFocus);
        setSelectionMode(SingleSelection);
        setUniformItemSizes(true);
        connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { take(item); });
    }

protected:
    // Escape, F4 and Alt+Up close the list the way they close a combo box; every other key, such
    // as the arrows, goes to the list's own navigation.
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            take(currentItem());
            return;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            hide();
            return;
        case Qt::Key_Up:
            if (event->modifiers() & Qt::AltModifier) {
                hide();
                return;
            }
            break;
        default:
            break;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    // Hides the list before choose runs, so the popup is gone by the time the callback hands the
    // focus back to the editor. A null item, such as Enter with no current row, only closes the
    // list.
    void take(QListWidgetItem *item)
    {
        hide();
        if (item)
            m_choose(item->text());
    }

    std::function<void(const QString &)> m_choose;
};

class GridHeader final : public QHeaderView
{
public:
    GridHeader(Qt::Orientation orientation, FlexGrid *grid)
        : QHeaderView(orientation, grid)
        , m_grid(grid)
    { }

    // The width a column's caption needs, with the sort mark when marks are
    // shown: the mark takes its room from the caption, never the other way.
    int captionWidth(int section) const { return sectionSizeFromContents(section).width(); }

protected:
    // With owner draw on, drawCell runs after the normal header painting, given the header cell's
    // grid coordinates. For example, with one fixed column, horizontal section 2 is row 0, column
    // 3. The painter is saved and restored, so handlers may change its state freely.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        if (!m_grid->m_ownerDraw)
            return;
        const bool horizontal = orientation() == Qt::Horizontal;
        const int row = horizontal ? 0 : logicalIndex + m_grid->fixedRows();
        const int col = horizontal ? logicalIndex + m_grid->fixedCols() : 0;
        bool done = false;
        painter->save();
        Q_EMIT m_grid->drawCell(painter, row, col, rect, &done);
        painter->restore();
    }

private:
    FlexGrid *m_grid;
};

class GridDelegate final : public QStyledItemDelegate
{
public:
    explicit GridDelegate(FlexGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    { }

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // Cells store CR LF, so the text is converted to LF before display to show each break as
        // one line break.
        return QStyledItemDelegate::displayText(toEditorText(value.toString()), locale);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        // Highlight mode 0 never highlights the selection, mode 1 always does, and mode 2 only
        // while the grid has focus.
        const bool highlight = m_grid->m_highLight == 1 || (m_grid->m_highLight == 2 && m_grid->hasFocus());
        if (!highlight && (opt.state & QStyle::State_Selected)) {
            // The view has already filled a selected row's panel with the
            // system's highlight: the cell gets the background it has unselected.
            opt.state &= ~QStyle::State_Selected;
            painter->fillRect(option.rect,
                option.palette.brush(option.features & QStyleOptionViewItem::Alternate
                        ? QPalette::AlternateBase
                        : QPalette::Base));
        }
        // A grid that never highlights shows no current cell either.
        if (m_grid->m_highLight == 0)
            opt.state &= ~QStyle::State_HasFocus;
        // A valid selection back colour set through setBackColorSel replaces the palette's
        // highlight colour.
        if (m_grid->m_backColorSel.isValid())
            opt.palette.setColor(QPalette::Highlight, m_grid->m_backColorSel);
        // Ellipsis mode 0 cuts nothing, 1 cuts at the right and 2 in the middle; values outside
        // 0..2 are clamped to those ends.
        static const Qt::TextElideMode modes[] = {Qt::ElideNone, Qt::ElideRight, Qt::ElideMiddle};
        opt.textElideMode = modes[std::clamp(m_grid->m_ellipsis, 0, 2)];
        QStyledItemDelegate::paint(painter, opt, index);
        // The check box is painted after the base paint, which left it out whenever
        // initStyleOption found a picture alignment.
        paintCheck(painter, option, index);

        // cellButtonRect gives a rectangle only on the current cell while no editor is open. A
        // combo-list column gets a down arrow, and a "..." column gets an ellipsis label.
        const QRect button = m_grid->cellButtonRect(index);
        if (!button.isNull()) {
            QStyleOptionButton buttonOption;
            buttonOption.rect = button;
            buttonOption.state = QStyle::State_Enabled | QStyle::State_Raised;
            const bool combo = isComboList(m_grid->m_model->column(m_grid->gridColOf(index)).comboList);
            if (!combo)
                buttonOption.text = QStringLiteral("…");
            m_grid->style()->drawControl(QStyle::CE_PushButton, &buttonOption, painter, m_grid);
            if (combo) {
                QStyleOption arrow;
                arrow.rect = button.adjusted(3, 3, -3, -3);
                arrow.state = QStyle::State_Enabled;
                arrow.palette = m_grid->palette();
                m_grid->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, m_grid);
            }
        }
        // Owner drawing comes last, so a handler paints over everything the cell already shows,
        // using grid coordinates.
        if (m_grid->m_ownerDraw) {
            bool done = false;
            painter->save();
            Q_EMIT m_grid->drawCell(painter, index.row() + m_grid->fixedRows(),
                index.column() + m_grid->fixedCols(), option.rect, &done);
            painter->restore();
        }
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // A frameless editor with no scroll bars, wrapping its lines exactly as the grid does.
        auto *editor = new GridEditor(parent);
        editor->setFrameShape(QFrame::NoFrame);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setLineWrapMode(m_grid->wordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        editor->document()->setDocumentMargin(1);
        const QString list = m_grid->m_model->column(m_grid->gridColOf(index)).comboList;
        if (isComboList(list)) {
            // Without the leading "|" the cell takes only a listed text.
            editor->setReadOnly(!list.startsWith(u'|'));
            QToolButton *drop = editor->addDropButton();
            // The drop button's click opens the list through the grid, which fills it from the
            // column's list.
            connect(drop, &QToolButton::clicked, m_grid, [grid = m_grid] { grid->showDropList(); });
        }
        // Registers the editor as the grid's m_editor before setEditorData runs; eventFilter acts
        // only on the editor registered here.
        m_grid->editorOpened(editor, index);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *edit = static_cast<QPlainTextEdit *>(editor);
        // A later call, which the view makes when the edited cell's data changes, would overwrite
        // what the user typed, so the editor is filled only once.
        if (edit->property("hrbSetUp").toBool())
            return;
        edit->setProperty("hrbSetUp", true);
        {
            // editorOpened has already connected textChanged to changeEdit, so signals are blocked
            // to keep the initial fill from reporting as an edit.
            const QSignalBlocker block(edit);
            edit->setPlainText(toEditorText(index.data(Qt::EditRole).toString()));
        }
        edit->selectAll();
        // Before the view shows the editor: handlers set it up unseen.
        const int col = m_grid->gridColOf(index);
        Q_EMIT m_grid->setupEditWindow(
            m_grid->gridRowOf(index), col, edit, isComboList(m_grid->m_model->column(col).comboList));
    }

    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override
    {
        // The grid stores the text itself once the edit is validated.
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The delegate filters the editor's events; any other object's events pass on untouched.
        if (object != m_grid->m_editor)
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Keys of the editor stay with the editor.
            event->accept();
            return false;
        case QEvent::KeyPress:
            // A true result from editorKey swallows the key, so the editor never sees it.
            return m_grid->editorKey(static_cast<QKeyEvent *>(event));
        case QEvent::FocusOut: {
            // A popup or a message box of the editor itself keeps the edit.
            QWidget *next = QApplication::focusWidget();
            if (next && m_grid->m_editor && m_grid->m_editor->isAncestorOf(next))
                return false;
            // An open popup, such as the drop list, or a modal dialog keeps the edit open.
            if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
                return false;
            // Any other loss of focus commits the text as Enter does. If validation refuses it,
            // finishEdit gives the focus back to the editor.
            m_grid->finishEdit(true);
            return false;
        }
        default:
            return false;
        }
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        const auto type = event->type();
        const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
            || type == QEvent::MouseButtonDblClick;
        // Only mouse events on a cell with an aligned check box are handled here; everything else
        // goes to the base class.
        const QRect box = mouse ? checkRect(option, index) : QRect();
        if (box.isNull())
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // As Qt does for its own check boxes, only a release on the box
        // itself toggles it.
        auto *click = static_cast<QMouseEvent *>(event);
        if (!(model->flags(index) & Qt::ItemIsUserCheckable) || click->button() != Qt::LeftButton
            || !box.contains(click->position().toPoint()))
            return false;
        // The press and the double click on the box are swallowed, so only the release toggles the
        // box and none of them opens an edit.
        if (type != QEvent::MouseButtonRelease)
            return true;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Toggles between checked and unchecked through the model's check-state role.
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The check box goes where the cell's picture alignment puts it
        // (paintCheck); Qt would draw it at the left.
        if (checkAlignment(index))
            option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }

private:
    std::optional<Qt::Alignment> checkAlignment(const QModelIndex &index) const
    {
        // A cell has an aligned box only when its style is checked and names a picture alignment.
        // That code is turned into a Qt alignment with no text involved.
        const GridCell *cell = m_grid->m_model->cellAt(m_grid->gridRowOf(index), m_grid->gridColOf(index));
        // Without a picture alignment the box stays where Qt draws it.
        if (!cell || !cell->style || !cell->style->checked || cell->style->pictureAlignment == 0)
            return std::nullopt;
        return GridModel::alignmentFor(cell->style->pictureAlignment, QString());
    }

    // Where an aligned check box lies; null for a cell without one.
    QRect checkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const std::optional<Qt::Alignment> align = checkAlignment(index);
        if (!align)
            return {};
        QStyleOptionViewItem opt(option);
        QStyledItemDelegate::initStyleOption(&opt, index);
        const QRect box
            = m_grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, m_grid);
        // The box keeps the size the style gives it, and is placed by the alignment inside the
        // cell inset by 2 pixels left and right and 1 pixel above and below.
        return QStyle::alignedRect(opt.direction, *align, box.size(), option.rect.adjusted(2, 1, -2, -1));
    }

    void paintCheck(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const QRect box = checkRect(option, index);
        if (box.isNull())
            return;
        QStyleOptionViewItem opt(option);
        QStyledItemDelegate::initStyleOption(&opt, index);
        QStyle *style = m_grid->style();
        opt.rect = box;
        opt.state &= ~QStyle::State_HasFocus;
        // The box is drawn on or off from the model's check state, and without the focus frame.
        opt.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, painter, m_grid);
    }

    FlexGrid *m_grid;
};

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent)
{
    // The headers are set before the model, so they take the model when setModel runs.
    m_model = new GridModel(this);
    m_delegate = new GridDelegate(this);
    m_hHeader = new GridHeader(Qt::Horizontal, this);
    m_vHeader = new GridHeader(Qt::Vertical, this);
    setHorizontalHeader(m_hHeader);
    setVerticalHeader(m_vHeader);
    setModel(m_model);
    setItemDelegate(m_delegate);
    m_hHeader->setSectionsClickable(true);
    m_hHeader->setHighlightSections(false);
    m_vHeader->setHighlightSections(false);
    // Both headers start with fixed sizes; setAllowUserResizing can make them interactive.
    m_vHeader->setSectionResizeMode(QHeaderView::Fixed);
    m_hHeader->setSectionResizeMode(QHeaderView::Fixed);
    // Mouse events on the header viewports go through eventFilter, which reports them as events on
    // the fixed cells.
    m_hHeader->viewport()->installEventFilter(this);
    m_vHeader->viewport()->installEventFilter(this);
    viewport()->setMouseTracking(true);
    connect(m_hHeader, &QHeaderView::sectionClicked, this, &FlexGrid::onHeaderClicked);
    // Estimated row heights follow their rows and are measured on sight.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_heightPending.clear(); });
    // New rows get 0 (nothing pending) at their place, but only when they are inserted within the
    // vector's current length.
    connect(
        m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            if (std::size_t(first) <= m_heightPending.size())
                m_heightPending.insert(m_heightPending.begin() + first, std::size_t(last - first + 1), 0);
        });
    // Only the part of the removed range that lies inside the vector is erased; rows past its end
    // had no entry.
    connect(
        m_model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            const std::size_t end = std::min(m_heightPending.size(), std::size_t(last + 1));
            if (std::size_t(first) < end)
                m_heightPending.erase(
                    m_heightPending.begin() + first, m_heightPending.begin() + std::ptrdiff_t(end));
        });
    // Scrolling brings new rows into view, and each pending row among them gets its exact height.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { measureVisibleRows(); });
    // Where the fixed row meets the fixed column Qt puts a blank button; the
    // grid paints its corner cell's text there.
    m_corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);
    // The stand-in for the original's gothic face. Its Latin and Japanese
    // glyphs share one set of metrics, so the texts of a row share one
    // baseline whatever their script; a Latin face with a Japanese fallback
    // sets a purely Japanese text lower.
    QFont face = font();
    face.setFamilies({QStringLiteral("Noto Sans CJK JP")});
    setFont(face);
    // pointSize() is -1 for a font set in pixels, so 9 points is used then.
    setFontSize(font().pointSize() > 0 ? font().pointSize() : 9);
    applyHeaders();
    applyTriggers();
    applySelectionBehaviour();
}

FlexGrid::~FlexGrid()
{
    // The view lets go of the editor and the model before its children, the
    // model among them, are deleted.
    finishEdit(false);
    // The model is detached here, so the view holds no pointer to it when the children are
    // deleted.
    setModel(nullptr);
}

// --- layout ---------------------------------------------------------------

int FlexGrid::rows() const
{
    // These counts come from the model and include the fixed rows and columns.
    return m_model->rows();
}
int FlexGrid::cols() const
{
    return m_model->cols();
}
int FlexGrid::fixedRows() const
{
    return m_model->fixedRows();
}
int FlexGrid::fixedCols() const
{
    return m_model->fixedCols();
}

void FlexGrid::setRows(int rows)
{
    // An open edit is dropped, not committed, before the rows change.
    finishEdit(false);
    // Growing a grid that already has data rows appends rows and keeps the existing ones. Any
    // other change goes through the model's setRows, for example growing from only the title row
    // to five rows.
    if (rows > m_model->rows() && m_model->rows() > m_model->fixedRows()) {
        // Growing keeps the rows, their heights and the selection.
        m_model->appendGridRows(rows - m_model->rows());
    } else {
        m_model->setRows(rows);
    }
    // The current row is kept inside the new size; 0 rows clamps it to 0.
    m_row = std::clamp(m_row, 0, std::max(0, rows - 1));
    applyHeaders();
}

void FlexGrid::setCols(int cols)
{
    // An open edit is dropped, not committed, and the current column is kept inside the new size.
    finishEdit(false);
    m_model->setCols(cols);
    m_col = std::clamp(m_col, 0, std::max(0, cols - 1));
    applyHeaders();
}

void FlexGrid::setFixedRows(int rows)
{
    m_model->setFixedRows(rows);
    applyHeaders();
}

void FlexGrid::setFixedCols(int cols)
{
    m_model->setFixedCols(cols);
    applyHeaders();
}

void FlexGrid::applyHeaders()
{
    // A header is shown only while there is a fixed row or column for it to stand for: with no
    // fixed rows the column header is hidden.
    m_hHeader->setVisible(fixedRows() > 0);
    m_vHeader->setVisible(fixedCols() > 0);
    m_model->headersChanged();
    if (m_corner)
        m_corner->update();
}

// Paints grid cell (0,0) onto the corner button as a single header section. Its alignment comes
// from the cell's style when that is 0 or more, otherwise the column's fixed alignment when that
// is 0 or more, otherwise the column's alignment.
void FlexGrid::paintCorner()
{
    QStyleOptionHeader opt;
    opt.initFrom(m_corner);
    opt.state |= QStyle::State_Raised | QStyle::State_Horizontal;
    opt.orientation = Qt::Horizontal;
    opt.position = QStyleOptionHeader::OnlyOneSection;
    if (const GridCell *cell = m_model->cellAt(0, 0); cell && fixedRows() > 0 && fixedCols() > 0) {
        opt.text = toEditorText(cell->text);
        const GridColumn &column = m_model->column(0);
        int code = column.fixedAlignment >= 0 ? column.fixedAlignment : column.alignment;
        if (cell->style && cell->style->alignment >= 0)
            code = cell->style->alignment;
        opt.textAlignment = GridModel::alignmentFor(code, opt.text);
    }
    QStylePainter painter(m_corner);
    painter.drawControl(QStyle::CE_Header, opt);
}

// Integer division: 96 dpi gives 15 twips per pixel, and 120 dpi gives 12.
int FlexGrid::twipsPerPixelX() const
{
    return 1440 / std::max(1, logicalDpiX());
}
int FlexGrid::twipsPerPixelY() const
{
    return 1440 / std::max(1, logicalDpiY());
}

int FlexGrid::colWidth(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    // Of the fixed columns only column 0 has a width, the vertical header's; the others report 0.
    // For example, a data column 80 pixels wide at 96 dpi is 1200 twips.
    const int px = col < fixedCols() ? (col == 0 ? m_vHeader->width() : 0) : columnWidth(col - fixedCols());
    return px * twipsPerPixelX();
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    // Twips become pixels by truncating division: 1210 twips at 15 twips per pixel give 80 pixels.
    // Any fixed column sets the vertical header's width.
    const int px = std::max(0, twips / std::max(1, twipsPerPixelX()));
    if (col < fixedCols())
        m_vHeader->setFixedWidth(px);
    else
        setColumnWidth(col - fixedCols(), px);
}

int FlexGrid::rowHeight(int row) const
{
    if (row < 0 || row >= rows())
        return 0;
    // A row still waiting for its exact height is measured first, so the height returned is the
    // measured one.
    if (row >= fixedRows())
        measureRow(row - fixedRows());
    const int px
        = row < fixedRows() ? (row == 0 ? m_hHeader->height() : 0) : QTableView::rowHeight(row - fixedRows());
    return px * twipsPerPixelY();
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows())
        return;
    const int px = std::max(0, twips / std::max(1, twipsPerPixelY()));
    if (row < fixedRows()) {
        m_hHeader->setFixedHeight(px);
    } else {
        // An explicit height clears the pending mark, so a later measurement on sight does not
        // overwrite it.
        if (std::size_t(row - fixedRows()) < m_heightPending.size())
            m_heightPending[std::size_t(row - fixedRows())] = 0;
        QTableView::setRowHeight(row - fixedRows(), px);
    }
}

int FlexGrid::colAlignment(int col) const
{
    // A column outside the grid reports 0.
    return col >= 0 && col < cols() ? m_model->column(col).alignment : 0;
}

void FlexGrid::setColAlignment(int col, int align)
{
    if (col < 0 || col >= cols())
        return;
    m_model->column(col).alignment = align;
    // Alignment is kept per column, so every row of the column is repainted.
    m_model->cellsChanged(0, col, rows() - 1, col);
}

QString FlexGrid::colFormat(int col) const
{
    return col >= 0 && col < cols() ? m_model->column(col).format : QString();
}

void FlexGrid::setColFormat(int col, const QString &format)
{
    if (col < 0 || col >= cols())
        return;
    m_model->column(col).format = format;
    // A new format changes the text shown, so every cached width in the column is dropped and
    // measured again at the next sizing.
    for (int r = 0; r < rows(); ++r)
        m_model->cellAt(r, col)->advance = -1;
    m_model->cellsChanged(0, col, rows() - 1, col);
}

int FlexGrid::fixedAlignment(int col) const
{
    return col >= 0 && col < cols() ? m_model->column(col).fixedAlignment : 0;
}

void FlexGrid::setFixedAlignment(int col, int align)
{
    if (col < 0 || col >= cols())
        return;
    m_model->column(col).fixedAlignment = align;
    // Fixed alignment is kept per column and shown in the headers, so only the headers are
    // refreshed.
    m_model->headersChanged();
}

// The view keeps its section widths by position, so the widths are read in grid order, the moved
// one is carried along, and all are set again after the model moves the column. For example,
// moving column 0 to 2 turns widths [A, B, C] into [B, C, A].
void FlexGrid::setColPosition(int col, int position)
{
    // A column or position outside the grid, or a move to the same place, changes nothing.
    if (col < 0 || col >= cols() || position < 0 || position >= cols() || col == position)
        return;
    finishEdit(false);
    std::vector<int> widths;
    for (int c = 0; c < cols(); ++c)
        widths.push_back(colWidth(c));
    const int moved = widths[std::size_t(col)];
    widths.erase(widths.begin() + col);
    widths.insert(widths.begin() + position, moved);
    m_model->moveColumn(col, position);
    for (int c = 0; c < cols(); ++c)
        setColWidth(c, widths[std::size_t(c)]);
}

QString FlexGrid::colComboList(int col) const
{
    return col >= 0 && col < cols() ? m_model->column(col).comboList : QString();
}

void FlexGrid::setColComboList(int col, const QString &list)
{
    if (col < 0 || col >= cols())
        return;
    m_model->column(col).comboList = list;
    // Repaints so the current cell's button or drop arrow follows the new list.
    viewport()->update();
}

bool FlexGrid::extendLastCol() const
{
    // A stretching last section is what extendLastCol reports; ExtendCol leaves such a grid as it
    // is.
    return m_hHeader->stretchLastSection();
}
void FlexGrid::setExtendLastCol(bool on)
{
    m_hHeader->setStretchLastSection(on);
}

void FlexGrid::setGridWordWrap(bool on)
{
    setWordWrap(on);
    viewport()->update();
}

int FlexGrid::fontSize() const
{
    return font().pointSize();
}

void FlexGrid::setFontSize(int points)
{
    QFont f = font();
    f.setPointSize(std::max(1, points));
    setFont(f);
    // The model gets the font as well, so the data it returns follows the grid.
    m_model->setGridFont(f);
    // The default row height is the font's line plus 6 pixels, and the minimum row height is at
    // most 8 pixels. For example, a 16-pixel line gives rows 22 pixels high.
    const int line = QFontMetrics(f).height() + 6;
    m_vHeader->setMinimumSectionSize(std::min(line, 8));
    m_vHeader->setDefaultSectionSize(line);
}

void FlexGrid::setScrollBars(int bars)
{
    m_scrollBars = bars;
    // Bit 1 allows the horizontal bar and bit 2 the vertical one, so 3 allows both and 0 neither.
    setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::setAllowUserResizing(int mode)
{
    m_allowUserResizing = mode;
    // Bit 1 lets the user resize columns and bit 2 rows; a cleared bit fixes those sizes.
    m_hHeader->setSectionResizeMode(mode & 1 ? QHeaderView::Interactive : QHeaderView::Fixed);
    m_vHeader->setSectionResizeMode(mode & 2 ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void FlexGrid::setGridColor(const QColor &color)
{
    m_gridColor = color;
    // The colour reaches the grid lines through the widget's style sheet.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(color.name()));
}

// --- text and data --------------------------------------------------------

QString FlexGrid::textMatrix(int row, int col) const
{
    const GridCell *cell = m_model->cellAt(row, col);
    // A cell outside the grid reads as empty.
    return cell ? cell->text : QString();
}

template<typename Text> void FlexGrid::storeText(int row, int col, Text &&text)
{
    GridCell *cell = m_model->cellAt(row, col);
    if (!cell)
        return;
    // The same text again (a list formatted once more) changes nothing.
    if (cell->text == text)
        return;
    cell->setText(std::forward<Text>(text));
    // Sizing reads every cell again after a long list is filled, when its
    // texts have left the processor's cache: measured here instead, from the
    // widths a sizing in this font knew (no format: shown as stored).
    if (m_model->column(col).format.isEmpty() && measuresOnStore())
        cell->advance = knownAdvance(cell->text, advanceTable().widths);
    m_model->cellsChanged(row, col, row, col);
    // A fixed cell of the fixed rows and columns may be the one shown on the corner button, so the
    // corner is repainted.
    if (m_corner && row < fixedRows() && col < fixedCols())
        m_corner->update();
}

// Measuring on store is allowed only while the shared table holds widths for this grid's own font.
bool FlexGrid::measuresOnStore()
{
    // Asked again only when the font or the table changes: a font's key is
    // a text made anew at each call.
    const AdvanceTable &table = advanceTable();
    if (table.number != m_storeTable || font() != m_storeFont) {
        m_storeTable = table.number;
        m_storeFont = font();
        m_storeMeasures = !table.widths.empty() && table.font == font().key();
        if (m_storeMeasures)
            useAdvanceFont();
    }
    return m_storeMeasures;
}

// Any font change since the last measuring drops every cell's cached width, so no cell keeps a
// width measured in another font.
void FlexGrid::useAdvanceFont()
{
    // Every width a cell keeps is one in m_advanceFont.
    if (font() == m_advanceFont)
        return;
    m_advanceFont = font();
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < cols(); ++c)
            m_model->cellAt(r, c)->advance = -1;
    }
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    storeText(row, col, text);
}

// A text made for the cell moves in: a long list is filled a text at a time.
void FlexGrid::setTextMatrix(int row, int col, QString &&text)
{
    // The text is moved into the cell instead of copied.
    storeText(row, col, std::move(text));
}

qintptr FlexGrid::cellData(int row, int col) const
{
    const GridCell *cell = m_model->cellAt(row, col);
    // A cell outside the grid reads as 0.
    return cell ? cell->data : 0;
}

void FlexGrid::setCellData(int row, int col, qintptr value)
{
    if (GridCell *cell = m_model->cellAt(row, col))
        cell->data = value;
}

// Reads only cell (row1, col1); the range arguments are ignored. A cell outside the grid gives an
// empty QVariant.
QVariant FlexGrid::cell(int setting, int row1, int col1, int, int) const
{
    const GridCell *cell = m_model->cellAt(row1, col1);
    if (!cell)
        return {};
    const GridCellStyle *style = cell->style.get();
    switch (setting) {
    case CellText:
        return cell->text;
    case CellAlignment:
        // With no alignment of the cell's own (negative or no style), the column's alignment is
        // reported.
        return style && style->alignment >= 0 ? style->alignment : m_model->column(col1).alignment;
    case CellPictureAlignment:
        return style ? style->pictureAlignment : 0;
    case CellChecked:
        return style ? style->checked : 0;
    case CellBackColor:
        // Cells without their own colour report the palette's base colour for the background and
        // its text colour for the foreground.
        return style && style->back.isValid() ? style->back : palette().color(QPalette::Base);
    case CellForeColor:
        return style && style->fore.isValid() ? style->fore : palette().color(QPalette::Text);
    case CellData:
        return QVariant::fromValue<qlonglong>(cell->data);
    // Positions are given in twips, relative to the grid widget.
    case CellLeft:
    case CellTop:
    case CellWidth:
    case CellHeight: {
        QRect rect;
        // A data cell's rectangle is in viewport coordinates, so it is moved by the viewport's
        // position within the grid.
        if (row1 >= fixedRows() && col1 >= fixedCols()) {
            rect = visualRect(viewIndex(row1, col1)).translated(viewport()->pos());
        } else if (row1 < fixedRows() && col1 >= fixedCols()) {
            const int section = col1 - fixedCols();
            rect = QRect(m_hHeader->sectionViewportPosition(section), 0, m_hHeader->sectionSize(section),
                m_hHeader->height())
                       .translated(m_hHeader->pos());
        } else if (col1 < fixedCols() && row1 >= fixedRows()) {
            const int section = row1 - fixedRows();
            rect = QRect(0, m_vHeader->sectionViewportPosition(section), m_vHeader->width(),
                m_vHeader->sectionSize(section))
                       .translated(m_vHeader->pos());
        } else {
            // A cell that is both a fixed row and a fixed column is the corner.
            rect = QRect(0, 0, m_vHeader->width(), m_hHeader->height());
        }
        const int values[] = {rect.left() * twipsPerPixelX(), rect.top() * twipsPerPixelY(),
            rect.width() * twipsPerPixelX(), rect.height() * twipsPerPixelY()};
        return values[setting - CellLeft];
    }
    default:
        return {};
    }
}

// Applies one setting to a range of cells. A negative row2 or col2 means a single cell, reversed
// corners are swapped, and the range is clamped to the grid. For example, (5, 2, -1, -1) sets cell
// (5, 2), and a row2 of 99 in a 10-row grid becomes 9.
void FlexGrid::setCell(int setting, int row1, int col1, int row2, int col2, const QVariant &value)
{
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, rows() - 1);
    col2 = std::min(col2, cols() - 1);
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            GridCell *cell = m_model->cellAt(r, c);
            switch (setting) {
            // Unlike setTextMatrix, the text goes in here without comparison, measuring on store
            // or a corner repaint; the cellsChanged at the end reports the whole range.
            case CellText:
                cell->setText(value.toString());
                break;
            case CellAlignment:
                cell->ensureStyle().alignment = value.toInt();
                break;
            case CellPictureAlignment:
                cell->ensureStyle().pictureAlignment = value.toInt();
                break;
            case CellChecked:
                cell->ensureStyle().checked = value.toInt();
                break;
            case CellBackColor:
                cell->ensureStyle().back = colorFrom(value);
                break;
            case CellForeColor:
                cell->ensureStyle().fore = colorFrom(value);
                break;
            case CellData:
                cell->data = qintptr(value.toLongLong());
                break;
            // The position settings end the call before cellsChanged, so nothing is reported for
            // them.
            default:
                return; // the position settings are read only
            }
        }
    }
    // A range left empty by clamping is not reported.
    if (row1 <= row2 && col1 <= col2)
        m_model->cellsChanged(row1, col1, row2, col2);
}

QColor FlexGrid::cellBackColor() const
{
    // Reads the current cell, whose CellBackColor value is always a QColor.
    return cell(CellBackColor, m_row, m_col).value<QColor>();
}

void FlexGrid::setCellBackColor(const QColor &color)
{
    setCell(CellBackColor, m_row, m_col, m_row, m_col, color);
}

void FlexGrid::setCellFont(int row, int col, const QFont &font)
{
    if (GridCell *cell = m_model->cellAt(row, col)) {
        cell->ensureStyle().font = font;
        m_model->cellsChanged(row, col, row, col);
    }
}

void FlexGrid::mergeCells(int row1, int col1, int row2, int col2)
{
    // Merging covers data cells only: a range that reaches a fixed row or column, passes the
    // grid's end, or has its corners reversed is ignored.
    if (row1 < fixedRows() || col1 < fixedCols() || row2 >= rows() || col2 >= cols() || row2 < row1
        || col2 < col1)
        return;
    setSpan(row1 - fixedRows(), col1 - fixedCols(), row2 - row1 + 1, col2 - col1 + 1);
}

// --- current cell and selection -------------------------------------------

QModelIndex FlexGrid::viewIndex(int row, int col) const
{
    // A fixed cell gives a negative view position and so an invalid index.
    return m_model->index(row - fixedRows(), col - fixedCols());
}

int FlexGrid::gridRowOf(const QModelIndex &index) const
{
    return index.row() + fixedRows();
}
int FlexGrid::gridColOf(const QModelIndex &index) const
{
    return index.column() + fixedCols();
}

void FlexGrid::setRow(int row)
{
    // Keeps the current column and selects the given row.
    select(row, m_col);
}
void FlexGrid::setCol(int col)
{
    select(m_row, col);
}

// Makes (row, col) current and selects up to (row2, col2); a negative row2 or col2 means that same
// cell. An open edit is committed first.
void FlexGrid::select(int row, int col, int row2, int col2)
{
    if (row2 < 0)
        row2 = row;
    if (col2 < 0)
        col2 = col;
    // Either corner outside the grid ignores the call.
    if (!m_model->inRange(row, col) || !m_model->inRange(row2, col2))
        return;
    finishEdit(true);
    const bool changed = row != m_row || col != m_col;
    m_row = row;
    m_col = col;
    m_rowSel = row2;
    m_colSel = col2;
    // The highlighted range is clipped to the data area. For example, with one fixed row and
    // column, select(0, 0, 3, 4) highlights rows 1–3 and columns 1–4, while the current cell stays
    // (0, 0).
    const int r1 = std::max(std::min(row, row2), fixedRows());
    const int r2 = std::max(row, row2);
    const int c1 = std::max(std::min(col, col2), fixedCols());
    const int c2 = std::max(col, col2);
    QItemSelectionModel *sel = selectionModel();
    {
        // With signals blocked, the view's currentChanged and selectionChanged overrides do not
        // rewrite m_row and m_col; the signals are emitted below instead.
        const QSignalBlocker block(sel);
        // A current cell in a fixed row has no view index, so the view's current cell is left
        // where it was.
        if (row >= fixedRows() && cols() > fixedCols())
            sel->setCurrentIndex(viewIndex(row, std::max(col, fixedCols())), QItemSelectionModel::NoUpdate);
        sel->clearSelection();
        if (r1 <= r2 && c1 <= c2) {
            QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Select;
            // Selection mode 1 widens the range to whole rows and mode 2 to whole columns.
            if (m_selectionMode == 1)
                flags |= QItemSelectionModel::Rows;
            else if (m_selectionMode == 2)
                flags |= QItemSelectionModel::Columns;
            sel->select(QItemSelection(viewIndex(r1, c1), viewIndex(r2, c2)), flags);
        }
    }
    viewport()->update();
    if (changed)
        Q_EMIT rowColChange();
    // selChange is emitted even when nothing moved; rowColChange only when the current cell did.
    Q_EMIT selChange();
}

// Gives the selection with its corners ordered. In row mode it spans all the data columns.
void FlexGrid::getSelection(int *row1, int *col1, int *row2, int *col2) const
{
    *row1 = std::min(m_row, m_rowSel);
    *row2 = std::max(m_row, m_rowSel);
    *col1 = std::min(m_col, m_colSel);
    *col2 = std::max(m_col, m_colSel);
    if (m_selectionMode == 1) {
        *col1 = fixedCols();
        *col2 = cols() - 1;
    }
}

bool FlexGrid::isSelected(int row) const
{
    // Fixed rows are never selected.
    if (row < fixedRows() || row >= rows())
        return false;
    return selectionModel()->rowIntersectsSelection(row - fixedRows(), QModelIndex());
}

// Adds or removes one row's data cells without touching the rest of the selection, unlike select,
// which replaces it.
void FlexGrid::setIsSelected(int row, bool selected)
{
    if (row < fixedRows() || row >= rows() || cols() <= fixedCols())
        return;
    const QItemSelection range(viewIndex(row, fixedCols()), viewIndex(row, cols() - 1));
    selectionModel()->select(range, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

namespace {

// Gives the view rows that the selection touches, sorted and without repeats: ranges 2–3 and 3–5
// give 2, 3, 4 and 5.
std::vector<int> rowsOf(const QItemSelection &selection)
{
    std::vector<int> result;
    for (const QItemSelectionRange &range : selection) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            result.push_back(r);
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

} // namespace

int FlexGrid::selectedRows() const
{
    return int(rowsOf(selectionModel()->selection()).size());
}

int FlexGrid::selectedRow(int index) const
{
    const std::vector<int> selected = rowsOf(selectionModel()->selection());
    if (index < 0 || index >= int(selected.size()))
        return -1;
    // Gives the index-th selected row in grid numbering, or -1 for an index outside the selected
    // rows.
    return selected[std::size_t(index)] + fixedRows();
}

void FlexGrid::setGridSelectionMode(int mode)
{
    m_selectionMode = mode;
    applySelectionBehaviour();
}

void FlexGrid::setAllowSelection(bool on)
{
    m_allowSelection = on;
    applySelectionBehaviour();
}

void FlexGrid::applySelectionBehaviour()
{
    // Selection mode 1 selects rows and mode 2 columns; any other value selects cells.
    setSelectionBehavior(m_selectionMode == 1 ? SelectRows
            : m_selectionMode == 2            ? SelectColumns
                                              : SelectItems);
    // With selection allowed the user may drag one contiguous range; otherwise one cell or row at
    // a time.
    setSelectionMode(m_allowSelection ? ContiguousSelection : SingleSelection);
}

void FlexGrid::setHighLight(int mode)
{
    m_highLight = mode;
    viewport()->update();
}

void FlexGrid::setBackColorSel(const QColor &color)
{
    m_backColorSel = color;
    viewport()->update();
}

void FlexGrid::showCell(int row, int col)
{
    // Only data cells can be scrolled to; the headers are always in view.
    if (row >= fixedRows() && col >= fixedCols() && m_model->inRange(row, col))
        scrollTo(viewIndex(row, col));
}

void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Moving away ends an open edit the way the user ending it would.
    if (m_editor && !m_finishing)
        finishEdit(true);
    QTableView::currentChanged(current, previous);
    // During removeItem only the fact that the view moved its current cell is recorded; removeItem
    // then sets the row itself, with the numbers as they are after the removal.
    if (m_removalMovedCurrent) {
        // removeItem sets the row once the row has gone.
        *m_removalMovedCurrent = true;
        return;
    }
    if (!current.isValid())
        return;
    const int row = gridRowOf(current);
    const int col = gridColOf(current);
    // A change that leaves the cell where m_row and m_col already are emits no rowColChange.
    if (row == m_row && col == m_col)
        return;
    m_row = row;
    m_col = col;
    Q_EMIT rowColChange();
}

void FlexGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    const QItemSelection all = selectionModel()->selection();
    if (all.isEmpty()) {
        m_rowSel = m_row;
        m_colSel = m_col;
    } else {
        // The selection's far corner from the current cell.
        const QItemSelectionRange &range = all.last();
        const int top = range.top() + fixedRows();
        const int bottom = range.bottom() + fixedRows();
        const int left = range.left() + fixedCols();
        const int right = range.right() + fixedCols();
        m_rowSel = m_row == top ? bottom : top;
        m_colSel = m_col == left ? right : left;
    }
    Q_EMIT selChange();
}

// --- editing ---------------------------------------------------------------

void FlexGrid::setEditable(int mode)
{
    // Editable mode 0 opens no editor, mode 1 opens one from keys, and mode 2 from keys or a
    // double click; the model's flags follow any mode other than 0.
    m_editable = mode;
    m_model->setEditable(mode != 0);
    applyTriggers();
}

void FlexGrid::applyTriggers()
{
    EditTriggers triggers = NoEditTriggers;
    if (m_editable >= 1)
        triggers |= EditKeyPressed | AnyKeyPressed;
    if (m_editable >= 2)
        triggers |= DoubleClicked;
    setEditTriggers(triggers);
}

void FlexGrid::setOwnerDraw(int mode)
{
    m_ownerDraw = mode;
    viewport()->update();
}

void FlexGrid::setEllipsis(int mode)
{
    m_ellipsis = mode;
    viewport()->update();
}

void FlexGrid::setRedraw(int mode)
{
    m_redraw = mode;
    // Nothing is drawn meanwhile, so the view hears of the cells changed
    // once, when drawing resumes.
    if (mode == 0)
        m_model->holdChanges();
    else
        m_model->releaseChanges();
    viewport()->setUpdatesEnabled(mode != 0);
    if (mode != 0)
        viewport()->update();
}

bool FlexGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!index.isValid())
        return false;
    // One editor at a time: keys that reach the grid while its editor is open
    // never start a second one.
    if (m_editor)
        return false;
    // beforeEdit is asked only when the view would open an editor for this trigger;
    // QTableView::edit still makes the final choice.
    bool opens = (m_model->flags(index) & Qt::ItemIsEditable) && state() != EditingState
        && (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (opens && trigger == AnyKeyPressed) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key opens the editor only when it types a printable character, so arrows, function
        // keys and the like do not.
        opens = key && !key->text().isEmpty() && key->text()[0].isPrint();
    }
    if (opens) {
        bool cancel = false;
        // A handler may set cancel to keep this cell from being edited.
        Q_EMIT beforeEdit(gridRowOf(index), gridColOf(index), &cancel);
        if (cancel)
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

// Opens the editor on the current cell whatever the edit triggers; a fixed cell, or a cell outside
// the grid, is never edited.
void FlexGrid::editCell()
{
    if (m_row < fixedRows() || m_col < fixedCols() || !m_model->inRange(m_row, m_col))
        return;
    const QModelIndex index = viewIndex(m_row, m_col);
    setCurrentIndex(index);
    edit(index, AllEditTriggers, nullptr);
}

void FlexGrid::editorOpened(QWidget *editor, const QModelIndex &index)
{
    // The editor is always the GridEditor that createEditor made. The refused mark starts cleared,
    // and each text change emits changeEdit.
    m_editor = static_cast<QPlainTextEdit *>(editor);
    m_editIndex = index;
    m_editRefused = false;
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT changeEdit(); });
}

// Returns true when the key is used up and must not reach the editor.
bool FlexGrid::editorKey(QKeyEvent *event)
{
    if (!m_editor || !m_editIndex.isValid())
        return false;
    const int row = gridRowOf(m_editIndex);
    const int col = gridColOf(m_editIndex);
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    Q_EMIT keyDownEdit(row, col, &key, mods);
    // A handler cancels the key by setting it to 0, or ends the edit, leaving no editor; either
    // way the key is swallowed.
    if ((key == 0 && event->key() != 0) || !m_editor)
        return true;
    switch (event->key()) {
    case Qt::Key_Escape:
        finishEdit(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter commits and Ctrl+Enter inserts a line break. Enter with any other modifier
        // is swallowed and does nothing.
        if (mods == Qt::NoModifier)
            finishEdit(true);
        else if (mods == Qt::ControlModifier)
            m_editor->insertPlainText(QStringLiteral("\n"));
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab and Shift+Tab commit the edit; since the key is swallowed, the view does not move to
        // another cell.
        finishEdit(true);
        return true;
    case Qt::Key_F4:
    case Qt::Key_Down:
        // The list key of a combo box: F4 or Alt+Down.
        if ((event->key() == Qt::Key_F4 || mods == Qt::AltModifier) && showDropList())
            return true;
        break;
    default:
        break;
    }
    // A printable character goes to keyPressEdit, where a handler can cancel it by setting it to
    // 0. Returning false lets the editor type it.
    if (!event->text().isEmpty() && event->text()[0].isPrint()) {
        int character = event->text()[0].unicode();
        Q_EMIT keyPressEdit(row, col, &character);
        if (character == 0)
            return true;
    }
    return false;
}

// Returns true when the list is shown, including when it is already open, and false for an editor
// without a combo list.
bool FlexGrid::showDropList()
{
    if (!m_editor || !m_editIndex.isValid())
        return false;
    const QString list = m_model->column(gridColOf(m_editIndex)).comboList;
    if (!isComboList(list))
        return false;
    if (m_dropList && m_dropList->isVisible())
        return true;
    // The callback ignores a choice once its editor is no longer the grid's current one.
    QPointer<QPlainTextEdit> editor = m_editor;
    if (!m_dropList) {
        m_dropList = new GridDropList(m_editor, [this, editor](const QString &text) {
            if (editor != m_editor)
                return;
            setEditText(text);
            m_editor->selectAll();
            m_editor->setFocus();
        });
    }
    m_dropList->clear();
    m_dropList->addItems(comboItems(list));
    const QString current = editText();
    const QList<QListWidgetItem *> matches = m_dropList->findItems(current, Qt::MatchExactly);
    // The item equal to the editor's text becomes current, or the first item when none matches.
    m_dropList->setCurrentRow(matches.isEmpty() ? 0 : m_dropList->row(matches.first()));
    const int rowHeight = std::max(1, m_dropList->sizeHintForRow(0));
    // At most 8 rows are shown at once: 12 items with 18-pixel rows and a 1-pixel frame give 8 ×
    // 18 + 2 = 146 pixels.
    const int shown = std::min(int(m_dropList->count()), 8);
    const int frame = 2 * m_dropList->frameWidth();
    // At least as wide as the editor, or as the widest item plus the frame and 20 pixels.
    const int width = std::max(m_editor->width(), m_dropList->sizeHintForColumn(0) + frame + 20);
    m_dropList->resize(width, shown * rowHeight + frame);
    // The list opens just below the editor, in screen coordinates.
    m_dropList->move(m_editor->mapToGlobal(QPoint(0, m_editor->height())));
    m_dropList->show();
    m_dropList->setFocus(Qt::PopupFocusReason);
    return true;
}

// The one way an edit ends. With commit, validateEdit may refuse and keep the editor open, and an
// accepted text is stored before the editor closes. afterEdit follows only a commit. Returns false
// when no edit was open, when this call is already running, or when the edit was refused.
bool FlexGrid::finishEdit(bool commit)
{
    if (!m_editor || m_finishing)
        return false;
    // The guard stops the calls this one triggers, such as the editor's focus loss or a
    // current-cell change, from starting a second finish.
    const QScopedValueRollback<bool> guard(m_finishing, true);
    const int row = gridRowOf(m_editIndex);
    const int col = gridColOf(m_editIndex);
    if (commit) {
        bool cancel = false;
        Q_EMIT validateEdit(row, col, &cancel);
        // A validateEdit handler may itself have ended the edit.
        if (!m_editor)
            return false;
        if (cancel) {
            // The text stays in the open editor for correction.
            m_editRefused = true;
            m_editor->setFocus();
            return false;
        }
        // The editor's LF text is stored with CR LF; setTextMatrix skips a text that has not
        // changed.
        setTextMatrix(row, col, editText());
    }
    // The list goes with its editor: the next editor gets its own.
    if (m_dropList) {
        m_dropList->hide();
        m_dropList->deleteLater();
        m_dropList = nullptr;
    }
    // The edit state is cleared before closeEditor, so events raised by the view closing the
    // editor find no editor open.
    QWidget *editor = m_editor;
    m_editor = nullptr;
    m_editRefused = false;
    m_editIndex = QPersistentModelIndex();
    Q_EMIT m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (commit)
        Q_EMIT afterEdit(row, col);
    return true;
}

QString FlexGrid::editText() const
{
    // The text is returned with CR LF breaks, as the cells store it; with no editor open it is
    // empty.
    return m_editor ? fromEditorText(m_editor->toPlainText()) : QString();
}

void FlexGrid::setEditText(const QString &text)
{
    if (m_editor)
        m_editor->setPlainText(toEditorText(text));
}

int FlexGrid::editSelStart() const
{
    if (!m_editor)
        return 0;
    // A position in CR LF units: in "a\nb" the cursor at LF position 2 gives 3.
    return toCrLfPosition(m_editor->toPlainText(), m_editor->textCursor().selectionStart());
}

void FlexGrid::setEditSelStart(int start)
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    // A position inside a CR LF pair lands after the break.
    cursor.setPosition(fromCrLfPosition(m_editor->toPlainText(), start));
    m_editor->setTextCursor(cursor);
}

int FlexGrid::editSelLength() const
{
    if (!m_editor)
        return 0;
    const QString text = m_editor->toPlainText();
    const QTextCursor cursor = m_editor->textCursor();
    // Counted in CR LF units: selecting only the break in "a\nb" gives 2.
    return toCrLfPosition(text, cursor.selectionEnd()) - toCrLfPosition(text, cursor.selectionStart());
}

void FlexGrid::setEditSelLength(int length)
{
    if (!m_editor)
        return;
    const QString text = m_editor->toPlainText();
    QTextCursor cursor = m_editor->textCursor();
    const int start = cursor.selectionStart();
    // The selection starts at the cursor's start and spans length CR LF units. Length 1 from
    // before a break ends after the whole break.
    const int end = fromCrLfPosition(text, toCrLfPosition(text, start) + std::max(0, length));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
}

QString FlexGrid::editSelText() const
{
    // QTextCursor's selectedText marks breaks with the paragraph separator, which becomes LF and
    // then CR LF.
    return m_editor
        ? fromEditorText(m_editor->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'))
        : QString();
}

// Gives the rectangle of the cell button or drop arrow. It exists only on the current cell while
// no editor is open: a "..." column always has one, a combo-list column only while the grid is
// editable. It is 16 pixels wide at the cell's right edge, or the cell's width when that is
// narrower.
QRect FlexGrid::cellButtonRect(const QModelIndex &index) const
{
    if (!index.isValid() || index != currentIndex() || m_editor)
        return {};
    const QString &list = m_model->column(gridColOf(index)).comboList;
    // A list's drop arrow only where the cell can be edited.
    if (list.isEmpty() || (isComboList(list) && !m_editable))
        return {};
    const QRect cell = visualRect(index);
    const int width = std::min(16, cell.width());
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

// --- contents --------------------------------------------------------------

void FlexGrid::addItem(const QString &text, int position)
{
    finishEdit(false);
    const bool fixedRow = position >= 0 && position < fixedRows();
    // Each tab-separated part of text fills one column of the new row.
    m_model->insertGridRow(position, text.split(u'\t'));
    // A row inserted among the fixed rows changes the headers, so they are refreshed.
    if (fixedRow)
        applyHeaders();
}

// A row outside the grid is ignored, and an open edit is dropped without committing.
void FlexGrid::removeItem(int row)
{
    if (row < 0 || row >= rows())
        return;
    finishEdit(false);
    const bool fixedRow = row < fixedRows();
    // Rows below the removed one move up with their numbers; a removed
    // current row is taken by the row below it, or the one above at the end.
    const int last = std::max(0, rows() - 2);
    // For example, with 10 rows, removing row 3 moves a current row 5 to 4. Removing row 9 while
    // row 9 is current makes row 8 current.
    const int current = std::min(m_row > row ? m_row - 1 : m_row, last);
    const int sel = std::min(m_rowSel > row ? m_rowSel - 1 : m_rowSel, last);
    bool moved = false;
    {
        // The view moves its current cell while the row is still there, by
        // numbers that are wrong once it has gone.
        const QScopedValueRollback<bool *> removing(m_removalMovedCurrent, &moved);
        m_model->removeGridRow(row);
    }
    m_row = current;
    m_rowSel = sel;
    // The view's current cell is set to the row chosen above with signals blocked, so the view
    // does not report it again.
    if (m_row >= fixedRows() && m_model->inRange(m_row, std::max(m_col, fixedCols()))) {
        const QModelIndex index = viewIndex(m_row, std::max(m_col, fixedCols()));
        if (currentIndex() != index) {
            const QSignalBlocker block(selectionModel());
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            viewport()->update();
        }
    }
    if (fixedRow)
        applyHeaders();
    // rowColChange is emitted only when the view had moved its current cell during the removal.
    if (moved)
        Q_EMIT rowColChange();
}

// where 0 covers all cells, 1 only fixed cells, 2 only data cells and 3 the selection. what 0
// clears text, data and style, 1 only the style, and 2 only the text.
void FlexGrid::clear(int where, int what)
{
    finishEdit(false);
    int r1 = 0, c1 = 0, r2 = rows() - 1, c2 = cols() - 1;
    if (where == 3)
        getSelection(&r1, &c1, &r2, &c2);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            const bool fixed = r < fixedRows() || c < fixedCols();
            if ((where == 1 && !fixed) || (where == 2 && fixed))
                continue;
            GridCell *cell = m_model->cellAt(r, c);
            if (what == 0 || what == 2)
                cell->setText(QString());
            if (what == 0)
                cell->data = 0;
            if (what == 0 || what == 1)
                cell->style.reset();
        }
    }
    if (r1 <= r2 && c1 <= c2)
        m_model->cellsChanged(r1, c1, r2, c2);
}

void FlexGrid::setSort(int order)
{
    // Sorts by the current cell's column.
    sortRows(m_col, order);
}

void FlexGrid::setExplorerBar(int mode)
{
    // Bit 1 makes a header click sort the column; modes 5 and above show the sort mark.
    m_explorerBar = mode;
    // No mark until the user has sorted (Qt marks column 0 by default).
    if (mode >= 5 && !m_hHeader->isSortIndicatorShown())
        m_hHeader->setSortIndicator(-1, Qt::AscendingOrder);
    m_hHeader->setSortIndicatorShown(mode >= 5);
}

// Orders 1 through 8 are accepted; an odd order sorts ascending and an even one descending. An
// open edit is committed first.
void FlexGrid::sortRows(int col, int order)
{
    if (col < 0 || col >= cols() || order < 1 || order > 8)
        return;
    finishEdit(true);
    // Row heights that differ from the default travel with their rows.
    const int first = fixedRows();
    const int count = rows() - first;
    const int defaultHeight = m_vHeader->defaultSectionSize();
    std::vector<int> heights;
    bool custom = false;
    for (int r = 0; r < count; ++r) {
        heights.push_back(QTableView::rowHeight(r));
        custom = custom || heights.back() != defaultHeight;
    }
    std::vector<char> pending = m_heightPending;
    pending.resize(std::size_t(std::max(0, count)), 0);
    // from gives, for each new grid row, the grid row it came from. With one fixed row, from[2] =
    // 4 means view row 1 takes the height and pending mark of old view row 3.
    const std::vector<int> from = m_model->sortRows(col, order);
    // Heights are carried only when at least one row differs from the default; otherwise every row
    // already has the same height.
    if (custom) {
        for (int r = 0; r < count; ++r) {
            const std::size_t old = std::size_t(from[std::size_t(r + first)] - first);
            QTableView::setRowHeight(r, heights[old]);
        }
    }
    m_heightPending.assign(std::size_t(std::max(0, count)), 0);
    for (int r = 0; r < count; ++r)
        m_heightPending[std::size_t(r)] = pending[std::size_t(from[std::size_t(r + first)] - first)];
    measureVisibleRows();
    const QModelIndex current = currentIndex();
    // The current row follows the row the view's current index moved to.
    if (current.isValid())
        m_row = gridRowOf(current);
    m_lastSortCol = col;
    m_lastSortOrder = order;
    if (col >= fixedCols()) {
        const int section = col - fixedCols();
        // The header mark only shows for data columns.
        m_hHeader->setSortIndicator(section, order % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        // A column narrower than its caption and the mark grows to fit them.
        if (m_hHeader->isSortIndicatorShown()
            && m_hHeader->sectionSize(section) < m_hHeader->captionWidth(section))
            m_hHeader->resizeSection(section, m_hHeader->captionWidth(section));
    }
    viewport()->update();
}

// A header click sorts only when bit 1 of the explorer-bar mode is set. It sorts descending when
// the column was last sorted ascending, and ascending otherwise.
void FlexGrid::onHeaderClicked(int section)
{
    if (!(m_explorerBar & 1))
        return;
    const int col = section + fixedCols();
    const int order = (m_lastSortCol == col && m_lastSortOrder == SortGenericAscending)
        ? SortGenericDescending
        : SortGenericAscending;
    sortRows(col, order);
    Q_EMIT afterSort(col, order);
}

// In auto-size mode 0 the columns from col1 to col2 get the widths of their widest text; in mode 1
// the rows get the heights their text needs in those columns. Reversed bounds are swapped, and a
// range outside the grid does nothing.
void FlexGrid::autoSize(int col1, int col2, bool equal, int extraTwips)
{
    if (col1 > col2)
        std::swap(col1, col2);
    col1 = std::max(col1, 0);
    col2 = std::min(col2, cols() - 1);
    if (col1 > col2)
        return;
    const QFontMetrics fm(font());
    useAdvanceFont();
    // Widths add up per character from a cache, and each cell keeps its
    // width until its text changes: shaping every cell's text would cost a
    // third of a second on a list of 10,000 records, and a list filled
    // again after a save has nearly all its texts unchanged.
    // Indexed by the UTF-16 unit: a hash lookup per character was most of
    // the sizing of a long list. One table for the font last measured,
    // shared by every grid rather than made and filled anew at each sizing.
    AdvanceTable &table = advanceTable();
    // A table kept for another font is started over, and its number is raised so that every grid's
    // measuresOnStore checks again.
    if (table.widths.empty() || table.font != font().key()) {
        table.widths.assign(0x10000, -1);
        table.font = font().key();
        ++table.number;
    }
    std::vector<int> &advances = table.widths;
    // The single-line width, or -2 when the text has line breaks: one pass.
    auto advance = [&](QStringView text) {
        int width = 0;
        for (const QChar ch : text) {
            if (ch == u'\n')
                return -2;
            int &known = advances[ch.unicode()];
            if (known < 0)
                known = fm.horizontalAdvance(ch);
            width += known;
        }
        return width;
    };
    auto cellAdvance = [&](int r, int c) {
        GridCell *cell = m_model->cellAt(r, c);
        // -1 means not measured yet; a -2 is kept, and its text is measured line by line each
        // time.
        if (cell->advance == -1) {
            // Most cells show their text as stored: measured where it is.
            cell->advance
                = m_model->showsAsStored(r, c) ? advance(cell->text) : advance(m_model->shownText(r, c));
        }
        return cell->advance;
    };
    if (m_autoSizeMode == 0) {
        // extraTwips becomes pixels, so 150 twips at 15 per pixel adds 10 pixels.
        const int extra = extraTwips / std::max(1, twipsPerPixelX());
        // Row by row: a row's cells lie together, a column's do not.
        std::vector<int> widths(std::size_t(col2 - col1 + 1), 0);
        for (int r = 0; r < rows(); ++r) {
            for (int c = col1; c <= col2; ++c) {
                int &width = widths[std::size_t(c - col1)];
                const int wide = cellAdvance(r, c);
                if (wide >= 0) {
                    width = std::max(width, wide);
                    continue;
                }
                const QString text = m_model->shownText(r, c);
                for (const QString &line : toEditorText(text).split(u'\n'))
                    width = std::max(width, advance(line));
            }
        }
        for (int c = col1; c <= col2; ++c) {
            int &width = widths[std::size_t(c - col1)];
            // For example, a widest text of 70 pixels with 10 extra gives 70 + 10 + 10 = 90
            // pixels, which is 1350 twips at 96 dpi.
            width += 10 + extra;
            // With sort marks shown, a column is made at least wide enough for its caption and the
            // mark.
            if (c >= fixedCols() && fixedRows() > 0 && m_hHeader->isSortIndicatorShown())
                width = std::max(width, m_hHeader->captionWidth(c - fixedCols()));
        }
        const int widest = *std::max_element(widths.begin(), widths.end());
        for (int c = col1; c <= col2; ++c) {
            // With equal, every column gets the widest column's width.
            const int px = equal ? widest : widths[std::size_t(c - col1)];
            setColWidth(c, px * twipsPerPixelX());
        }
        return;
    }
    // Row heights: the tallest cell of the columns, lines wrapped to the
    // column width when word wrap is on. Wrapping a text exactly costs a
    // text layout; a list of 10,000 memos would pay it for rows nobody
    // looks at. Rows that wrap get an estimate from their widths here and
    // their exact height when they come into view.
    const int line = fm.height();
    const int base = m_vHeader->defaultSectionSize();
    std::vector<int> widths;
    const int twips = std::max(1, twipsPerPixelX());
    for (int c = col1; c <= col2; ++c)
        widths.push_back(std::max(1, colWidth(c) / twips - 6));
    const int first = fixedRows();
    m_heightCol1 = col1;
    m_heightCol2 = col2;
    // Every data row's pending mark is set again below; the columns measured are kept for
    // measureRow.
    m_heightPending.assign(std::size_t(std::max(0, rows() - first)), 0);
    int headerHeight = 0;
    for (int r = 0; r < rows(); ++r) {
        if (r < first) {
            // Fixed rows are measured exactly at once; together they set the header's height.
            headerHeight = std::max(headerHeight, measureRowHeight(r, col1, col2));
            continue;
        }
        int height = line;
        bool estimated = false;
        for (int c = col1; c <= col2; ++c) {
            const int wide = cellAdvance(r, c);
            // A text that is empty, or fits on one line, needs no more than the one line already
            // counted.
            if (wide == 0 || (wide > 0 && wide <= widths[std::size_t(c - col1)]))
                continue;
            if (wide > 0 && !wordWrap())
                continue;
            if (wide > 0) {
                // At least as many lines as the text is wide (more where
                // words do not break).
                estimated = true;
                // For example, a width of 250 in a column with 100 pixels of room and a 16-pixel
                // line gives (249 / 100 + 1) × 16 = 48 pixels, estimated.
                height = std::max(height, line * ((wide - 1) / widths[std::size_t(c - col1)] + 1));
                continue;
            }
            // A text with line breaks needs at least one line per break. With word wrap on, its
            // lines may wrap further, so it counts as an estimate.
            const QString text = m_model->shownText(r, c);
            const int lines = int(text.count(u'\n') + 1);
            height = std::max(height, line * lines);
            estimated = estimated || wordWrap();
        }
        // Six pixels of padding, and never less than the default row height.
        const int px = std::max(height + 6, base);
        if (px != QTableView::rowHeight(r - first))
            QTableView::setRowHeight(r - first, px);
        m_heightPending[std::size_t(r - first)] = estimated ? 1 : 0;
    }
    if (fixedRows() > 0)
        m_hHeader->setFixedHeight(std::max(headerHeight, base));
    measureVisibleRows();
}

// Gives the exact height of grid row r over columns col1 to col2. With word wrap on, a text that
// has breaks or is too wide is laid out by boundingRect in its column's room; any other text needs
// one line per break. The result gets six pixels of padding and is never below the default row
// height.
int FlexGrid::measureRowHeight(int r, int col1, int col2) const
{
    const QFontMetrics fm(font());
    const int line = fm.height();
    const int twips = std::max(1, twipsPerPixelX());
    int height = line;
    for (int c = std::max(col1, 0); c <= col2 && c < cols(); ++c) {
        const QString text = m_model->shownText(r, c);
        if (text.isEmpty())
            continue;
        const QString shown = text.contains(u'\r') ? toEditorText(text) : text;
        const int width = std::max(1, colWidth(c) / twips - 6);
        if (wordWrap() && (shown.contains(u'\n') || fm.horizontalAdvance(shown) > width))
            height = std::max(
                height, fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, shown).height());
        else
            height = std::max(height, line * int(shown.count(u'\n') + 1));
    }
    return std::max(height + 6, m_vHeader->defaultSectionSize());
}

// Gives a view row marked pending its exact height, then clears the mark, so the row is measured
// only once. It is const so rowHeight can call it; the view's height changes through const_cast.
void FlexGrid::measureRow(int viewRow) const
{
    if (viewRow < 0 || std::size_t(viewRow) >= m_heightPending.size()
        || !m_heightPending[std::size_t(viewRow)])
        return;
    m_heightPending[std::size_t(viewRow)] = 0;
    const int px = measureRowHeight(viewRow + fixedRows(), m_heightCol1, m_heightCol2);
    auto *self = const_cast<FlexGrid *>(this);
    if (px != self->QTableView::rowHeight(viewRow))
        self->QTableView::setRowHeight(viewRow, px);
}

// Gives exact heights to the pending rows from the first one on screen to the viewport's bottom.
// The flag stops a scroll caused by changing heights from starting this loop again.
void FlexGrid::measureVisibleRows() const
{
    if (m_measuring || m_heightPending.empty())
        return;
    m_measuring = true;
    const int bottom = viewport()->height();
    int r = std::max(0, rowAt(0));
    // Measuring may make rows taller, so where the screen ends is asked
    // again after each row.
    for (; r < int(m_heightPending.size()) && rowViewportPosition(r) < bottom; ++r)
        measureRow(r);
    m_measuring = false;
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // A taller or wider viewport can show rows that are still pending.
    measureVisibleRows();
}

// --- mouse and keys --------------------------------------------------------

void FlexGrid::updateMouseCell(const QPoint &pos)
{
    // Gives the grid row and column under the point, or -1 where there is no cell.
    const int r = rowAt(pos.y());
    const int c = columnAt(pos.x());
    m_mouseRow = r < 0 ? -1 : r + fixedRows();
    m_mouseCol = c < 0 ? -1 : c + fixedCols();
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    updateMouseCell(event->position().toPoint());
    // A refused edit keeps the editor until the text is put right.
    if (m_editor && m_editRefused) {
        event->accept();
        return;
    }
    // mouseDown is emitted before the view handles the press.
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint().x(),
        event->position().toPoint().y());
    const QModelIndex index = indexAt(event->position().toPoint());
    if (cellButtonRect(index).contains(event->position().toPoint())) {
        event->accept();
        // A "..." button reports cellButtonClick and opens no editor. A drop arrow opens the
        // editor and its list, provided an editor opens.
        if (m_model->column(gridColOf(index)).comboList == QStringLiteral("...")) {
            Q_EMIT cellButtonClick(gridRowOf(index), gridColOf(index));
        } else if (edit(index, AllEditTriggers, nullptr)) {
            // The drop arrow of a combo-list cell opens its editor with the list.
            showDropList();
        }
        return;
    }
    QTableView::mousePressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    updateMouseCell(event->position().toPoint());
    // mouseUp and click are emitted after the view has handled the release.
    QTableView::mouseReleaseEvent(event);
    Q_EMIT mouseUp(event->button(), event->modifiers(), event->position().toPoint().x(),
        event->position().toPoint().y());
    Q_EMIT click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    updateMouseCell(event->position().toPoint());
    // As with a press, a refused edit swallows double clicks.
    if (m_editor && m_editRefused) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT dblClick();
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    updateMouseCell(event->position().toPoint());
    Q_EMIT mouseMove(event->buttons(), event->modifiers(), event->position().toPoint().x(),
        event->position().toPoint().y());
    QTableView::mouseMoveEvent(event);
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The corner paints grid cell (0,0) instead of Qt's blank button.
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner();
        return true;
    }
    const bool horizontal = watched == m_hHeader->viewport();
    const bool vertical = watched == m_vHeader->viewport();
    if (!horizontal && !vertical)
        return QTableView::eventFilter(watched, event);
    // Mouse events on a header are reported with the same signals as on cells: the horizontal
    // header is row 0 and the vertical one column 0. Returning false lets the header still handle
    // the event, for sorting or resizing.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (horizontal) {
            const int section = m_hHeader->logicalIndexAt(pos.x());
            m_mouseRow = 0;
            m_mouseCol = section < 0 ? -1 : section + fixedCols();
        } else {
            const int section = m_vHeader->logicalIndexAt(pos.y());
            m_mouseRow = section < 0 ? -1 : section + fixedRows();
            m_mouseCol = 0;
        }
        if (event->type() == QEvent::MouseButtonPress)
            Q_EMIT mouseDown(mouse->button(), mouse->modifiers(), pos.x(), pos.y());
        else if (event->type() == QEvent::MouseButtonRelease) {
            Q_EMIT mouseUp(mouse->button(), mouse->modifiers(), pos.x(), pos.y());
            Q_EMIT click();
        } else if (event->type() == QEvent::MouseButtonDblClick)
            Q_EMIT dblClick();
        else
            Q_EMIT mouseMove(mouse->buttons(), mouse->modifiers(), pos.x(), pos.y());
        return false;
    }
    default:
        return false;
    }
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    // A handler cancels a key by clearing its code; a key that came without
    // one (a kana with no key of its own) is not cancelled by that.
    int key = event->key();
    // A keyDown handler may change the key code; only a change to 0 is acted on here.
    Q_EMIT keyDown(&key, event->modifiers());
    if (key == 0 && event->key() != 0) {
        event->accept();
        return;
    }
    // Printable characters then go to keyPress, where a handler sets the character to 0 to swallow
    // the key before the view, and any editor it would open, sees it.
    if (!event->text().isEmpty() && event->text()[0].isPrint()) {
        int character = event->text()[0].unicode();
        Q_EMIT keyPress(&character);
        if (character == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace hrb

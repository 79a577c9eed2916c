/*
 * Qt Test cases for FlexGrid and CHrbGrid that build small grids, drive them with simulated keys
 * and mouse events, and check texts, cell data, signal order, column widths and grabbed pixels.
 * Most grids come from fill, which always writes one title row and three columns; grid rows and
 * columns count the fixed ones, while model indices do not, and cellCentre converts between the
 * two. Pixel checks rely on inkBox to find what was drawn dark. Several cases compare the grid
 * with a width or height worked out apart, or with a second grid built the plain way. One case
 * caps the address space to force a failed growth.
 */
#include "platform/grid/FlexGrid.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/grid/GridFormat.h"
#include "platform/testing/AddressSpaceLimit.h"
#include "platform/testing/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using hrb::FlexGrid;

namespace {

// A grid with one title row and the given data rows of three columns.
void fill(FlexGrid &grid, const QList<QStringList> &data)
{
    grid.setCols(3);
    // Row 0 holds the three titles, so n data rows make n + 1 grid rows.
    grid.setRows(1 + int(data.size()));
    grid.setFixedRows(1);
    grid.setTextMatrix(0, 0, QStringLiteral("名前"));
    grid.setTextMatrix(0, 1, QStringLiteral("金額"));
    grid.setTextMatrix(0, 2, QStringLiteral("備考"));
    for (int r = 0; r < data.size(); ++r) {
        for (int c = 0; c < 3; ++c)
            grid.setTextMatrix(r + 1, c, data[r].value(c));
    }
}

// An editable grid of data, shown as the active window with the focus on
// the cell row, col.
void showForEditing(FlexGrid &grid, const QList<QStringList> &data, int row, int col)
{
    grid.resize(400, 300);
    fill(grid, data);
    // The grid is made the active window and given the focus, so keys sent to it arrive as a
    // user's typing would; select then puts the current cell where the first key will act.
    grid.setEditable(2);
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    grid.select(row, col);
}

QPoint cellCentre(const FlexGrid &grid, int row, int col)
{
    // The model leaves out fixed rows and columns: with one fixed row, grid row 3 is model row 2.
    return grid.visualRect(grid.model()->index(row - grid.fixedRows(), col - grid.fixedCols())).center();
}

// What a user's double click delivers: press, release, double-click, release.
void doubleClick(QWidget *widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    QTest::mouseClick(widget, button, modifiers, pos);
    QTest::mouseDClick(widget, button, modifiers, pos);
}

} // namespace

// Each private slot is one test run by QTEST_MAIN; a slot ending in _data supplies the rows for
// the slot of the same name without the suffix, which then runs once per row.
class FlexGridTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrappedRowsAreMeasuredOnSightAndWhenAsked();
    void gridsInOtherFontsAreSizedEachInItsOwn();
    void textsWrittenAfterASizingFitAsInAFreshGrid_data();
    void textsWrittenAfterASizingFitAsInAFreshGrid();
    void headerClickSortsRowsWithTheirDataAndSettings();
    void sortReadsAmountsAsNumbers_data();
    void sortReadsAmountsAsNumbers();
    void generalAlignmentReadsGroupedNumbers_data();
    void generalAlignmentReadsGroupedNumbers();
    void mouseRowAndColNameTheCellAtDoubleClick();
    void removedRowLeavesTheCurrentRowTrue_data();
    void removedRowLeavesTheCurrentRowTrue();
    void typingOpensTheEditorAndEnterCommits();
    void refusedEditKeepsTheEditorAndItsText();
    void escapeCancelsAndBeforeEditCanRefuse();
    void checkBoxCellToggledByClick();
    void ownerDrawGetsTheCellRectangle();
    void cardGridOperations_data();
    void cardGridOperations();
    void twipsAndPixels_data();
    void twipsAndPixels();
    void nonSpecialKeys_data();
    void nonSpecialKeys();
    void formatCellText_data();
    void formatCellText();
    void columnFormatDrawsNumbersAndKeepsTheText();
    void comboListPickedWithKeysAndTypingStillAllowed();
    void comboListOpenedByTheCellArrowAndPickedWithTheMouse();
    void chooseOnlyComboListRefusesTyping();
    void setupEditWindowComesBeforeTheEditorShows();
    void hrbGridTextColourAndMouseCell();
    void filledGridScreenshot();
    void cornerCellShowsItsCaption();
    void textsOfARowShareOneBaseline();
    void sortMarkNeverCutsACaption();
    void centredCheckBoxDrawnAndToggledInTheMiddle();
    void selectedRowShowsTheSelectionColourOnlyWhenHighlighted_data();
    void selectedRowShowsTheSelectionColourOnlyWhenHighlighted();
    void cellsChangedWhileNotDrawingAreShownOnceDrawingResumes();
    void growthWithoutMemoryLeavesTheGridAsItWas_data();
    void growthWithoutMemoryLeavesTheGridAsItWas();
};

namespace {

// The bounding box of the pixels darker than mid grey.
QRect inkBox(const QImage &image)
{
    // Grows a rectangle by every pixel with grey below 128; it stays null when nothing dark was
    // drawn, which the tests read as no ink at all.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

// The corner where the fixed row meets the fixed column held a caption
// ("No" of every record list) that Qt's corner button never showed.
void FlexGridTest::cornerCellShowsItsCaption()
{
    FlexGrid grid;
    grid.resize(300, 200);
    fill(grid, {{"1", "a", "b"}});
    grid.setFixedCols(1);
    // Widths are set in twips, so a width in pixels is multiplied by twipsPerPixelX.
    grid.setColWidth(0, 60 * grid.twipsPerPixelX());
    // The caption is emptied first, so the corner can be checked to show no ink before it gets
    // text.
    grid.setTextMatrix(0, 0, QString());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The view's corner button is looked up as a direct child button of the grid.
    auto *corner = grid.findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(corner);
    QVERIFY(inkBox(corner->grab().toImage()).isNull());

    grid.setTextMatrix(0, 0, QStringLiteral("No"));
    const QImage shown = corner->grab().toImage();
    const QRect ink = inkBox(shown);
    QVERIFY(!ink.isNull());
    // Left-aligned like the row numbers below it, and whole.
    QVERIFY(ink.left() < shown.width() / 2);
    // The ink must span the caption's advance less at most 4 pixels, so a caption clipped short
    // fails.
    QVERIFY(ink.width() >= QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("No")) - 4);
}

// A text of Latin letters alone used to sit higher than a text with
// Japanese in the same row: the Japanese came from a fallback face with
// other line metrics. The "H" of both cells is drawn at the same height.
void FlexGridTest::textsOfARowShareOneBaseline()
{
    FlexGrid grid;
    grid.resize(400, 200);
    fill(grid, {{QStringLiteral("H"), QStringLiteral("H山田"), QStringLiteral("田")}});
    // Left alignment puts the "H" of both cells at the left edge of a cell of the same width, so
    // the crops below start at the same point in each.
    for (int c = 0; c < 3; ++c) {
        grid.setColAlignment(c, FlexGrid::AlignLeftCenter);
        grid.setColWidth(c, 100 * grid.twipsPerPixelX());
    }
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.viewport()->grab().toImage();
    const int letter = QFontMetrics(grid.font()).horizontalAdvance(u'H');
    auto leftPart = [&](int col) {
        const QRect cell = grid.visualRect(grid.model()->index(0, col));
        // Each crop is one "H" wide and the full cell height, so only the Latin letter's ink is
        // compared, not the Japanese after it.
        return image.copy(QRect(cell.topLeft(), QSize(letter, cell.height())));
    };
    QVERIFY(!inkBox(leftPart(0)).isNull());
    // Equal boxes mean the two letters sit at the same height within their cells.
    QCOMPARE(inkBox(leftPart(0)), inkBox(leftPart(1)));
}

// The sort mark of a clicked header took its room from a narrow caption
// ("保険会社" showed as a cut "呆険会社").
void FlexGridTest::sortMarkNeverCutsACaption()
{
    FlexGrid grid;
    grid.resize(500, 200);
    fill(grid,
        {{QStringLiteral("東京海上"), QStringLiteral("1"), QStringLiteral("x")},
            {QStringLiteral("日本生命"), QStringLiteral("2"), QStringLiteral("y")}});
    grid.setTextMatrix(0, 0, QStringLiteral("保険会社"));
    grid.setTextMatrix(0, 1, QStringLiteral("番号"));
    // With setExplorerBar(5) a header click sorts, as the clicks below show.
    grid.setExplorerBar(5);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QHeaderView *header = grid.horizontalHeader();

    grid.autoSize(0, 2);
    for (int s = 0; s < 3; ++s)
        QVERIFY2(header->sectionSize(s) >= header->sectionSizeHint(s), qPrintable(grid.textMatrix(0, s)));

    // A column set narrower by hand grows when its mark appears.
    grid.setColWidth(1, 20 * grid.twipsPerPixelX());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), 1);
    QVERIFY(header->sectionSize(1) >= header->sectionSizeHint(1));
}

// The notification dialog asks for its check boxes in the middle of their
// cells; they were drawn at the left, with the focus frame beside them.
void FlexGridTest::centredCheckBoxDrawnAndToggledInTheMiddle()
{
    FlexGrid grid;
    grid.resize(400, 200);
    fill(grid, {{"", "a", "b"}});
    // A cell 90 pixels wide and 40 high leaves room for the box to be off centre in either
    // direction.
    grid.setColWidth(0, 90 * grid.twipsPerPixelX());
    grid.setRowHeight(1, 40 * grid.twipsPerPixelY());
    grid.setEditable(2);
    // Highlight 0 draws no selection colour, so the grab holds only the box.
    grid.setHighLight(0);
    // The range runs from row 1, col 0 to row 1, col 0: one cell, checked value 1.
    grid.setCell(FlexGrid::CellChecked, 1, 0, 1, 0, 1);
    grid.setCell(FlexGrid::CellPictureAlignment, 1, 0, 1, 0, FlexGrid::AlignCenterCenter);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    const QImage image = grid.viewport()->grab(cell).toImage();
    const QRect ink = inkBox(image);
    QVERIFY(!ink.isNull());
    // The box's ink must be centred within 2 pixels; its x is printed on failure.
    QVERIFY2(qAbs(ink.center().x() - image.width() / 2) <= 2, qPrintable(QString::number(ink.center().x())));
    QVERIFY(qAbs(ink.center().y() - image.height() / 2) <= 2);

    // A click 6 pixels in from the left, where a left-aligned box would be, must not toggle; the
    // click at the centre turns 1 into 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
    QCOMPARE(grid.cell(FlexGrid::CellChecked, 1, 0).toInt(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(grid.cell(FlexGrid::CellChecked, 1, 0).toInt(), 2);
}

void FlexGridTest::selectedRowShowsTheSelectionColourOnlyWhenHighlighted_data()
{
    QTest::addColumn<int>("highLight");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("shown");
    // highLight as the rows name it: 0 never, 2 only while the grid has the focus, 1 always; shown
    // is whether the selection colour must fill the row.
    QTest::newRow("never") << 0 << true << false;
    QTest::newRow("with the focus, focused") << 2 << true << true;
    QTest::newRow("with the focus, without it") << 2 << false << false;
    QTest::newRow("always, without the focus") << 1 << false << true;
}

// A selected row is drawn in the grid's selection colour where the grid
// highlights, and on the plain background everywhere else: never in the
// system's own highlight.
void FlexGridTest::selectedRowShowsTheSelectionColourOnlyWhenHighlighted()
{
    QFETCH(int, highLight);
    QFETCH(bool, focused);
    QFETCH(bool, shown);
    QWidget window;
    window.resize(420, 200);
    FlexGrid grid(&window);
    // A second widget in the same window can take the focus while the window stays active.
    QLineEdit other(&window);
    grid.setGeometry(0, 0, 400, 160);
    other.setGeometry(0, 170, 100, 20);
    fill(grid, {{"a", "1", "x"}, {"b", "2", "y"}});
    grid.setGridSelectionMode(1);
    grid.setHighLight(highLight);
    const QColor selection(230, 230, 230);
    grid.setBackColorSel(selection);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (focused)
        grid.setFocus();
    else
        other.setFocus();
    grid.select(1, 1);
    QVERIFY(grid.isSelected(1));
    QCOMPARE(grid.hasFocus(), focused);

    // The row from column 0 to column 2 is shrunk by one pixel on each side to leave out the grid
    // lines.
    const QRect row = grid.visualRect(grid.model()->index(0, 0))
                          .united(grid.visualRect(grid.model()->index(0, 2)))
                          .adjusted(1, 1, -1, -1);
    const QImage image = grid.viewport()->grab(row).toImage();
    int selectionPixels = 0, systemPixels = 0;
    const QRgb system = grid.palette().color(QPalette::Highlight).rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            selectionPixels += image.pixel(x, y) == selection.rgb();
            systemPixels += image.pixel(x, y) == system;
        }
    }
    // The system highlight must never appear; the selection colour must cover more than half the
    // pixels exactly when it should show, which leaves room for the text's ink.
    QCOMPARE(systemPixels, 0);
    QCOMPARE(selectionPixels > image.width() * image.height() / 2, shown);
}

void FlexGridTest::headerClickSortsRowsWithTheirDataAndSettings()
{
    FlexGrid grid;
    grid.resize(400, 300);
    fill(grid,
        {{QStringLiteral("佐藤"), QStringLiteral("300")}, {QStringLiteral("鈴木"), QStringLiteral("20")},
            {QStringLiteral("高橋"), QStringLiteral("1000")}});
    grid.setExplorerBar(5);
    // Rows 1 to 3 get data 101 to 103, so the sort can be checked to move each row's data with its
    // texts.
    for (int r = 1; r <= 3; ++r)
        grid.setCellData(r, 0, 100 + r);
    // The yellow cell holds "20", which sorts to row 1 and must take its colour along.
    grid.setCell(FlexGrid::CellBackColor, 2, 1, 2, 1, QColor(Qt::yellow));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QStringList orderSeenAtAfterSort;
    int sortedCol = -1;
    // The handler reads the amounts while AfterSort is being delivered, so the order it records
    // proves the rows had already moved.
    connect(&grid, &FlexGrid::afterSort, this, [&](int col, int) {
        sortedCol = col;
        for (int r = 1; r < grid.rows(); ++r)
            orderSeenAtAfterSort << grid.textMatrix(r, 1);
    });
    auto *header = grid.horizontalHeader();
    // The click lands 5 pixels inside the amount column's header section.
    const QPoint onAmount(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onAmount);

    QCOMPARE(sortedCol, 1);
    // Numbers sort by value, and the rows were in place when AfterSort came.
    QCOMPARE(orderSeenAtAfterSort, (QStringList {"20", "300", "1000"}));
    // Sorted by value, 20, 300 and 1000 came from rows 2, 1 and 3, hence data 102, 101 and 103.
    QCOMPARE(grid.cellData(1, 0), qintptr(102));
    QCOMPARE(grid.cellData(2, 0), qintptr(101));
    QCOMPARE(grid.cellData(3, 0), qintptr(103));
    QCOMPARE(grid.cell(FlexGrid::CellBackColor, 1, 1).value<QColor>(), QColor(Qt::yellow));

    // A second click sorts the other way.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onAmount);
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("1000"));
    QCOMPARE(grid.cellData(1, 0), qintptr(103));
}

// Amounts reach the lists grouped ("10,000"), which the sort read as texts:
// 500, 10,000, 9,000 came out in that order.
void FlexGridTest::sortReadsAmountsAsNumbers_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("sorted");
    // The cases hold Japanese literals, so each is read as UTF-8 into the two lists.
    const auto row = [](const char *name, int order, std::initializer_list<const char *> cells,
                         std::initializer_list<const char *> sorted) {
        QStringList from, to;
        for (const char *c : cells)
            from << QString::fromUtf8(c);
        for (const char *c : sorted)
            to << QString::fromUtf8(c);
        QTest::newRow(name) << order << from << to;
    };
    const int up = FlexGrid::SortGenericAscending;
    const int down = FlexGrid::SortGenericDescending;
    row("grouped, ascending", up, {"500", "10,000", "9,000", "1,234,567"},
        {"500", "9,000", "10,000", "1,234,567"});
    row("grouped, descending", down, {"500", "10,000", "9,000"}, {"10,000", "9,000", "500"});
    row("negative", up, {"20", "-1,500", "0", "-200"}, {"-1,500", "-200", "0", "20"});
    // An empty cell sorts after every number in ascending order.
    row("empty after the numbers", up, {"1,000", "", "200"}, {"200", "1,000", ""});
    row("decimals", up, {"1,234.9", "99.5", "1,234.10", "-0.5"}, {"-0.5", "99.5", "1,234.10", "1,234.9"});
    // A number followed by a unit sorts by its value: 2.5, 9, 10 and 1,000.
    row("unit behind the number", up, {"10円", "1,000円", "9 円", "2.5%"},
        {"2.5%", "9 円", "10円", "1,000円"});
    // "1,00" is badly grouped and counts as text, so the one number 10 comes first and the three
    // texts follow in text order.
    row("texts with numbers inside stay texts", up, {"3丁目5番", "2024/04/07", "10", "1,00"},
        {"10", "1,00", "2024/04/07", "3丁目5番"});
    row("numeric order reads grouping", FlexGrid::SortNumericAscending, {"10,000", "-9,000", "500"},
        {"-9,000", "500", "10,000"});
}

void FlexGridTest::sortReadsAmountsAsNumbers()
{
    QFETCH(int, order);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, sorted);
    FlexGrid grid;
    QList<QStringList> data;
    for (const QString &cell : cells)
        data << QStringList {QString(), cell};
    fill(grid, data);
    // setCol chooses the column that setSort sorts by.
    grid.setCol(1);
    grid.setSort(order);
    QStringList shown;
    for (int r = 1; r < grid.rows(); ++r)
        shown << grid.textMatrix(r, 1);
    QCOMPARE(shown, sorted);
}

void FlexGridTest::generalAlignmentReadsGroupedNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("right");
    QTest::newRow("plain number") << QStringLiteral("500") << true;
    QTest::newRow("grouped amount") << QStringLiteral("10,000") << true;
    QTest::newRow("negative grouped amount") << QStringLiteral("-1,234.5") << true;
    QTest::newRow("number with a unit") << QStringLiteral("100円") << false;
    QTest::newRow("address") << QStringLiteral("3丁目") << false;
    QTest::newRow("badly grouped") << QStringLiteral("1,00") << false;
}

void FlexGridTest::generalAlignmentReadsGroupedNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, right);
    FlexGrid grid;
    fill(grid, {{QString(), text}});
    grid.setColAlignment(1, FlexGrid::AlignGeneral);
    // Grid row 1 is model row 0; AlignGeneral must right-align exactly the texts that read as
    // numbers.
    const auto alignment = grid.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    QCOMPARE(bool(alignment & Qt::AlignRight), right);
}

void FlexGridTest::mouseRowAndColNameTheCellAtDoubleClick()
{
    FlexGrid grid;
    grid.resize(400, 300);
    fill(grid, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    int rowAtDblClick = -1, colAtDblClick = -1, rowAtMouseDown = -1;
    // mouseRow and mouseCol are read while the signal is delivered, so they must already name the
    // clicked cell.
    connect(&grid, &FlexGrid::dblClick, this, [&] {
        rowAtDblClick = grid.mouseRow();
        colAtDblClick = grid.mouseCol();
    });
    connect(&grid, &FlexGrid::mouseDown, this, [&] { rowAtMouseDown = grid.mouseRow(); });
    // Grid row 3, column 2 is the third data row's empty third column.
    doubleClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 3, 2));
    QCOMPARE(rowAtDblClick, 3);
    QCOMPARE(colAtDblClick, 2);
    QCOMPARE(rowAtMouseDown, 3);

    // The title row counts as row 0.
    QTest::mousePress(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(rowAtMouseDown, 0);
    // The release is sent so no button stays down for the grid after the case.
    QTest::mouseRelease(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
}

void FlexGridTest::removedRowLeavesTheCurrentRowTrue_data()
{
    QTest::addColumn<bool>("allowSelection");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("current");
    // Five data rows "a" to "e" sit at grid rows 1 to 5; each case runs with range selection off
    // and on, 8 runs in all.
    const struct
    {
        const char *name;
        int clicked;
        int removed;
        const char *current;
    } cases[] = {
        {"current row removed, the row below takes its place", 2, 2, "c"},
        {"row above the current one removed", 4, 2, "d"},
        {"row below the current one removed", 2, 4, "b"},
        {"last row current and removed", 5, 5, "d"},
    };
    for (bool allow : {false, true}) {
        for (const auto &c : cases) {
            QTest::addRow("%s, %s", c.name, allow ? "range selection" : "single selection")
                << allow << c.clicked << c.removed << QString::fromLatin1(c.current);
        }
    }
}

// A removed row left the current row one too high: a click on the row that
// had moved up (already the current one) named the row below it.
void FlexGridTest::removedRowLeavesTheCurrentRowTrue()
{
    QFETCH(bool, allowSelection);
    QFETCH(int, clicked);
    QFETCH(int, removed);
    QFETCH(QString, current);

    FlexGrid grid;
    grid.resize(400, 300);
    fill(grid, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    grid.setAllowSelection(allowSelection);
    grid.setGridSelectionMode(1);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, clicked, 0));
    QCOMPARE(grid.row(), clicked);

    QStringList seenAtRowColChange;
    connect(
        &grid, &FlexGrid::rowColChange, this, [&] { seenAtRowColChange << grid.textMatrix(grid.row(), 0); });
    // removeItem takes a grid row number, title row included.
    grid.removeItem(removed);

    QCOMPARE(grid.textMatrix(grid.row(), 0), current);
    // The view's current index plus the fixed rows must equal the grid's current row, and the
    // selection end must stay inside the grid.
    QCOMPARE(grid.currentIndex().row() + grid.fixedRows(), grid.row());
    QVERIFY(grid.rowSel() < grid.rows());
    // A change of the current row is told once the row has gone.
    if (clicked == removed)
        QCOMPARE(seenAtRowColChange, QStringList {current});
    else
        QVERIFY(seenAtRowColChange.isEmpty());

    QString clickedText;
    connect(&grid, &FlexGrid::click, this, [&] { clickedText = grid.textMatrix(grid.row(), 0); });
    // A click on the current row must report that row's text, and a click on row 1 its "a", so
    // clicks map to the rows as they now stand.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, grid.row(), 0));
    QCOMPARE(clickedText, current);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 0));
    QCOMPARE(clickedText, QStringLiteral("a"));
}

void FlexGridTest::typingOpensTheEditorAndEnterCommits()
{
    FlexGrid grid;
    showForEditing(grid, {{"old", "1"}, {"b", "2"}}, 1, 0);

    QStringList events;
    // The four handlers log their calls, so the comparison at the end checks both their order and
    // that each came once.
    connect(&grid, &FlexGrid::beforeEdit, this,
        [&](int r, int c, bool *) { events << QStringLiteral("before %1,%2").arg(r).arg(c); });
    connect(&grid, &FlexGrid::setupEditWindow, this, [&](int, int, QWidget *editor, bool) {
        events << QStringLiteral("setup");
        QVERIFY(editor);
    });
    connect(&grid, &FlexGrid::validateEdit, this,
        [&](int, int, bool *) { events << QStringLiteral("validate ") + grid.editText(); });
    connect(&grid, &FlexGrid::afterEdit, this,
        [&](int r, int c) { events << QStringLiteral("after %1,%2").arg(r).arg(c); });

    // A printable key opens the editor on the current cell, and its character replaces the cell's
    // "old".
    QTest::keyClick(&grid, Qt::Key_N);
    QVERIFY(grid.editWindow());
    // The typed key replaced the old text.
    QCOMPARE(grid.editText(), QStringLiteral("n"));
    QTest::keyClicks(grid.editWindow(), "ew");
    // A key that reaches the grid while its editor is open opens no second one.
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(grid.editWindow(), Qt::Key_Return);

    QVERIFY(!grid.editWindow());
    QCOMPARE(grid.textMatrix(1, 0), QStringLiteral("new"));
    // Only one "before" and one "setup" appear, so the F2 sent while editing opened no second
    // editor.
    QCOMPARE(events, (QStringList {"before 1,0", "setup", "validate new", "after 1,0"}));
}

void FlexGridTest::refusedEditKeepsTheEditorAndItsText()
{
    FlexGrid grid;
    showForEditing(grid, {{"a", "1"}, {"b", "2"}}, 1, 1);
    int refusals = 0;
    connect(&grid, &FlexGrid::validateEdit, this, [&](int, int, bool *cancel) {
        *cancel = grid.editText().size() > 3;
        refusals += *cancel ? 1 : 0;
    });

    QTest::keyClick(&grid, Qt::Key_F2);
    QVERIFY(grid.editWindow());
    grid.setEditText(QStringLiteral("12345"));
    QTest::keyClick(grid.editWindow(), Qt::Key_Return);
    QCOMPARE(refusals, 1);
    // After the refusal the editor stays open with the refused text, and the cell still holds "1".
    QVERIFY(grid.editWindow());
    QCOMPARE(grid.editText(), QStringLiteral("12345"));
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("1"));

    // Clicking another cell while the text is refused does not lose it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, 0));
    QVERIFY(grid.editWindow());
    QCOMPARE(grid.editText(), QStringLiteral("12345"));

    grid.setEditText(QStringLiteral("123"));
    QTest::keyClick(grid.editWindow(), Qt::Key_Return);
    QVERIFY(!grid.editWindow());
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("123"));
}

void FlexGridTest::escapeCancelsAndBeforeEditCanRefuse()
{
    FlexGrid grid;
    showForEditing(grid, {{"a", "1"}}, 1, 0);
    bool after = false;
    connect(&grid, &FlexGrid::afterEdit, this, [&] { after = true; });

    QTest::keyClick(&grid, Qt::Key_X);
    QVERIFY(grid.editWindow());
    // Escape closes the editor without writing the cell or sending AfterEdit.
    QTest::keyClick(grid.editWindow(), Qt::Key_Escape);
    QVERIFY(!grid.editWindow());
    QCOMPARE(grid.textMatrix(1, 0), QStringLiteral("a"));
    QVERIFY(!after);

    // This handler stays connected: from here on no edit starts in column 0, so a double click
    // there opens nothing while one in column 1 opens the editor.
    connect(&grid, &FlexGrid::beforeEdit, this, [](int, int col, bool *cancel) { *cancel = col == 0; });
    doubleClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 0));
    QVERIFY(!grid.editWindow());
    doubleClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 1));
    QVERIFY(grid.editWindow());
}

void FlexGridTest::checkBoxCellToggledByClick()
{
    FlexGrid grid;
    grid.resize(400, 300);
    fill(grid, {{"a", "1"}});
    grid.setEditable(2);
    // The cell at row 1, column 2 starts with checked value 2.
    grid.setCell(FlexGrid::CellChecked, 1, 2, 1, 2, 2);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QRect rect = grid.visualRect(grid.model()->index(0, 2));
    QStyleOptionViewItem option;
    option.rect = rect;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    // The click goes to where the style places a check indicator in a cell of this rectangle.
    const QRect box = grid.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &grid);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, box.center());
    // A click on the box turns 2 into 1; with the centred case above, a click toggles between 1
    // and 2.
    QCOMPARE(grid.cell(FlexGrid::CellChecked, 1, 2).toInt(), 1);
}

void FlexGridTest::ownerDrawGetsTheCellRectangle()
{
    FlexGrid grid;
    grid.resize(400, 300);
    fill(grid, {{"a", "1"}, {"b", "2"}});
    grid.setOwnerDraw(1);
    QHash<QPair<int, int>, QRect> drawn;
    // The handler records each cell's rectangle by grid row and column.
    connect(&grid, &FlexGrid::drawCell, this, [&](QPainter *, int r, int c, const QRect &rect, bool *) {
        drawn.insert({r, c}, rect);
    });
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // grab paints the grid, which delivers DrawCell for the cells drawn.
    grid.grab();
    // Grid row 2, column 1 is model index (1, 1), so its rectangle must match the view's own
    // rectangle for that index.
    QCOMPARE(drawn.value({2, 1}), grid.visualRect(grid.model()->index(1, 1)));
    QVERIFY(drawn.contains({0, 2})); // the title row too
}

void FlexGridTest::cardGridOperations_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("inRange");
    // fill makes grid rows 0 to 2 and columns 0 to 2, so row 3 and column -1 are out of range.
    QTest::newRow("first data cell") << 1 << 0 << true;
    QTest::newRow("title cell") << 0 << 2 << true;
    QTest::newRow("row past the end") << 3 << 0 << false;
    QTest::newRow("negative column") << 1 << -1 << false;
}

void FlexGridTest::cardGridOperations()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, inRange);
    CHrbGrid grid;
    fill(grid, {{"a", "1"}, {"b", "2"}});
    // Each CHrbGrid call returns whether the cell was in range; an out-of-range read leaves the
    // text empty.
    QCOMPARE(grid.SetCellText(row, col, QStringLiteral("x"), 7, nullptr), inRange);
    QString text;
    QCOMPARE(grid.GetCellText(row, col, text), inRange);
    QCOMPARE(text, inRange ? QStringLiteral("x") : QString());
    QCOMPARE(grid.SelectCell(row, col), inRange);
    QCOMPARE(grid.SortAscending(row, col), inRange);
    // Data that was never set reads as 0.
    QCOMPARE(grid.GetData(row, col), qintptr(0));
}

void FlexGridTest::twipsAndPixels_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, and 1000 / 15 = 66.67 gives 66: the result is not
    // rounded up.
    QTest::newRow("1000 twips at 96 dpi") << 96 << 1000 << 66;
    QTest::newRow("120 twips at 120 dpi") << 120 << 120 << 10;
}

void FlexGridTest::twipsAndPixels()
{
    QFETCH(int, dpi);
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(hrb::CardGridBase::twipsToPixel(twips, dpi), pixels);
    // The reverse is checked only when twips is a whole number of pixels: 1000 % 15 = 10 skips it,
    // while 120 % 12 = 0 checks that 10 pixels give 120 twips back.
    if (twips % (1440 / dpi) == 0)
        QCOMPARE(hrb::CardGridBase::pixelToTwips(pixels, dpi), twips);
}

void FlexGridTest::nonSpecialKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("expected");
    // In these rows the set counts as non-special only without Control, without Escape held, and
    // without a function key other than F2.
    QTest::newRow("A alone") << QList<int> {Qt::Key_A} << int(Qt::NoModifier) << true;
    QTest::newRow("F2 alone") << QList<int> {Qt::Key_F2} << int(Qt::NoModifier) << true;
    QTest::newRow("Ctrl+A") << QList<int> {Qt::Key_A} << int(Qt::ControlModifier) << false;
    QTest::newRow("Esc with A") << QList<int> {Qt::Key_Escape, Qt::Key_A} << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+1") << QList<int> {Qt::Key_Exclam} << int(Qt::ShiftModifier) << true;
    QTest::newRow("F3") << QList<int> {Qt::Key_F3} << int(Qt::NoModifier) << false;
}

void FlexGridTest::nonSpecialKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, modifiers);
    QFETCH(bool, expected);
    // The function takes the set of keys held down, so the list becomes a QSet.
    const QSet<int> down(keys.begin(), keys.end());
    QCOMPARE(hrb::CardGridBase::isNonSpecialKeyDown(down, Qt::KeyboardModifiers(modifiers)), expected);
}

void FlexGridTest::formatCellText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char *name, const char *format, const char *text, const char *shown) {
        QTest::newRow(name) << QString::fromUtf8(format) << QString::fromUtf8(text)
                            << QString::fromUtf8(shown);
    };
    // The formats the card grids set.
    row("### cuts the decimals of a total", "###", "85.00", "85");
    row("### of a padded total", "###", "    7.00", "7");
    row("### rounds half away from zero", "###", "84.5", "85");
    // A value that comes to zero under "###" shows nothing; -0.3 also rounds to zero and shows no
    // sign.
    row("### of zero shows nothing", "###", "0.00", "");
    row("### of the largest score", "###", "2147483647", "2147483647");
    row("### of a negative number", "###", "-12", "-12");
    row("### of a tiny negative has no sign", "###", "-0.3", "");
    // "#,###" groups by thousands: 10000 gives 10,000, and a text already grouped keeps its
    // grouping.
    row("#,### groups an amount", "#,###", "10000", "10,000");
    row("#,### keeps a grouped amount", "#,###", "10,000", "10,000");
    row("#,### below a thousand", "#,###", "999", "999");
    row("#,### of a large amount", "#,###", "2147483647", "2,147,483,647");
    row("#,### of a negative amount", "#,###", "-1234567", "-1,234,567");
    // A 0 in the format keeps that digit, so "#,##0" shows 0 for zero and "0.00" pads 3 to 3.00.
    row("#,##0 shows zero", "#,##0", "0", "0");
    row("0.00 pads decimals", "0.00", "3", "3.00");
    // ".##" keeps at most two decimals and drops trailing zeros: 1234.50 gives 1,234.5.
    row("#,##0.## drops trailing zeros", "#,##0.##", "1234.50", "1,234.5");
    row("literal text around the digits", "#,##0円", "1500", "1,500円");
    // The part after ";" formats negatives: -1500 gives (1,500).
    row("negative section", "#,##0;(#,##0)", "-1500", "(1,500)");
    // Texts that are no numbers show as stored.
    row("a word", "###", "abc", "abc");
    row("a date", "#,###", "2024/01/02", "2024/01/02");
    row("an empty cell", "###", "", "");
    row("no format", "", "85.00", "85.00");
    // "1,2,3" is not grouped in threes, so it is not read as a number and shows as stored.
    row("misplaced separators", "#,###", "1,2,3", "1,2,3");
}

void FlexGridTest::formatCellText()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(hrb::formatCellText(text, format), shown);
}

void FlexGridTest::columnFormatDrawsNumbersAndKeepsTheText()
{
    CHrbGrid grid;
    grid.resize(400, 300);
    fill(grid, {{"a", "10000"}, {"b", "85.00"}});
    // With "#,###" given on the title cell, column 1's data cells show grouped amounts while their
    // stored text stays.
    grid.SetCellText(0, 1, QStringLiteral("金額"), 6, "#,###");
    const QModelIndex amount = grid.model()->index(0, 1);
    QCOMPARE(amount.data(Qt::DisplayRole).toString(), QStringLiteral("10,000"));
    // The stored text and the text an edit starts from stay as set.
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("10000"));
    QCOMPARE(amount.data(Qt::EditRole).toString(), QStringLiteral("10000"));
    // The title keeps its text; fitting measures what is shown.
    QCOMPARE(
        grid.horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("金額"));
    // Under "###" the model's display of 85.00 is 85, while textMatrix keeps the stored text.
    grid.setColFormat(1, QStringLiteral("###"));
    QCOMPARE(grid.model()->index(1, 1).data(Qt::DisplayRole).toString(), QStringLiteral("85"));
    grid.setTextMatrix(2, 1, QStringLiteral("12345678901234.00"));
    // With no fixed rows the title becomes data row 0 and shows as stored, since it is not a
    // number.
    grid.setFixedRows(0);
    grid.setRows(3);
    grid.autoSize(1, 1);
    // autoSize measures the shown texts, so dropping the format, which brings back ".00", must
    // widen the column.
    const int shownWidth = grid.columnWidth(1);
    grid.setColFormat(1, QString());
    grid.autoSize(1, 1);
    QVERIFY(grid.columnWidth(1) > shownWidth);
}

namespace {

// A grid whose column 1 offers the weathers and still takes typing, and
// whose column 2 takes only a listed text.
void fillCombo(FlexGrid &grid)
{
    fill(grid, {{"a", "晴れ", "x"}, {"b", "", "y"}});
    // Column 1's list starts with "|" and column 2's does not; the tests below show column 1
    // taking typed text and column 2 refusing it, and both lists having only their named items.
    grid.setColComboList(1, QStringLiteral("|快晴|晴れ|くもり|雨"));
    grid.setColComboList(2, QStringLiteral("x|y|z"));
    grid.setEditable(2);
    grid.resize(400, 300);
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
}

// The combo grid shown, its cell row, col opened for editing with F2.
bool editComboCell(FlexGrid &grid, int row, int col)
{
    fillCombo(grid);
    grid.select(row, col);
    QTest::keyClick(&grid, Qt::Key_F2);
    return grid.editWindow() != nullptr;
}

QListWidget *openList()
{
    // The open combo list is the application's active popup, read as a QListWidget; null when no
    // list is open.
    return qobject_cast<QListWidget *>(QApplication::activePopupWidget());
}

} // namespace

void FlexGridTest::comboListPickedWithKeysAndTypingStillAllowed()
{
    FlexGrid grid;
    QVERIFY(editComboCell(grid, 1, 1));
    // Alt+Down opens the list from the editor.
    QTest::keyClick(grid.editWindow(), Qt::Key_Down, Qt::AltModifier);
    QListWidget *list = openList();
    QVERIFY(list);
    QCOMPARE(list->count(), 4);
    QVERIFY(!hrb::test::saveScreenshot(&grid, QStringLiteral("grid-combo-editor")).isEmpty());
    QVERIFY(!hrb::test::saveScreenshot(list, QStringLiteral("grid-combo-list")).isEmpty());
    // The list opens on the cell's own text.
    QCOMPARE(list->currentItem()->text(), QStringLiteral("晴れ"));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!openList());
    // Picking closes the list but not the editor; the cell is written only on the editor's Return.
    QVERIFY(grid.editWindow());
    QCOMPARE(grid.editText(), QStringLiteral("くもり"));

    // Escape closes the list and leaves the text.
    QTest::keyClick(grid.editWindow(), Qt::Key_F4);
    QVERIFY(openList());
    QTest::keyClick(openList(), Qt::Key_Escape);
    QVERIFY(!openList());
    QVERIFY(grid.editWindow());
    QCOMPARE(grid.editText(), QStringLiteral("くもり"));

    // The picked text is selected: typing replaces it.
    QTest::keyClicks(grid.editWindow(), "fog");
    QTest::keyClick(grid.editWindow(), Qt::Key_Return);
    QVERIFY(!grid.editWindow());
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("fog"));

    // The next cell's editor has a list of its own.
    grid.select(2, 1);
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(grid.editWindow(), Qt::Key_F4);
    QVERIFY(openList());
    QTest::keyClick(openList(), Qt::Key_Return);
    QTest::keyClick(grid.editWindow(), Qt::Key_Return);
    QCOMPARE(grid.textMatrix(2, 1), QStringLiteral("快晴"));
}

void FlexGridTest::comboListOpenedByTheCellArrowAndPickedWithTheMouse()
{
    FlexGrid grid;
    fillCombo(grid);
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    int afterEdits = 0;
    connect(&grid, &FlexGrid::afterEdit, this, [&] { ++afterEdits; });
    // A click on the cell's centre only selects it; no editor opens.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, 1));
    QVERIFY(!grid.editWindow());
    const QRect cell = grid.visualRect(grid.model()->index(1, 1));
    // A click 4 pixels inside the cell's right edge, where the combo arrow is drawn, opens the
    // editor and its list at once.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    QVERIFY(grid.editWindow());
    QListWidget *list = openList();
    QVERIFY(list);
    // Item 3 is "雨".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    QVERIFY(!openList());
    QCOMPARE(grid.editText(), QStringLiteral("雨"));

    // The editor's own drop button opens the list again.
    auto *button = grid.editWindow()->findChild<QAbstractButton *>();
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    list = openList();
    QVERIFY(list);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("雨"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::keyClick(grid.editWindow(), Qt::Key_Return);
    QCOMPARE(grid.textMatrix(2, 1), QStringLiteral("快晴"));
    // The whole session ends in one AfterEdit, sent when Return commits the cell.
    QCOMPARE(afterEdits, 1);
}

void FlexGridTest::chooseOnlyComboListRefusesTyping()
{
    FlexGrid grid;
    QVERIFY(editComboCell(grid, 1, 2));
    // Column 2 takes only listed texts, so the typed "q" leaves "x".
    QTest::keyClicks(grid.editWindow(), "q");
    QCOMPARE(grid.editText(), QStringLiteral("x"));
    QTest::keyClick(grid.editWindow(), Qt::Key_F4);
    QVERIFY(openList());
    // End moves to the last item "z", and Enter picks it like Return.
    QTest::keyClick(openList(), Qt::Key_End);
    QTest::keyClick(openList(), Qt::Key_Enter);
    QTest::keyClick(grid.editWindow(), Qt::Key_Return);
    QCOMPARE(grid.textMatrix(1, 2), QStringLiteral("z"));

    // A column without a list opens no list.
    grid.select(1, 0);
    QTest::keyClick(&grid, Qt::Key_F2);
    // F4 in a column without a list opens nothing and leaves the editor open.
    QTest::keyClick(grid.editWindow(), Qt::Key_F4);
    QVERIFY(!openList());
    QVERIFY(grid.editWindow());
}

void FlexGridTest::setupEditWindowComesBeforeTheEditorShows()
{
    FlexGrid grid;
    fillCombo(grid);
    QStringList calls;
    // The handler checks that the editor it gets is the grid's edit window and logs the cell, the
    // editor kind, whether it is visible and the text it starts from.
    connect(&grid, &FlexGrid::setupEditWindow, this, [&](int row, int col, QWidget *editor, bool isCombo) {
        QVERIFY(editor);
        QCOMPARE(editor, static_cast<QWidget *>(grid.editWindow()));
        calls << QStringLiteral("%1,%2 %3 %4 %5")
                     .arg(row)
                     .arg(col)
                     .arg(isCombo ? "combo" : "plain", editor->isVisible() ? "shown" : "hidden",
                         grid.editText());
        // What a handler puts in is what the user sees.
        if (col == 0) {
            // Text and selection set here must still be there once the editor shows: "prepared"
            // with 3 characters selected from 0 gives "pre".
            grid.setEditText(QStringLiteral("prepared"));
            grid.setEditSelStart(0);
            grid.setEditSelLength(3);
        }
    });
    grid.select(2, 0);
    QTest::keyClick(&grid, Qt::Key_F2);
    QVERIFY(grid.editWindow() && grid.editWindow()->isVisible());
    QCOMPARE(grid.editText(), QStringLiteral("prepared"));
    QCOMPARE(grid.editSelText(), QStringLiteral("pre"));
    // Escape ends the first edit, so F2 on row 1, column 1 starts a new one with its own
    // SetupEditWindow call.
    QTest::keyClick(grid.editWindow(), Qt::Key_Escape);
    grid.select(1, 1);
    QTest::keyClick(&grid, Qt::Key_F2);
    // Both calls came while the editor was hidden, with the cell's stored text, and only column
    // 1's editor counts as a combo.
    QCOMPARE(calls, (QStringList {"2,0 plain hidden b", "1,1 combo hidden 晴れ"}));
}

void FlexGridTest::hrbGridTextColourAndMouseCell()
{
    CHrbGrid grid;
    grid.resize(400, 300);
    fill(grid, {{"a", "1"}, {"b", "2"}});
    // The colour value is read with red in its low byte, so 0x0000FF gives red 255.
    QVERIFY(grid.SetCellTextColor(2, 1, 0x0000FF));
    QCOMPARE(grid.cell(FlexGrid::CellForeColor, 2, 1).value<QColor>(), QColor(255, 0, 0));
    // Row 5 is outside the grid, so the call returns false.
    QVERIFY(!grid.SetCellTextColor(5, 1, 0));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    bool overData = false;
    // inNonFixedCell is read during the click, so it tells where that click landed: true on a data
    // cell, false on the title row.
    connect(&grid, &FlexGrid::click, this, [&] { overData = grid.inNonFixedCell(); });
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, 0));
    QVERIFY(overData);
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!overData);
}

void FlexGridTest::filledGridScreenshot()
{
    CHrbGrid grid;
    grid.resize(560, 260);
    grid.InitializeGrid();
    grid.setFontSize(10);
    grid.setGridSelectionMode(1);
    fill(grid,
        {{QStringLiteral("山田 太郎"), QStringLiteral("12,000"), QStringLiteral("定期預金")},
            {QStringLiteral("山田 花子"), QStringLiteral("3,500"), QStringLiteral("普通預金")},
            {QStringLiteral("山田 一郎"), QStringLiteral("780"), QStringLiteral("(結合したセル)")},
            {QString(), QString(), QString()},
            {QStringLiteral("佐藤 次郎"), QStringLiteral("45,000"), QStringLiteral("貸付")}});
    grid.SetTitleText(0, QStringLiteral("氏名"), 4);
    grid.SetTitleText(1, QStringLiteral("金額"), 4);
    grid.SetTitleText(2, QStringLiteral("備考"), 4);
    grid.setColAlignment(1, FlexGrid::AlignRightCenter);
    // Rows 3 and 4 of column 2 are merged, joining "(結合したセル)" with the empty cell below it.
    grid.mergeCells(3, 2, 4, 2);
    grid.SetCellTextColor(2, 1, 0x0000FF);
    grid.setExtendLastCol(true);
    grid.AutoSize(0, 1, false, 300);
    grid.setHighLight(1);
    grid.SelectRow(2);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QString path = hrb::test::saveScreenshot(&grid, QStringLiteral("grid-filled"));
    QVERIFY(!path.isEmpty());
    QVERIFY(grid.isSelected(2));
    // SelectRow(2) must leave grid row 2 selected and reported by GetSelectLine.
    QCOMPARE(grid.GetSelectLine(), 2);
}

// A long list sizes its wrapped rows exactly where they are seen: the rows
// on screen, the rows scrolled to, a row whose height is asked for, and the
// rows on screen after a sort.
void FlexGridTest::wrappedRowsAreMeasuredOnSightAndWhenAsked()
{
    FlexGrid grid;
    grid.resize(320, 240);
    grid.setCols(2);
    // 400 data rows below the title row, so most of them start off screen.
    grid.setRows(401);
    grid.setFixedRows(1);
    grid.setGridWordWrap(true);
    const QString piece = QStringLiteral("通院の予定と薬の備考。");
    for (int r = 1; r < grid.rows(); ++r) {
        grid.setTextMatrix(r, 0, QString::number(r));
        // Lengths from one line to several, with an English word that
        // does not break where a Japanese text would.
        grid.setTextMatrix(
            r, 1, piece.repeated(r % 6 + 1) + (r % 4 == 0 ? QStringLiteral(" consultation") : QString()));
    }
    grid.setColWidth(0, 40 * grid.twipsPerPixelX());
    grid.setColWidth(1, 200 * grid.twipsPerPixelX());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setAutoSizeMode(1);
    grid.autoSize(0, 1);

    const QFontMetrics fm(grid.font());
    const int base = grid.verticalHeader()->defaultSectionSize();
    auto exact = [&](int row) {
        // The expected height wraps the text in the 200-pixel column less 6, adds 6 back and never
        // goes below the default row height.
        const QRect r
            = fm.boundingRect(QRect(0, 0, 200 - 6, 1 << 20), Qt::TextWordWrap, grid.textMatrix(row, 1));
        return std::max(r.height() + 6, base);
    };
    auto checkOnScreen = [&] {
        const int first = grid.rowAt(0);
        int shown = 0;
        // Starting at the row at the top of the viewport, each model row v still on screen must
        // have the height of grid row v + 1, which counts the title row.
        for (int v = first;
             v >= 0 && v < grid.rows() - 1 && grid.rowViewportPosition(v) < grid.viewport()->height();
             ++v, ++shown)
            QCOMPARE(grid.verticalHeader()->sectionSize(v), exact(v + 1));
        QVERIFY(shown > 0);
    };
    checkOnScreen();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    checkOnScreen();
    // Asking for a row's height measures it even off screen; rowHeight answers in twips.
    QCOMPARE(grid.rowHeight(200), exact(200) * grid.twipsPerPixelY());
    grid.verticalScrollBar()->setValue(0);
    grid.setCol(1);
    // The sort brings other rows on screen, and these must be measured as well.
    grid.setSort(FlexGrid::SortStringDescending);
    checkOnScreen();
}

// A list filled with drawing off announces its cells once, when drawing
// resumes, and then shows what a grid filled with drawing on shows.
void FlexGridTest::cellsChangedWhileNotDrawingAreShownOnceDrawingResumes()
{
    const QList<QStringList> data {{"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}};
    // held is filled with drawing off and direct with drawing on, so their grabs can be compared
    // at the end.
    FlexGrid held, direct;
    for (FlexGrid *grid : {&held, &direct}) {
        grid->resize(400, 200);
        fill(*grid, data);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid));
    }
    QSignalSpy cells(held.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy headers(held.model(), &QAbstractItemModel::headerDataChanged);
    held.setRedraw(0);
    for (FlexGrid *grid : {&held, &direct}) {
        grid->setTextMatrix(0, 1, QStringLiteral("価格"));
        grid->setTextMatrix(1, 0, QStringLiteral("あ"));
        grid->setTextMatrix(3, 2, QStringLiteral("メモ"));
    }
    // While drawing is off, no data or header change reaches the view.
    QCOMPARE(cells.count(), 0);
    QCOMPARE(headers.count(), 0);
    for (FlexGrid *grid : {&held, &direct})
        grid->setRows(3); // the last row changed goes before drawing resumes
    cells.clear();
    headers.clear();
    held.setRedraw(1);
    QCOMPARE(cells.count(), 1);
    const int dataRows = held.rows() - held.fixedRows();
    // Resuming sends one dataChanged whose bottom-right index is the last model cell: two data
    // rows and three columns give index (1, 2).
    QCOMPARE(cells[0][1].value<QModelIndex>(),
        held.model()->index(dataRows - 1, held.cols() - held.fixedCols() - 1));
    QVERIFY(headers.count() >= 1);
    QCOMPARE(
        held.model()->headerData(1 - held.fixedCols(), Qt::Horizontal).toString(), QStringLiteral("価格"));
    QApplication::processEvents();
    // Once the events are handled, the held grid must look exactly like the one filled with
    // drawing on.
    QCOMPARE(held.grab().toImage(), direct.grab().toImage());
}

void FlexGridTest::growthWithoutMemoryLeavesTheGridAsItWas_data()
{
    QTest::addColumn<int>("dataRows"); // rows below the title before the growth
    QTest::addColumn<int>("rows"); // what the growth asks for
    QTest::addColumn<int>("cols");
    // Two million rows: their row table fits in the margin, their cells do not.
    QTest::newRow("rows for a grid of titles only") << 0 << 2000000 << 3;
    QTest::newRow("rows added to data rows") << 3 << 2000000 << 3;
    QTest::newRow("columns") << 3 << 4 << 10000000;
}

void FlexGridTest::growthWithoutMemoryLeavesTheGridAsItWas()
{
    // The case is skipped where the address space cannot be capped.
    if (!hrb::test::AddressSpaceLimit::bearable)
        QSKIP(hrb::test::AddressSpaceLimit::whyUnbearable);
    QFETCH(int, dataRows);
    QFETCH(int, rows);
    QFETCH(int, cols);
    FlexGrid grid;
    grid.resize(400, 300);
    QList<QStringList> data;
    for (int r = 0; r < dataRows; ++r)
        data.append({QStringLiteral("名前%1").arg(r), QString::number(r * 100), QStringLiteral("備考")});
    fill(grid, data);
    grid.show();
    QCoreApplication::processEvents();

    bool ranOut = false;
    {
        // The cap of 64 << 20 bytes (64 MiB) lasts only for this block, so the checks and the
        // growth after it run without it.
        const hrb::test::AddressSpaceLimit limit(64 << 20);
        QVERIFY(limit.applied());
        try {
            // A column count other than the current 3 marks the case that grows columns; the
            // others grow rows.
            if (cols != grid.cols())
                grid.setCols(cols);
            else
                grid.setRows(rows);
        } catch (const std::bad_alloc &) {
            ranOut = true;
        }
    }
    // The growth must have failed with std::bad_alloc.
    QVERIFY(ranOut);

    // Every cell as before, the view told no more than it holds.
    QCOMPARE(grid.rows(), 1 + dataRows);
    QCOMPARE(grid.cols(), 3);
    QCOMPARE(grid.model()->rowCount(), dataRows);
    QCOMPARE(grid.model()->columnCount(), 3);
    QCOMPARE(grid.textMatrix(0, 2), QStringLiteral("備考"));
    for (int r = 0; r < dataRows; ++r)
        QCOMPARE(grid.textMatrix(r + 1, 0), data[r][0]);
    QVERIFY(!grid.grab().isNull());

    // And it grows once there is memory.
    grid.setRows(grid.rows() + 2);
    grid.setTextMatrix(grid.rows() - 1, 2, QStringLiteral("最後"));
    QCOMPARE(grid.textMatrix(grid.rows() - 1, 2), QStringLiteral("最後"));
    QCOMPARE(grid.model()->rowCount(), dataRows + 2);
}

// Grids in two fonts sized one after the other, the texts of one measured
// again after the other: each column fits its own font's text.
void FlexGridTest::gridsInOtherFontsAreSizedEachInItsOwn()
{
    const QList<QStringList> rows = {{QStringLiteral("東京海上日動火災"), QStringLiteral("1,234,567"),
        QStringLiteral("更新の案内が届いたら手続き")}};
    FlexGrid small, large;
    fill(small, rows);
    fill(large, rows);
    small.setFontSize(9);
    // The two grids differ only in font size, 9 and 20.
    large.setFontSize(20);
    small.autoSize(0, 2);
    const int smallWidth = small.colWidth(2);
    large.autoSize(0, 2);
    const int largeWidth = large.colWidth(2);
    // The large font must make column 2 more than 1.5 times as wide; both widths are printed on
    // failure.
    QVERIFY2(
        largeWidth > smallWidth * 3 / 2, qPrintable(QStringLiteral("%1 %2").arg(smallWidth).arg(largeWidth)));

    // The same text written again is measured again, in each grid's font.
    small.setTextMatrix(1, 2, QString());
    small.setTextMatrix(1, 2, rows[0][2]);
    small.autoSize(0, 2);
    QCOMPARE(small.colWidth(2), smallWidth);
    large.setTextMatrix(1, 2, QString());
    large.setTextMatrix(1, 2, rows[0][2]);
    large.autoSize(0, 2);
    QCOMPARE(large.colWidth(2), largeWidth);
}

void FlexGridTest::textsWrittenAfterASizingFitAsInAFreshGrid_data()
{
    QTest::addColumn<QStringList>("texts");
    // A font size of 0 keeps the font the grid was sized in.
    QTest::addColumn<int>("fontSize"); // 0: as sized before
    QTest::newRow("characters measured before")
        << QStringList {QStringLiteral("東京東京"), QStringLiteral("12341234"), QStringLiteral("xx")} << 0;
    QTest::newRow("characters never measured")
        << QStringList {QStringLiteral("鬱蒼"), QStringLiteral("98765"), QStringLiteral("WWWWMMMM")} << 0;
    QTest::newRow("narrower than before")
        << QStringList {QStringLiteral("東"), QStringLiteral("1"), QString()} << 0;
    QTest::newRow("line breaks") << QStringList {QStringLiteral("一行目\r\n二行目の長い行"),
        QStringLiteral("5"), QStringLiteral("a\r\nb")}
                                 << 0;
    QTest::newRow("another font since the sizing")
        << QStringList {QStringLiteral("東京東京"), QStringLiteral("12341234"), QStringLiteral("xx")} << 20;
}

namespace {

// A column's width as sizing makes it, worked out apart: the widest line of
// the texts it shows, each character's advance added up, and the margin.
int expectedColWidth(const FlexGrid &grid, int col)
{
    // Fixed rows are measured by their stored text and data rows by what the model displays, so a
    // formatted column counts "12,341,234" rather than "12341234".
    const QFontMetrics fm(grid.font());
    int widest = 0;
    for (int r = 0; r < grid.rows(); ++r) {
        QString shown = r < grid.fixedRows()
            ? grid.textMatrix(r, col)
            : grid.model()->index(r - grid.fixedRows(), col).data(Qt::DisplayRole).toString();
        // Both "\r\n" and "\n" break a line, and only the widest line counts.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QString &line : shown.split(u'\n')) {
            int width = 0;
            for (const QChar ch : line)
                width += fm.horizontalAdvance(ch);
            widest = std::max(widest, width);
        }
    }
    // The header keeps a column no narrower than its least section.
    return std::max(widest + 10, grid.horizontalHeader()->minimumSectionSize()) * grid.twipsPerPixelX();
}

} // namespace

// A text written after a sizing (of this grid or another in its font) is
// measured as it is written; the next sizing fits every text as shown, a
// formatted column by what it shows.
void FlexGridTest::textsWrittenAfterASizingFitAsInAFreshGrid()
{
    QFETCH(QStringList, texts);
    QFETCH(int, fontSize);
    const QList<QStringList> rows = {{QStringLiteral("東京"), QStringLiteral("1234"), QStringLiteral("x")}};
    FlexGrid sized, fresh;
    for (FlexGrid *grid : {&sized, &fresh}) {
        fill(*grid, rows);
        grid->setColFormat(1, QStringLiteral("#,###"));
    }
    // Only sized is sized before the change; fresh meets the new texts without any earlier sizing.
    sized.autoSize(0, 2);
    for (FlexGrid *grid : {&sized, &fresh}) {
        if (fontSize)
            grid->setFontSize(fontSize);
        // Rows are added and texts written with drawing off, as a list being reloaded would.
        grid->setRedraw(0);
        grid->setRows(3);
        for (int c = 0; c < 3; ++c)
            grid->setTextMatrix(1, c, texts[c]);
        // A second data row with "京" gives column 0 another text to measure.
        grid->setTextMatrix(2, 0, QStringLiteral("京"));
        grid->setRedraw(1);
        grid->autoSize(0, 2);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid->colWidth(c), expectedColWidth(*grid, c));
    }
}

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(FlexGridTest)
#include "FlexGridTest.moc"

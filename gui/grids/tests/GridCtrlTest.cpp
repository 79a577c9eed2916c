/*
 * Qt Test cases for the plain owner-drawn grid, the date grid, the grid that reports selections to
 * the main window, and the card grid. Each test builds a grid, usually under a CommandSink parent
 * or with a main-window hook installed through hrb::MainWindow::install. It then drives the grid
 * with simulated keys, clicks and clipboard blocks. Finally it checks cell texts, row counts, the
 * selection, the message boxes MessageBoxRecorder captured, and the registered commands the grid
 * sent. Every test that installs a hook removes it again at its end, and init clears the
 * clipboard, so no test sees state left by another.
 */
#include "gui/grids/CGridEdit.h"
#include "gui/grids/CHrbCardGrid.h"
#include "gui/grids/CHrbGridCtrl.h"
#include "gui/grids/CHrbSickGridCtrl.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/ui/ClipboardFormat.h"
#include "platform/winmsg/Messages.h"
#include "platform/winmsg/WindowCommand.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

namespace {

// A parent window that records the commands its grid sends it.
class CommandSink final : public QWidget
{
public:
    // The wParam of each window command event, in arrival order; tests clear it so later counts
    // include only what followed.
    QList<hrb::WParam> commands;
    // Counts the recorded commands equal to the id registerMessage returns for the name; two
    // HRB_GRID_CHANGE commands give 2.
    int count(const char *name) const
    {
        return int(commands.count(hrb::registerMessage(QLatin1String(name))));
    }

protected:
    // Window command events are recorded and reported handled, so QWidget::event never sees them;
    // every other event takes the normal path.
    bool event(QEvent *event) override
    {
        if (event->type() == hrb::WindowCommandEvent::type()) {
            commands << static_cast<hrb::WindowCommandEvent *>(event)->wParam();
            return true;
        }
        return QWidget::event(event);
    }
};

// The date grid as its owner sets it up: a title row, then InsertGrid.
struct SickFixture
{
    CommandSink parent;
    // Declared after parent because the initializer takes &parent, and members are built in
    // declaration order; the grid is a Qt child of parent and is destroyed with it.
    CHrbSickGridCtrl *grid = new CHrbSickGridCtrl(&parent);

    // Row r gets the date 2024/01/rr (zero-padded to two digits, so row 1 reads "2024/01/01"),
    // "内容r" in column 1 and "備考r" in column 2; with the title row, GetRows is dataRows + 1.
    explicit SickFixture(int dataRows)
    {
        parent.resize(600, 400);
        grid->setGeometry(0, 0, 600, 400);
        grid->InsertColumn(0, 3);
        grid->InsertRow(0, 1);
        grid->SetCellText(0, 0, QStringLiteral("日付"));
        grid->SetCellText(1, 0, QStringLiteral("通院内容"));
        grid->SetCellText(2, 0, QStringLiteral("備考"));
        parent.show();
        QApplication::setActiveWindow(&parent);
        for (int r = 1; r <= dataRows; ++r) {
            grid->InsertGrid();
            // InsertGrid leaves the new row's date picker open; it is cancelled before the row's
            // texts are set.
            closePicker();
            grid->SetCellText(0, r, QStringLiteral("2024/01/%1").arg(r, 2, 10, QLatin1Char('0')));
            grid->SetCellText(1, r, QStringLiteral("内容%1").arg(r));
            grid->SetCellText(2, r, QStringLiteral("備考%1").arg(r));
        }
        // Setup sends commands of its own; clearing them lets each test count only what its own
        // steps send.
        parent.commands.clear();
    }

    // EndEdit(false) cancels without storing. Flushing DeferredDelete lets a picker released with
    // deleteLater be destroyed here, so the QPointer behind dateEdit() reads null afterwards.
    void closePicker()
    {
        if (grid->dateEdit())
            grid->dateEdit()->EndEdit(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Selects a text cell the way a click does and gives the grid the focus.
    void selectCell(int col, int row)
    {
        // Selecting a cell in column 0 opens the date picker (see the picker test), so the picker
        // is closed and the grid takes the focus back before any key is sent.
        grid->SetSelectCell(col, row);
        closePicker();
        grid->setFocus();
    }

    // F2 opens the text editor on the selected cell, the text is put in directly, and Return
    // commits it. A failing QVERIFY returns only from this helper; the calling test goes on and
    // fails at its own checks.
    void typeAndCommit(const QString &text)
    {
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<CGridEdit *>(grid->editor());
        QVERIFY(editor);
        editor->setPlainText(text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

} // namespace

class GridCtrlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test, so no copy or paste case reads a block another test left.
    void init() { QGuiApplication::clipboard()->clear(); }
    void resultCodesOfTheOwnerDrawnGrid();
    void typedKeyEditsAndCommitReportsAChange();
    void keysOfAnOpenEditorStartNoSecondEditor();
    void lengthLimitsCountCp932Bytes_data();
    void lengthLimitsCountCp932Bytes();
    void refusedTextSurvivesLosingTheFocus();
    void deleteKeyClearsAndReportsTheChange();
    void deletingTheLastRowKeepsTheSelectionInside();
    void rowCopiedAndPastedMakesRowsEqual();
    void malformedClipboardBlockIsRefused_data();
    void malformedClipboardBlockIsRefused();
    void pastedRowMustStartWithADate();
    void textToDate_data();
    void textToDate();
    void newRowOpensTheDatePickerAndEnterStoresTheDate();
    void selectionIsReportedToTheMainWindowOfTheMoment();
    void cardGridAddBottomRowNotifiesOnce();
    void cardGridTellsItsPageWhenItsEditorOpensAndCloses();
    void autoAdjustFitsOneRowAndColumn();
    void dateGridScreenshot();
};

// Pins the result codes of the base grid on an empty grid and on a 4×6 grid. After SetFormatRange,
// the corners (1,2) and (3,5) read 0x22, while cells just outside the range and an out-of-range
// column keep 0x20. A refused SetSelectRow(2) leaves row 1 selected, and -1 clears the selection.
// RemoveRow(6) is refused with six rows, and RemoveRow(5) leaves five.
void GridCtrlTest::resultCodesOfTheOwnerDrawnGrid()
{
    CGridCtrl grid;
    QCOMPARE(grid.GetSelectColumn(), -1);
    QCOMPARE(grid.GetSelectRow(), -1);
    QCOMPARE(grid.GetDefaultHeight(), QFontMetrics(grid.gridFont()).lineSpacing());
    QCOMPARE(grid.InsertRow(0, 0), 3);
    QCOMPARE(grid.InsertColumn(0, 0, nullptr), 1);
    QCOMPARE(grid.GetColumns(), 0);
    QCOMPARE(grid.InsertColumn(0, 4), 1);
    QCOMPARE(grid.InsertRow(0, 6), 0);
    QCOMPARE(grid.SetFormatRange(3, 5, 1, 2, 0x22), 0);
    QCOMPARE(grid.GetFormat(1, 2), 0x22u);
    QCOMPARE(grid.GetFormat(3, 5), 0x22u);
    QCOMPARE(grid.GetFormat(0, 2), 0x20u);
    QCOMPARE(grid.GetFormat(1, 1), 0x20u);
    QCOMPARE(grid.GetAttribute(9, 9), 0x8000u);
    QCOMPARE(grid.GetFormat(-1, 0), 0x20u);
    QCOMPARE(grid.SetSelectCell(1, 1), 0);
    QCOMPARE(grid.SetSelectRow(2), 1);
    QCOMPARE(grid.GetSelectRow(), 1);
    QCOMPARE(grid.SetSelectRow(-1), 0);
    QCOMPARE(grid.GetSelectRow(), -1);
    QCOMPARE(grid.SetFixedColumns(2), 0);
    QCOMPARE(grid.SetFixedColumns(1), 3);
    QCOMPARE(grid.RemoveRow(6), 3);
    QCOMPARE(grid.RemoveRow(5), 0);
    QCOMPARE(grid.GetRows(), 5);
}

void GridCtrlTest::typedKeyEditsAndCommitReportsAChange()
{
    CommandSink parent;
    auto *grid = new CGridCtrl(&parent);
    grid->setGeometry(0, 0, 400, 300);
    grid->InsertColumn(0, 3);
    grid->InsertRow(0, 3);
    // Cells 0..2 × 0..2 are made selectable before SetSelectCell is called.
    grid->SetAttributeRange(0, 0, 2, 2, CGridCtrl::AttrSelectable);
    grid->SetCellText(1, 1, QStringLiteral("古い"));
    parent.show();
    QApplication::setActiveWindow(&parent);
    grid->setFocus();
    grid->SetSelectCell(1, 1);

    // A printable key on a selected cell opens the editor and replaces the old text with the typed
    // character.
    QTest::keyClick(grid, Qt::Key_A);
    auto *editor = qobject_cast<CGridEdit *>(grid->editor());
    QVERIFY(editor);
    QCOMPARE(editor->toPlainText(), QStringLiteral("a")); // the key replaced the text
    QTest::keyClicks(editor, "bc");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->Cell(1, 1).strText, QStringLiteral("abc"));
    QVERIFY(parent.count("HRB_GRID_CHANGE") >= 1);
    // The closed editor is released later, so deferred deletes are flushed before the check that
    // editor() is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!grid->editor());

    // Escape cancels: the old text stays and the owner hears nothing.
    parent.commands.clear();
    // The committed editor held the focus, so it goes back to the grid before F2 is sent.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    editor = qobject_cast<CGridEdit *>(grid->editor());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(grid->Cell(1, 1).strText, QStringLiteral("abc"));
    QCOMPARE(parent.count("HRB_GRID_CHANGE"), 0);
}

// Sends function keys to an open editor and checks that the grid still has exactly one CGridEdit
// child.
void GridCtrlTest::keysOfAnOpenEditorStartNoSecondEditor()
{
    CommandSink parent;
    auto *grid = new CGridCtrl(&parent);
    grid->setGeometry(0, 0, 400, 300);
    grid->InsertColumn(0, 2);
    grid->InsertRow(0, 2);
    grid->SetAttributeRange(0, 0, 1, 1, CGridCtrl::AttrSelectable);
    parent.show();
    QApplication::setActiveWindow(&parent);
    grid->setFocus();
    grid->SetSelectCell(1, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget *editor = grid->editor();
    QVERIFY(editor);
    // F2 and Escape are not the editor's keys and reach the grid.
    QTest::keyClick(editor, Qt::Key_F2);
    QTest::keyClick(editor, Qt::Key_F3);
    QCOMPARE(grid->findChildren<CGridEdit *>().size(), 1);
}

// 'あ' and '漢' are two bytes each in CP932, and ASCII letters one byte. So 25 kana make exactly 50
// bytes and one more 'a' makes 51, while 1024 kanji make 2048 bytes and one 'x' makes 2049. Each
// refusal message quotes the limit in characters, half the byte count.
void GridCtrlTest::lengthLimitsCountCp932Bytes_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    const QString kana25 = QString(25, QChar(u'あ'));
    QTest::newRow("column 1, 50 bytes") << 1 << kana25 << true << QString();
    QTest::newRow("column 1, 51 bytes")
        << 1 << kana25 + u'a' << false << QStringLiteral("25文字以下で入力してください。");
    QTest::newRow("column 2, 2048 bytes") << 2 << QString(1024, QChar(u'漢')) << true << QString();
    QTest::newRow("column 2, 2049 bytes") << 2 << QString(1024, QChar(u'漢')) + u'x' << false
                                          << QStringLiteral("1024文字以下で入力してください。");
}

// An accepted text is stored and reported with no box. A refused one leaves the cell unchanged and
// sends no change. It also shows one box and keeps the editor open with the typed text, and the
// main window hears HRB_GRID_ERROR only for column 2.
void GridCtrlTest::lengthLimitsCountCp932Bytes()
{
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    hrb::test::MessageBoxRecorder boxes;
    QWidget mainWindow;
    QList<hrb::WParam> mainCommands;
    // The hook is installed before the fixture builds the grid; it records every wParam and
    // answers 0.
    hrb::MainWindow::install(&mainWindow, [&](hrb::WParam w, hrb::LParam) {
        mainCommands << w;
        return 0;
    });
    SickFixture f(1);
    f.selectCell(col, 1);
    f.typeAndCommit(text);
    QCOMPARE(f.grid->Cell(col, 1).strText == text, accepted);
    QCOMPARE(f.parent.count("HRB_GRID_CHANGE") > 0, accepted);
    if (accepted) {
        QVERIFY(boxes.texts().isEmpty());
    } else {
        QCOMPARE(boxes.texts(), QStringList {message});
        QCOMPARE(boxes.boxes().first().caption, QStringLiteral("ドミバ"));
        auto *editor = qobject_cast<CGridEdit *>(f.grid->editor());
        QVERIFY(editor);
        QCOMPARE(editor->toPlainText(), text);
        QCOMPARE(
            mainCommands.count(hrb::registerMessage(QStringLiteral("HRB_GRID_ERROR"))), col == 2 ? 1 : 0);
    }
    // Removes the hook so later tests run without a main window.
    hrb::MainWindow::install(nullptr, nullptr);
}

// Thirty 'い' make 60 CP932 bytes, over the column-1 limit of 50, so the commit is refused with one
// box.
void GridCtrlTest::refusedTextSurvivesLosingTheFocus()
{
    hrb::test::MessageBoxRecorder boxes;
    SickFixture f(1);
    auto *other = new QLineEdit(&f.parent);
    other->setGeometry(0, 380, 100, 20);
    other->show();
    f.selectCell(1, 1);
    const QString tooLong(30, QChar(u'い'));
    f.typeAndCommit(tooLong);
    QCOMPARE(boxes.texts().size(), 1);

    // The user clicks elsewhere, twice: the text is neither stored nor lost.
    other->setFocus();
    // The focus returns to the editor and then leaves again, so the refused editor loses the focus
    // a second time.
    f.grid->editor()->setFocus();
    other->setFocus();
    auto *editor = qobject_cast<CGridEdit *>(f.grid->editor());
    QVERIFY(editor);
    QCOMPARE(editor->toPlainText(), tooLong);
    QCOMPARE(f.grid->Cell(1, 1).strText, QStringLiteral("内容1"));
}

// Delete clears the selected cell and sends one change command. Shift+Delete leaves the memo as it
// was. The letters D, E, N and P without Ctrl open no editor and add no row, so GetRows stays at
// the title plus two data rows.
void GridCtrlTest::deleteKeyClearsAndReportsTheChange()
{
    SickFixture f(2);
    f.selectCell(1, 2);
    QTest::keyClick(f.grid, Qt::Key_Delete);
    QCOMPARE(f.grid->Cell(1, 2).strText, QString());
    QCOMPARE(f.parent.count("HRB_GRID_CHANGE"), 1);
    // With a modifier the key does nothing.
    f.selectCell(2, 2);
    QTest::keyClick(f.grid, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(f.grid->Cell(2, 2).strText, QStringLiteral("備考2"));
    // Typing D, E, N or P without Ctrl does nothing either.
    QTest::keyClicks(f.grid, "DENP");
    QVERIFY(!f.grid->editor());
    QCOMPARE(f.grid->GetRows(), 3);
}

// Ctrl+D asks before deleting, and the recorded Yes deletes row 2. The selection then moves to row
// 1, the last data row, instead of pointing past the end. Deleting the only data row leaves just
// the title row and no selection (-1).
void GridCtrlTest::deletingTheLastRowKeepsTheSelectionInside()
{
    hrb::test::MessageBoxRecorder boxes;
    boxes.answer(hrb::IdYes);
    SickFixture f(2);
    f.selectCell(1, 2);
    QTest::keyClick(f.grid, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(boxes.texts(), QStringList {QStringLiteral("選択した行を削除しますか？")});
    QCOMPARE(f.grid->GetRows(), 2);
    QCOMPARE(f.grid->GetSelectRow(), 1);
    // Delete now clears a cell that exists, not one past the end.
    f.closePicker();
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_Delete);
    QCOMPARE(f.grid->GetRows(), 2);

    // No answers left: the default (Yes) deletes the last data row too.
    boxes.answer(hrb::IdYes);
    f.selectCell(1, 1);
    f.grid->SetCellText(1, 1, QStringLiteral("x"));
    QTest::keyClick(f.grid, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.grid->GetRows(), 1);
    QCOMPARE(f.grid->GetSelectRow(), -1);
}

// Ctrl+E copies the selected row and Ctrl+P pastes it over another row, so every column of row 2
// then equals row 1. Ctrl+C and Ctrl+V do the same for a single cell.
void GridCtrlTest::rowCopiedAndPastedMakesRowsEqual()
{
    SickFixture f(2);
    f.selectCell(1, 1);
    QTest::keyClick(f.grid, Qt::Key_E, Qt::ControlModifier);
    f.selectCell(1, 2);
    QTest::keyClick(f.grid, Qt::Key_P, Qt::ControlModifier);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(f.grid->Cell(c, 2).strText, f.grid->Cell(c, 1).strText);
    QVERIFY(f.parent.count("HRB_GRID_CHANGE") >= 1);

    // A cell goes the same way with Ctrl+C and Ctrl+V.
    f.grid->SetCellText(2, 1, QStringLiteral("複写"));
    f.selectCell(2, 1);
    QTest::keyClick(f.grid, Qt::Key_C, Qt::ControlModifier);
    f.selectCell(2, 2);
    QTest::keyClick(f.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.grid->Cell(2, 2).strText, QStringLiteral("複写"));
}

// A good row block holds each cell text followed by a NUL and ends with byte 0x01. "no end byte"
// is 10 + 1 + 2 + 2 = 15 bytes without the 0x01. The 18-byte case carries four texts for three
// columns. The large case has 10 + 8000 + 2 = 8012 bytes, far more than the 50 + 2048 text bytes
// two columns allow. The last case has 51 bytes in column 1, one over its limit.
void GridCtrlTest::malformedClipboardBlockIsRefused_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("no end byte") << QByteArray("2024/02/01\0a\0b\0", 15);
    QTest::newRow("text without its NUL") << QByteArray("2024/02/01\0abc\x01", 15);
    QTest::newRow("more texts than columns") << QByteArray("2024/02/01\0a\0b\0c\0\x01", 18);
    QTest::newRow("larger than any row")
        << QByteArray("2024/02/01", 10) + QByteArray(8000, 'x') + QByteArray("\0\x01", 2);
    QTest::newRow("over-long column 1")
        << QByteArray("2024/02/01\0", 11) + QByteArray(51, 'y') + QByteArray("\0m\0\x01", 4);
}

// Every malformed block is pasted over row 1, and all three cells must keep the texts the fixture
// gave them.
void GridCtrlTest::malformedClipboardBlockIsRefused()
{
    QFETCH(QByteArray, block);
    hrb::test::MessageBoxRecorder boxes;
    SickFixture f(1);
    hrb::setClipboardData(QStringLiteral("FamilyGrid"), block);
    f.selectCell(1, 1);
    QTest::keyClick(f.grid, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.grid->Cell(0, 1).strText, QStringLiteral("2024/01/01"));
    QCOMPARE(f.grid->Cell(1, 1).strText, QStringLiteral("内容1"));
    QCOMPARE(f.grid->Cell(2, 1).strText, QStringLiteral("備考1"));
}

// The first text of a pasted row must read as a date. "昨日" does not, so the paste shows the date
// prompt and row 1 keeps its text.
void GridCtrlTest::pastedRowMustStartWithADate()
{
    hrb::test::MessageBoxRecorder boxes;
    SickFixture f(1);
    // packClipboardTexts builds a block in the same format the malformed cases break.
    hrb::setClipboardData(QStringLiteral("FamilyGrid"),
        hrb::packClipboardTexts({QStringLiteral("昨日"), QStringLiteral("a"), QStringLiteral("b")}));
    f.selectCell(1, 1);
    QTest::keyClick(f.grid, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(boxes.texts(), QStringList {QStringLiteral("日付を入力して下さい。")});
    QCOMPARE(f.grid->Cell(1, 1).strText, QStringLiteral("内容1"));
}

// The third column is the text TextToDate writes back. Text from "(" on is cut and the rest
// trimmed, so "2002/08/16 (金)" becomes "2002/08/16". A text without "(" is kept unchanged even
// when it reads as no date, such as 2004/02/30, which does not exist.
void GridCtrlTest::textToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("cut");
    QTest::newRow("date and weekday")
        << QStringLiteral("2002/08/16 (金)") << QDate(2002, 8, 16) << QStringLiteral("2002/08/16");
    // Cutting one character before "(" would have read 2002/08/01.
    QTest::newRow("weekday without blank")
        << QStringLiteral("2002/08/16(金)") << QDate(2002, 8, 16) << QStringLiteral("2002/08/16");
    QTest::newRow("empty") << QString() << QDate() << QString();
    QTest::newRow("no date") << QStringLiteral("あした") << QDate() << QStringLiteral("あした");
    QTest::newRow("impossible day") << QStringLiteral("2004/02/30") << QDate()
                                    << QStringLiteral("2004/02/30");
}

// The date is compared only when one is expected, since an invalid read carries no date; the
// written-back text is checked in every case.
void GridCtrlTest::textToDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QString, cut);
    const hrb::DateTime read = TextToDate(text);
    QCOMPARE(read.isValid(), date.isValid());
    if (date.isValid())
        QCOMPARE(read.date(), date);
    QCOMPARE(text, cut);
}

// Ctrl+N on a grid whose last row has a date adds row 2, selects it and opens the picker there.
// Return stores the picked date as "2024/03/09" and reports a change. Once the last row's date is
// emptied, Ctrl+N adds nothing and the count stays at 3.
void GridCtrlTest::newRowOpensTheDatePickerAndEnterStoresTheDate()
{
    SickFixture f(1);
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.grid->GetRows(), 3);
    CGridDateEdit *picker = f.grid->dateEdit();
    QVERIFY(picker);
    QCOMPARE(f.grid->GetSelectRow(), 2);
    picker->setDate(QDate(2024, 3, 9));
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(f.grid->Cell(0, 2).strText, QStringLiteral("2024/03/09"));
    QVERIFY(f.parent.count("HRB_GRID_CHANGE") >= 1);
    // A date followed by its weekday keeps only the date once the picker opens.
    f.closePicker();
    f.grid->SetCellText(0, 1, QStringLiteral("2024/01/01 (月)"));
    // Selecting the date cell opens the picker on the date read from the cell, and the weekday
    // part is cut from the stored text.
    f.grid->SetSelectCell(0, 1);
    QVERIFY(f.grid->dateEdit());
    QCOMPARE(f.grid->dateEdit()->date(), QDate(2024, 1, 1));
    QCOMPARE(f.grid->Cell(0, 1).strText, QStringLiteral("2024/01/01"));

    // Ctrl+N on an empty last row adds nothing.
    f.closePicker();
    f.grid->SetCellText(0, 2, QString());
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.grid->GetRows(), 3);
}

// CHrbGridCtrl sends GridSelectedMessageID to the current main window with an lParam pointing at a
// SelectedReport. The selection made before any window exists sends nothing. The click at (60, 10)
// after the hook is installed must give exactly one report, for cell (1, 0).
void GridCtrlTest::selectionIsReportedToTheMainWindowOfTheMoment()
{
    CHrbGridCtrl grid;
    grid.resize(300, 200);
    grid.InsertColumn(0, 3);
    grid.InsertRow(0, 4);
    grid.SetAttributeRange(0, 0, 2, 3, CGridCtrl::AttrSelectable);
    // A selection before the main window exists is not reported...
    grid.SetSelectCell(1, 1);

    QWidget mainWindow;
    QList<QPoint> reports;
    hrb::MainWindow::install(&mainWindow, [&](hrb::WParam w, hrb::LParam l) {
        if (w == CHrbGridCtrl::GridSelectedMessageID()) {
            // lParam is read as a pointer to the report and copied at once; the test keeps no
            // pointer after the call.
            const auto *report = reinterpret_cast<const CHrbGridCtrl::SelectedReport *>(l);
            reports << QPoint(report->col, report->row);
        }
        return 0;
    });
    // ...and does not silence the grid for good.
    grid.show();
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(60, 10));
    QCOMPARE(reports, (QList<QPoint> {QPoint(1, 0)}));
    // The selection id must equal the id registered for HRB_GRID_SELECTED, so any window
    // registering that name gets the same number.
    QCOMPARE(
        CHrbGridCtrl::GridSelectedMessageID(), hrb::registerMessage(QStringLiteral("HRB_GRID_SELECTED")));
    hrb::MainWindow::install(nullptr, nullptr);
}

// With a text in the bottom row, AddBottomRow adds one row, selects row 2 and sends exactly one
// HRB2_DATA_NOTIFY. Called again while the new bottom row is empty, it adds no row and sends
// nothing more.
void GridCtrlTest::cardGridAddBottomRowNotifiesOnce()
{
    QWidget mainWindow;
    int notices = 0;
    hrb::MainWindow::install(&mainWindow, [&](hrb::WParam w, hrb::LParam) {
        notices += w == hrb::registerMessage(QStringLiteral("HRB2_DATA_NOTIFY")) ? 1 : 0;
        return 0;
    });
    CHrbCardGrid grid;
    grid.setCols(3);
    grid.setRows(2);
    grid.setFixedRows(1);
    grid.SetCellText(1, 2, QStringLiteral("72"));
    grid.AddBottomRow();
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.row(), 2);
    QCOMPARE(notices, 1);
    grid.AddBottomRow();
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(notices, 1);
    hrb::MainWindow::install(nullptr, nullptr);
}

// Taking the focus sends the page one HRB2_END_EDIT_GRID. F2 opens the editor and sends
// HRB2_BEGIN_EDIT_GRID, and Return closes it and sends a second END, so BEGIN and END arrive in
// that order.
void GridCtrlTest::cardGridTellsItsPageWhenItsEditorOpensAndCloses()
{
    CommandSink page;
    page.resize(400, 300);
    auto *grid = new CHrbCardGrid(&page);
    grid->setGeometry(0, 0, 400, 300);
    grid->InitializeGrid();
    grid->setCols(3);
    grid->setRows(3);
    grid->setFixedRows(1);
    // The grid sends its edit commands to the window given here; the page is the CommandSink that
    // counts them.
    grid->SetParentParent(&page, nullptr);
    page.show();
    QApplication::setActiveWindow(&page);
    grid->setFocus();
    QVERIFY(grid->isFocused());
    QCOMPARE(page.count("HRB2_END_EDIT_GRID"), 1);
    grid->SelectCell(1, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(grid->editWindow());
    QCOMPARE(page.count("HRB2_BEGIN_EDIT_GRID"), 1);
    QTest::keyClick(grid->editWindow(), Qt::Key_Return);
    QCOMPARE(page.count("HRB2_END_EDIT_GRID"), 2);
}

void GridCtrlTest::autoAdjustFitsOneRowAndColumn()
{
    // Wider than either grid.
    const QString wide
        = QStringLiteral("とても長い一行目の備考がここにある").repeated(4) + QStringLiteral("\r\n二行目");
    // The expected column width is the widest plain horizontalAdvance among the texts plus 4
    // pixels.
    auto plainWidth = [](const CGridCtrl &grid, QStringList texts) {
        const QFontMetrics fm(grid.gridFont());
        int width = 0;
        for (const QString &text : texts)
            width = std::max(width, fm.horizontalAdvance(text));
        return width + 4;
    };

    // The plain grid: rows padded by 6, a right-aligned one-line cell one
    // pixel wider, and the scroll bars recomputed for the wider column.
    CommandSink parent;
    auto *plain = new CGridCtrl(&parent);
    plain->setGeometry(0, 0, 200, 200);
    parent.show();
    plain->InsertColumn(0, 2);
    plain->InsertRow(0, 2);
    plain->SetCellText(1, 0, QStringLiteral("12345678"));
    plain->SetFormatCell(1, 0, CGridCtrl::DtSingleLine | CGridCtrl::DtRight);
    plain->SetCellText(1, 1, QStringLiteral("一\r\n二\r\n三"));
    plain->SetFormatCell(1, 1, CGridCtrl::DtLeft);
    // The three-line cell makes the row three default heights plus 6. The right-aligned
    // single-line "12345678" in the same column adds one pixel to the plain width.
    plain->AutoAdjust(1, 1);
    QRect rect;
    QCOMPARE(plain->GetCellRect(1, 1, rect), 0);
    QCOMPARE(rect.height(), plain->GetDefaultHeight() * 3 + 6);
    QCOMPARE(rect.width(), plainWidth(*plain, {QStringLiteral("12345678"), QStringLiteral("一")}) + 1);
    plain->SetCellText(1, 1, wide);
    plain->AutoAdjust(1, 1);
    // The grid's own scroll bars are QScrollBar children; the horizontal one is picked by
    // orientation, and null means there is none.
    auto horizontalBar = [](const CGridCtrl *grid) {
        const QList<QScrollBar *> bars = grid->findChildren<QScrollBar *>();
        for (QScrollBar *bar : bars) {
            if (bar->orientation() == Qt::Horizontal)
                return bar;
        }
        return static_cast<QScrollBar *>(nullptr);
    };
    // The wide text makes the column wider than the 200-pixel grid, and the plain grid recomputes
    // its bars, so the horizontal bar shows.
    QVERIFY(horizontalBar(plain) && !horizontalBar(plain)->isHidden());

    // The date grid: rows as its AutoAllAdjust makes them, the column from
    // its plain texts, and the scroll bars left as they were.
    SickFixture f(2);
    f.grid->AutoAllAdjust();
    QVERIFY(horizontalBar(f.grid) && horizontalBar(f.grid)->isHidden());
    f.grid->SetCellText(2, 2, wide);
    f.grid->AutoAdjust(2, 2);
    QCOMPARE(f.grid->GetCellRect(2, 2, rect), 0);
    // Date grid rows have no padding. Each line counts as the default height minus 4, and 4 is
    // added once, so with a default height of 20 two lines give 16 × 2 + 4 = 36.
    QCOMPARE(rect.height(), (f.grid->GetDefaultHeight() - 4) * 2 + 4);
    QCOMPARE(
        rect.width(), plainWidth(*f.grid, wide.split(QStringLiteral("\r\n")) << QStringLiteral("備考1")));
    // The date grid does not recompute its bars, so the horizontal bar stays hidden though the
    // column grew.
    QVERIFY(horizontalBar(f.grid)->isHidden());

    // Outside the grid nothing happens.
    f.grid->AutoAdjust(3, 0);
    plain->AutoAdjust(0, 2);
}

// Three dated rows, with a two-line memo in row 2, are sized by AutoAllAdjust and a text cell is
// selected. saveScreenshot must then return a non-empty result for the parent window.
void GridCtrlTest::dateGridScreenshot()
{
    SickFixture f(3);
    f.grid->SetCellText(2, 2, QStringLiteral("一行目\r\n二行目"));
    f.grid->AutoAllAdjust();
    f.selectCell(1, 2);
    QVERIFY(!hrb::test::saveScreenshot(&f.parent, QStringLiteral("date-grid")).isEmpty());
}

QTEST_MAIN(GridCtrlTest)
#include "GridCtrlTest.moc"

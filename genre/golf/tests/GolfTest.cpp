/*
 * Widget tests of the golf card, run through the DetailGridTest fixture. Each test opens a card
 * and adds score rows to its detail grid. It then reads the grid, the message boxes the card
 * shows, and the GOLF and GOLF_COURCE tables after CommandWrite. The cases cover the computed
 * total and average columns, the list grid, refused and cancelled cell edits, Tab order, the
 * weather pick list and input-method setting, copying a record into a new card, and a screenshot.
 */
#include "genre/tests/GenreFixture.h"

#include "datectrl/HrbCalNorm.h"
#include "platform/testing/Screenshot.h"

#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace genretest;

namespace {

const QString kGolf = QStringLiteral("記録$/ゴルフ");
// Control ids looked up on the card; each has to match the id the golf card gives that control.
enum GolfIds {
    NAME = 28036,
    FROMDATE = 26028,
    TODATE = 26031,
    ADD = 26024,
    DEL = 26025,
    SCORES = 28050,
    GRIDDLG = 28044,
    LIST = 28043
};
// Detail grid columns; TOTAL and AVE are computed from IN and OUT, never typed.
enum Cols { DATE = 0, COMPE = 1, WEATHER = 2, AREA = 3, IN = 4, OUT = 5, TOTAL = 6, AVE = 7, MEMO = 8 };

class Golf : public DetailGridTest
{
protected:
    // The fixture gets the genre, the grid dialog, the score grid and the add button that creates
    // a row.
    Golf()
        : DetailGridTest(kGolf, GRIDDLG, SCORES, ADD)
    { }

    CHrbCalNorm *dateControl(int id) const { return field<CHrbCalNorm>(id); }

    // Weather and area are left empty; the memo defaults to an empty text.
    void addRow(const QString &date, const QString &compe, const QString &in, const QString &out,
        const QString &memoText = QString())
    {
        addDetailRow({{DATE, date}, {COMPE, compe}, {IN, in}, {OUT, out}, {MEMO, memoText}});
    }
};

TEST_F(Golf, ScoreRowsAreTotalledWrittenListedAndReadBack)
{
    openCard();
    combo(NAME)->setEditText(QStringLiteral("山田"));
    // A period entered backwards is stored from the earlier day.
    dateControl(FROMDATE)->SetChoiceData(1, 2004, 5, 1);
    dateControl(TODATE)->SetChoiceData(1, 2004, 4, 1);
    addRow(QStringLiteral("2004/04/10"), QStringLiteral("春季杯"), QStringLiteral("40"), QStringLiteral("45"),
        QStringLiteral("雨\r\n寒い"));
    // "042" is typed with a leading zero and expected back in the IN column as 42.
    addRow(QStringLiteral("2004/04/20"), QStringLiteral("月例"), QStringLiteral("042"), QStringLiteral("44"));
    hrb::CardGridBase *g = details();
    EXPECT_EQ(column(g, IN), QStringList({"40", "42"}));
    EXPECT_EQ(column(g, TOTAL), QStringList({"85.00", "86.00"}));
    EXPECT_EQ(column(g, AVE), QStringList({"85.00", "85.50"}));
    EXPECT_TRUE(agent->IsCardChanged());
    // A failed write reports the texts of every message box shown, joined with slashes.
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();

    EXPECT_EQ(rows(QStringLiteral("SELECT Name, FromDate, ToDate FROM GOLF")),
        QStringList({"山田|2004/04/01|2004/05/01"}));
    // Total is stored as a whole number while Ave keeps its two decimals.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT SeqNo, Date, CompeName, ScoreIN, ScoreOUT, Total, Ave FROM GOLF_COURCE "
                            "ORDER BY SeqNo")),
        QStringList({"1|2004/04/10|春季杯|40|45|85|85.00", "2|2004/04/20|月例|42|44|86|85.50"}));

    // The list: one line per score row, the memo's second line pushing the
    // next row down in every score column.
    hrb::CardGridBase *list = grid(LIST);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->textMatrix(1, 4), QStringLiteral("2004/04/10\n\n2004/04/20"));
    EXPECT_EQ(list->textMatrix(1, 8), QStringLiteral("40\n\n42"));
    EXPECT_EQ(list->textMatrix(1, 12).count(u'\n'), 2);

    // Deleting the first row and writing renumbers the rest from 1.
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(column(details(), COMPE), QStringList({"春季杯", "月例"}));
    g = details();
    g->setFocus();
    g->select(1, COMPE);
    ASSERT_TRUE(button(DEL)->isEnabled());
    // The delete asks for confirmation, and the stubbed boxes answer Yes before the key is sent.
    boxes.answer(hrb::IdYes);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("選択した行を削除しますか？")));
    // With one row left, its average equals its own total.
    EXPECT_EQ(column(g, AVE), QStringList({"86.00"}));
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT SeqNo, CompeName FROM GOLF_COURCE")), QStringList({"1|月例"}));

    ASSERT_NO_FATAL_FAILURE(eraseWithTheDetails(QStringLiteral("GOLF_COURCE")));
}

TEST_F(Golf, RefusedCellsKeepTheEditorAndComputedColumnsAreSkipped)
{
    openCard();
    // A row added with no values still gets a date, and the current cell moves to that row's date
    // column.
    addDetailRow();
    hrb::CardGridBase *g = details();
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), DATE);
    EXPECT_FALSE(g->textMatrix(1, DATE).isEmpty());

    g->select(1, IN);
    QTest::keyClick(g, 'a');
    ASSERT_NE(g->editWindow(), nullptr);
    // "abc" in a score cell is refused on Return with the range message and the editor stays open.
    // Escape then drops even the valid "2004", leaving the cell empty.
    g->editWindow()->setPlainText(QStringLiteral("abc"));
    QTest::keyClick(g->editWindow(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList({"値が範囲外です"}));
    ASSERT_NE(g->editWindow(), nullptr);
    g->editWindow()->setPlainText(QStringLiteral("2004"));
    QTest::keyClick(g->editWindow(), Qt::Key_Escape);
    EXPECT_EQ(g->textMatrix(1, IN), QString());
    // Destroys the closed editor, which is deleted later, before the add button's state is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button(ADD)->isEnabled());

    // Tab from OUT goes to 備考, past 合計 and 平均; from the last 備考 back
    // to the first date.
    g->select(1, OUT);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->col(), MEMO);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), DATE);

    // A 合計 cell is never edited nor cleared.
    g->select(1, TOTAL);
    const QString total = g->textMatrix(1, TOTAL);
    QTest::keyClick(g, Qt::Key_Backspace);
    EXPECT_EQ(g->textMatrix(1, TOTAL), total);
    EXPECT_EQ(g->editWindow(), nullptr);

    // A pasted score goes through the same check and updates the totals.
    boxes.clear();
    // With IN empty, a pasted OUT of 72 gives a total of 72.00.
    QApplication::clipboard()->setText(QStringLiteral("72"));
    g->select(1, OUT);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->textMatrix(1, OUT), QStringLiteral("72"));
    EXPECT_EQ(g->textMatrix(1, TOTAL), QStringLiteral("72.00"));
    // The refused paste leaves the earlier 72 in place.
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(boxes.texts(), QStringList({"値が範囲外です"}));
    EXPECT_EQ(g->textMatrix(1, OUT), QStringLiteral("72"));
}

TEST_F(Golf, WeatherIsPickedFromItsListAndTotalsShowWholeNumbers)
{
    openCard();
    addRow(
        QStringLiteral("2004/05/06"), QStringLiteral("春季杯"), QStringLiteral("40"), QStringLiteral("45"));
    hrb::CardGridBase *g = details();
    // 合計 keeps its two decimals and shows through the column's "###".
    EXPECT_EQ(g->textMatrix(1, TOTAL).trimmed(), QStringLiteral("85.00"));
    EXPECT_EQ(g->model()->index(0, TOTAL).data().toString(), QStringLiteral("85"));
    EXPECT_EQ(g->model()->index(0, AVE).data().toString().trimmed(), QStringLiteral("85.00"));

    g->setFocus();
    g->select(1, WEATHER);
    // Typing opens the weather editor with the input method on, and F4 drops its 20-entry list.
    // Three Down presses and Return put an entry into the same editor, which Return then commits.
    QTest::keyClick(g, 'x');
    QPlainTextEdit *editor = g->editWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->testAttribute(Qt::WA_InputMethodEnabled));
    QTest::keyClick(editor, Qt::Key_F4);
    auto *list = qobject_cast<QListWidget *>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 20);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(g->editWindow(), editor);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(g->textMatrix(1, WEATHER), QStringLiteral("雨"));

    // Scores are typed without the input method.
    g->select(1, IN);
    QTest::keyClick(g, '5');
    ASSERT_NE(g->editWindow(), nullptr);
    EXPECT_FALSE(g->editWindow()->testAttribute(Qt::WA_InputMethodEnabled));
    QTest::keyClick(g->editWindow(), Qt::Key_Escape);
}

TEST_F(Golf, PasteBringsBackTheCopiedScoreRows)
{
    openCard();
    combo(NAME)->setEditText(QStringLiteral("佐藤"));
    addRow(QStringLiteral("2004/06/01"), QStringLiteral("夏"), QStringLiteral("50"), QStringLiteral("51"));
    // The new card is checked for the copied name, the rows and the recomputed total before it is
    // written as a second record.
    ASSERT_NO_FATAL_FAILURE(writeAndPasteIntoNewCard());
    EXPECT_EQ(combo(NAME)->currentText(), QStringLiteral("佐藤"));
    EXPECT_EQ(column(details(), COMPE), QStringList({"夏"}));
    EXPECT_EQ(column(details(), TOTAL), QStringList({"101.00"}));
    ASSERT_EQ(agent->CommandWrite(), 0);
    // The two records take IDs 1 and 2, while each one's rows number from SeqNo 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, SeqNo, Date, CompeName FROM GOLF_COURCE ORDER BY ID")),
        QStringList({"1|1|2004/06/01|夏", "2|1|2004/06/01|夏"}));
}

TEST_F(Golf, ScreenshotOfTheCard)
{
    openCard();
    combo(NAME)->setEditText(QStringLiteral("山田太郎"));
    addRow(QStringLiteral("2004/04/10"), QStringLiteral("春季杯"), QStringLiteral("40"), QStringLiteral("45"),
        QStringLiteral("雨"));
    addRow(QStringLiteral("2004/04/20"), QStringLiteral("月例"), QStringLiteral("42"), QStringLiteral("44"));
    screenshot(QStringLiteral("golf"));
}

} // namespace

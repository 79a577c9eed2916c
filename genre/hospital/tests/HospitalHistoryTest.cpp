/*
 * Tests the hospital-visits genre end to end. A parameterized suite checks cell texts against
 * visit::kDetailFields through CellCheck. The Hospital fixture opens the card, adds rows to its
 * visit grid, and drives writes, deletes, pastes and key presses. Results are read back from
 * HOSPITAL_HISTORY and ILLNESS_HISTORY with SQL, from the list grid's cells and from the texts of
 * the message boxes the fixture records.
 */
#include "genre/hospital/VisitRules.h"
#include "genre/tests/CellCheck.h"
#include "genre/tests/GenreFixture.h"

#include "platform/testing/CaseName.h"
#include "platform/testing/Screenshot.h"

#include <QClipboard>
#include <QPushButton>

using namespace genretest;

namespace {

// The genre's path is also passed to reopenFirstRecord and activate to come back to this genre.
const QString kHospital = QStringLiteral("健康$/通院履歴");
// LIST matches the spec's listGridId, and GRIDDLG, VISITS, ADD and DEL appear in visit::kGridIds,
// so a renumbered control has to change in both places.
enum Ids {
    NAME = 28007,
    HOSPITAL = 26028,
    TELNO = 26029,
    POSTNO = 26031,
    ADDRESS = 26033,
    GRIDDLG = 26034,
    VISITS = 28021,
    ADD = 26035,
    DEL = 26036,
    LIST = 28020
};
// These are grid columns, not positions in kDetailFields, where DayDivision sits second and has no
// column here.
enum Cols { DATE = 0, CONTENT = 1, MEMO = 2 };

using VisitCheck = CellCheck;

// Each CellCase gives a column, a text, whether it is accepted and the exact message expected when
// it is refused.
TEST_P(VisitCheck, AcceptsOrNamesTheFault)
{
    expectChecked(visit::kDetailFields);
}

const QString kDateMessage = QStringLiteral("yyyy/mm/ddの形式で正しい日付を入力してください");

// 25 copies of a full-width character pass the content check and 26 fail. 2048 ASCII letters pass
// the memo check and 2049 fail. So the content limit counts a full-width character twice, and the
// memo limit counts an ASCII letter once.
INSTANTIATE_TEST_SUITE_P(Hospital, VisitCheck,
    ::testing::Values(CellCase {"DateGood", DATE, "2001/02/03", true, ""},
        CellCase {"DateShort", DATE, "2001/2/3", false, kDateMessage},
        CellCase {"DateNoSuchDay", DATE, "2001/02/30", false, kDateMessage},
        CellCase {"Content25Wide", CONTENT, QString(25, QChar(0x75C5)), true, ""},
        CellCase {
            "Content26Wide", CONTENT, QString(26, QChar(0x75C5)), false, "25文字以内で入力してください"},
        CellCase {"Memo2048", MEMO, QString(2048, u'a'), true, ""},
        CellCase {"Memo2049", MEMO, QString(2049, u'a'), false, "1024文字以内で入力してください"}),
    hrb::test::byCaseName);

// The fixture is bound to this genre's grid dialog, visit grid and add button, which tells the
// DetailGridTest helpers where rows go.
class Hospital : public DetailGridTest
{
protected:
    Hospital()
        : DetailGridTest(kHospital, GRIDDLG, VISITS, ADD)
    { }

    // Fills the three shown columns of one new row; an omitted memo is entered as an empty string.
    void addVisit(const QString &date, const QString &content, const QString &memoText = QString())
    {
        addDetailRow({{DATE, date}, {CONTENT, content}, {MEMO, memoText}});
    }
};

TEST_F(Hospital, VisitsAreWrittenListedRenumberedAndErasedWithTheRecord)
{
    openCard();
    fill({{NAME, "山田"}, {HOSPITAL, "中央病院"}, {TELNO, "03-1234-5678"}});
    addVisit(QStringLiteral("2001/02/03"), QStringLiteral("風邪"), QStringLiteral("薬"));
    addVisit(QStringLiteral("2001/03/04"), QStringLiteral("検査"));
    addVisit(QStringLiteral("2001/04/05"), QStringLiteral("再診"));
    // The recorded message boxes are joined into the failure text, so a refused write shows why.
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Name, Hospital, TelNo FROM HOSPITAL_HISTORY")),
        QStringList({"山田|中央病院|03-1234-5678"}));
    // DayDivision comes back 1 for each date typed as yyyy/mm/dd, and SeqNo follows the order the
    // rows were added.
    EXPECT_EQ(rows(QStringLiteral("SELECT SeqNo, IllnessDate, DayDivision, IllnessHistory, IllnessMemo FROM "
                                  "ILLNESS_HISTORY ORDER BY SeqNo")),
        QStringList({"1|2001/02/03|1|風邪|薬", "2|2001/03/04|1|検査|", "3|2001/04/05|1|再診|"}));
    hrb::CardGridBase *list = grid(LIST);
    ASSERT_NE(list, nullptr);
    // List column 7 joins each visit's content with line breaks. Column 8 does the same for the
    // memos and keeps empty ones as empty lines, so the lines of both columns stay aligned.
    EXPECT_EQ(list->textMatrix(1, 7), QStringLiteral("風邪\n検査\n再診"));
    EXPECT_EQ(list->textMatrix(1, 8), QStringLiteral("薬\n\n"));

    // Deleting the middle visit and writing numbers the rest 1 and 2.
    ASSERT_EQ(agent->CommandSelect(0), 0);
    hrb::CardGridBase *g = details();
    EXPECT_EQ(column(g, CONTENT), QStringList({"風邪", "検査", "再診"}));
    g->setFocus();
    // Row 0 is the header, so row 2 is the second visit.
    g->select(2, CONTENT);
    ASSERT_TRUE(button(DEL)->isEnabled());
    // The delete asks for confirmation; answering yes in advance lets the click finish without a
    // blocking box.
    boxes.answer(hrb::IdYes);
    QTest::mouseClick(button(DEL), Qt::LeftButton);
    EXPECT_EQ(column(g, CONTENT), QStringList({"風邪", "再診"}));
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT SeqNo, IllnessHistory FROM ILLNESS_HISTORY ORDER BY SeqNo")),
        QStringList({"1|風邪", "2|再診"}));

    // Erasing the record must also remove its rows in ILLNESS_HISTORY.
    ASSERT_NO_FATAL_FAILURE(eraseWithTheDetails(QStringLiteral("ILLNESS_HISTORY")));
}

TEST_F(Hospital, GridKeysStayInTheGridAndRefusedTextsStayOpen)
{
    openCard();
    addDetailRow();
    addDetailRow();
    hrb::CardGridBase *g = details();
    // The two added rows plus the header row make three.
    ASSERT_EQ(g->rows(), 3);

    // Enter after the last column of the last row goes to the first date;
    // Shift+Tab there goes back to the last memo.
    typeCell(2, MEMO, QStringLiteral("メモ"));
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), DATE);
    QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->col(), MEMO);

    // A short date is refused and stays in the open editor.
    g->select(1, DATE);
    QTest::keyClick(g, '2');
    // A digit key on a selected cell opens the editor, whose text is then replaced directly.
    ASSERT_NE(g->editWindow(), nullptr);
    g->editWindow()->setPlainText(QStringLiteral("2001/2/3"));
    QTest::keyClick(g->editWindow(), Qt::Key_Return);
    // A refusal shows exactly one message box and keeps the typed text in the editor for
    // correction.
    EXPECT_EQ(boxes.texts(), QStringList({kDateMessage}));
    ASSERT_NE(g->editWindow(), nullptr);
    EXPECT_EQ(g->editWindow()->toPlainText(), QStringLiteral("2001/2/3"));
    // Ctrl+Enter leaves no line break and keeps the editor open.
    g->editWindow()->setPlainText(QStringLiteral("2001/02/03"));
    QTest::keyClick(g->editWindow(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_NE(g->editWindow(), nullptr);
    EXPECT_EQ(g->editWindow()->toPlainText(), QStringLiteral("2001/02/03"));
    QTest::keyClick(g->editWindow(), Qt::Key_Return);
    // A plain Return with a valid date closes the editor and stores the text in the cell.
    EXPECT_EQ(g->textMatrix(1, DATE), QStringLiteral("2001/02/03"));

    // A pasted date goes through the same check; Backspace leaves a date.
    boxes.clear();
    QApplication::clipboard()->setText(QStringLiteral("2001/02/30"));
    g->select(1, DATE);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(boxes.texts(), QStringList({kDateMessage}));
    // The refused paste leaves the earlier date in the cell rather than the pasted text.
    EXPECT_EQ(g->textMatrix(1, DATE), QStringLiteral("2001/02/03"));
    QTest::keyClick(g, Qt::Key_Backspace);
    EXPECT_EQ(g->textMatrix(1, DATE), QStringLiteral("2001/02/03"));
}

TEST_F(Hospital, PasteBringsBackTheCopiedVisits)
{
    openCard();
    edit(HOSPITAL)->setText(QStringLiteral("北病院"));
    addVisit(QStringLiteral("2002/05/06"), QStringLiteral("歯科"));
    ASSERT_NO_FATAL_FAILURE(writeAndPasteIntoNewCard());
    // The pasted card brings back both the card field and its visit rows.
    EXPECT_EQ(edit(HOSPITAL)->text(), QStringLiteral("北病院"));
    EXPECT_EQ(column(details(), CONTENT), QStringList({"歯科"}));
    ASSERT_EQ(agent->CommandWrite(), 0);
    // The pasted card is written as record 2, and its visits start again at SeqNo 1.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT ID, SeqNo, IllnessDate, IllnessHistory FROM ILLNESS_HISTORY ORDER BY ID")),
        QStringList({"1|1|2002/05/06|歯科", "2|1|2002/05/06|歯科"}));
}

TEST_F(Hospital, AVisitKeepsTheNotationItWasEnteredIn)
{
    openCard();
    addVisit(QStringLiteral("2002/05/06"), QStringLiteral("歯科"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    {
        // The visit as an era date, as the date pop-up leaves it.
        CHrbDaoRecordSet set;
        ASSERT_TRUE(set.OpenDB(dataFile.constData(), password.constData()));
        ASSERT_TRUE(set.OpenRS(QStringLiteral("SELECT * FROM ILLNESS_HISTORY")));
        QStringList era {QStringLiteral("0")};
        // Writing 0 into field 3 is what turns DayDivision to 0, as the last query shows; the date
        // text itself is not touched.
        ASSERT_TRUE(set.UpdateRecValue(3, &era));
        set.CloseRS();
        set.CloseDB();
    }
    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(kHospital));
    // With DayDivision 0, the grid and the list show the era form, while a later write keeps the
    // stored text as yyyy/mm/dd.
    EXPECT_EQ(details()->textMatrix(1, DATE), QStringLiteral("平成14/05/06"));
    EXPECT_EQ(grid(LIST)->textMatrix(1, 6), QStringLiteral("平成14/05/06"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT IllnessDate, DayDivision FROM ILLNESS_HISTORY")),
        QStringList({"2002/05/06|0"}));
}

// Nothing is written; the card is only rendered with five fields and two visits for the
// screenshot.
TEST_F(Hospital, ScreenshotOfTheCard)
{
    openCard();
    fill({{NAME, "山田太郎"}, {HOSPITAL, "中央病院"}, {TELNO, "03-1234-5678"}, {POSTNO, "100-0001"},
        {ADDRESS, "東京都千代田区"}});
    addVisit(QStringLiteral("2001/02/03"), QStringLiteral("風邪"), QStringLiteral("薬を受け取る"));
    addVisit(QStringLiteral("2001/03/04"), QStringLiteral("検査"));
    screenshot(QStringLiteral("hospital"));
}

// Tab in an open cell editor used to leave the editor's text in the date
// cell and stay there, so the next typing went into the date again.
TEST_F(Hospital, TabInAnOpenEditorMovesToTheNextCell)
{
    hrb::CardGridBase *g = focusNewRow(DATE);
    ASSERT_NO_FATAL_FAILURE(typeKeysAndTab(QStringLiteral("2024/01/05")));
    // A null editor shows that Tab closed the editor and committed the date before the focus
    // moved.
    EXPECT_EQ(g->editWindow(), nullptr);
    EXPECT_EQ(g->col(), CONTENT);
    ASSERT_NO_FATAL_FAILURE(typeKeys(QStringLiteral("abc")));
    screenshot(QStringLiteral("hospital"), QStringLiteral("tab_to_next_cell"));
    // The content editor that typing opened must be closed by Tab in the same way, so both cells
    // keep their text and the focus reaches the memo.
    QTest::keyClick(g->editWindow(), Qt::Key_Tab);
    EXPECT_EQ(g->textMatrix(1, DATE), QStringLiteral("2024/01/05"));
    EXPECT_EQ(g->textMatrix(1, CONTENT), QStringLiteral("abc"));
    EXPECT_EQ(g->col(), MEMO);
    // No message box may appear, because the committed date passed the check.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
}

// The 備考 column fills the grid's width also when the visits were read
// while the card was hidden (the genre entered again) or the card was laid
// out anew.
TEST_F(Hospital, MemoColumnFillsTheGridAfterEnteringTheGenreAgain)
{
    openCard();
    addVisit(QStringLiteral("2001/02/03"), QStringLiteral("風邪"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    // fills holds when the column widths sum to the viewport's width within one pixel.
    const auto fills = [this] {
        hrb::CardGridBase *g = details();
        int total = 0;
        for (int c = 0; c < g->cols(); ++c)
            total += g->columnWidth(c);
        return std::abs(g->viewport()->width() - total) <= 1;
    };
    // Leaving for the health genre and coming back reloads the visits while the card is hidden,
    // and the column widths must survive this.
    ASSERT_EQ(activate(kHealth), 0);
    ASSERT_EQ(activate(kHospital), 0);
    ASSERT_EQ(agent->CommandSelect(0), 0);
    // Processing events lets the pending layout run before the widths are summed.
    QApplication::processEvents();
    EXPECT_TRUE(fills());
    // The resize forces a fresh layout, after which the columns must fill the grid again.
    window.resize(1100, 600);
    QApplication::processEvents();
    EXPECT_TRUE(fills());
}

} // namespace

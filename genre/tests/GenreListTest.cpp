/*
 * Drives the diary genre's list tab through the GenreTest fixture. Records are written through the
 * card, the list grid is fetched by switching tabs, and mouse input goes to grid cells found from
 * grid coordinates. The tests check that a double-click reaches the card and a press reaches the
 * main window. They check that sorting an empty list posts no notifications, and that a failing
 * write, erase or sort leaves the data file and the list as they were, with one message box. They
 * also check that a save changes the list exactly as a full reload would.
 */
#include "genre/tests/GenreFixture.h"

using namespace genretest;

namespace {

constexpr int kContents = 29003;
constexpr int kDiaryList = 30035;

class GenreList : public GenreTest
{
protected:
    void SetUp() override
    {
        GenreTest::SetUp();
        // A fatal failure while opening the genre stops SetUp here, and gtest then skips the test
        // body.
        ASSERT_NO_FATAL_FAILURE(openGenre(kDiary));
    }

    void writeDiary(const QString &contents) { writeNewCard({{kContents, contents}}); }

    hrb::CardGridBase *showList()
    {
        // Item 1 of the tab view is the list; processing pending events lets the switch take
        // effect before the grid is looked up by its id.
        tabView->SetActiveItem(1);
        QCoreApplication::processEvents();
        return grid(kDiaryList);
    }

    QPoint cellCentre(hrb::CardGridBase *g, int row, int col)
    {
        // Grid coordinates count fixed rows and columns and the model's do not. With one fixed
        // row, grid row 2 is model row 1, which is why the double-click below at row 2 shows the
        // second record, index 1, "二".
        const QRect rect = g->visualRect(g->model()->index(row - g->fixedRows(), col - g->fixedCols()));
        return rect.center();
    }

    // The sort tests click the header of this same column 5.
    static QStringList contentsColumn(const hrb::CardGridBase *g) { return gridColumn(g, 5); }
};

TEST_F(GenreList, DoubleClickOnARecordRowShowsItOnTheCard)
{
    for (const char *c : {"一", "二", "三"})
        writeDiary(QString::fromUtf8(c));
    hrb::CardGridBase *g = showList();
    ASSERT_NE(g, nullptr);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 2, 3));
    // Starts at -1 so that a NowIndex writing nothing cannot pass as index 1.
    int index = -1;
    (*agent)[agent->ActiveIndex()].NowIndex(index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(memo(kContents)->toPlainText(), QStringLiteral("二"));
}

TEST_F(GenreList, MousePressReportsTheCellToTheMainWindow)
{
    writeDiary(QStringLiteral("一"));
    hrb::CardGridBase *g = showList();
    ASSERT_NE(g, nullptr);
    // The message's LParam is read as column then row; the -1 defaults remain when no selection
    // message arrives.
    struct Point
    {
        int col, row;
    } pressed {-1, -1};
    const unsigned int selected = hrb::registerMessage(QStringLiteral("HRB_GRID_SELECTED"));
    // The handler answers the agent's lookup message through AnswerLookup, records the
    // grid-selection message, and returns 0 for anything else.
    hrb::MainWindow::install(&window, [&](hrb::WParam w, hrb::LParam l) -> hrb::LResult {
        if (w == CHrbGenreModuleAgent::LookupMessageID())
            return CHrbGenreModuleAgent::AnswerLookup(agent.get(), l);
        if (w == selected)
            pressed = *reinterpret_cast<const Point *>(l);
        return 0;
    });
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 1, 4));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 1, 4));
    // The reported cell is in grid coordinates, fixed row and column included: the same numbers
    // passed to cellCentre.
    EXPECT_EQ(pressed.row, 1);
    EXPECT_EQ(pressed.col, 4);
}

TEST_F(GenreList, SortingAnEmptyListWritesNothingAndTellsNobody)
{
    hrb::CardGridBase *g = showList();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rows(), 1);
    // Cleared so that only messages posted by the header click are checked.
    commands.clear();
    clickHeader(g, 5);
    for (const char *message :
        {"HRB2_UPDATE_CARD_NOTIFY", "HRB2_DATA_CHANGED_NOTIFY", "HRB2_UPDATE_CALENDAR_NOTIFY"})
        EXPECT_FALSE(commands.contains(hrb::registerMessage(QString::fromLatin1(message)))) << message;
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Failures inside a command leave the data file as it was before the
// command, and the user is told which step failed.
TEST_F(GenreList, AFailedSortRowLeavesNoRecordBehind)
{
    writeDiary(QStringLiteral("一"));
    // Every insert into the sort table now aborts, so writing the second card fails at its sort
    // row; the DIALY check below expects the new record not kept.
    execute("CREATE TRIGGER refuse BEFORE INSERT ON DIALY_SORT BEGIN SELECT RAISE(ABORT, 'refused'); END");
    newCard();
    memo(kContents)->setPlainText(QStringLiteral("二"));
    EXPECT_EQ(agent->CommandWrite(), HRBGM_FAILED);
    EXPECT_EQ(boxes.texts(),
        QStringList(
            {"ソートテーブル新規登録に失敗しました。今後の各操作が正常に行われない可能性があります。"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Contents FROM DIALY")), QStringList({"一"}));
    EXPECT_EQ(count(), 1);
}

TEST_F(GenreList, AFailedEraseKeepsTheRecordAndItsSortRow)
{
    writeDiary(QStringLiteral("一"));
    execute("CREATE TRIGGER refuse BEFORE DELETE ON DIALY BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Pre-answers the confirmation box with Yes, so that box is text 0 and the failure message is
    // text 1.
    boxes.answer(hrb::IdYes);
    EXPECT_EQ(agent->CommandErase(), HRBGM_FAILED);
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("削除に失敗しました。"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DIALY_SORT")), QStringList({"1"}));
    EXPECT_EQ(count(), 1);
}

TEST_F(GenreList, AFailedSortOrderIsNotShownAsTheListOrder)
{
    for (const char *c : {"ccc", "aaa", "bbb"})
        writeDiary(QString::fromUtf8(c));
    // Updates of the sort table abort, so rewriting the sort indexes for the header click fails.
    execute("CREATE TRIGGER refuse BEFORE UPDATE ON DIALY_SORT BEGIN SELECT RAISE(ABORT, 'refused'); END");
    hrb::CardGridBase *g = showList();
    ASSERT_NE(g, nullptr);
    commands.clear();
    clickHeader(g, 5);
    EXPECT_EQ(boxes.texts(), QStringList({"ソート準備に失敗しました。"}));
    // The list shows again the order the data file keeps.
    EXPECT_EQ(contentsColumn(g), QStringList({"ccc", "aaa", "bbb"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT SortIndex FROM DIALY_SORT ORDER BY DataID")),
        QStringList({"1", "2", "3"}));
    EXPECT_FALSE(commands.contains(hrb::registerMessage(QStringLiteral("HRB2_UPDATE_CARD_NOTIFY"))));
}

// A sort row whose record is gone (left by an older program) is no record:
// the list, the card and the commands skip it alike.
TEST_F(GenreList, ASortRowWithoutItsRecordIsSkippedEverywhere)
{
    for (const char *c : {"一", "二"})
        writeDiary(QString::fromUtf8(c));
    // An orphan sort row: inserted with SortIndex 99, then given DataID 0, which the test expects
    // to be treated as having no record.
    execute("INSERT INTO DIALY_SORT (SortIndex) VALUES (99)");
    execute("UPDATE DIALY_SORT SET DataID = 0 WHERE SortIndex = 99");
    ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0);
    EXPECT_EQ(count(), 2);
    // Index 1 among the two real records is "二"; the orphan row takes no index.
    ASSERT_EQ(agent->CommandSelect(1), 0);
    EXPECT_EQ(memo(kContents)->toPlainText(), QStringLiteral("二"));
    memo(kContents)->setPlainText(QStringLiteral("二改"));
    // Selecting another record saves the edited card, as the stored contents below show.
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Contents FROM DIALY ORDER BY ID")), QStringList({"一", "二改"}));
}

// A save changes the list where the record stands (a new record is the
// last row), and the list then reads exactly as one filled anew.
TEST_F(GenreList, ASavedCardChangesItsRowAsAFullFillWould)
{
    for (const char *c : {"一", "二", "三"})
        writeDiary(QString::fromUtf8(c));
    hrb::CardGridBase *g = showList();
    ASSERT_NE(g, nullptr);
    // Height of the one-line row of "二" before it becomes three lines.
    const int shortRow = g->rowHeight(2);
    ASSERT_EQ(agent->CommandSelect(1), 0);
    memo(kContents)->setPlainText(QStringLiteral("二の書き直し。\n朝は晴れ\n夕方から雨"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    writeDiary(QStringLiteral("四"));
    // The memo's lines as the record keeps them, ended by CR LF.
    EXPECT_EQ(contentsColumn(g), QStringList({"一", "二の書き直し。\r\n朝は晴れ\r\n夕方から雨", "三", "四"}));
    EXPECT_EQ(count(), 4);
    // Contents of three lines: its row is measured again.
    EXPECT_GT(g->rowHeight(2), shortRow);

    // What the in-place changes left; a full reload must read the same.
    const QStringList inPlace = gridRows(g);
    ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0);
    EXPECT_EQ(gridRows(g), inPlace);
}

// A list that no longer shows what the save started from is filled whole.
TEST_F(GenreList, ARecordAddedBesideTheListIsShownAfterTheNextSave)
{
    for (const char *c : {"一", "二"})
        writeDiary(QString::fromUtf8(c));
    execute("INSERT INTO DIALY (Contents) VALUES ('外から')");
    // The record and its sort row are added straight into the file, so the list on screen does not
    // know of them.
    execute("INSERT INTO DIALY_SORT (SortIndex) SELECT MAX(ID) FROM DIALY");
    ASSERT_EQ(agent->CommandSelect(0), 0);
    memo(kContents)->setPlainText(QStringLiteral("一改"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    hrb::CardGridBase *g = showList();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(contentsColumn(g), QStringList({"一改", "二", "外から"}));
    EXPECT_EQ(count(), 3);
}

} // namespace

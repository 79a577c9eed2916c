#include "genre/tests/GenreFixture.h"
#include "host/tests/TypeText.h"
#include "platform/testing/CaseName.h"

using namespace genretest;

namespace {

struct MemoCase
{
    const char *name;
    const char *genre;
    int first; // the card's first field
    int memo; // its 備考
};
HRB_CASE_FIXTURE(GenreMemoEnter, GenreTest, MemoCase)

// Enter in 備考 moved the focus on, and from the last field round to the
// first with its text selected: the next line typed replaced, for example,
// 金融機関名.
TEST_P(GenreMemoEnter, EnterMakesANewLineAndTabMovesOn)
{
    const MemoCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openNewCard(QString::fromUtf8(c.genre)));
    setText(c.first, QStringLiteral("みずほ銀行"));
    QPlainTextEdit *memoEdit = memo(c.memo);
    ASSERT_NE(memoEdit, nullptr);
    QTest::mouseClick(memoEdit->viewport(), Qt::LeftButton);
    ASSERT_EQ(window.focusWidget(), memoEdit);

    typeText(memoEdit, QStringLiteral("一行目"));
    QTest::keyClick(memoEdit, Qt::Key_Return);
    typeText(memoEdit, QStringLiteral("二行目"));
    QTest::keyClick(memoEdit, Qt::Key_Enter, Qt::KeypadModifier);
    typeText(memoEdit, QStringLiteral("三行目"));
    EXPECT_EQ(memoEdit->toPlainText(), QStringLiteral("一行目\n二行目\n三行目"));
    EXPECT_EQ(window.focusWidget(), memoEdit);
    EXPECT_EQ(shownText(c.first), QStringLiteral("みずほ銀行"));

    QTest::keyClick(memoEdit, Qt::Key_Tab);
    EXPECT_NE(window.focusWidget(), memoEdit);
    EXPECT_EQ(memoEdit->toPlainText(), QStringLiteral("一行目\n二行目\n三行目"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Card, GenreMemoEnter,
    ::testing::Values(
        MemoCase {"Account", "口座$/口座", 11000, 11006}, MemoCase {"Buildings", "資産$/建物", 18000, 21004}),
    hrb::test::byCaseName);

struct RowButtonsCase
{
    const char *name;
    const char *genre;
    int frame, grid, add, del;
    int col; // a cell typed into
    int outside; // a field of the card outside the grid
};
HRB_CASE_NAME(RowButtonsCase)

class DetailGridCard : public DetailGridTest, public ::testing::WithParamInterface<RowButtonsCase>
{
protected:
    DetailGridCard()
        : DetailGridTest(
            QString::fromUtf8(GetParam().genre), GetParam().frame, GetParam().grid, GetParam().add)
    { }

    void clickCell(int row, int col) const
    {
        hrb::CardGridBase *g = details();
        const QModelIndex index = g->model()->index(row - g->fixedRows(), col - g->fixedCols());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
};

// 削除 stayed enabled once the focus had left the grid for another field,
// and a click on it deleted the grid's row from there.
TEST_P(DetailGridCard, DeleteOnlyWhileTheGridHasTheFocus)
{
    const RowButtonsCase &c = GetParam();
    openCard();
    addDetailRow({{c.col, QStringLiteral("一")}});
    addDetailRow({{c.col, QStringLiteral("二")}});
    hrb::CardGridBase *g = details();
    QPushButton *del = button(c.del);
    ASSERT_EQ(window.focusWidget(), g);
    EXPECT_TRUE(del->isEnabled());

    QWidget *outside = field<QWidget>(c.outside);
    ASSERT_NE(outside, nullptr);
    QTest::mouseClick(outside, Qt::LeftButton, {}, QPoint(5, outside->height() / 2));
    ASSERT_NE(window.focusWidget(), g);
    EXPECT_FALSE(del->isEnabled());
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(column(g, c.col), QStringList({"一", "二"}));

    // Back in the grid a click on 削除 deletes the row chosen.
    clickCell(1, c.col);
    ASSERT_EQ(window.focusWidget(), g);
    EXPECT_TRUE(del->isEnabled());
    boxes.answer(hrb::IdYes);
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("選択した行を削除しますか？")}));
    EXPECT_EQ(column(g, c.col), QStringList({"二"}));
}

INSTANTIATE_TEST_SUITE_P(Card, DetailGridCard,
    ::testing::Values(
        RowButtonsCase {"HospitalVisits", "健康$/通院履歴", 26034, 28021, 26035, 26036, 1, 26033},
        RowButtonsCase {"GolfScores", "記録$/ゴルフ", 28044, 28050, 26024, 26025, 1, 28036},
        RowButtonsCase {"Gifts", "記録$/冠婚葬祭", 26036, 28051, 26037, 26038, 0, 26029}),
    hrb::test::byCaseName);

} // namespace

#include "datectrl/DateControlBase.h"
#include "genre/tests/GenreFixture.h"
#include "host/tests/TypeText.h"

#include "platform/testing/CaseName.h"
#include <QGroupBox>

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

// Without an input method a kana typed onto a cell opened its editor but
// was lost itself: やまだ came out as まだ.
TEST_P(DetailGridCard, TheKeyThatStartsTheEditorIsItsFirstCharacter)
{
    const RowButtonsCase &c = GetParam();
    openCard();
    addDetailRow();
    hrb::CardGridBase *g = details();
    clickCell(1, c.col);
    ASSERT_EQ(g->editWindow(), nullptr);
    // Kana reach the program as the character's code, as an unknown key or
    // with no key code at all, by keyboard and system.
    for (const int key : {int(Qt::Key_unknown), 0x3084, 0}) {
        QTest::sendKeyEvent(
            QTest::Press, window.windowHandle(), Qt::Key(key), QStringLiteral("や"), Qt::NoModifier);
        ASSERT_NE(g->editWindow(), nullptr) << key;
        QTest::sendKeyEvent(
            QTest::Release, window.windowHandle(), Qt::Key(key), QStringLiteral("や"), Qt::NoModifier);
        typeText(g->editWindow(), QStringLiteral("まだ"));
        EXPECT_EQ(g->editWindow()->toPlainText(), QStringLiteral("やまだ")) << key;
        QTest::keyClick(g->editWindow(), Qt::Key_Escape);
        clickCell(1, c.col);
    }
}

INSTANTIATE_TEST_SUITE_P(Card, DetailGridCard,
    ::testing::Values(
        RowButtonsCase {"HospitalVisits", "健康$/通院履歴", 26034, 28021, 26035, 26036, 1, 26033},
        RowButtonsCase {"GolfScores", "記録$/ゴルフ", 28044, 28050, 26024, 26025, 1, 28036},
        RowButtonsCase {"Gifts", "記録$/冠婚葬祭", 26036, 28051, 26037, 26038, 0, 26029}),
    hrb::test::byCaseName);

// The era list and the year, month and day edits were a pixel taller than
// the date control the card gives them, and showed no bottom border.
TEST_F(GenreTest, DateFieldsFitTheirControlOnTheCards)
{
    for (const char *genre : {"口座$/口座", "記録$/ゴルフ", "保険$/生命保険"}) {
        ASSERT_NO_FATAL_FAILURE(openNewCard(QString::fromUtf8(genre)));
        const QList<DateControlBase *> controls = card()->findChildren<DateControlBase *>();
        ASSERT_FALSE(controls.isEmpty()) << genre;
        for (const DateControlBase *control : controls) {
            for (const QWidget *part :
                {static_cast<QWidget *>(control->eraList()), static_cast<QWidget *>(control->yearEdit()),
                    static_cast<QWidget *>(control->monthEdit()),
                    static_cast<QWidget *>(control->dayEdit())}) {
                if (part && part->isVisibleTo(control)) {
                    EXPECT_LE(part->geometry().bottom(), control->rect().bottom())
                        << genre << " " << hrb::controlId(control) << " " << part->height() << " in "
                        << control->height();
                }
            }
        }
        screenshot(QString::fromUtf8(genre).section(u'/', -1), QStringLiteral("date_fields"));
    }
}

// The captions of the address groups (所在地, 購入先, 評価先, 修理先) sat on
// the default grey instead of the card's colour.
TEST_F(GenreTest, GroupCaptionsSitOnTheCardsColour)
{
    for (const char *genre :
        {"資産$/建物", "資産$/土地", "資産$/宝飾品・美術品", "資産$/その他", "車・バイク$/車・バイク"}) {
        ASSERT_NO_FATAL_FAILURE(openNewCard(QString::fromUtf8(genre)));
        const QColor cardColour = card()->palette().color(QPalette::Window);
        const QList<QGroupBox *> boxes = card()->findChildren<QGroupBox *>();
        ASSERT_FALSE(boxes.isEmpty()) << genre;
        const QImage picture = card()->grab().toImage();
        for (QGroupBox *box : boxes) {
            // Just left of the caption's text, on its padding, above the frame.
            const QPoint padding = box->mapTo(card(), QPoint(9, 1));
            EXPECT_EQ(picture.pixelColor(padding), cardColour)
                << genre << " " << box->title().toStdString() << " "
                << box->palette().color(QPalette::Window).name().toStdString();
        }
        screenshot(QString::fromUtf8(genre).section(u'/', -1), QStringLiteral("group_captions"));
    }
}

} // namespace

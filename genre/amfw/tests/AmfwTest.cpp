/*
 * Tests the ceremonial-occasions genre: the gift cell checks of GiftRules, writing, listing and
 * replacing a card's gift rows, the calendar comments, the catalog's master-detail print, copying
 * and pasting with an amount's editing and a refused paste, a screenshot, and Tab inside an open
 * cell editor. The Amfw fixture opens the card with its gift grid and 新規 button, and types into
 * cells through an editor opened with a digit.
 */
#include "genre/amfw/GiftRules.h"
#include "genre/tests/CellCheck.h"
#include "genre/tests/GenreFixture.h"

#include "datectrl/HrbCalNormNotify.h"
#include "host/CalendarDataInfo.h"
#include "host/GenreModuleObject.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/Screenshot.h"
#include "print/CatalogData.h"

#include <QClipboard>
#include <QPushButton>

using namespace genretest;

namespace {

const QString kAmfw = QStringLiteral("記録$/冠婚葬祭");
enum Ids {
    NAME = 28007,
    DIVISION = 28008,
    DATE = 26027,
    AREANAME = 26029,
    MEMO = 28009,
    GRIDDLG = 26036,
    GIFTS = 28051,
    ADD = 26037,
    DEL = 26038,
    LIST = 28020
};
enum Cols { PERSON = 0, PAID = 1, RECEIVED = 2 };

using GiftCheck = CellCheck;

// Runs each CellCase against the gift grid's fields.
TEST_P(GiftCheck, AcceptsOrNamesTheFault)
{
    expectChecked(gift::kDetailFields);
}

const QString kRange = QStringLiteral("値が範囲外です");

INSTANTIATE_TEST_SUITE_P(
    AmfwAmount, GiftCheck, ::testing::ValuesIn(wholeNumberCells(PAID, RECEIVED)), hrb::test::byCaseName);

// Both the comma and the letter end in the range message, because the read-back number no longer
// matches the text; 25 two-byte characters fill the 50-byte name and 26 overflow it.
INSTANTIATE_TEST_SUITE_P(Amfw, GiftCheck,
    ::testing::Values(CellCase {"AmountWithComma", PAID, "1,000", false, kRange, ""},
        CellCase {"AmountLetters", PAID, "12a", false, kRange, ""},
        CellCase {"Name25Wide", PERSON, QString(25, QChar(0x540D)), true, "", QString(25, QChar(0x540D))},
        CellCase {
            "Name26Wide", PERSON, QString(26, QChar(0x540D)), false, "25文字以内で入力してください", ""}),
    hrb::test::byCaseName);

class Amfw : public DetailGridTest
{
protected:
    Amfw()
        : DetailGridTest(kAmfw, GRIDDLG, GIFTS, ADD)
    { }

    // A gift cell opens its editor on a digit.
    void typeCell(int row, int col, const QString &text) { DetailGridTest::typeCell(row, col, text, '1'); }

    // A gift row; an empty text leaves its cell alone.
    void addGift(const QString &person, const QString &paid, const QString &received)
    {
        addDetailRow({{PERSON, person}, {PAID, paid}, {RECEIVED, received}}, '1');
    }
};

TEST_F(Amfw, GiftRowsAreWrittenListedAndReplaced)
{
    openCard();
    EXPECT_EQ(combo(DIVISION)->count(), 15);
    EXPECT_EQ(combo(DIVISION)->itemText(13), QStringLiteral("葬儀"));
    combo(NAME)->setEditText(QStringLiteral("花子"));
    combo(DIVISION)->setEditText(QStringLiteral("入学祝い"));
    field<CHrbCalNormNotify>(DATE)->SetChoiceData(1, 2024, 4, 10, 1);
    edit(AREANAME)->setText(QStringLiteral("市民会館"));
    memo(MEMO)->setPlainText(QStringLiteral("お礼状"));
    // A named row with one amount, an empty row and an unnamed row.
    addGift(QStringLiteral("山田"), QStringLiteral("10000"), QString());
    // A row whose amount is typed, then emptied, then cleared in its cell holds no text at all.
    const int r = addDetailRow();
    typeCell(r, PAID, QStringLiteral("1"));
    typeCell(r, PAID, QString());
    details()->SetCellText(r, PAID, QString());
    addGift(QString(), QString(), QStringLiteral("5000"));
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    // The empty row is gone; the named row's missing amount is 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT SeqNo, AmfwName, Payment, Receipt FROM AMFW_LIST ORDER BY SeqNo")),
        QStringList({"1|山田|10000|0", "2|||5000"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Name, Division, Date, SettingNotify, AreaName, Memo FROM AMFW")),
        QStringList({"花子|入学祝い|2024/04/10|1|市民会館|お礼状"}));

    hrb::CardGridBase *list = grid(LIST);
    ASSERT_NE(list, nullptr);
    // The list shows the memo in column 12, after the gift columns, and a gift column holds one
    // line per gift row with its grouping.
    EXPECT_EQ(list->textMatrix(0, 12), QStringLiteral("備考"));
    EXPECT_EQ(list->textMatrix(1, 12), QStringLiteral("お礼状"));
    EXPECT_EQ(list->textMatrix(1, 10).section(u'\n', 0, 0), QStringLiteral("10,000"));

    // Selecting shows the amounts with separators; writing again replaces
    // the rows.
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(column(details(), PAID).value(0), QStringLiteral("10,000"));
    const int before = details()->rows();
    details()->setFocus();
    details()->select(1, PERSON);
    // 削除 is enabled on a selected row, so Delete asks for confirmation and the yes answer removes
    // the row.
    ASSERT_TRUE(button(DEL)->isEnabled());
    boxes.answer(hrb::IdYes);
    QTest::keyClick(details(), Qt::Key_Delete);
    EXPECT_EQ(boxes.texts(), QStringList({"選択した行を削除しますか？"}));
    EXPECT_EQ(details()->rows(), before - 1);
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(*) FROM AMFW_LIST WHERE AmfwName = '山田'")), QStringList({"0"}));

    ASSERT_NO_FATAL_FAILURE(eraseWithTheDetails(QStringLiteral("AMFW_LIST")));
}

TEST_F(Amfw, OccasionsAppearInTheCalendarByKindAndPerson)
{
    openCard();
    combo(NAME)->setEditText(QStringLiteral("花子"));
    combo(DIVISION)->setEditText(QStringLiteral("入学祝い"));
    field<CHrbCalNormNotify>(DATE)->SetChoiceData(1, 2024, 4, 10, 1);
    ASSERT_EQ(agent->CommandWrite(), 0);
    newCard();
    combo(NAME)->setEditText(QStringLiteral("太郎"));
    field<CHrbCalNormNotify>(DATE)->SetChoiceData(1, 2024, 4, 20, 0);
    ASSERT_EQ(agent->CommandWrite(), 0);
    // notifyOnly 1 keeps only the records whose notify flag is set; the items are deleted here
    // once their texts are read.
    auto items = [&](int notifyOnly) {
        hrb::DateTime f(QDate(2024, 4, 1)), t(QDate(2024, 4, 30));
        CalendarItemList list;
        agent->GetNotifyData(f, t, &list, notifyOnly);
        QStringList texts;
        for (CCalendarDataInfo *item : std::as_const(list))
            texts.append(item->GetDate().date().toString(Qt::ISODate) + u' ' + item->GetComment());
        qDeleteAll(list);
        return texts;
    };
    // A card with a kind shows it before the person; without one the comment falls back to 冠婚葬祭.
    EXPECT_EQ(items(0), QStringList({"2024-04-10 入学祝い（花子）", "2024-04-20 冠婚葬祭（太郎）"}));
    EXPECT_EQ(items(1), QStringList({"2024-04-10 入学祝い（花子）"}));
}

// The catalog prints each occasion once, above its gift rows, and every
// gift row with its person: a person given to twice on one occasion is on
// paper twice, not left blank the second time.
TEST_F(Amfw, CatalogPrintsThePersonOfEveryGiftRow)
{
    openCard();
    combo(NAME)->setEditText(QStringLiteral("花子"));
    combo(DIVISION)->setEditText(QStringLiteral("結婚祝い"));
    addGift(QStringLiteral("山田"), QStringLiteral("10000"), QString());
    addGift(QStringLiteral("山田"), QString(), QStringLiteral("3000"));
    addGift(QStringLiteral("佐藤"), QStringLiteral("5000"), QString());
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    newCard();
    combo(NAME)->setEditText(QStringLiteral("太郎"));
    combo(DIVISION)->setEditText(QStringLiteral("葬儀"));
    addGift(QStringLiteral("佐藤"), QStringLiteral("2000"), QString());
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();

    // The catalog is read with the module's own catalog query and then arranged as master and
    // detail rows.
    const CHrbGenreModuleObject &module = (*agent)[agent->IndexOfName(kAmfw)];
    hrb::print::CHrbCatalogData data;
    ASSERT_TRUE(hrb::print::readCatalogColumns(module.ID(), QString::fromLocal8Bit(dataFile),
        QString::fromLatin1(password), module.CatalogSQL(), std::nullopt, &data));
    hrb::print::arrangeMasterDetail(module.ID(), true, &data);
    // A caption not in the catalog yields a marker row, so the comparison fails instead of the
    // lookup.
    auto printed = [&](const QString &caption) {
        for (const QStringList &column : std::as_const(data.m_columns)) {
            if (column.first() == caption)
                return column.mid(1);
        }
        return QStringList({QStringLiteral("<no column>")});
    };
    // Four printed rows: the occasion's fields only on its first gift row, each gift's person on
    // every row.
    EXPECT_EQ(printed(QStringLiteral("No")), QStringList({"1", "", "", "2"}));
    EXPECT_EQ(printed(QStringLiteral("氏名")), QStringList({"花子", "", "", "太郎"}));
    EXPECT_EQ(printed(QStringLiteral("種別")), QStringList({"結婚祝い", "", "", "葬儀"}));
    EXPECT_EQ(printed(QStringLiteral("対象")), QStringList({"山田", "山田", "佐藤", "佐藤"}));
    // Row 2 is the second gift to 山田, with its receipt grouped.
    EXPECT_EQ(printed(QStringLiteral("受取額")).value(1), QStringLiteral("3,000"));
}

TEST_F(Amfw, PasteBringsBackTheCopiedGiftRows)
{
    openCard();
    combo(NAME)->setEditText(QStringLiteral("花子"));
    field<CHrbCalNormNotify>(DATE)->SetChoiceData(0, 2004, 5, 1, 0);
    addGift(QStringLiteral("鈴木"), QStringLiteral("3000"), QStringLiteral("0"));
    ASSERT_NO_FATAL_FAILURE(writeAndPasteIntoNewCard());
    // Starting values unlike the expected ones make sure GetChoiceData writes every output.
    int div = -1, year = 0, month = 0, day = 0, notify = -1;
    field<CHrbCalNormNotify>(DATE)->GetChoiceData(div, year, month, day, notify);
    EXPECT_EQ(QList<int>({div, year, month, day, notify}), QList<int>({0, 2004, 5, 1, 0}));
    EXPECT_EQ(column(details(), PERSON), QStringList({"鈴木"}));
    // The copy was taken of the card as the data file shows it.
    EXPECT_EQ(column(details(), PAID), QStringList({"3,000"}));
    // An amount is edited without its separators.
    details()->setFocus();
    details()->select(1, PAID);
    QTest::keyClick(details(), Qt::Key_F2);
    ASSERT_NE(details()->editWindow(), nullptr);
    // F2 opens the amount without its separators and all selected.
    EXPECT_EQ(details()->editText(), QStringLiteral("3000"));
    EXPECT_EQ(details()->editSelText(), QStringLiteral("3000"));
    QTest::keyClick(details()->editWindow(), Qt::Key_Escape);

    // A refused paste into an amount cell leaves it as it was.
    QApplication::clipboard()->setText(QStringLiteral("12a"));
    details()->setFocus();
    details()->select(1, PAID);
    QTest::keyClick(details(), Qt::Key_V, Qt::ControlModifier);
    // "12a" is refused with the range message, as in the cell checks.
    EXPECT_EQ(boxes.texts(), QStringList({"値が範囲外です"}));
    EXPECT_EQ(details()->textMatrix(1, PAID), QStringLiteral("3,000"));
    QApplication::clipboard()->setText(QStringLiteral("12000"));
    QTest::keyClick(details(), Qt::Key_V, Qt::ControlModifier);
    // An accepted paste is kept as typed, without grouping.
    EXPECT_EQ(details()->textMatrix(1, PAID), QStringLiteral("12000"));
    // Shown through the column's "#,###" all the same.
    EXPECT_EQ(details()->model()->index(0, PAID).data().toString(), QStringLiteral("12,000"));
}

TEST_F(Amfw, ScreenshotOfTheCard)
{
    openCard();
    fill({{NAME, "花子"}, {DIVISION, "入学祝い"}, {AREANAME, "市民会館"}, {MEMO, "お礼状を送る"}});
    addGift(QStringLiteral("山田"), QStringLiteral("10000"), QStringLiteral("0"));
    addGift(QStringLiteral("鈴木"), QStringLiteral("0"), QStringLiteral("5000"));
    // Grabbed at once, before pending events add the card's scroll bar.
    hrb::test::saveScreenshot(&window, QStringLiteral("genre_amfw_card"));
}

// Tab in an open cell editor used to stay in the cell: "5000" typed after
// "yamada" and Tab became the name.
TEST_F(Amfw, TabInAnOpenEditorMovesToTheNextCell)
{
    // Each typed text goes into an editor that Tab must close and leave for the next column.
    hrb::CardGridBase *g = focusNewRow(PERSON);
    ASSERT_NO_FATAL_FAILURE(typeKeysAndTab(QStringLiteral("yamada")));
    EXPECT_EQ(g->col(), PAID);
    ASSERT_NO_FATAL_FAILURE(typeKeysAndTab(QStringLiteral("5000")));
    EXPECT_EQ(g->textMatrix(1, PERSON), QStringLiteral("yamada"));
    // The amount may be shown grouped, so it is compared without commas.
    EXPECT_EQ(g->textMatrix(1, PAID).remove(u','), QStringLiteral("5000"));
    EXPECT_EQ(g->col(), RECEIVED);
    // Neither text raises a check message.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
}

} // namespace

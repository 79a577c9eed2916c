/*
 * Tests CHrbGenreCard through a small card that holds a money edit, a postal code edit, an address
 * memo, a name combo and a plain edit, each on its own layout entry. The money cases check that
 * grouping commas appear when the edit loses the focus and go again when it gets it back. The
 * search cases check how the mode given to WriteFound picks which fields take the found values.
 * The last tests cover a postal search with no dictionary and the card's background colour. Tests
 * that move the focus first show the card and wait until it is the active window.
 */
#include "genre/framework/engine/GenreCard.h"

#include "platform/testing/CaseName.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A card with a money edit, a postal code, an address and a name.
class TestCard final : public CHrbGenreCard
{
public:
    TestCard()
        : CHrbGenreCard(1)
    {
        // The ids passed to AddEdit, AddMemo and AddCombo are the nCtrlID values of kLayout's
        // entries.
        money = AddEdit(1, true);
        SetMoneyEdit(money);
        post = AddEdit(2, false);
        address = AddMemo(3);
        name = AddCombo(4, {QStringLiteral("山田太郎")}, false);
        other = AddEdit(5, false);
        FinishCard(kLayout);
    }
    // These do nothing because the tests read and write the controls directly, not through field
    // texts.
    void ClearCard() override { }
    QString GetCardFieldText(int) const override { return {}; }
    void SetCardFieldTexts(const QStringList &, Source) override { }
    using CHrbGenreCard::SearchPostalCode;

    QLineEdit *money, *post, *other;
    QPlainTextEdit *address;
    QComboBox *name;

    // Five controls, each 100 wide and one text row high, ended by the LI_END entry that every
    // layout table needs.
    static constexpr st_Layout_Infomation kLayout[] = {
        {1, 100, 1, LI_CONTROL},
        {2, 100, 1, LI_CONTROL},
        {3, 100, 1, LI_CONTROL},
        {4, 100, 1, LI_CONTROL},
        {5, 100, 1, LI_CONTROL},
        {0, 0, 0, LI_END},
    };
};

struct MoneyCase
{
    const char *name;
    const char *typed;
    const char *whileFocused; // after leaving and coming back
    const char *left;
};
HRB_CASE_SUITE(MoneyEdit, MoneyCase)

TEST_P(MoneyEdit, GroupingComesAndGoesWithTheFocus)
{
    TestCard card;
    card.show();
    QApplication::setActiveWindow(&card);
    // setFocus only changes the focus inside the active window, so the test waits for the card to
    // become active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.money->setFocus();
    card.money->setText(QString::fromUtf8(GetParam().typed));
    // Moving the focus to another edit makes the money edit lose it and rewrite its text.
    card.other->setFocus();
    EXPECT_EQ(card.money->text(), QString::fromUtf8(GetParam().left));
    card.money->setFocus();
    EXPECT_EQ(card.money->text(), QString::fromUtf8(GetParam().whileFocused));
}

// FractionDropped drops the digits after the point both while focused and when left.
// BeyondCurrencyRangeKept keeps a sixteen-digit number exactly as typed in both states.
INSTANTIATE_TEST_SUITE_P(Card, MoneyEdit,
    ::testing::Values(MoneyCase {"Grouped", "1234567", "1234567", "1,234,567"},
        MoneyCase {"Negative", "-1234", "-1234", "-1,234"},
        MoneyCase {"FractionDropped", "1234567.89", "1234567", "1,234,567"}, MoneyCase {"Empty", "", "", ""},
        MoneyCase {"BeyondCurrencyRangeKept", "9999999999999999", "9999999999999999", "9999999999999999"}),
    hrb::test::byCaseName);

struct WriteCase
{
    const char *name;
    int mode;
    const char *post; // on the card before
    const char *address;
    const char *expectPost;
    const char *expectAddress;
};
HRB_CASE_SUITE(SearchResult, WriteCase)

TEST_P(SearchResult, WriteModeDecidesWhichFieldsTakeTheFoundValues)
{
    TestCard card;
    card.post->setText(QString::fromUtf8(GetParam().post));
    card.address->setPlainText(QString::fromUtf8(GetParam().address));
    // The name combo is handed an empty value, which the last check shows is never written.
    CHrbGenreCard::WriteFound(GetParam().mode,
        {{card.post, QStringLiteral("100-0001")}, {card.address, QStringLiteral("東京都千代田区千代田")},
            {card.name, QString()}});
    EXPECT_EQ(card.post->text(), QString::fromUtf8(GetParam().expectPost));
    EXPECT_EQ(card.address->toPlainText(), QString::fromUtf8(GetParam().expectAddress));
    EXPECT_EQ(card.name->currentText(), QString()); // an empty value never goes in
}

// In FillEmptyOnly the empty postal code takes 100-0001, while the address that already holds 旧住所
// keeps it. Overwrite replaces both values, and mode 7 touches neither.
INSTANTIATE_TEST_SUITE_P(Card, SearchResult,
    ::testing::Values(WriteCase {"NeverWrite", 1, "", "", "", ""},
        WriteCase {"FillEmptyOnly", 2, "", "旧住所", "100-0001", "旧住所"},
        WriteCase {"Overwrite", 3, "999-9999", "旧住所", "100-0001", "東京都千代田区千代田"},
        WriteCase {"UnknownModeWritesNothing", 7, "", "", "", ""}),
    hrb::test::byCaseName);

TEST(CardSearch, NothingFoundIsSaidAndTheFocusMovesOn)
{
    // The card's ini file lies in a folder without KEN_ALL.CSV. The recorder collects the texts of
    // the message boxes shown during the test.
    hrb::test::TempProgramFolder folder; // no postal dictionary in it
    hrb::test::MessageBoxRecorder boxes;
    TestCard card;
    card.SetIniFile(folder.iniFile());
    card.show();
    QApplication::setActiveWindow(&card);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.post->setText(QStringLiteral("999-9999"));
    // Arguments: the code edit, the memo the address would go into, and the control that should
    // have the focus afterwards.
    card.SearchPostalCode(card.post, card.address, card.other);
    // Without the dictionary the message names the missing file.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(
        boxes.texts().constFirst().startsWith(QStringLiteral("郵便番号の辞書 KEN_ALL.CSV がありません。")));
    EXPECT_EQ(card.post->text(), QStringLiteral("999-9999"));
    EXPECT_TRUE(card.other->hasFocus());
}

TEST(CardColours, TheFormIsLightYellow)
{
    TestCard card;
    // The colour is read from the card widget's palette. autoFillBackground is checked with it,
    // because without it the window colour is not painted.
    EXPECT_EQ(card.widget()->palette().color(QPalette::Window), QColor(255, 252, 223));
    EXPECT_TRUE(card.widget()->autoFillBackground());
}

} // namespace

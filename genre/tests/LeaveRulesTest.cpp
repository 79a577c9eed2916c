// What an edit's leaving rule does to what the user typed, in the genres
// whose fields have one: a whole number refuses a decimal as soon as it is
// left, and an amount is written as leaving would show it, also when the
// save came while the focus was still in it.

#include "genre/tests/GenreFixture.h"

#include <QLineEdit>

using namespace genretest;

namespace {

// A whole-number field of a genre's card.
struct WholeNumberCase
{
    const char *name;
    const char *genre;
    int id;
};
HRB_CASE_NAME(WholeNumberCase)

class WholeNumber : public GenreTest, public ::testing::WithParamInterface<WholeNumberCase>
{ };

// "1.5" left with Tab used to become "1" without a word, and a second save
// stored it.
TEST_P(WholeNumber, ADecimalIsRefusedOnLeavingWithTabAndKeptAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(openNewCard(QString::fromUtf8(GetParam().genre)));
    QLineEdit *e = edit(GetParam().id);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("1.5"));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("整数を入力してください。")}));
    EXPECT_EQ(e->text(), QStringLiteral("1.5"));
    EXPECT_EQ(QApplication::focusWidget(), e);

    // Saved as it stands: refused again, nothing written.
    EXPECT_NE(agent->CommandWrite(), 0);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("整数を入力してください。"));
    EXPECT_EQ(e->text(), QStringLiteral("1.5"));

    // Put right, the field is left without a word.
    boxes.clear();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("12"));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_NE(QApplication::focusWidget(), e);
}

INSTANTIATE_TEST_SUITE_P(Cards, WholeNumber,
    ::testing::Values(WholeNumberCase {"FamilyAge", "家族$/家族", 24011},
        WholeNumberCase {"SharesUnit", "資産$/株", 21006},
        WholeNumberCase {"SharesBought", "資産$/株", 21010},
        WholeNumberCase {"VehicleDisplacement", "車・バイク$/車・バイク", 2003},
        WholeNumberCase {"BuildingYear", "資産$/建物", 21003}),
    hrb::test::byCaseName);

// An amount typed with decimals while the focus stays in its edit, and the
// write that follows.
struct AmountCase
{
    const char *name;
    const char *genre;
    int id;
    const char *column; // "TABLE.Field"
    const char *typed;
    const char *stored;
    bool bySwitch = false; // written because the user turned to another genre
};
HRB_CASE_NAME(AmountCase)

class AmountWritten : public GenreTest, public ::testing::WithParamInterface<AmountCase>
{ };

// The save buttons never take the focus, so "1234.9" used to be stored with
// its fraction while the card and the list showed 1,234.
TEST_P(AmountWritten, AsLeavingWouldShowIt)
{
    const AmountCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openNewCard(QString::fromUtf8(c.genre)));
    QLineEdit *e = edit(c.id);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    QTest::keyClicks(e, QString::fromUtf8(c.typed));
    ASSERT_EQ(QApplication::focusWidget(), e);
    if (c.bySwitch)
        ASSERT_EQ(activate(kDiary), 0) << boxes.texts().join(u'/').toStdString();
    else
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    const QString column = QString::fromLatin1(c.column);
    const QString table = column.section(u'.', 0, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM %2").arg(column.section(u'.', 1), table)),
        QStringList({QString::fromUtf8(c.stored)}));
}

INSTANTIATE_TEST_SUITE_P(Cards, AmountWritten,
    ::testing::Values(
        AmountCase {"AutoPullSaved", "口座$/自動引落", 1004, "AUTOPULL.PullMoney", "1234.9", "1234"},
        AmountCase {
            "AutoPullGenreSwitch", "口座$/自動引落", 1004, "AUTOPULL.PullMoney", "1234.9", "1234", true},
        AmountCase {"LoanSaved", "貸借$/借入金", 29014, "LOAN.LoanAmount", "1000.5", "1000"},
        AmountCase {"LoanNegative", "貸借$/借入金", 29014, "LOAN.LoanAmount", "-1000.5", "-1000"},
        AmountCase {"AdvanceSaved", "貸借$/貸付金", 26038, "ADVANCE.AdvanceMoney", "2500.75", "2500"},
        AmountCase {
            "CreditCardLimit", "カード$/クレジットカード", 26010, "CREDITCARD.PayLimit", "50000.5", "50000"},
        AmountCase {"PlainAmountUnchanged", "口座$/自動引落", 1004, "AUTOPULL.PullMoney", "15000", "15000"}),
    hrb::test::byCaseName);

} // namespace

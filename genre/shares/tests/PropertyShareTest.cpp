/*
 * Exercises the shares card through the GUI: one holding is written, listed, reopened and pasted
 * into a new card, then its number edits' rules, its write limits and a screenshot are checked.
 * The rule and limit rows run through the shared suites of CardCases.h, instantiated here under
 * this genre's names.
 */
#include "genre/tests/CardCases.h"

#include "platform/testing/CaseName.h"

#include <QLineEdit>

using namespace genretest;

namespace {

const QString kShares = QStringLiteral("資産$/株");

// The card's control IDs as the module's rows give them, and LIST is the list grid the genre's
// spec names.
enum Ids {
    NAME = 18000,
    CODE = 21002,
    COMPANY = 21005,
    UNIT = 21006,
    PRICE = 21007,
    STOCKNO = 21010,
    DIVIDEND = 21009,
    CURRENT = 21011,
    MEMO = 21004,
    LIST = 23015,
};

using Shares = GenreTest;

TEST_F(Shares, HoldingIsWrittenListedSelectedAndPasted)
{
    ASSERT_NO_FATAL_FAILURE(openNewCardOn(kShares));
    // The amounts are typed with grouping commas and must be stored without them: "1,234" as 1234
    // and "100,000" as 100000.
    fill({{NAME, "山田太郎"}, {CODE, "7203"}, {COMPANY, "自動車工業"}, {UNIT, "100"}, {PRICE, "1,234"},
        {STOCKNO, "100,000"}, {CURRENT, "2,000"}});
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    // The dividend and the memo were left untouched and stay empty columns of the stored row.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PROPERTY_SHARE")),
        QStringList({"1|山田太郎|1|2024/04/07|7203|自動車工業|100|1234|100000||2000|"}));
    // The profit-and-loss summary reads these two by name.
    EXPECT_EQ(rows(QStringLiteral("SELECT CurrentPrice FROM PROPERTY_SHARE")), QStringList({"2000"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT PurchaseStockNo FROM PROPERTY_SHARE")), QStringList({"100000"}));

    expectColumns(LIST, {{2, {"2024/04/07"}}, {4, {"自動車工業"}}, {6, {"1,234"}}, {7, {"100,000"}}});
    EXPECT_EQ(listColumn(LIST, 8), QStringList({"0"})); // an empty dividend

    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(kShares));
    expectShown({{NAME, "山田太郎"}, {STOCKNO, "100,000"}, {DIVIDEND, ""}, {CODE, "7203"}});

    // A card pasted from it shows the empty dividend as 0.
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    expectShown({{DIVIDEND, "0"}, {PRICE, "1,234"}, {COMPANY, "自動車工業"}});

    expectNoCalendarItems();
}

class SharesEditRule : public EditRuleTest
{ };

TEST_P(SharesEditRule, LeavingTheEditGroupsItsNumber)
{
    leavingShowsTheRule();
    if (HasFatalFailure())
        return;
    // Re-entering the edit drops the grouping commas of what it showed, so a price typed as 1234.5
    // and shown as "1,234" comes back as 1234, with its decimals still gone.
    QLineEdit *e = edit(GetParam().id);
    e->setFocus();
    EXPECT_EQ(e->text(), QString::fromUtf8(GetParam().shown).remove(u','));
}

// The focus leaves each edit for the company name edit.
INSTANTIATE_TEST_SUITE_P(Card, SharesEditRule,
    onCard(Card {kShares, COMPANY}, EditCase {"SharesGrouped", STOCKNO, "100000", "100,000"},
        EditCase {"PriceDecimalsDropped", PRICE, "1234.5", "1,234"},
        EditCase {"UnitGrouped", UNIT, "1000", "1,000"}, EditCase {"DividendEmpty", DIVIDEND, "", ""},
        EditCase {"CurrentGrouped", CURRENT, "2500", "2,500"}),
    hrb::test::byCaseName);

// The code's 20 characters and the count's 2147483647 are the limits the module's rows set, and
// the amounts' range starts at 0, so -1 is refused.
INSTANTIATE_TEST_SUITE_P(Shares, FieldLimit,
    onCard(Card {kShares}, LimitCase {"Code20Digits", CODE, "12345678901234567890", true},
        LimitCase {"Code21DigitsRefused", CODE, "123456789012345678901", false},
        LimitCase {"CountAtLimit", STOCKNO, "2147483647", true},
        LimitCase {"CountAboveLimitRefused", STOCKNO, "2147483648", false},
        LimitCase {"NegativePriceRefused", PRICE, "-1", false},
        LimitCase {"Company25FullWidth", COMPANY, "あああああああああああああああああああああああああ", true},
        LimitCase {"Company26FullWidthRefused", COMPANY,
            "ああああああああああああああああああああああああああ", false}),
    hrb::test::byCaseName);

TEST_F(Shares, ScreenshotOfTheCard)
{
    screenshotOfWrittenCard(kShares, QStringLiteral("shares"),
        {{NAME, "山田太郎"}, {CODE, "7203"}, {COMPANY, "自動車工業"}, {UNIT, "100"}, {STOCKNO, "1,000"},
            {CURRENT, "2,500"}});
}

} // namespace

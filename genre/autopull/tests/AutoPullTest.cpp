/*
 * Drives the automatic-debit genre through its card, list and calendar. The fixture opens the
 * genre with its list grid and writes new cards by institution and amount. Each test runs the
 * agent's commands and then checks stored rows, list columns or the items of the calendar queries.
 * The parameterised suites feed shared regrouping and field-limit cases to the amount, purpose and
 * kind controls.
 */
#include "genre/tests/CardCases.h"

#include "host/CalendarDataInfo.h"
#include "platform/testing/CaseName.h"

using namespace genretest;

namespace {

const QString kAutoPull = QStringLiteral("口座$/自動引落");

// Control ids of the module's rows: the institution rows start at 1000, 4014 is the company
// button, 4015 the recurring debit day and 4016 the list grid.
enum Ids {
    INSTITUTION = 1000,
    BRANCH = 1001,
    KIND = 1002,
    AMOUNT = 1004,
    NAME = 1005,
    PURPOSE = 1006,
    MEMO = 1012,
    COMPANY = 4014,
    PULLDAY = 4015,
    LIST = 4016,
};

class AutoPull : public SingleGenreTest<GenreFolderTest>
{
protected:
    AutoPull()
        : SingleGenreTest(kAutoPull, LIST)
    { }

    // An empty amount leaves PullMoney empty in the table, and the list then shows it as "0".
    void writeDebit(const QString &institution, const QString &amount = QString())
    {
        writeNewCard({{INSTITUTION, institution}, {AMOUNT, amount}});
    }
};

TEST_F(AutoPull, DebitsAreStoredListedAndSelected)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kAutoPull));
    // Answering yes lets the first, empty card be written; if the write fails, the joined box
    // texts say why.
    boxes.answer(hrb::IdYes);
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    writeDebit(QStringLiteral("A銀行"), QStringLiteral("15,000"));
    // The amount typed as "15,000" reads back from the data file as 15000; the empty card's amount
    // stays empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM AUTOPULL ORDER BY ID")),
        QStringList(
            {"1|||||||1|2024/04/07|2024/04/07|0|1||", "2|A銀行||||||1|2024/04/07|2024/04/07|0|1|15000|"}));
    EXPECT_EQ(column(7), QStringList({"2024/04/07", "2024/04/07"}));
    EXPECT_EQ(column(9), QStringList({"0", "15,000"}));
    // Selecting each list row loads its card again: the empty amount comes back empty, not as "0".
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(edit(AMOUNT)->text(), QString());
    ASSERT_EQ(agent->CommandSelect(1), 0);
    EXPECT_EQ(edit(AMOUNT)->text(), QStringLiteral("15,000"));

    // The copy pasted onto a new card is written, and its stored row is compared with the copied
    // card's.
    ASSERT_EQ(agent->CommandCopy(), 0);
    newCard();
    ASSERT_EQ(agent->CommandPaste(), 0);
    writeStoredAlike(QStringLiteral("AUTOPULL"), 3, 1);
}

TEST_F(AutoPull, DebitDaysAreCalendarItemsOnTheirRecurringDates)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kAutoPull));
    writeDebit(QStringLiteral("A銀行"));
    writeDebit(QStringLiteral("B銀行"));
    writeDebit(QStringLiteral("C銀行"));
    // A: the 27th of every month from 2002/04/27; B: the 31st of every month,
    // not notified; C: once on 2002/06/10.
    execute(
        "UPDATE AUTOPULL SET PullDay = #2002/04/27#, PullDayIntervalDay = #2000/12/27#, PullDayInterval = 1 "
        "WHERE ID = 1");
    execute(
        "UPDATE AUTOPULL SET PullDay = #2002/03/31#, PullDayIntervalDay = #2000/12/31#, PullDayInterval = 1, "
        "SettingNotify = 0 WHERE ID = 2");
    execute(
        "UPDATE AUTOPULL SET PullDay = #2002/06/10#, PullDayIntervalDay = #2002/06/10#, PullDayInterval = 0 "
        "WHERE ID = 3");
    // Query 0 takes every debit. B falls on the 31st, so in June it moves to 2002-06-30, the
    // month's last day.
    const QDate from(2002, 5, 1), to(2002, 7, 31);
    EXPECT_EQ(items(0, from, to),
        QStringList({"1 2002-05-27 自動引落日（A銀行）", "1 2002-06-27 自動引落日（A銀行）",
            "1 2002-07-27 自動引落日（A銀行）", "2 2002-05-31 自動引落日（B銀行）",
            "2 2002-06-30 自動引落日（B銀行）", "2 2002-07-31 自動引落日（B銀行）",
            "3 2002-06-10 自動引落日（C銀行）"}));
    // Query 1 keeps only SettingNotify <> 0, so B drops out and June holds A on the 27th and C
    // once.
    EXPECT_EQ(items(1, QDate(2002, 6, 1), QDate(2002, 6, 30)),
        QStringList({"1 2002-06-27 自動引落日（A銀行）", "3 2002-06-10 自動引落日（C銀行）"}));
    ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0);
    // The notify column reads "every month on the 27th" for A, "not notified" for B and a plain
    // "notified" for the one-off C.
    EXPECT_EQ(column(8), QStringList({"毎月27日に通知する", "通知しない", "通知する"}));

    EXPECT_EQ(flagsAfterNotifyChange(kAutoPull, 3, 0, 0, "AUTOPULL", "SettingNotify"),
        QStringList({"1", "0", "0"}));
}

// Each case gives the typed, shown and stored text: "1234.9" becomes "1,234", so decimals are
// dropped, not rounded.
INSTANTIATE_TEST_SUITE_P(AutoPullAmount, Regroup,
    onCard(Card {kAutoPull, AMOUNT}, RegroupCase {"Grouped", "8000", "8,000", "8000"},
        RegroupCase {"DecimalsDropped", "1234.9", "1,234", "1234"},
        RegroupCase {"BeyondTheCurrencyRangeKeptAsTyped", "922337203685478000", "922337203685478000",
            "922337203685478000"}),
    hrb::test::byCaseName);

TEST_F(AutoPull, CompanyListFillsTheInstitutionFromTheDebitList)
{
    // The company file holds one line, "1,東京電力"; choosing it through the company button fills the
    // institution edit.
    companyListFillsTheTarget(kAutoPull, QStringLiteral("CompanyAutoPull.dat"), "1,東京電力\r\n", COMPANY,
        INSTITUTION, QStringLiteral("東京電力"));
}

// Purpose takes 25 full-width characters (50 bytes) but not 26; the kind of account is capped at
// 20 characters.
INSTANTIATE_TEST_SUITE_P(AutoPull, FieldLimit,
    onCard(Card {kAutoPull},
        LimitCase {"PurposeOf50Bytes", PURPOSE, "あいうえおかきくけこあいうえおかきくけこあいうえお", true},
        LimitCase {
            "PurposeOf52Bytes", PURPOSE, "あいうえおかきくけこあいうえおかきくけこあいうえおか", false},
        LimitCase {"KindOf21Bytes", KIND, "123456789012345678901", false},
        LimitCase {"AmountBeyondTheCurrencyRange", AMOUNT, "99999999999999999999", false}),
    hrb::test::byCaseName);

TEST_F(AutoPull, ScreenshotOfTheCard)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kAutoPull));
    writeDebit(QStringLiteral("りそな銀行"), QStringLiteral("8000"));
    fill({{PURPOSE, "電気料金"}, {KIND, "普通"}, {NAME, "山田太郎"}});
    screenshotsOfCardAndList(QStringLiteral("autopull"), PULLDAY);
}

} // namespace

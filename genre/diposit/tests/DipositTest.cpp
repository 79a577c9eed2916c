/*
 * Tests the deposit genre through the shared genre test harness. Each test opens the genre, writes
 * cards through the form, and then checks the stored DIPOSIT rows, the list's columns, the
 * reopened card's fields or the calendar items. The Diposit fixture binds the harness to this
 * genre and its list control. writeDeposit fills only the institution, amount and rate before
 * writing a new card. The parameterised suites run the shared EditTabbing and FieldLimit cases on
 * this card.
 */
#include "genre/tests/CardCases.h"

#include "host/CalendarDataInfo.h"
#include "platform/testing/CaseName.h"

#include <QCheckBox>
#include <QPushButton>

using namespace genretest;

namespace {

const QString kDiposit = QStringLiteral("口座$/定期");

// Control ids of the card's fields, which the harness uses to find, fill and read the widgets.
enum Ids {
    INSTITUTION = 11000,
    BRANCH = 11001,
    KIND = 11002,
    AMOUNT = 11004,
    NAME = 11005,
    DEPOSITDAY = 11007,
    RATETYPE = 11009,
    FORMULA = 11010,
    RATE = 11011,
    MEMO = 11012,
    AUTOCONTINUE = 13000,
    COMPANY = 13016,
    LIST = 13020,
};

class Diposit : public SingleGenreTest<GenreFolderTest>
{
protected:
    Diposit()
        : SingleGenreTest(kDiposit, LIST)
    { }

    void writeDeposit(
        const QString &institution, const QString &amount = QString(), const QString &rate = QString())
    {
        // The amount and rate are passed even when empty, so a card written with only an
        // institution has them blank.
        writeNewCard({{INSTITUTION, institution}, {AMOUNT, amount}, {RATE, rate}});
    }
};

TEST_F(Diposit, ANewCardIsStoredWithItsDefaultsAndListed)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kDiposit));
    // The write raises a box, and answering yes beforehand lets CommandWrite finish; if it fails,
    // the boxes' texts are printed.
    boxes.answer(hrb::IdYes);
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM DIPOSIT")),
        QStringList({"1|||||||1|2024/04/07|1|2024/04/07|2024/04/07|0|1|1|2024/04/07|1|なし||なし|1|"}));
    // List columns by index: an empty amount shows 0 in column 5, the rate column 13 stays empty,
    // and automatic continuation (column 15) is on for a new card.
    expectColumns(LIST, {{5, {"0"}}, {8, {"2024/04/07"}}, {11, {"通知する"}}, {13, {""}}, {15, {"する"}}});
    ASSERT_EQ(agent->CommandSelect(0), 0);
    expectShown({{AMOUNT, ""}, {RATE, ""}, {RATETYPE, "なし"}, {FORMULA, "なし"}});
}

TEST_F(Diposit, AmountAndRateAreStoredAndShownInTheirForms)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kDiposit));
    writeDeposit(QStringLiteral("A銀行"), QStringLiteral("1,234,567"), QStringLiteral("0.05"));
    // The grouped amount is stored as a plain number, and automatic continuation is stored as 1 by
    // default.
    EXPECT_EQ(rows(QStringLiteral("SELECT ToTalDepositPayment, AutoContinue FROM DIPOSIT")),
        QStringList({"1234567|1"}));
    EXPECT_EQ(column(5), QStringList({"1,234,567"}));
    // The rate is shown with four decimals, so 0.05 becomes 0.0500 both in the list and in the
    // reopened card.
    EXPECT_EQ(column(13), QStringList({"0.0500"}));
    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(kDiposit));
    EXPECT_EQ(edit(AMOUNT)->text(), QStringLiteral("1,234,567"));
    EXPECT_EQ(edit(RATE)->text(), QStringLiteral("0.0500"));

    // Copy and paste carry every field: the second record equals the first.
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    writeStoredAlike(QStringLiteral("DIPOSIT"), 2, 0);
}

INSTANTIATE_TEST_SUITE_P(
    DipositRate, EditTabbing, onCard(Card {kDiposit}, fourDecimalRates(RATE)), hrb::test::byCaseName);

// Typed 1234567 shows as 1,234,567, and 12.5 shows as 12 with its decimals dropped.
INSTANTIATE_TEST_SUITE_P(DipositAmount, EditTabbing,
    onCard(Card {kDiposit}, EditCase {"Grouped", AMOUNT, "1234567", "1,234,567"},
        EditCase {"DecimalsDropped", AMOUNT, "12.5", "12"}),
    hrb::test::byCaseName);

TEST_F(Diposit, DepositAndMaturityDaysAreCalendarItems)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kDiposit));
    writeDeposit(QStringLiteral("A銀行"));
    writeDeposit(QStringLiteral("B銀行"));
    // A monthly instalment on the 25th from 2002/01/25, maturing 2002/03/10;
    // B once on 2002/02/01, maturing 2002/03/20, neither to be notified.
    execute(
        "UPDATE DIPOSIT SET DepositDay = #2002/01/25#, DepositDayInt = #2000/12/25#, DepositInterval = 1, "
        "DepositTerm = #2002/03/10# WHERE ID = 1");
    execute(
        "UPDATE DIPOSIT SET DepositDay = #2002/02/01#, DepositDayInt = #2002/02/01#, DepositInterval = 0, "
        "DepositTerm = #2002/03/20#, SettingNotify_Dday = 0, SettingNotify_DTerm = 0 WHERE ID = 2");
    const QDate from(2002, 1, 1), to(2002, 3, 31);
    EXPECT_EQ(items(0, from, to),
        QStringList({"1 2002-02-25 預入日（A銀行）", "1 2002-03-25 預入日（A銀行）",
            "2 2002-02-01 預入日（B銀行）", "1 2002-03-10 満期日（A銀行）", "2 2002-03-20 満期日（B銀行）"}));
    // The second query keeps only records to be notified, so B, whose flags were cleared, drops
    // out.
    EXPECT_EQ(items(1, from, to),
        QStringList({"1 2002-02-25 預入日（A銀行）", "1 2002-03-25 預入日（A銀行）",
            "1 2002-03-10 満期日（A銀行）"}));

    // The notification dialog clears the maturity flag of record 1 only.
    EXPECT_EQ(flagsAfterNotifyChange(kDiposit, 1, 1, 0, "DIPOSIT", "SettingNotify_Dday, SettingNotify_DTerm"),
        QStringList({"1|0", "0|0"}));
    // Turning on record 2's deposit-day flag leaves record 1's cleared maturity flag as it was.
    EXPECT_EQ(flagsAfterNotifyChange(kDiposit, 2, 0, 1, "DIPOSIT", "SettingNotify_Dday, SettingNotify_DTerm"),
        QStringList({"1|0", "1|0"}));
}

TEST_F(Diposit, ClickingAutomaticContinuationMarksTheCardChanged)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kDiposit));
    writeDeposit(QStringLiteral("A銀行"));
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_FALSE(agent->IsCardChanged());
    auto *check = field<QCheckBox>(AUTOCONTINUE);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isChecked());
    // The click unchecks the box, which must mark the card changed; the write then stores 0 and
    // the list shows しない.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    EXPECT_TRUE(agent->IsCardChanged());
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT AutoContinue FROM DIPOSIT")), QStringList({"0"}));
    EXPECT_EQ(column(15), QStringList({"しない"}));
}

TEST_F(Diposit, CompanyListFillsTheInstitutionFromTheDepositList)
{
    // The company file holds a single entry, and choosing it from COMPANY must put that name into
    // INSTITUTION.
    companyListFillsTheTarget(kDiposit, QStringLiteral("CompanyDiposit.dat"), "1,三井銀行\r\n", COMPANY,
        INSTITUTION, QStringLiteral("三井銀行"));
}

// Limits: the rate accepts up to 100, KIND accepts ten full-width kana (20 bytes) but not eleven
// (22), RATETYPE rejects 21 characters, and an amount beyond the currency range is refused.
INSTANTIATE_TEST_SUITE_P(Diposit, FieldLimit,
    onCard(Card {kDiposit}, LimitCase {"Rate100", RATE, "100", true},
        LimitCase {"RateAbove100", RATE, "100.5", false},
        LimitCase {"KindOf20Bytes", KIND, "あいうえおかきくけこ", true},
        LimitCase {"KindOf22Bytes", KIND, "あいうえおかきくけこさ", false},
        LimitCase {"RateTypeOf21Bytes", RATETYPE, "123456789012345678901", false},
        LimitCase {"AmountBeyondTheCurrencyRange", AMOUNT, "99999999999999999999", false}),
    hrb::test::byCaseName);

TEST_F(Diposit, ScreenshotOfTheCard)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kDiposit));
    writeDeposit(QStringLiteral("りそな銀行"), QStringLiteral("1000000"), QStringLiteral("0.25"));
    // The remaining text fields are filled so that the screenshots show a complete card.
    fill({{BRANCH, "本店営業部"}, {KIND, "スーパー定期"}, {NAME, "山田太郎"}, {MEMO, "満期時に見直し"}});
    screenshotsOfCardAndList(QStringLiteral("diposit"), DEPOSITDAY);
}

} // namespace

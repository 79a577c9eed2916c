/*
 * Checks the borrowings genre through SingleGenreTest, set to the loan genre and its list 30026.
 * It covers the guarantor being enabled, stored and listed only with a guarantee; amounts,
 * interest and dates in storage, list and card; calendar items; interest tabbing; field limits;
 * and a screenshot. writeLoan fills a new card's lender, guarantee, guarantor, amount and interest
 * and writes it, and every other field keeps what a new card starts with.
 */
#include "genre/tests/CardCases.h"

#include "host/CalendarDataInfo.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"

#include <QComboBox>
#include <QInputMethodEvent>

using namespace genretest;

namespace {

const QString kLoan = QStringLiteral("貸借$/借入金");

// Ids from the loan card's rows; LIST is the spec's listGridId.
enum Ids {
    LENDER = 29000,
    GUARANTEE = 29012,
    NAME = 29013,
    GUARANTOR = 29001,
    AMOUNT = 29014,
    USE = 29002,
    ORDINARYAMOUNT = 29016,
    BEGINDAY = 29017,
    BONUS = 29003,
    ENDDAY = 29018,
    INTEREST = 29004,
    MEMO = 29011,
    LIST = 30026,
};

class Loan : public SingleGenreTest<>
{
protected:
    Loan()
        : SingleGenreTest(kLoan, LIST)
    { }

    // Every argument after the lender defaults to empty, so a call with only a lender writes a
    // card with no guarantee, amount or interest.
    void writeLoan(const QString &lender, const QString &guarantee = QString(),
        const QString &guarantor = QString(), const QString &amount = QString(),
        const QString &interest = QString())
    {
        writeNewCard({{LENDER, lender}, {GUARANTEE, guarantee}, {GUARANTOR, guarantor}, {AMOUNT, amount},
            {INTEREST, interest}});
    }
};

TEST_F(Loan, AGuarantorIsKeptOnlyWithAGuarantee)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kLoan));
    writeLoan(QStringLiteral("A銀行"), QStringLiteral("保証人"), QStringLiteral("田中"));
    // This guarantor is typed under the guarantee なし; GetCardFieldText returns nothing for field 4
    // then, so the stored column is empty.
    writeLoan(QStringLiteral("B銀行"), QStringLiteral("なし"), QStringLiteral("残った文字"));
    EXPECT_EQ(rows(QStringLiteral("SELECT GarantyWay, GuarantorCollateral FROM LOAN ORDER BY ID")),
        QStringList({"保証人|田中", "なし|"}));
    // Column 4 is COL_GUARANTOR.
    EXPECT_EQ(column(4), QStringList({"田中", ""}));
    // A guarantor left in the data file without a guarantee is not listed.
    execute("UPDATE LOAN SET GuarantorCollateral = 'x' WHERE ID = 2");
    // The 'x' stored on record 2 must still be blanked: FillListRow checks the list row's
    // guarantee column, not the record.
    ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0);
    EXPECT_EQ(column(4), QStringList({"田中", ""}));
    ASSERT_EQ(agent->CommandSelect(1), 0);
    // SetCardFieldTexts ends with EnableGuarantor, so selecting the なし record leaves the guarantor
    // disabled.
    EXPECT_FALSE(edit(GUARANTOR)->isEnabled());
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_TRUE(edit(GUARANTOR)->isEnabled());
    EXPECT_EQ(edit(GUARANTOR)->text(), QStringLiteral("田中"));

    ASSERT_EQ(agent->CommandNew(), 0);
    // ClearCard leaves the guarantee empty, which hasGuarantor treats as no guarantee.
    EXPECT_FALSE(edit(GUARANTOR)->isEnabled());
    QComboBox *guarantee = combo(GUARANTEE);
    guarantee->setFocus();
    // Japanese arrives from the input method as committed text.
    typeThroughInputMethod(guarantee->lineEdit(), QString(), QStringLiteral("担保"));
    // Committed input-method text raises editTextChanged, which enables the guarantor.
    EXPECT_EQ(guarantee->currentText(), QStringLiteral("担保"));
    EXPECT_TRUE(edit(GUARANTOR)->isEnabled());
    guarantee->setCurrentIndex(guarantee->findText(QStringLiteral("なし")));
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick would.
    Q_EMIT guarantee->activated(guarantee->currentIndex());
    EXPECT_FALSE(edit(GUARANTOR)->isEnabled());
    // An empty guarantee text disables the guarantor again.
    guarantee->clearEditText();
    EXPECT_FALSE(edit(GUARANTOR)->isEnabled());
}

TEST_F(Loan, AmountsInterestAndDatesAreListedAndShown)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kLoan));
    // The amount is typed grouped and stored as the plain 1234567.
    writeLoan(
        QStringLiteral("A銀行"), QString(), QString(), QStringLiteral("1,234,567"), QStringLiteral("3.5"));
    writeLoan(QStringLiteral("B銀行"));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT LoanAmount, RePaymentBeginDay, SettingNotify_Bday, RePaymentDay FROM "
                            "LOAN ORDER BY ID")),
        QStringList({"1234567|2024/04/07|1|2024/04/07", "|2024/04/07|1|2024/04/07"}));
    // For each column, the first record and then the second: an empty amount and an empty ordinary
    // repayment list as 0, an empty interest lists as nothing, and 3.5 lists with four decimals.
    expectColumns(LIST,
        {{5, {"1,234,567", "0"}}, {8, {"0", "0"}}, {13, {"3.5000", ""}}, {10, {"通知する", "通知する"}}});

    // A date of borrowing the record does not hold shows no date.
    execute("UPDATE LOAN SET RePaymentBeginDay = NULL WHERE ID = 2");
    // Restarting makes the list read the altered table; the fixed clock then sets today to
    // 2024/05/01, not the 2024/04/07 the records hold, so a blank cell cannot be today's date
    // shown.
    restart();
    hrb::test::FixedClock later(QDate(2024, 5, 1));
    ASSERT_EQ(activate(kLoan), 0);
    EXPECT_EQ(column(9), QStringList({"2024/04/07", ""}));
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(edit(AMOUNT)->text(), QStringLiteral("1,234,567"));
    EXPECT_EQ(edit(INTEREST)->text(), QStringLiteral("3.5000"));
    ASSERT_EQ(agent->CommandSelect(1), 0);
    // The second record, written without amount or interest, shows both edits empty.
    EXPECT_EQ(edit(AMOUNT)->text(), QString());
    EXPECT_EQ(edit(INTEREST)->text(), QString());

    ASSERT_EQ(agent->CommandSelect(0), 0);
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    writeStoredAlike(QStringLiteral("LOAN"), 3, 0);
}

// The date of full repayment is never an item.
INSTANTIATE_TEST_SUITE_P(Loan, DateItems,
    onCard(Card {kLoan, LENDER},
        DateItemsCase {"DateOfBorrowing", "A銀行", "B銀行", "LOAN",
            "RePaymentBeginDay = #2002/04/01#, RePaymentDay = #2002/04/20#", "SettingNotify_Bday",
            QDate(2002, 4, 1), QDate(2002, 4, 30),
            {"1 2002-04-01 借入日（A銀行）", "2 2002-04-01 借入日（B銀行）"}, QDate(2002, 4, 2),
            QDate(2002, 4, 30)}),
    hrb::test::byCaseName);

// Tabbing cases for a rate edit with four decimals, the form in which the interest is listed
// (3.5000).
INSTANTIATE_TEST_SUITE_P(
    LoanInterest, EditTabbing, onCard(Card {kLoan}, fourDecimalRates(INTEREST)), hrb::test::byCaseName);

// Interest is accepted at 100 and refused at 101; a negative bonus repayment is accepted; twenty
// nines exceed the currency range; 26 full-width characters of use, 52 bytes, are refused.
INSTANTIATE_TEST_SUITE_P(Loan, FieldLimit,
    onCard(Card {kLoan}, LimitCase {"Interest100", INTEREST, "100", true},
        LimitCase {"InterestAbove100", INTEREST, "101", false},
        LimitCase {"NegativeBonusAmount", BONUS, "-5000", true},
        LimitCase {"AmountBeyondTheCurrencyRange", AMOUNT, "99999999999999999999", false},
        LimitCase {"UseOf52Bytes", USE, "あいうえおかきくけこあいうえおかきくけこあいうえおか", false}),
    hrb::test::byCaseName);

TEST_F(Loan, ScreenshotOfTheCard)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kLoan));
    // Writes a loan with a collateral guarantee, then fills two more fields for the card and list
    // images named "loan".
    writeLoan(QStringLiteral("住宅金融公庫"), QStringLiteral("担保"), QStringLiteral("自宅土地建物"),
        QStringLiteral("30000000"), QStringLiteral("1.2"));
    edit(USE)->setText(QStringLiteral("住宅購入"));
    edit(ORDINARYAMOUNT)->setText(QStringLiteral("85,000"));
    screenshotsOfCardAndList(QStringLiteral("loan"), ENDDAY);
}

} // namespace

/*
 * Drives the bank-account genre's card and list through the test harness. The cases write cards
 * and read ACCOUNT back with SQL, and check list columns before and after a restart. They also
 * cover sorting by balance, the era display of the opening day, the company-list dialog, calendar
 * exclusion and field limits. writeAccount fills only the fields a case needs and always uses the
 * same account number.
 */
#include "genre/tests/CardCases.h"

#include "lookup/comdlg/HrbCompListDlg.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/testing/CaseName.h"

#include <QPushButton>
#include <QTimer>

using namespace genretest;

namespace {

const QString kAccount = QStringLiteral("口座$/口座");

// Control ids of the card's fields and list grid; they must match the ids the genre module gives
// its controls, or field lookups find nothing.
enum Ids {
    INSTITUTION = 11000,
    BRANCH = 11001,
    KIND = 11002,
    ACCOUNTNO = 11003,
    NAME = 11004,
    MEMO = 11006,
    BALANCE = 11015,
    COMPANY = 11016,
    DATE = 11018,
    LIST = 11020,
};

// Each test runs on the account genre alone, with LIST as its list grid.
class Account : public SingleGenreTest<GenreFolderTest>
{
protected:
    Account()
        : SingleGenreTest(kAccount, LIST)
    { }

    void writeAccount(const QString &institution, const QString &kind, const QString &balance,
        const QString &memoText = QString())
    {
        // Every record gets the same account number, so records differ only in the fields a test
        // passes.
        writeNewCard({{INSTITUTION, institution}, {KIND, kind}, {ACCOUNTNO, QStringLiteral("1234567")},
            {BALANCE, balance}, {MEMO, memoText}});
    }
};

TEST_F(Account, RecordIsWrittenListedAndSelectedWithItsBalanceGrouped)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kAccount));
    writeAccount(QStringLiteral("みずほ銀行"), QStringLiteral("普通"), QStringLiteral("1,234,567"),
        QStringLiteral("給与振込"));
    // The beginning of a listed kind, and a balance never entered.
    writeAccount(QStringLiteral("ゆうちょ銀行"), QStringLiteral("通"), QString());
    EXPECT_EQ(count(), 2);

    // writeAccount never sets the opening day, yet both rows store 2024/04/07 with DayDivision 1,
    // so the card's own defaults decide them; the empty balance is stored as NULL, not 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT FinancialInstitutionName, AccountType, DayDivision, AccountDay, "
                                  "Balance, Memo FROM ACCOUNT ORDER BY ID")),
        QStringList({"みずほ銀行|普通|1|2024/04/07|1234567|給与振込", "ゆうちょ銀行|通|1|2024/04/07||"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ACCOUNT WHERE Balance IS NULL")), QStringList({"1"}));

    ASSERT_NE(grid(LIST), nullptr);
    EXPECT_EQ(listRow(LIST, 0),
        QStringList({"No", "金融機関名", "支店名", "口座種別", "口座番号", "名義", "口座開設日", "現在の残高",
            "備考"}));
    // The list shows the NULL balance as 0, while the card, checked below, shows it empty.
    expectColumns(LIST, {{3, {"普通", "通"}}, {6, {"2024/04/07", "2024/04/07"}}, {7, {"1,234,567", "0"}}});

    // After a restart the list is rebuilt from the stored rows, so the grouped balances must come
    // back from the database rather than from the widgets.
    restart();
    ASSERT_EQ(activate(kAccount), 0);
    EXPECT_EQ(column(7), QStringList({"1,234,567", "0"}));
    ASSERT_EQ(agent->CommandSelect(0), 0);
    expectShown({{INSTITUTION, "みずほ銀行"}, {KIND, "普通"}, {BALANCE, "1,234,567"}, {MEMO, "給与振込"}});
    ASSERT_EQ(agent->CommandSelect(1), 0);
    EXPECT_EQ(combo(KIND)->currentText(), QStringLiteral("通"));
    EXPECT_EQ(edit(BALANCE)->text(), QString());

    // An existing record is rewritten in place.
    edit(BALANCE)->setText(QStringLiteral("-500"));
    // Selecting another row writes the edited card first, so the second record's balance becomes
    // -500 in place and no row is added.
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Balance FROM ACCOUNT ORDER BY ID")), QStringList({"1234567", "-500"}));
}

TEST_F(Account, AnOpeningDayInEraDisplayIsListedWithItsEraAndReadBack)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kAccount));
    writeAccount(QStringLiteral("A銀行"), QString(), QStringLiteral("1"));
    // The stored row is changed directly to DayDivision 0 with a 2002 date, and the list is then
    // reloaded, so it must show the era form 平成14.
    ASSERT_NO_FATAL_FAILURE(execute("UPDATE ACCOUNT SET DayDivision = 0, AccountDay = #2002/08/05#"));
    ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0);
    EXPECT_EQ(column(6), QStringList({"平成14/08/05"}));
    ASSERT_EQ(agent->CommandSelect(0), 0);
    // Copying into a new card and writing it must store a second row equal to the first in every
    // checked column, DayDivision 0 included.
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    ASSERT_EQ(agent->CommandWrite(), 0);
    const QStringList stored = rows(QStringLiteral(
        "SELECT FinancialInstitutionName, Branch, AccountType, AccountNo, Name, DayDivision, AccountDay, "
        "Balance, Memo FROM ACCOUNT ORDER BY ID"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0], stored[1]);
    EXPECT_EQ(stored[1], QStringLiteral("A銀行|||1234567||0|2002/08/05|1|"));
}

// Balances were sorted as texts (500, 10,000, 9,000) and that order was
// stored as the list's own.
TEST_F(Account, ACaptionClickSortsBalancesByAmountAndTheOrderIsKept)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kAccount));
    // The empty balance sorts as 0 between -2000 and 500, and sorting by amount puts 9000 before
    // 10000, which a text order would not.
    for (const char *balance : {"500", "10000", "9000", "-2000", ""})
        writeAccount(
            QStringLiteral("銀行%1").arg(QString::fromUtf8(balance)), QString(), QString::fromUtf8(balance));
    tabView->SetActiveItem(1);
    QCoreApplication::processEvents();
    ASSERT_NE(grid(LIST), nullptr);
    clickHeader(grid(LIST), 7);
    const QStringList sorted {"-2,000", "0", "500", "9,000", "10,000"};
    EXPECT_EQ(column(7), sorted);

    // The order survives a restart, and the institution column moves with the balances, so whole
    // rows were sorted and not one column alone.
    restart();
    ASSERT_EQ(activate(kAccount), 0);
    EXPECT_EQ(column(7), sorted);
    EXPECT_EQ(column(1), QStringList({"銀行-2000", "銀行", "銀行500", "銀行9000", "銀行10000"}));
    // Row 4 holds the largest balance, showing that selection follows the sorted order.
    ASSERT_EQ(agent->CommandSelect(4), 0);
    EXPECT_EQ(edit(BALANCE)->text(), QStringLiteral("10,000"));
}

// Each case gives what is typed, what the field shows and what is stored: 1234.56 becomes 1234, so
// decimals are cut rather than rounded, and a 20-digit value beyond the currency range is kept as
// typed.
INSTANTIATE_TEST_SUITE_P(AccountBalance, Regroup,
    onCard(Card {kAccount, BALANCE}, RegroupCase {"Grouped", "1234567", "1,234,567", "1234567"},
        RegroupCase {"DecimalsDropped", "1234.56", "1,234", "1234"},
        RegroupCase {"Negative", "-1234567", "-1,234,567", "-1234567"},
        RegroupCase {"BeyondTheCurrencyRangeKeptAsTyped", "99999999999999999999", "99999999999999999999",
            "99999999999999999999"},
        RegroupCase {"EmptyStaysEmpty", "", "", ""}),
    hrb::test::byCaseName);

// A record is written only when every field keeps within its byte limit or
// range.
INSTANTIATE_TEST_SUITE_P(Account, FieldLimit,
    onCard(Card {kAccount}, LimitCase {"Institution50Bytes", INSTITUTION, "あ", true, 25},
        LimitCase {"Institution51Bytes", INSTITUTION, "1", false, 51},
        LimitCase {"Branch52Bytes", BRANCH, "あ", false, 26}, LimitCase {"Kind20Bytes", KIND, "あ", true, 10},
        LimitCase {"Kind21Bytes", KIND, "1", false, 21},
        LimitCase {"AccountNo50Bytes", ACCOUNTNO, "1", true, 50},
        LimitCase {"AccountNo51Bytes", ACCOUNTNO, "1", false, 51},
        LimitCase {"Holder51Bytes", NAME, "1", false, 51},
        LimitCase {"Memo2048Bytes", MEMO, "あ", true, 1024},
        LimitCase {"Memo2049Bytes", MEMO, "1", false, 2049},
        LimitCase {"BalanceFifteenDigits", BALANCE, "1", true, 15},
        LimitCase {"BalanceBeyondTheCurrencyRange", BALANCE, "1", false, 20}),
    hrb::test::byCaseName);

TEST_F(Account, CompanyListFillsTheInstitutionFromTheAccountList)
{
    // The company list is read from data/CompanyAccount.dat as one code and name per CRLF line.
    ASSERT_TRUE(
        folder.writeFile(QStringLiteral("data/CompanyAccount.dat"), "1,三井銀行\r\n2,りそな銀行\r\n"));
    ASSERT_NO_FATAL_FAILURE(openGenre(kAccount));
    QPushButton *button = field<QPushButton>(COMPANY);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("選択"));

    bool cancelled = false;
    // Cancelled first: the institution stays as it was.
    edit(INSTITUTION)->setText(QStringLiteral("元の銀行"));
    // The dialog is modal, so its handling is queued on a timer before the click that opens it,
    // and the checks after the click run once the dialog has closed.
    QTimer::singleShot(50, [&] {
        if (auto *dialog = qobject_cast<CHrbCompListDlg *>(QApplication::activeModalWidget())) {
            cancelled = true;
            dialog->reject();
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(edit(INSTITUTION)->text(), QStringLiteral("元の銀行"));

    QStringList shown;
    QTimer::singleShot(50, [&] {
        auto *dialog = qobject_cast<CHrbCompListDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Grid row 0 is skipped, so only the names from the file are collected.
        for (int r = 1; r < dialog->grid()->rows(); ++r)
            shown.append(dialog->grid()->textMatrix(r, 0));
        // Index 1 picks the second name, りそな銀行, which must replace the institution and leave focus
        // on the button.
        chooseCompany(dialog, 1);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList({"三井銀行", "りそな銀行"}));
    EXPECT_EQ(edit(INSTITUTION)->text(), QStringLiteral("りそな銀行"));
    EXPECT_EQ(window.focusWidget(), button);
}

TEST_F(Account, AccountsAreNeverCalendarItems)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kAccount));
    writeAccount(QStringLiteral("A銀行"), QString(), QString());
    // Both values of the notify-only flag must give no calendar item for an account.
    for (int notifyOnly : {0, 1})
        expectNoCalendarItems(kAccount, notifyOnly);
}

TEST_F(Account, ScreenshotOfTheCardAndTheList)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kAccount));
    writeAccount(QStringLiteral("りそな銀行"), QStringLiteral("普通"), QStringLiteral("1234567"),
        QStringLiteral("給与振込口座"));
    edit(BRANCH)->setText(QStringLiteral("本店営業部"));
    combo(NAME)->setEditText(QStringLiteral("山田太郎"));
    screenshotsOfCardAndList(QStringLiteral("account"), DATE);
}

} // namespace

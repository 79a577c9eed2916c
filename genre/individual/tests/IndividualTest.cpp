/*
 * Tests the private pension genre through the OpenedGenre fixture, which is bound to this genre
 * and its list grid. Cards are filled, written and read back in three ways: from INDIVIDUAL with
 * SQL, from the list's columns, and from the calendar items of a period.
 */
#include "genre/tests/GenreFixture.h"

#include "datectrl/HrbCalRegNotify.h"

using namespace genretest;

namespace {

const QString kIndividual = QStringLiteral("保険$/個人年金");
enum Ids {
    COMPANY = 29000,
    PENSIONNAME = 30001,
    MONTHPAYMENT = 30003,
    TOTALRECEIPT = 30005,
    CONTRACTOR = 30023,
    RECEIPTDAY = 30033,
    RECIPIENT = 30007,
    MEMO = 29003,
    LIST = 30000,
};

class Individual : public OpenedGenre<kIndividual, LIST>
{
protected:
    void typeAmount(int id, const QString &text) { typeOver(id, text, memo(MEMO)); }
};

// Amounts never entered are stored empty and listed as 0; typed ones are
// grouped; the persons stay exactly as typed.
TEST_F(Individual, NewCardAmountsAndPersons)
{
    newCard();
    edit(COMPANY)->setText(QStringLiteral("ドミバ生命"));
    typeAmount(MONTHPAYMENT, QStringLiteral("15000"));
    combo(CONTRACTOR)->setEditText(QStringLiteral("山"));
    combo(RECIPIENT)->setEditText(QStringLiteral("山田花子"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    // The amounts never entered come back empty. The untouched receipt gets ReceiptInterval 0 and
    // SettingNotify 1.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT MonthPayment, TotalPayment, TotalReceipt, ContractDay, Contractor, "
                            "ReceiptDay, ReceiptDayIntervalDay, ReceiptInterval, SettingNotify, Recipient "
                            "FROM INDIVIDUAL")),
        QStringList({"15000|||2024/05/07|山|2024/05/07|2024/05/07|0|1|山田花子"}));
    // List columns 8 to 10 show the three amounts, with the empty ones listed as 0; column 14
    // shows the notify setting as text.
    EXPECT_EQ(listed(1).mid(8, 3), QStringList({"15,000", "0", "0"}));
    EXPECT_EQ(listed(1).value(14), QStringLiteral("通知する"));
    ASSERT_EQ(agent->CommandNew(), 0);
    ASSERT_EQ(agent->CommandSelect(0), 0);
    expectShown({{MONTHPAYMENT, "15,000"}, {TOTALRECEIPT, ""}, {CONTRACTOR, "山"}, {RECIPIENT, "山田花子"}});
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    ASSERT_EQ(agent->CommandWrite(), 0);
    const QStringList stored = rows(QStringLiteral("SELECT * FROM INDIVIDUAL ORDER BY ID"));
    ASSERT_EQ(stored.size(), 2);
    // Apart from the ID in the first field, the copied card's row must equal the original's.
    EXPECT_EQ(stored[1].mid(1), stored[0].mid(1));
}

// A single receipt shows on its own day; a recurring one shows on the
// recurrence's days after it.
TEST_F(Individual, ReceiptDatesInTheCalendar)
{
    newCard();
    edit(PENSIONNAME)->setText(QStringLiteral("個人年金A"));
    // Both cards get the same receipt day. The differing arguments make A a single receipt and B a
    // recurring one, which the expected items show on the same day in the following months.
    field<CHrbCalRegNotify>(RECEIPTDAY)
        ->SetChoiceData(1, 2024, 4, 25, 1, 0, hrb::DateTime(QDate(2024, 4, 25)));
    ASSERT_EQ(agent->CommandWrite(), 0);
    ASSERT_EQ(agent->CommandNew(), 0);
    edit(PENSIONNAME)->setText(QStringLiteral("個人年金B"));
    field<CHrbCalRegNotify>(RECEIPTDAY)
        ->SetChoiceData(1, 2024, 4, 25, 0, 1, hrb::DateTime(QDate(2000, 12, 25)));
    ASSERT_EQ(agent->CommandWrite(), 0);
    // Each item reads as the record ID, the day, and the date name with the pension name.
    EXPECT_EQ(items(QDate(2024, 4, 1), QDate(2024, 6, 30)),
        QStringList({"1 2024-04-25 年金受取日（個人年金A）", "2 2024-05-25 年金受取日（個人年金B）",
            "2 2024-06-25 年金受取日（個人年金B）"}));
    // With the third argument 1, only A remains; the list shows B's notify setting as off.
    EXPECT_EQ(items(QDate(2024, 4, 1), QDate(2024, 6, 30), 1),
        QStringList({"1 2024-04-25 年金受取日（個人年金A）"}));
    EXPECT_EQ(listed(2).mid(13, 2), QStringList({"2024/04/25", "通知しない"}));
    EXPECT_EQ(
        flagsAfterNotifyChange(kIndividual, 2, 0, 1, "INDIVIDUAL", "SettingNotify"), QStringList({"1", "1"}));
}

TEST_F(Individual, ScreenshotOfTheCard)
{
    newCard();
    edit(COMPANY)->setText(QStringLiteral("ドミバ生命"));
    edit(PENSIONNAME)->setText(QStringLiteral("ゆとり年金"));
    typeAmount(MONTHPAYMENT, QStringLiteral("15000"));
    combo(CONTRACTOR)->setEditText(QStringLiteral("山田太郎"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    screenshot(QStringLiteral("individual"));
}

} // namespace

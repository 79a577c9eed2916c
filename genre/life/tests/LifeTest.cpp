/*
 * Drives the life insurance genre through the OpenedGenre fixture, set to the genre and its list
 * 30034. It checks how a new card is stored, how the premium is formatted, both dates as calendar
 * items, copy and paste, and a screenshot. Stored rows are read back as '|'-joined text, and list
 * rows through listed.
 */
#include "genre/tests/GenreFixture.h"

#include "datectrl/HrbCalNormNotify.h"

using namespace genretest;

namespace {

const QString kLife = QStringLiteral("保険$/生命保険");
// Ids from the life card's rows: TELNO is the contact edit 29025 of kContact, and LIST is the
// spec's listGridId.
enum Ids {
    COMPANY = 29000,
    TELNO = 29025,
    INSURANCENAME = 29004,
    CONTRACTOR = 29006,
    RECIPIENT = 29007,
    PAYMENT = 29008,
    PAYMENTDAY = 30030,
    SECURITYDAY = 30031,
    MEMO = 29011,
    LIST = 30034,
};

// typePayment types through typeOver and ends in the memo, so the premium edit loses focus and
// formats its text as it would for a user.
class Life : public OpenedGenre<kLife, LIST, true>
{
protected:
    // Types into the premium box and leaves it.
    void typePayment(const QString &text) { typeOver(PAYMENT, text, memo(MEMO)); }
};

// A premium left empty is stored as empty text and listed as 0, and selecting the record again
// shows an empty edit.
TEST_F(Life, NewCardWithoutPremiumIsStoredEmptyAndListedAsZero)
{
    newCard();
    ASSERT_EQ(agent->CommandWrite(), 0);
    // Both dates default to the day the card was made, with DayDivision 1 and a notify flag of 1.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Payment, PDayDivision, PaymentDay, SettingNotify_Pday, SDayDivision, "
                            "SecurityDay, SettingNotify_Dday FROM LIFE")),
        QStringList({"|1|2024/05/07|1|1|2024/05/07|1"}));
    // mid(11, 5) takes list columns 11 to 15: the premium, then each date followed by its notify
    // label.
    EXPECT_EQ(listed(1).mid(11, 5), QStringList({"0", "2024/05/07", "通知する", "2024/05/07", "通知する"}));
    // A new card followed by selecting record 0 loads the edit from the stored record, not from
    // what was typed.
    ASSERT_EQ(agent->CommandNew(), 0);
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(edit(PAYMENT)->text(), QString());
}

TEST_F(Life, PremiumIsGroupedWhenLeftAndStoredAsAWholeAmount)
{
    newCard();
    // Leaving 1234567.89 shows 1,234,567, grouped and with the fraction cut rather than rounded.
    typePayment(QStringLiteral("1234567.89"));
    EXPECT_EQ(edit(PAYMENT)->text(), QStringLiteral("1,234,567"));
    edit(PAYMENT)->setFocus();
    EXPECT_EQ(edit(PAYMENT)->text(), QStringLiteral("1234567"));
    memo(MEMO)->setFocus();
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(listed(1).value(11), QStringLiteral("1,234,567"));
    ASSERT_EQ(agent->CommandNew(), 0);
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(edit(PAYMENT)->text(), QStringLiteral("1,234,567"));
}

// Each date of a policy is an item of its own; notify-only items follow
// each date's own flag.
TEST_F(Life, BothDatesAreCalendarItemsWithTheirOwnFlags)
{
    newCard();
    edit(INSURANCENAME)->setText(QStringLiteral("終身保険"));
    // The last argument is each date's notify flag, 0 for the first date and 1 for the second; it
    // reappears as the second number of each item line below.
    field<CHrbCalNormNotify>(PAYMENTDAY)->SetChoiceData(1, 2030, 3, 31, 0);
    field<CHrbCalNormNotify>(SECURITYDAY)->SetChoiceData(0, 2030, 1, 10, 1);
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(items(QDate(2030, 1, 1), QDate(2030, 12, 31)),
        QStringList({"1 0 2030-03-31 効力満了日（終身保険）", "1 1 2030-01-10 払込満了日（終身保険）"}));
    // Asking only for notify items (the extra 1) keeps just the date whose flag is set.
    EXPECT_EQ(items(QDate(2030, 1, 1), QDate(2030, 12, 31), 1),
        QStringList({"1 1 2030-01-10 払込満了日（終身保険）"}));
    // Column 14 is the second date, and for 2030 it is expected to start with the era name 令和.
    EXPECT_TRUE(listed(1).value(14).startsWith(QStringLiteral("令和")));
    EXPECT_EQ(flagsAfterNotifyChange(kLife, 1, 0, 1, "LIFE", "SettingNotify_Pday, SettingNotify_Dday"),
        QStringList({"1|1"}));
}

TEST_F(Life, CopyAndPasteRestoreEveryFieldAndBothPersons)
{
    newCard();
    fill({{COMPANY, "ドミバ生命"}, {TELNO, "03-1234-5678"}, {CONTRACTOR, "山田"}, {RECIPIENT, "山田花子"}});
    typePayment(QStringLiteral("12000"));
    memo(MEMO)->setPlainText(QStringLiteral("特約あり"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    expectShown({{CONTRACTOR, "山田"}, {RECIPIENT, "山田花子"}, {PAYMENT, "12,000"}});
    ASSERT_EQ(agent->CommandWrite(), 0);
    const QStringList stored = rows(QStringLiteral("SELECT * FROM LIFE ORDER BY ID"));
    ASSERT_EQ(stored.size(), 2);
    // A copied card, once saved, must store a row equal to the first one apart from its ID, which
    // mid(1) skips.
    EXPECT_EQ(stored[1].mid(1), stored[0].mid(1));
    // The premium typed as 12000 is stored ungrouped, between the two persons' names.
    EXPECT_TRUE(stored[0].contains(QStringLiteral("|山田|山田花子|12000|")));
}

TEST_F(Life, ScreenshotOfTheCard)
{
    newCard();
    fill({{COMPANY, "ドミバ生命"}, {INSURANCENAME, "終身保険"}, {CONTRACTOR, "山田太郎"}});
    typePayment(QStringLiteral("12000"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    screenshotsOfCardAndList(QStringLiteral("life"));
}

} // namespace

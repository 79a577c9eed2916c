/*
 * Tests of the non-life insurance genre on a fixture already opened on the genre and its list
 * grid. The tests check how the premium is shown, stored and listed, and that of the two dates
 * only the due date makes a calendar item. The list shows the dates and the notify setting.
 */
#include "genre/tests/GenreFixture.h"

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormNotify.h"

using namespace genretest;

namespace {

const QString kDamage = QStringLiteral("保険$/損害保険");
enum Ids {
    COMPANY = 28000,
    STARTDAY = 29035,
    DUEDAY = 29036,
    KIND = 29015,
    CONTRACTOR = 28007,
    PAYMENT = 28006,
    MEMO = 28009,
    LIST = 29037,
};

class Damage : public OpenedGenre<kDamage, LIST>
{
protected:
    // Types into the premium box and leaves it.
    void typePayment(const QString &text) { typeOver(PAYMENT, text, memo(MEMO)); }
};

// The premium is written as the whole amount shown, negative ones too.
TEST_F(Damage, PremiumIsWrittenWithoutSeparatorsOrDecimals)
{
    const struct
    {
        const char *typed;
        const char *shown;
        const char *stored;
    } cases[] = {{"-1234", "-1,234", "-1234"}, {"12.7", "12", "12"}, {"", "", ""},
        {"1234567", "1,234,567", "1234567"}};
    for (const auto &c : cases) {
        newCard();
        typePayment(QString::fromUtf8(c.typed));
        EXPECT_EQ(edit(PAYMENT)->text(), QString::fromUtf8(c.shown)) << c.typed;
        ASSERT_EQ(agent->CommandWrite(), 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT MonthPayment FROM DAMAGE ORDER BY ID DESC LIMIT 1")),
            QStringList({QString::fromUtf8(c.stored)}))
            << c.typed;
        ASSERT_EQ(agent->CommandNew(), 0);
    }
    // The first card's negative premium lists grouped with its sign, and the third card's empty
    // one lists as "0".
    EXPECT_EQ(listed(1).value(13), QStringLiteral("-1,234"));
    EXPECT_EQ(listed(3).value(13), QStringLiteral("0"));
}

TEST_F(Damage, OnlyTheDueDayIsACalendarItem)
{
    newCard();
    edit(COMPANY)->setText(QStringLiteral("ドミバ損保"));
    edit(KIND)->setText(QStringLiteral("火災保険"));
    field<CHrbCalNorm>(STARTDAY)->SetChoiceData(1, 2025, 4, 1);
    field<CHrbCalNormNotify>(DUEDAY)->SetChoiceData(1, 2026, 4, 1, 0);
    combo(CONTRACTOR)->setEditText(QStringLiteral("山"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    // The start date is not a calendar item, so a search over 2025 finds nothing.
    EXPECT_EQ(items(QDate(2025, 1, 1), QDate(2025, 12, 31)), QStringList());
    // The due date item names the date from the genre's date names, followed by the insurance kind
    // in brackets.
    EXPECT_EQ(items(QDate(2026, 1, 1), QDate(2026, 12, 31)),
        QStringList({"1 2026-04-01 損害保険満期日（火災保険）"}));
    // The notify setting is 0, so the search that keeps only notified due dates finds nothing.
    EXPECT_EQ(items(QDate(2026, 1, 1), QDate(2026, 12, 31), 1), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT StartDay, DueDay, SettingNotify_Dday FROM DAMAGE")),
        QStringList({"2025/04/01|2026/04/01|0"}));
    // List columns 6 to 8 hold both dates as text and the notify 0 shown as "通知しない".
    EXPECT_EQ(listed(1).mid(6, 3), QStringList({"2025/04/01", "2026/04/01", "通知しない"}));
    ASSERT_EQ(agent->CommandNew(), 0);
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(combo(CONTRACTOR)->currentText(), QStringLiteral("山"));
}

TEST_F(Damage, ScreenshotOfTheCard)
{
    newCard();
    edit(COMPANY)->setText(QStringLiteral("ドミバ損保"));
    edit(KIND)->setText(QStringLiteral("自動車保険"));
    typePayment(QStringLiteral("48000"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    screenshot(QStringLiteral("damage"));
}

} // namespace

/*
 * Drives the qualifications genre through a card opened on its list grid. Cards are written and
 * some records are changed by SQL; then the QUALIFICATION table, its sort table, the list and the
 * calendar items are checked. The validity term is the main subject: its default on a new card,
 * the none picked from its era list, and a yearly recurrence counted from the acquisition date.
 * Calendar items read as record ID, date and the 資格更新日 comment with the qualification's name.
 */
#include "genre/tests/GenreFixture.h"

#include "datectrl/HrbCalRegNotify.h"
#include "host/CalendarDataInfo.h"

#include <QComboBox>

using namespace genretest;

namespace {

const QString kQualification = QStringLiteral("会員・資格$/資格");
enum Ids {
    QNAME = 29009,
    NAME = 29010,
    NO = 29028,
    VALIDITY = 30037,
    KIND = 29032,
    MEMO = 29011,
    LIST = 30038
};

// write fills name, holder and kind; an empty kind leaves the combo empty.
class Qualification : public OpenedGenre<kQualification, LIST>
{
protected:
    void write(const QString &qualification, const QString &name, const QString &kind = QString())
    {
        writeNewCard({{QNAME, qualification}, {NAME, name}, {KIND, kind}});
    }

    // The user picks "なし" from the validity's era list.
    void chooseNoValidity()
    {
        // The era combo is found by its id inside the validity control; Home must select its first
        // entry, index 0.
        auto *era = qobject_cast<QComboBox *>(hrb::controlById(field<QWidget>(VALIDITY), 32700));
        ASSERT_NE(era, nullptr);
        era->setFocus();
        QTest::keyClick(era, Qt::Key_Home);
        ASSERT_EQ(era->currentIndex(), 0);
    }
};

TEST_F(Qualification, NewCardIsWrittenAsTodayOnceAndListed)
{
    write(QStringLiteral("普通自動車免許"), QStringLiteral("山田花子"), QStringLiteral("国家資格"));
    // A new card's acquisition and validity default to the day the test's name calls today, once
    // (interval 0) with notify 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM QUALIFICATION")),
        QStringList({"1|普通自動車免許|山田花子||1|2024/05/07|1|2024/05/07|2024/05/07|0|1|国家資格|"}));
    // Writing also adds a row to QUALIFICATION_SORT.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM QUALIFICATION_SORT")), QStringList({"1|1"}));
    EXPECT_EQ(listed(0),
        QStringList({"No", "資格名称", "氏名", "番号", "取得日", "有効期限", "通知", "資格種類", "備考"}));
    EXPECT_EQ(listed(1),
        QStringList(
            {"1", "普通自動車免許", "山田花子", "", "2024/05/07", "2024/05/07", "通知する", "国家資格", ""}));
    EXPECT_EQ(items(QDate(2024, 5, 1), QDate(2024, 5, 31)),
        QStringList({"1 2024-05-07 資格更新日（普通自動車免許）"}));
}

// A typed kind or holder that only begins like a list entry is kept as typed,
// when written and when shown again.
TEST_F(Qualification, CombosKeepExactlyTheTypedText)
{
    // その他 only begins like the list entry その他の資格, so a combo that completed it would change the
    // stored kind.
    write(QStringLiteral("簿記"), QStringLiteral("山田"), QStringLiteral("その他"));
    ASSERT_EQ(agent->CommandNew(), 0);
    // A fresh card and then selecting record 0 reload it from the table.
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(combo(KIND)->currentText(), QStringLiteral("その他"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Name, Qualification FROM QUALIFICATION")), QStringList({"山田|その他"}));
}

TEST_F(Qualification, ValidityWithoutDateIsStoredEmptyListedAsNoneAndNeverNotified)
{
    newCard();
    edit(QNAME)->setText(QStringLiteral("英検"));
    chooseNoValidity();
    ASSERT_EQ(agent->CommandWrite(), 0);
    // No validity date stores division 0, an empty date and base, interval 0 and notify 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT VDayDivision, ValidityTermDay, ValidityTermIntervalDay, "
                                  "ValidityTermInterval, SettingNotify_Vday FROM QUALIFICATION")),
        QStringList({"0|||0|0"}));
    EXPECT_EQ(listed(1).value(5), QStringLiteral("なし"));
    // Without a date the record gives no item from either query, even over two centuries.
    EXPECT_EQ(items(QDate(1900, 1, 1), QDate(2100, 12, 31)), QStringList());
    EXPECT_EQ(items(QDate(1900, 1, 1), QDate(2100, 12, 31), 1), QStringList());

    // Selected, copied and pasted into a new card, it still has no date.
    ASSERT_EQ(agent->CommandNew(), 0);
    ASSERT_EQ(agent->CommandSelect(0), 0);
    auto *validity = qobject_cast<CHrbCalRegNotNotify *>(field<QWidget>(VALIDITY));
    ASSERT_NE(validity, nullptr);
    // The outputs start at 1, so zeros prove that the control set them.
    int div = 1, year = 1, month = 1, day = 1, notify = 1, kind = 1;
    hrb::DateTime base;
    validity->GetChoiceData(div, year, month, day, notify, kind, base);
    EXPECT_EQ(QList<int>({year, month, day}), QList<int>({0, 0, 0}));
    // The copy carries an empty date, which must reach the new card's control as none again.
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT QualificationName, VDayDivision, ValidityTermDay FROM QUALIFICATION")),
        QStringList({"英検|0|", "英検|0|"}));
}

// A recurring validity counts from the acquisition date: the list shows that
// date and the recurrence, the calendar its dates after it.
TEST_F(Qualification, RecurringValidityCountsFromTheAcquisitionDate)
{
    write(QStringLiteral("危険物取扱者"), QStringLiteral("山田"));
    write(QStringLiteral("一度きり"), QStringLiteral("山田"));
    write(QStringLiteral("取得日なし"), QStringLiteral("山田"));
    // Record 1 recurs with interval -1, listed as every year, on the base's 30 June, counted from
    // the acquisition 2001/04/01. The base's own 2000/06/30 comes before that and gives nothing.
    execute("UPDATE QUALIFICATION SET AcquisitionDay = #2001/04/01#, ValidityTermIntervalDay = #2000/06/30#, "
            "ValidityTermInterval = -1 WHERE ID = 1");
    // Record 2 is once (interval 0) with notify 0, so it gives only its own date.
    execute(
        "UPDATE QUALIFICATION SET ValidityTermDay = #2002/03/15#, ValidityTermIntervalDay = #2002/03/15#, "
        "SettingNotify_Vday = 0 WHERE ID = 2");
    // An old record without the date its recurrence counts from.
    execute("UPDATE QUALIFICATION SET AcquisitionDay = NULL, ValidityTermIntervalDay = #2000/12/10#, "
            "ValidityTermInterval = 3 WHERE ID = 3");
    // Record 3 is absent: without an acquisition date it has nothing to count from.
    EXPECT_EQ(items(QDate(2000, 1, 1), QDate(2003, 12, 31)),
        QStringList({"1 2001-06-30 資格更新日（危険物取扱者）", "1 2002-06-30 資格更新日（危険物取扱者）",
            "1 2003-06-30 資格更新日（危険物取扱者）", "2 2002-03-15 資格更新日（一度きり）"}));
    // Asked with 1, only 2001-06-30 falls within 2000 and 2001.
    EXPECT_EQ(items(QDate(2000, 1, 1), QDate(2001, 12, 31), 1),
        QStringList({"1 2001-06-30 資格更新日（危険物取扱者）"}));

    restart();
    ASSERT_EQ(activate(kQualification), 0);
    // Columns 4 to 6 hold the acquisition date, then the validity shown as that start because it
    // recurs, then the recurrence.
    EXPECT_EQ(listed(1).mid(4, 3), QStringList({"2001/04/01", "2001/04/01", "毎年6月30日に通知する"}));
    // The one-off record shows its own validity date, and its notify column says off.
    EXPECT_EQ(listed(2).mid(4, 3).value(1), QStringLiteral("2002/03/15"));
    EXPECT_EQ(listed(2).value(6), QStringLiteral("通知しない"));
    // Record 3 still lists its recurrence although it has no start date.
    EXPECT_EQ(listed(3).value(6), QStringLiteral("3ヶ月に1回の10日に通知する"));

    // The notification dialog clears the flag of one record only.
    EXPECT_EQ(flagsAfterNotifyChange(kQualification, 1, 0, 0, "QUALIFICATION", "SettingNotify_Vday"),
        QStringList({"0", "0", "1"}));
}

TEST_F(Qualification, ScreenshotOfTheCard)
{
    write(QStringLiteral("第一種衛生管理者"), QStringLiteral("山田花子"), QStringLiteral("国家資格"));
    edit(NO)->setText(QStringLiteral("A-12345"));
    memo(MEMO)->setPlainText(QStringLiteral("5年ごとに講習"));
    screenshotsOfCardAndList(QStringLiteral("qualification"));
}

} // namespace

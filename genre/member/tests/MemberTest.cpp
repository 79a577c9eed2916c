/*
 * Drives the memberships genre through a card opened on its list grid. Cards are written through
 * the fixture and some records are changed by SQL; then the MEMBER table's rows, the list's
 * captions and cells and the calendar's items are checked. Rows are compared as their fields
 * joined by '|' in table order. Calendar items read as record ID, date and a comment naming the
 * membership.
 */
#include "genre/tests/GenreFixture.h"

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalRegNotify.h"
#include "host/CalendarDataInfo.h"
#include "platform/grid/FlexGrid.h"

#include <QHeaderView>
#include <QTest>

using namespace genretest;

namespace {

const QString kMember = QStringLiteral("会員・資格$/会員");
enum Ids {
    MNAME = 29009,
    AFFILIATION = 29010,
    NAME = 29028,
    NO = 29030,
    ADMISSION = 30030,
    UPDATE = 30031,
    CONTENTS = 29003,
    MEMO = 29011,
    LIST = 30036
};

// The fixture opens kMember on the grid LIST. write fills only the member name and the holder, so
// every other field keeps the new card's default.
class Member : public OpenedGenre<kMember, LIST>
{
protected:
    void write(const QString &member, const QString &name) { writeNewCard({{MNAME, member}, {NAME, name}}); }
};

TEST_F(Member, NewCardIsWrittenAsTodayListedAndNotified)
{
    write(QStringLiteral("スポーツクラブ"), QStringLiteral("山田花子"));
    // Stored fields run ID, name, affiliation, holder, number, admission division and date,
    // renewal division, date and interval base, interval, notify, contents and memo. Both dates
    // default to 2024/05/07, the day the test's name calls today, and the renewal is once
    // (interval 0) with notify 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM MEMBER")),
        QStringList({"1|スポーツクラブ||山田花子||1|2024/05/07|1|2024/05/07|2024/05/07|0|1||"}));
    EXPECT_EQ(listed(0),
        QStringList(
            {"No", "会員名称", "所属名", "氏名", "番号", "入会日", "更新日", "通知", "内容", "備考"}));
    EXPECT_EQ(listed(1),
        QStringList(
            {"1", "スポーツクラブ", "", "山田花子", "", "2024/05/07", "2024/05/07", "通知する", "", ""}));
    // The one calendar item is that renewal, its comment 会員更新日 with the member name in brackets.
    EXPECT_EQ(items(QDate(2024, 5, 1), QDate(2024, 5, 31)),
        QStringList({"1 2024-05-07 会員更新日（スポーツクラブ）"}));
}

// Each date keeps its own notation through copy and paste; the member's name
// is shown exactly as stored.
TEST_F(Member, CopyAndPasteKeepEveryFieldAndEachDatesNotation)
{
    newCard();
    fill({{MNAME, "図書館"}, {AFFILIATION, "市立"}, {NAME, "山"}, {NO, "12-345"}});
    // Division 0 puts the admission date in era notation, while the renewal keeps 1, so the two
    // dates must keep different notations through the paste.
    field<CHrbCalNorm>(ADMISSION)->SetChoiceData(0, 2019, 5, 1);
    // The renewal is set once (interval 0) with notify off, on 2025/03/31 with that day as its
    // interval base.
    field<CHrbCalRegNotify>(UPDATE)->SetChoiceData(1, 2025, 3, 31, 0, 0, hrb::DateTime(QDate(2025, 3, 31)));
    memo(CONTENTS)->setPlainText(QStringLiteral("貸出\n予約"));
    memo(MEMO)->setPlainText(QStringLiteral("更新は窓口"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    // The pasted holder 山 must come back as typed, not completed to a longer list entry.
    EXPECT_EQ(combo(NAME)->currentText(), QStringLiteral("山"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    const QStringList stored = rows(QStringLiteral("SELECT * FROM MEMBER ORDER BY ID"));
    ASSERT_EQ(stored.size(), 2);
    // The contents' line break comes back from the table as \r\n.
    EXPECT_EQ(stored[0],
        QStringLiteral(
            "1|図書館|市立|山|12-345|0|2019/05/01|1|2025/03/31|2025/03/31|0|0|貸出\r\n予約|更新は窓口"));
    // mid(1) drops only the first character, the ID, which works while both IDs are single digits;
    // every other field of the copy must match.
    EXPECT_EQ(stored[1].mid(1), stored[0].mid(1));
    // 2019/05/01 in era notation begins with 令和; the copy in row 2 keeps the renewal's western
    // date.
    EXPECT_TRUE(listed(1).value(5).startsWith(QStringLiteral("令和")));
    EXPECT_EQ(listed(2).value(6), QStringLiteral("2025/03/31"));
}

// A recurring renewal counts from the admission date and never gives the
// admission day itself; the list shows the admission date and the recurrence.
TEST_F(Member, RecurringRenewalCountsFromTheAdmissionDate)
{
    write(QStringLiteral("生協"), QStringLiteral("山田"));
    write(QStringLiteral("入会日なし"), QStringLiteral("山田"));
    // Record 1 recurs every 3 months on the 25th, the interval base's day, counted from the
    // admission 2002/02/10. So the months run February, May, August and November, not from the
    // base's December.
    execute(
        "UPDATE MEMBER SET AdmissionDay = #2002/02/10#, UpdateIntervalDay = #2000/12/25#, UpdateInterval = 3 "
        "WHERE ID = 1");
    // Record 2 has the same recurrence but no admission date and notify 0, so it has nothing to
    // count from and must give no item.
    execute("UPDATE MEMBER SET AdmissionDay = NULL, UpdateIntervalDay = #2000/12/25#, UpdateInterval = 3, "
            "SettingNotify_Uday = 0 WHERE ID = 2");
    // The first item, 2002-02-25, falls after the admission day and never on it. Nothing comes
    // from 2001, although the range opens there.
    EXPECT_EQ(items(QDate(2001, 1, 1), QDate(2003, 3, 31)),
        QStringList({"1 2002-02-25 会員更新日（生協）", "1 2002-05-25 会員更新日（生協）",
            "1 2002-08-25 会員更新日（生協）", "1 2002-11-25 会員更新日（生協）",
            "1 2003-02-25 会員更新日（生協）"}));
    EXPECT_EQ(items(QDate(2002, 1, 1), QDate(2002, 6, 30), 1),
        QStringList({"1 2002-02-25 会員更新日（生協）", "1 2002-05-25 会員更新日（生協）"}));
    // The last year the calendar can show.
    const QStringList lastYear {"1 9999-02-25 会員更新日（生協）", "1 9999-05-25 会員更新日（生協）",
        "1 9999-08-25 会員更新日（生協）", "1 9999-11-25 会員更新日（生協）"};
    EXPECT_EQ(items(QDate(9999, 1, 1), QDate(9999, 12, 31)), lastYear);
    EXPECT_EQ(items(QDate(9999, 1, 1), QDate(9999, 12, 31), 1), lastYear);
    // After a restart the list is filled afresh. Column 6 shows the admission date because the
    // renewal recurs, and column 7 spells out the recurrence.
    restart();
    ASSERT_EQ(activate(kMember), 0);
    EXPECT_EQ(listed(1).mid(5, 3), QStringList({"2002/02/10", "2002/02/10", "3ヶ月に1回の25日に通知する"}));

    // Clearing notify on record 1 leaves both flags 0, since record 2's was 0 already.
    EXPECT_EQ(
        flagsAfterNotifyChange(kMember, 1, 0, 0, "MEMBER", "SettingNotify_Uday"), QStringList({"0", "0"}));
}

TEST_F(Member, ScreenshotOfTheCard)
{
    write(QStringLiteral("スポーツクラブ"), QStringLiteral("山田花子"));
    fill({{AFFILIATION, "駅前店"}, {NO, "M-0042"}, {CONTENTS, "プール・ジム利用可"}});
    screenshotsOfCardAndList(QStringLiteral("member"));

    // Sorted by a click on a caption: the corner keeps its "No" and the sort
    // mark cuts no caption.
    auto *list = window.findChild<hrb::FlexGrid *>();
    ASSERT_NE(list, nullptr);
    QHeaderView *header = list->horizontalHeader();
    // The click lands 5 pixels inside caption 1 at mid-height, so the list sorts by that column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    // A section at least as wide as its size hint leaves room for the sort mark beside the
    // caption.
    EXPECT_GE(header->sectionSize(1), header->sectionSizeHint(1));
    EXPECT_EQ(list->textMatrix(0, 0), QStringLiteral("No"));
    screenshot(QStringLiteral("list"), QStringLiteral("sorted"));
}

} // namespace

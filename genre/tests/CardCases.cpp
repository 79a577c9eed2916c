// The tests of the card cases genres share (CardCases.h); a test program
// runs those its genre instantiates.

#include "genre/tests/CardCases.h"

#include <QLineEdit>

namespace genretest {

// Each test program compiles these suites but instantiates only some, so a suite left
// uninstantiated must not be reported as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FieldLimit);

// A record is written only when every field keeps within its byte limit or
// range.
TEST_P(FieldLimit, WritesOnlyFieldsWithinTheirLimits)
{
    const OnCard<LimitCase> &c = GetParam();
    // The text is repeated repeat times, once by default, so a limit case can stand for a long run
    // of one character.
    writesOnlyWithin(c.card.genre, c.id, QString::fromUtf8(c.text).repeated(c.repeat), c.accepted);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EditLeaving);

TEST_P(EditLeaving, ShowsTheRule)
{
    leavingShowsTheRule();
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EditTabbing);

TEST_P(EditTabbing, ShowsTheRule)
{
    tabbingShows(GetParam().card.genre, GetParam().id, GetParam().typed, GetParam().shown);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EditSaved);

// What the card accepted is what it shows after saving and a restart.
TEST_P(EditSaved, ShowsAfterSavingWhatItAccepted)
{
    const OnCard<EditCase> &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openNewCard(c.card.genre));
    QLineEdit *e = typeAndLeave();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->text(), QString::fromUtf8(c.shown));
    // A failed write prints the texts of the message boxes it showed, joined by slashes.
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();

    // Reopening reads the record back from the data file, so the shown text must survive the write
    // unchanged.
    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(c.card.genre));
    EXPECT_EQ(edit(c.id)->text(), QString::fromUtf8(c.shown));
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Regroup);

TEST_P(Regroup, LeavingAndEnteringTheAmountRegroupsIt)
{
    const OnCard<RegroupCase> &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openGenre(c.card.genre));
    // Here card.control is the money edit itself, not the control the focus leaves to.
    QLineEdit *e = typeAndTab(c.card.control, c.typed);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QString::fromUtf8(c.left));
    e->setFocus();
    EXPECT_EQ(e->text(), QString::fromUtf8(c.entered));
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DateItems);

TEST_P(DateItems, BothListedOnlyTheFlaggedOneNotified)
{
    const OnCard<DateItemsCase> &c = GetParam();
    const QString genre = c.card.genre;
    ASSERT_NO_FATAL_FAILURE(openGenre(genre));
    for (const char *name : {c.first, c.second})
        ASSERT_NO_FATAL_FAILURE(writeNewCard({{c.card.control, QString::fromUtf8(name)}}));
    const QString table = QString::fromUtf8(c.table);
    // The SET clause has no WHERE, so both records get the date.
    execute(QStringLiteral("UPDATE %1 SET %2").arg(table, QString::fromUtf8(c.setDate)));
    // ID 2 is the second record written by the loop above.
    execute(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE ID = 2").arg(table, QString::fromUtf8(c.flag)));
    EXPECT_EQ(calendarItems(c.from, c.to, 0, false, genre), c.both);
    // Passing 1 instead of 0 keeps only the first item, the record whose flag is still set.
    EXPECT_EQ(calendarItems(c.from, c.to, 1, false, genre), c.both.mid(0, 1));
    EXPECT_EQ(calendarItems(c.noneFrom, c.noneTo, 0, false, genre), QStringList());
    // After the notification, both records' flags read 0.
    EXPECT_EQ(
        flagsAfterNotifyChange(genre, 1, 0, 0, table, QString::fromUtf8(c.flag)), QStringList({"0", "0"}));
}

} // namespace genretest

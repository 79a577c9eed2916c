// The tests of the card cases genres share (CardCases.h); a test program
// runs those its genre instantiates.

#include "genre/tests/CardCases.h"

#include <QLineEdit>

namespace genretest {

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FieldLimit);

// A record is written only when every field keeps within its byte limit or
// range.
TEST_P(FieldLimit, WritesOnlyFieldsWithinTheirLimits)
{
    const OnCard<LimitCase> &c = GetParam();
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
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();

    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(c.card.genre));
    EXPECT_EQ(edit(c.id)->text(), QString::fromUtf8(c.shown));
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Regroup);

TEST_P(Regroup, LeavingAndEnteringTheAmountRegroupsIt)
{
    const OnCard<RegroupCase> &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openGenre(c.card.genre));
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
    execute(QStringLiteral("UPDATE %1 SET %2").arg(table, QString::fromUtf8(c.setDate)));
    execute(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE ID = 2").arg(table, QString::fromUtf8(c.flag)));
    EXPECT_EQ(calendarItems(c.from, c.to, 0, false, genre), c.both);
    EXPECT_EQ(calendarItems(c.from, c.to, 1, false, genre), c.both.mid(0, 1));
    EXPECT_EQ(calendarItems(c.noneFrom, c.noneTo, 0, false, genre), QStringList());
    EXPECT_EQ(
        flagsAfterNotifyChange(genre, 1, 0, 0, table, QString::fromUtf8(c.flag)), QStringList({"0", "0"}));
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TelephoneSearch);

// The number typed in the row's group is found in the dictionary; its
// address fills an empty address unless WriteMode 1 writes nothing, and
// replaces a typed one only with WriteMode 3; the focus stays on the button
// clicked.
TEST_P(TelephoneSearch, FillsTheCardByWriteMode)
{
    const OnCard<TelCase, AddressCard> &c = GetParam();
    const AddressGroup &g = c.button == c.card.location.search ? c.card.location : c.card.seller;
    ASSERT_NO_FATAL_FAILURE(useTelephoneDictionary(folder));
    if (c.writeMode != 0)
        hrb::ini::writeNumber(
            folder.iniFile(), QStringLiteral("ResultSet"), QStringLiteral("WriteMode"), c.writeMode);
    ASSERT_NO_FATAL_FAILURE(openGenre(c.card.genre));
    QLineEdit *tel = edit(g.tel);
    QWidget *name = hrb::controlById(card(), g.name);
    QLineEdit *address = edit(g.address);
    tel->setText(QStringLiteral("０３－３２１１－０００１"));
    address->setText(QString::fromUtf8(c.address));
    CHrbGenreCard::SetFieldText(name, QString::fromUtf8(c.owner));
    auto *button = qobject_cast<QAbstractButton *>(hrb::controlById(card(), c.button));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tel->text(), QString::fromUtf8(c.expectTel));
    EXPECT_EQ(CHrbGenreCard::PlainText(name), QString::fromUtf8(c.expectName));
    const bool written = c.writeMode == 3 || (c.address[0] == '\0' && c.writeMode != 1);
    EXPECT_EQ(address->text(),
        written ? QStringLiteral("東京都千代田区丸の内１－１－１") : QString::fromUtf8(c.address));
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
}

} // namespace genretest

/*
 * Tests of the credit-card genre. Each test opens the genre, fills its controls by id, writes the
 * card and checks the CREDITCARD table, the list grid and the card shown again. Copy and paste are
 * checked between cards. The suites cover the points edit when tabbing away, field limits, and
 * both contact searches with and without something to look up. No test expects a calendar item, as
 * the genre has no dates.
 */
#include "genre/tests/CardCases.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"

#include <QFile>

#include <QPushButton>

using namespace genretest;

namespace {

const QString kCreditCard = QStringLiteral("カード$/クレジットカード");

// Control ids of the card's fields, the contact's search buttons and the list grid (28016, the
// module's listGridId).
enum Ids {
    NAME = 28007,
    DIVISION = 28008,
    COMPANYNAME = 26047,
    PAYLIMIT = 26010,
    RIBO = 26016,
    PAYMENTWAY = 28010,
    POINT = 26037,
    CARDNO = 26040,
    TELNO = 26041,
    TELSEARCH = 26048,
    POSTNO = 26043,
    POSTSEARCH = 26049,
    ADDRESS = 26018,
    CASSING = 26030,
    MEMO = 28009,
    LIST = 28016,
};

using CreditCard = GenreTest;

TEST_F(CreditCard, CardsAreStoredListedSelectedAndPasted)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kCreditCard));
    // The division list begins with an empty item, giving 12 items, and the cleared card shows
    // that first, empty one. The payment list has 5 items, and the cleared card shows its first,
    // "なし".
    EXPECT_EQ(combo(DIVISION)->currentText(), QString());
    EXPECT_EQ(combo(DIVISION)->count(), 12);
    EXPECT_EQ(combo(PAYMENTWAY)->currentText(), QStringLiteral("なし"));
    EXPECT_EQ(combo(PAYMENTWAY)->count(), 5);
    fill({{NAME, "山田花子"}, {DIVISION, "VISA"}, {PAYLIMIT, "500,000"}, {POINT, "1200"},
        {CARDNO, "4980-0000-0000-0000"}, {TELNO, "0312345678"}, {MEMO, "紛失時は連絡"}});
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    // A single record with ID 1. The grouped limit reaches the table as 500000, and the untouched
    // payment way is stored as its first item.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM CREDITCARD")),
        QStringList({"1|山田花子|VISA|||500000||なし|1200|4980-0000-0000-0000|0312345678|||||"
                     "|紛失時は連絡"}));
    // List column 5 shows the limit grouped, column 6 the empty revolving amount as "0", and
    // column 8 the points as stored.
    expectColumns(LIST, {{5, {"500,000"}}, {6, {"0"}}, {8, {"1200"}}});

    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(kCreditCard));
    expectShown({{NAME, "山田花子"}, {PAYLIMIT, "500,000"}, {RIBO, ""}});
    // Copy from the reopened card, then start a new card with an empty holder. Pasting there must
    // bring the holder back.
    ASSERT_EQ(agent->CommandCopy(), 0);
    ASSERT_EQ(agent->CommandNew(), 0);
    EXPECT_EQ(combo(NAME)->currentText(), QString());
    ASSERT_EQ(agent->CommandPaste(), 0);
    EXPECT_EQ(combo(NAME)->currentText(), QStringLiteral("山田花子"));
    writeStoredAlike(QStringLiteral("CREDITCARD"), 2, 0);
}

// Traced through pointsRule. In "1,500" the comma is skipped, giving 1500. In "007" the zeros
// before the first nonzero digit are skipped, giving 7. In "000" nothing is left from a non-empty
// text, so it becomes "0". In "12.5" the copy stops at ".", and the "5" after it is a digit, so
// the result is "12". "1-2" keeps a non-digit, so it stays as typed, and empty stays empty.
INSTANTIATE_TEST_SUITE_P(CreditCardPoints, EditTabbing,
    onCard(Card {kCreditCard}, EditCase {"GroupingDropped", POINT, "1,500", "1500"},
        EditCase {"LeadingZeros", POINT, "007", "7"}, EditCase {"ZeroStays", POINT, "0", "0"},
        EditCase {"AllZeros", POINT, "000", "0"},
        // Decimals are dropped, not joined to the whole part (never 125).
        EditCase {"DecimalsDropped", POINT, "12.5", "12"},
        EditCase {"NonDigitKeptAsTyped", POINT, "1-2", "1-2"}, EditCase {"EmptyStaysEmpty", POINT, "", ""}),
    hrb::test::byCaseName);

TEST_F(CreditCard, SearchesNeedSomethingToLookUp)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kCreditCard));
    // With no number, postal code or address, both clicks must show no box and only move the
    // focus. The focus ends on the postal button, the last one clicked.
    QTest::mouseClick(field<QPushButton>(TELSEARCH), Qt::LeftButton);
    QTest::mouseClick(field<QPushButton>(POSTSEARCH), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(window.focusWidget(), field<QPushButton>(POSTSEARCH));
    shortNumberAsksForSixDigits(TELNO, TELSEARCH);
}

TEST_F(CreditCard, TelephoneSearchFillsTheEmptyAddressAndCompany)
{
    ASSERT_NO_FATAL_FAILURE(useTelephoneDictionary(folder));
    ASSERT_NO_FATAL_FAILURE(openGenre(kCreditCard));
    // The typed address is not empty, so the search fills only the empty company name and leaves
    // "自宅" as typed.
    edit(TELNO)->setText(QStringLiteral("03-3211-0001"));
    edit(ADDRESS)->setText(QStringLiteral("自宅"));
    QTest::mouseClick(field<QPushButton>(TELSEARCH), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(edit(COMPANYNAME)->text(), QStringLiteral("丸の内商事"));
    EXPECT_EQ(edit(ADDRESS)->text(), QStringLiteral("自宅"));
    EXPECT_EQ(window.focusWidget(), field<QPushButton>(TELSEARCH));
    // Clears the program folder again, so the next test does not inherit the dictionary setup.
    hrb::setProgramFolder(QString());
}

// The points limit is the row's maximum, 2147483647, one below 2147483648. The card number has 26
// full-width characters, 52 bytes, and is refused. The address has 50 full-width characters, 100
// bytes, and is accepted.
INSTANTIATE_TEST_SUITE_P(CreditCard, FieldLimit,
    onCard(Card {kCreditCard}, LimitCase {"PostNo10Digits", POSTNO, "1234567890", true},
        LimitCase {"PostNo11Digits", POSTNO, "12345678901", false},
        LimitCase {"PointsLargest", POINT, "2147483647", true},
        LimitCase {"PointsBeyondLong", POINT, "2147483648", false},
        LimitCase {"NegativeLimit", PAYLIMIT, "-1", false},
        LimitCase {"CardNoOf52Bytes", CARDNO, "あいうえおかきくけこあいうえおかきくけこあいうえおか", false},
        LimitCase {"AddressOf100Bytes", ADDRESS,
            "あいうえおかきくけこあいうえおかきくけこあいうえおかきくけこあいうえおかきくけこあいうえおかきく"
            "けこ",
            true}),
    hrb::test::byCaseName);

TEST_F(CreditCard, CardsAreNeverCalendarItems)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kCreditCard));
    // A company name alone is enough for the write to succeed.
    edit(COMPANYNAME)->setText(QStringLiteral("A"));
    ASSERT_EQ(agent->CommandWrite(), 0);
    expectNoCalendarItems(kCreditCard);
}

TEST_F(CreditCard, ScreenshotOfTheCard)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kCreditCard));
    fill({{NAME, "山田花子"}, {DIVISION, "VISA"}, {COMPANYNAME, "三井住友カード"}, {PAYLIMIT, "500,000"},
        {POINT, "1200"}, {CARDNO, "4980-0000-0000-0000"}, {TELNO, "0312345678"}, {CASSING, "100,000"}});
    screenshot(QStringLiteral("creditcard"));
}

} // namespace

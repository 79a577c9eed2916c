/*
 * Exercises the 貸付金 genre through its card and its list: how loans are stored, listed, selected
 * and pasted, how due dates reach the calendar, the limits of single fields, the interest's
 * tabbing, the contact searches and a screenshot. The Advance fixture opens the genre with its
 * list grid, and writeLoan writes one new card that holds only the person, the amount and the
 * interest, by the control ids in Ids.
 */
#include "genre/tests/CardCases.h"

#include "datectrl/HrbCalNormNotify.h"
#include "host/CalendarDataInfo.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/TestFolders.h"

#include <QFile>
#include <QPushButton>

using namespace genretest;

namespace {

const QString kAdvance = QStringLiteral("貸借$/貸付金");

enum Ids {
    NAME = 28007,
    MONEY = 26038,
    LOANTERM = 26048,
    USE = 26004,
    INTEREST = 26010,
    TELNO = 26027,
    TELSEARCH = 26039,
    POSTNO = 26031,
    POSTSEARCH = 26040,
    ADDRESS = 26012,
    MEMO = 28009,
    LIST = 28020,
};

class Advance : public SingleGenreTest<>
{
protected:
    Advance()
        : SingleGenreTest(kAdvance, LIST)
    { }

    // An amount or interest left out is written as an empty control, which the second loan below
    // relies on.
    void writeLoan(const QString &name, const QString &money = QString(), const QString &interest = QString())
    {
        writeNewCard({{NAME, name}, {MONEY, money}, {INTEREST, interest}});
    }
};

TEST_F(Advance, LoansAreStoredListedSelectedAndPasted)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kAdvance));
    writeLoan(QStringLiteral("佐藤"), QStringLiteral("1,500,000"), QStringLiteral("2.5"));
    writeLoan(QStringLiteral("鈴木"));
    // The amount typed with grouping is stored as a plain number and the missing one as empty;
    // both loans get the same due date, display choice 1 and the notify flag.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Name, AdvanceMoney, LoanTerm, LDayDivision, SettingNotify_Lday FROM "
                            "ADVANCE ORDER BY ID")),
        QStringList({"佐藤|1500000|2024/04/07|1|1", "鈴木||2024/04/07|1|1"}));
    // In the list a missing amount shows as 0 while a missing interest stays empty, and the
    // interest gets four decimals, so 2.5 shows as 2.5000.
    expectColumns(LIST,
        {{2, {"1,500,000", "0"}}, {3, {"2024/04/07", "2024/04/07"}}, {4, {"通知する", "通知する"}},
            {6, {"2.5000", ""}}});

    // A due date the record does not hold: no date in the list nor on the
    // card.
    execute("UPDATE ADVANCE SET LoanTerm = NULL WHERE ID = 2");
    restart();
    // With the clock on a day other than the stored date, an empty column 3 shows that the
    // record's NULL date is not replaced by today's.
    hrb::test::FixedClock later(QDate(2024, 5, 1));
    ASSERT_EQ(activate(kAdvance), 0);
    EXPECT_EQ(column(3), QStringList({"2024/04/07", ""}));
    // Record 1 is 鈴木, whose amount and interest were never set; its date control reports year,
    // month and day all as 0.
    ASSERT_EQ(agent->CommandSelect(1), 0);
    EXPECT_EQ(edit(MONEY)->text(), QString());
    EXPECT_EQ(edit(INTEREST)->text(), QString());
    auto *date = field<CHrbCalNormNotify>(LOANTERM);
    ASSERT_NE(date, nullptr);
    int div = 0, y = 0, m = 0, d = 0, notify = 0;
    date->GetChoiceData(div, y, m, d, notify);
    EXPECT_EQ(QList<int>({y, m, d}), QList<int>({0, 0, 0}));

    ASSERT_EQ(agent->CommandSelect(0), 0);
    expectShown({{NAME, "佐藤"}, {MONEY, "1,500,000"}, {INTEREST, "2.5000"}});
    // The date set on the written card, display choice 0 and no notification, must come back whole
    // in the pasted card.
    date->SetChoiceData(0, 2025, 3, 31, 0);
    ASSERT_EQ(agent->CommandWrite(), 0);
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    date->GetChoiceData(div, y, m, d, notify);
    EXPECT_EQ(QStringList({QString::number(div), QString::number(y), QString::number(m), QString::number(d),
                  QString::number(notify)}),
        QStringList({"0", "2025", "3", "31", "0"}));
    writeStoredAlike(QStringLiteral("ADVANCE"), 3, 0);
}

INSTANTIATE_TEST_SUITE_P(Advance, DateItems,
    onCard(Card {kAdvance, NAME},
        DateItemsCase {"DueDate", "佐藤", "鈴木", "ADVANCE", "LoanTerm = #2002/05/10#", "SettingNotify_Lday",
            QDate(2002, 5, 1), QDate(2002, 5, 31),
            {"1 2002-05-10 貸付期間期限日（佐藤）", "2 2002-05-10 貸付期間期限日（鈴木）"},
            QDate(2002, 5, 11), QDate(2002, 6, 30)}),
    hrb::test::byCaseName);

INSTANTIATE_TEST_SUITE_P(
    AdvanceInterest, EditTabbing, onCard(Card {kAdvance}, fourDecimalRates(INTEREST)), hrb::test::byCaseName);

// Interest takes 100 but not a value just above it, the amount refuses a negative, the telephone
// refuses 21 digits, the postal code takes 10, and the use refuses 26 wide characters, counted as
// 52 bytes.
INSTANTIATE_TEST_SUITE_P(Advance, FieldLimit,
    onCard(Card {kAdvance}, LimitCase {"Interest100", INTEREST, "100", true},
        LimitCase {"InterestAbove100", INTEREST, "100.0001", false},
        LimitCase {"NegativeAmount", MONEY, "-1", false},
        LimitCase {"TelNo21Digits", TELNO, "123456789012345678901", false},
        LimitCase {"PostNo10Digits", POSTNO, "1234567890", true},
        LimitCase {"UseOf52Bytes", USE, "あいうえおかきくけこあいうえおかきくけこあいうえおか", false}),
    hrb::test::byCaseName);

TEST_F(Advance, ShortTelephoneNumberAsksForSixDigits)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kAdvance));
    shortNumberAsksForSixDigits(TELNO, TELSEARCH);
}

TEST_F(Advance, SearchesFillTheEmptyContactFieldsAndThePerson)
{
    // The postal dictionary is copied into the test folder's data directory for the postal search
    // further down.
    ASSERT_TRUE(
        QFile::copy(hrb::test::sourcePath(QStringLiteral("platform/postal/tests/fixtures/KEN_ALL.CSV")),
            folder.filePath(QStringLiteral("data/KEN_ALL.CSV"))));
    ASSERT_NO_FATAL_FAILURE(useTelephoneDictionary(folder));
    ASSERT_NO_FATAL_FAILURE(openGenre(kAdvance));
    // The telephone search fills the empty person and address from the dictionary, and must do so
    // without any message box.
    edit(TELNO)->setText(QStringLiteral("03-3211-0001"));
    QTest::mouseClick(field<QPushButton>(TELSEARCH), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(combo(NAME)->currentText(), QStringLiteral("丸の内商事"));
    EXPECT_EQ(edit(ADDRESS)->text(), QStringLiteral("東京都千代田区丸の内１－１－１"));

    // The postal code looked up fills the empty address.
    edit(ADDRESS)->clear();
    edit(POSTNO)->setText(QStringLiteral("1000005"));
    QTest::mouseClick(field<QPushButton>(POSTSEARCH), Qt::LeftButton);
    EXPECT_TRUE(edit(ADDRESS)->text().startsWith(QStringLiteral("東京都千代田区丸の内")))
        << edit(ADDRESS)->text().toStdString();
    // After the postal search the focus stays on its button.
    EXPECT_EQ(window.focusWidget(), field<QPushButton>(POSTSEARCH));
    // The program folder is put back to empty before the next test.
    hrb::setProgramFolder(QString());
}

TEST_F(Advance, ScreenshotOfTheCard)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kAdvance));
    writeLoan(QStringLiteral("佐藤一郎"), QStringLiteral("1500000"), QStringLiteral("1.5"));
    fill({{USE, "住宅購入の頭金"}, {TELNO, "0312345678"}, {ADDRESS, "東京都千代田区千代田1-1"}});
    screenshot(QStringLiteral("advance"));
}

} // namespace

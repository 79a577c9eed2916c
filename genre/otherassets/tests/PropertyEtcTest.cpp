/*
 * Drives the other-assets genre through the shared GenreTest fixture. A card is filled and
 * written; then the PROPERTY_ETC row, the list's columns and alignment, the money edits'
 * formatting, the telephone search and clipboard pastes are checked. Stored rows run ID, name,
 * owner, purchase date, its display choice, place, phone, postcode, address, price, current value
 * and memo. List columns follow the module's field list after the row number, so column 3 is the
 * date and 8 and 9 are the amounts.
 */
#include "genre/tests/CardCases.h"

#include "platform/testing/CaseName.h"
#include "platform/ui/ClipboardFormat.h"

using namespace genretest;

namespace {

const QString kEtc = QStringLiteral("資産$/その他");

enum Ids {
    PRECIOUSNAME = 26037,
    NAME = 28042,
    PLACE = 26004,
    TEL = 26009,
    TELSEARCH = 26040,
    ADDRESS = 26019,
    PRICE = 26025,
    CURRENT = 26029,
    MEMO = 28043,
    LIST = 28048,
};

using Etc = GenreTest;

TEST_F(Etc, AssetIsWrittenListedSelectedAndPasted)
{
    ASSERT_NO_FATAL_FAILURE(openNewCardOn(kEtc));
    edit(PRECIOUSNAME)->setText(QStringLiteral("金貨"));
    combo(NAME)->setEditText(QStringLiteral("山田太郎"));
    // Each edit gets focus before its text is set, since moving focus off the price is what
    // formats it.
    edit(PRICE)->setFocus();
    edit(PRICE)->setText(QStringLiteral("1234567"));
    edit(PLACE)->setFocus();
    edit(PLACE)->setText(QStringLiteral("貴金属店"));
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    // The price is stored as typed, without grouping, while the list shows it grouped. The
    // untouched date is the new card's 2024/04/07, with display choice 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PROPERTY_ETC")),
        QStringList({"1|金貨|山田太郎|2024/04/07|1|貴金属店||||1234567||"}));
    expectColumns(LIST, {{0, {"1"}}, {3, {"2024/04/07"}}, {8, {"1,234,567"}}});
    EXPECT_EQ(listColumn(LIST, 9), QStringList({""})); // an empty amount stays empty

    // A record in era display is listed with its era.
    ASSERT_NO_FATAL_FAILURE(execute("UPDATE PROPERTY_ETC SET DayDivision = 0, PurchaseDay = #2002/08/05#"));
    // The update bypasses the card, so the active list must be reloaded before it shows
    // 平成14/08/05, the era form of 2002/08/05.
    ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0);
    EXPECT_EQ(listColumn(LIST, 3), QStringList({"平成14/08/05"}));

    ASSERT_NO_FATAL_FAILURE(reopenFirstRecord(kEtc));
    // The reopened card shows the price grouped and the current value, never set, still empty.
    expectShown({{NAME, "山田太郎"}, {PRICE, "1,234,567"}, {CURRENT, ""}});

    // Copy and paste carry the date and its display choice.
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    // An OK answer is queued for a message box before the write.
    boxes.answer(hrb::IdOk);
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(
        rows(QStringLiteral("SELECT PreciousName, PurchaseDay, DayDivision, PurchaseMoney, CurrentPrice FROM "
                            "PROPERTY_ETC ORDER BY ID")),
        QStringList({"金貨|2002/08/05|0|1234567|", "金貨|2002/08/05|0|1234567|"}));

    // The purchase date never reaches the calendar, whatever the records hold.
    expectNoCalendarItems();
}

TEST_F(Etc, TheListAlignsNumbersRightAndTheDateCentred)
{
    ASSERT_NO_FATAL_FAILURE(openNewCard(kEtc));
    ASSERT_EQ(agent->CommandWrite(), 0);
    hrb::CardGridBase *g = grid(LIST);
    ASSERT_NE(g, nullptr);
    // By the test's name, 6 aligns right and 3 centres: the row number and both amounts go right,
    // the date is centred and the memo gets 0.
    EXPECT_EQ(g->colAlignment(0), 6);
    EXPECT_EQ(g->colAlignment(3), 3);
    EXPECT_EQ(g->colAlignment(8), 6);
    EXPECT_EQ(g->colAlignment(9), 6);
    EXPECT_EQ(g->colAlignment(10), 0);
}

TEST_F(Etc, MoneyEditsGroupWhenLeftAndStayEmptyWhenEmpty)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kEtc));
    edit(PRICE)->setFocus();
    edit(PRICE)->setText(QStringLiteral("1234567"));
    edit(CURRENT)->setFocus();
    // Leaving the price groups its digits, while the current value, never typed in, stays empty
    // rather than showing 0.
    EXPECT_EQ(edit(PRICE)->text(), QStringLiteral("1,234,567"));
    EXPECT_EQ(edit(CURRENT)->text(), QString());
    edit(PRICE)->setFocus();
    // Coming back to the price shows its bare digits again for editing.
    EXPECT_EQ(edit(PRICE)->text(), QStringLiteral("1234567"));
    edit(PLACE)->setFocus();
    EXPECT_EQ(edit(CURRENT)->text(), QString());
}

// With the WriteMode the INI file leaves, only the empty fields are filled.
INSTANTIATE_TEST_SUITE_P(Etc, TelephoneSearch,
    onCard(AddressCard {kEtc, {TELSEARCH, TEL, PLACE, ADDRESS}, {}},
        TelCase {"EmptyPlaceFilled", 0, TELSEARCH, "", "０３－３２１１－０００１", "丸の内商事"},
        TelCase {"TypedPlaceKept", 0, TELSEARCH, "宝石店", "０３－３２１１－０００１", "宝石店"}),
    hrb::test::byCaseName);

// One clipboard case: the name used for the test's name, the date text put into the block, and the
// stored date and display choice joined by '|'.
struct PastedDate
{
    const char *name;
    const char *text;
    const char *expect; // the date stored, and its display choice
};
HRB_CASE_NAME(PastedDate)

class EtcPastedDate : public GenreTest, public ::testing::WithParamInterface<PastedDate>
{ };

// A pasted date comes from outside: one that cannot be read shows as none
// on the card, and the card saved as pasted holds no date.
TEST_P(EtcPastedDate, PutsOnlyReadableDatesOnTheCard)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kEtc));
    QByteArray block("gold");
    // The block's fields, separated by NUL, follow the record: name, owner, the case's date text
    // and display choice 0. The loop then leaves fields 5 to 11 empty.
    block += '\0' + QByteArray("yamada") + '\0' + QByteArray(GetParam().text) + '\0' + QByteArray("0");
    for (int i = 5; i <= 11; ++i)
        block += '\0';
    block += '\0';
    block += '\x01';
    hrb::setClipboardData(QStringLiteral("PROPERTY_ETC"), block);
    ASSERT_EQ(agent->CommandPaste(), 0);
    EXPECT_EQ(edit(PRECIOUSNAME)->text(), QStringLiteral("gold"));
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    // Only a readable date is stored; the block's display choice 0 is kept either way.
    EXPECT_EQ(rows(QStringLiteral("SELECT PurchaseDay, DayDivision FROM PROPERTY_ETC")),
        QStringList({QString::fromUtf8(GetParam().expect)}));
}

// Short gives a year alone, NotADate gives letters in date form and Empty gives nothing; each must
// leave PurchaseDay empty.
INSTANTIATE_TEST_SUITE_P(Clipboard, EtcPastedDate,
    ::testing::Values(PastedDate {"WellFormed", "2002/08/05", "2002/08/05|0"},
        PastedDate {"Short", "2002", "|0"}, PastedDate {"NotADate", "ab/cd/ef", "|0"},
        PastedDate {"Empty", "", "|0"}),
    hrb::test::byCaseName);

TEST_F(Etc, ScreenshotOfTheCard)
{
    screenshotOfWrittenCard(kEtc, QStringLiteral("otherassets"),
        {{PRECIOUSNAME, "金貨"}, {NAME, "山田太郎"}, {PLACE, "貴金属店"}, {PRICE, "250,000"}});
}

} // namespace

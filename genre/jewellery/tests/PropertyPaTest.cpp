#include "genre/tests/CardCases.h"

#include "genre/framework/engine/GenreCard.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"

#include <QAbstractButton>

using namespace genretest;

namespace {

const QString kPa = QStringLiteral("資産$/宝飾品・美術品");

enum Ids {
    CLASS = 21010,
    ARTNAME = 21000,
    AUTHOR = 21007,
    NAME = 18000,
    PRICE = 21002,
    CURRENT = 21014,
    APPRAISED = 21009,
    PLACE = 21001,
    P_TEL = 29005,
    P_TELSEARCH = 30029,
    P_ADDRESS = 29002,
    JUDGE = 21003,
    J_TEL = 29007,
    J_TELSEARCH = 30031,
    J_ADDRESS = 29003,
    MEMO = 21004,
    LIST = 21008,
};

using Pa = GenreTest;

TEST_F(Pa, PieceIsWrittenListedSelectedAndPasted)
{
    hrb::test::FixedClock clock(QDate(2024, 4, 7));
    ASSERT_NO_FATAL_FAILURE(openNewCard(kPa));
    fill({{CLASS, "絵画"}, {ARTNAME, "富士"}, {NAME, "山田花子"}});
    edit(PRICE)->setFocus();
    edit(PRICE)->setText(QStringLiteral("1234567"));
    edit(PLACE)->setFocus();
    edit(PLACE)->setText(QStringLiteral("画廊"));
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Class, ArtName, Name, DayDivision, PurchaseDay, PurchaseMoney, "
                                  "CurrentPrice, AmountAppraised, PurchasePlace FROM PROPERTY_PA")),
        QStringList({"絵画|富士|山田花子|1|2024/04/07|1234567|||画廊"}));
    expectColumns(LIST, {{5, {"2024/04/07"}}, {6, {"1,234,567"}}, {8, {"0"}}, {9, {"画廊"}}});

    // The chronology query picks the pieces bought in a period.
    EXPECT_EQ(
        rows(QStringLiteral("select ArtName from property_pa where purchaseday between #2024/04/01# and "
                            "#2024/04/30#")),
        QStringList({"富士"}));
    EXPECT_EQ(
        rows(QStringLiteral("select ArtName from property_pa where purchaseday between #2024/05/01# and "
                            "#2024/05/31#")),
        QStringList());

    restart();
    ASSERT_EQ(activate(kPa), 0);
    ASSERT_EQ(agent->CommandSelect(0), 0);
    expectShown({{NAME, "山田花子"}, {PRICE, "1,234,567"}, {APPRAISED, ""}});
    ASSERT_EQ(agent->CommandCopy(), 0);
    ASSERT_EQ(agent->CommandNew(), 0);
    ASSERT_EQ(agent->CommandPaste(), 0);
    expectShown({{PRICE, "1,234,567"}, {APPRAISED, ""}, {ARTNAME, "富士"}});

    expectNoCalendarItems();
}

TEST_F(Pa, AppraisedValueIsGroupedWhenLeft)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kPa));
    edit(APPRAISED)->setFocus();
    edit(APPRAISED)->setText(QStringLiteral("7654321"));
    edit(CURRENT)->setFocus();
    EXPECT_EQ(edit(APPRAISED)->text(), QStringLiteral("7,654,321"));
}

class PaFieldLimit : public FieldLimitTest
{ };

TEST_P(PaFieldLimit, WritesOnlyFieldsWithinTheirLimits)
{
    writeOnlyWithinLimit(kPa);
}

INSTANTIATE_TEST_SUITE_P(Card, PaFieldLimit,
    ::testing::Values(LimitCase {"Class10FullWidth", CLASS, "ああああああああああ", true},
        LimitCase {"Class11FullWidthRefused", CLASS, "あああああああああああ", false},
        LimitCase {"Place25FullWidth", PLACE, "あああああああああああああああああああああああああ", true},
        LimitCase {
            "Place26FullWidthRefused", PLACE, "ああああああああああああああああああああああああああ", false},
        LimitCase {"NegativeAppraisedRefused", APPRAISED, "-1", false}),
    kRowName);

class PaTelephoneSearch : public TelephoneSearchTest
{ };

TEST_P(PaTelephoneSearch, FillsTheCardByWriteMode)
{
    const TelCase &c = GetParam();
    useTelephoneDictionary();
    ASSERT_NO_FATAL_FAILURE(openGenre(kPa));
    const bool purchase = c.button == P_TELSEARCH;
    QLineEdit *tel = edit(purchase ? P_TEL : J_TEL);
    QLineEdit *who = edit(purchase ? PLACE : JUDGE);
    QLineEdit *address = edit(purchase ? P_ADDRESS : J_ADDRESS);
    tel->setText(QStringLiteral("０３－３２１１－０００１"));
    address->setText(QStringLiteral("旧住所"));
    who->setText(QString::fromUtf8(c.owner));
    auto *button = qobject_cast<QAbstractButton *>(hrb::controlById(card(), c.button));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tel->text(), QString::fromUtf8(c.expectTel));
    EXPECT_EQ(who->text(), QString::fromUtf8(c.expectName));
    EXPECT_EQ(address->text(),
        c.writeMode == 3 ? QStringLiteral("東京都千代田区丸の内１－１－１") : QStringLiteral("旧住所"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
    hrb::setProgramFolder(QString());
}

INSTANTIATE_TEST_SUITE_P(Card, PaTelephoneSearch,
    ::testing::Values(
        TelCase {"AppraiserOverwritten", 3, J_TELSEARCH, "鑑定所", "03-3211-0001", "丸の内商事"},
        TelCase {"PurchaseFillsOnlyEmpty", 2, P_TELSEARCH, "", "０３－３２１１－０００１", "丸の内商事"}),
    kRowName);

TEST_F(Pa, ScreenshotOfTheCard)
{
    screenshotOfWrittenCard(kPa, QStringLiteral("jewellery"),
        {{CLASS, "絵画"}, {ARTNAME, "富士山図"}, {AUTHOR, "山田一郎"}, {NAME, "山田花子"},
            {PRICE, "1,500,000"}, {PLACE, "銀座画廊"}},
        760);
}

} // namespace

/*
 * Drives the family card through its fixture. Each test fills the card's controls by ID, writes
 * through the agent, then checks the stored FAMILY rows, the age, star sign and zodiac boxes that
 * follow the birthday, the calendar items and the list. The Family helpers reach the three date
 * controls, and inUse tells whether a date control's year box takes input. write() sets the name
 * last and fails with the texts collected in boxes when the write does not return 0. Several tests
 * start from newCard(); the others type into the card the fixture opens.
 */
#include "genre/tests/GenreFixture.h"

#include "datectrl/HrbCalBirth.h"
#include "datectrl/HrbCalNormNotify.h"
#include "host/CalendarDataInfo.h"
#include "platform/ui/ClipboardFormat.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>

using namespace genretest;

namespace {

// The genre's name, passed both to OpenedGenre and to activate() when a test returns to this
// genre.
const QString kFamily = QStringLiteral("家族$/家族");
// Control IDs of the card; field<>(), edit(), combo() and memo() look the card's controls up by
// them.
enum Ids {
    NAME = 24002,
    READING = 24003,
    RELATION = 24009,
    BLOOD = 24012,
    BIRTHDAY = 30036,
    AGE = 24011,
    STAR = 24013,
    ZODIAC = 24017,
    PASSPORTNO = 24016,
    PASSPORT = 30034,
    LICENSENO = 24025,
    LICENSE = 30035,
    MEMO = 24001,
    LIST = 30037,
};

// Fixture for the family genre, opened as kFamily with LIST as its list ID; the helpers reach the
// date controls and type or write the name.
class Family : public OpenedGenre<kFamily, LIST>
{
protected:
    CHrbCalNormNotify *birthday() { return field<CHrbCalNormNotify>(BIRTHDAY); }
    CHrbCalNormNotify *passport() { return field<CHrbCalNormNotify>(PASSPORT); }
    // The licence is a year-only date control, of another class than the birthday and passport
    // controls; the tests call its SetChoiceData with three values rather than five.
    CHrbCalBirthNotify *license() { return field<CHrbCalBirthNotify>(LICENSE); }
    // A date control in use: its year box takes input.
    static bool inUse(QWidget *control)
    {
        // 32701 is the year box, as typeBirthday's 32701 + i steps through year, month and day; a
        // null control counts as not in use.
        QWidget *year = control ? hrb::controlById(control, 32701) : nullptr;
        return year && year->isEnabled();
    }

    // Types the birthday into its year, month and day boxes, key by key.
    void typeBirthday(const QString &year, const QString &month, const QString &day)
    {
        // Boxes 32701, 32702 and 32703 take year, month and day. selectAll before the key clicks
        // replaces what a box holds, so a test can retype a whole birthday over the previous one.
        const QString parts[] = {year, month, day};
        for (int i = 0; i < 3; ++i) {
            auto *box = qobject_cast<QLineEdit *>(hrb::controlById(birthday(), 32701 + i));
            ASSERT_NE(box, nullptr);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, parts[i]);
        }
    }

    void write(const QString &name)
    {
        // The name goes in just before the write; on failure the assertion's message joins the
        // texts collected in boxes with "/", so a refused write shows why.
        edit(NAME)->setText(name);
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    }

    void convert(const QString &typed, const QString &result)
    {
        // The typed kana and its converted text go to the fixture's input-method helper, and the
        // reading box follows that kana.
        typeThroughInputMethod(edit(NAME), typed, result);
    }
};

// Typing the birthday works out the age, star sign and zodiac animal; the
// licence expires on the birthday of the year on the card.
TEST_F(Family, BirthdayTypedGivesAgeSignAndZodiacAndTheLicenceDate)
{
    newCard();
    // A new card has only the birthday in use; the passport and licence controls stay off until
    // their numbers are filled.
    EXPECT_FALSE(inUse(passport()));
    EXPECT_FALSE(inUse(license()));
    EXPECT_TRUE(inUse(birthday()));
    typeBirthday(QStringLiteral("2000"), QStringLiteral("1"), QStringLiteral("15"));
    // 2000/01/15 lies in 山羊座's 12/22..1/19 span and gives 辰 as the zodiac animal.
    expectShown({{AGE, "24"}, {STAR, "山羊座"}, {ZODIAC, "辰"}});
    edit(LICENSENO)->setText(QStringLiteral("123456789012"));
    // The licence year 2027, together with the birthday's month and day, gives the stored
    // DriverYear 2027/01/15.
    license()->SetChoiceData(1, 2027, 1);
    combo(RELATION)->setEditText(QStringLiteral("長"));
    write(QStringLiteral("山田太郎"));
    // Blood reads 不明 although none was set. PassSettingNotify is 0 with no passport number, and
    // DriverSettingNotify is 1 with a licence number.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Name, FamilyRelationship, Bloood, Birthday, Age, Constellation, "
                            "TwelveZodiac, PassportNo, PassSettingNotify, DriverYear, DriverSettingNotify "
                            "FROM FAMILY")),
        QStringList({"山田太郎|長|不明|2000/01/15|24|山羊座|辰||0|2027/01/15|1"}));
    // The other genres list the member.
    ASSERT_EQ(activate(kHealth), 0);
    // The health genre's combo 28024 lists the member just written as its first item.
    ASSERT_NE(combo(28024), nullptr);
    EXPECT_EQ(combo(28024)->itemText(0), QStringLiteral("山田太郎"));
}

TEST_F(Family, ZodiacOfTheBirthYear)
{
    // Years 12 apart share an animal: 1995 and 2007 give 亥, 1996 and 2008 give 子. The day stays
    // 3/2, so the star sign is 魚座 every time.
    const struct
    {
        int year;
        const char *zodiac;
    } cases[] = {{1995, "亥"}, {1996, "子"}, {2000, "辰"}, {2007, "亥"}, {2008, "子"}};
    for (const auto &c : cases) {
        typeBirthday(QString::number(c.year), QStringLiteral("3"), QStringLiteral("2"));
        EXPECT_EQ(combo(ZODIAC)->currentText(), QString::fromUtf8(c.zodiac)) << c.year;
        EXPECT_EQ(combo(STAR)->currentText(), QStringLiteral("魚座"));
    }
}

TEST_F(Family, AgeBoxIsNormalisedWhenLeft)
{
    const struct
    {
        const char *typed;
        const char *shown;
    } cases[] = {{"1,234", "1234"}, {"", "0"}, {"0", "0"},
        // A decimal stays as typed, for the check to refuse.
        {"12.9", "12.9"}, {"1,234.5", "1,234.5"}};
    // For each case the age box takes focus and its text, then focus moves to the memo so the age
    // box's leave handling runs. processEvents delivers the queued focus events before the check.
    // Whole numbers lose their grouping and an empty box becomes 0.
    for (const auto &c : cases) {
        edit(AGE)->setFocus();
        edit(AGE)->setText(QString::fromUtf8(c.typed));
        memo(MEMO)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(edit(AGE)->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

// A 29 February birthday recurs on 28 February in common years; the licence
// expires on the 28th; the passport and licence count only with a number.
TEST_F(Family, LeapBirthdayAndExpiriesInTheCalendarAndList)
{
    // 花子's birthday is 29 February 2000 and her licence year is 2024. Although 2024 has a 29
    // February, her licence date is stored as 2024/02/28, while her 2024 birthday item stays on
    // the 29th.
    newCard();
    birthday()->SetChoiceData(1, 2000, 2, 29, 1);
    edit(LICENSENO)->setText(QStringLiteral("L1"));
    license()->SetChoiceData(1, 2024, 1);
    write(QStringLiteral("花子"));
    // A second card for 次郎, with a passport number and date but no licence.
    ASSERT_EQ(agent->CommandNew(), 0);
    edit(PASSPORTNO)->setText(QStringLiteral("TK1234567"));
    passport()->SetChoiceData(1, 2024, 3, 10, 1);
    write(QStringLiteral("次郎"));
    // Direct SQL gives 次郎 a NULL age and a 1990/03/05 birthday, so the list and card must cope
    // with an empty age.
    execute("UPDATE FAMILY SET Age = NULL, Birthday = #1990/03/05# WHERE Name = '次郎'");
    // A member without a birthday has no birthday items.
    execute("INSERT INTO FAMILY (Name, PassSettingNotify, PassportLimit) VALUES ('三郎', 1, #2024/03/01#)");
    execute("INSERT INTO FAMILY_SORT (SortIndex) VALUES (3)");
    EXPECT_EQ(
        rows(QStringLiteral("SELECT DriverYear FROM FAMILY WHERE ID = 1")), QStringList({"2024/02/28"}));
    // From February 2023 to March 2024. 花子's birthday moves to the 28th in the common year 2023.
    // 三郎 gets no items at all: he has no birthday, and his passport dated 2024/03/01 has no
    // number.
    EXPECT_EQ(items(QDate(2023, 2, 1), QDate(2024, 3, 31)),
        QStringList({"1 2023-02-28 誕生日（花子）", "1 2024-02-29 誕生日（花子）",
            "2 2023-03-05 誕生日（次郎）", "2 2024-03-05 誕生日（次郎）",
            "2 2024-03-10 パスポート更新（次郎）", "1 2024-02-28 運転免許更新（花子）"}));
    // With March 2024 alone, only 次郎's birthday and passport items remain.
    EXPECT_EQ(items(QDate(2024, 3, 1), QDate(2024, 3, 31), 1),
        QStringList({"2 2024-03-05 誕生日（次郎）", "2 2024-03-10 パスポート更新（次郎）"}));

    // After a restart the list is read back from the file. Columns 15 to 20 hold the passport
    // number, date and notify text, then the licence number, date and notify text. Column 7 is the
    // age, shown as 0 for 次郎's NULL.
    restart();
    ASSERT_EQ(activate(kFamily), 0);
    const QStringList hanako = listed(1), jiro = listed(2);
    EXPECT_EQ(hanako.mid(15, 6), QStringList({"", "", "", "L1", "2024/02/28", "通知する"}));
    EXPECT_EQ(jiro.value(7), QStringLiteral("0"));
    EXPECT_EQ(jiro.mid(15, 6), QStringList({"TK1234567", "2024/03/10", "通知する", "", "", ""}));

    // Selected without a passport number, the passport control is off and
    // not to be notified; an empty age shows 0.
    ASSERT_EQ(agent->CommandSelect(0), 0);
    // Row 0 is 花子, who has a licence number and no passport number.
    EXPECT_FALSE(inUse(passport()));
    EXPECT_TRUE(inUse(license()));
    ASSERT_EQ(agent->CommandSelect(1), 0);
    EXPECT_EQ(edit(AGE)->text(), QStringLiteral("0"));
    EXPECT_TRUE(inUse(passport()));
    // Clearing the number turns the passport control off at once, before any write.
    edit(PASSPORTNO)->clear();
    EXPECT_FALSE(inUse(passport()));
}

// 令和 0 in the licence's year-only date was saved as 2018 without a word.
TEST_F(Family, LicenceEraYearOutsideOneToNinetyNineIsRefused)
{
    newCard();
    edit(NAME)->setText(QStringLiteral("山田太郎"));
    edit(LICENSENO)->setText(QStringLiteral("123456789012"));
    // The licence control's era combo 32700 and year box 32701.
    auto *era = qobject_cast<QComboBox *>(hrb::controlById(license(), 32700));
    auto *year = qobject_cast<QLineEdit *>(hrb::controlById(license(), 32701));
    ASSERT_TRUE(era && year);
    auto typeYear = [year](const char *typed) {
        year->setFocus();
        year->selectAll();
        QTest::keyClicks(year, QString::fromLatin1(typed));
    };
    // Each refused write must show exactly the one date-error text and leave count() at 0, so
    // nothing is saved.
    auto writeRefused = [this](const char *row) {
        SCOPED_TRACE(row);
        boxes.clear();
        agent->CommandWrite();
        EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("日付の入力に誤りがあります。")}));
        EXPECT_EQ(count(), 0);
    };

    // A date the card shows in an era still takes four digits.
    license()->SetChoiceData(0, 2024, 1);
    typeYear("100");
    writeRefused("令和 100");
    license()->SetChoiceData(0, 2002, 1);
    typeYear("0");
    writeRefused("平成 0");
    license()->SetChoiceData(0, 1900, 1);
    ASSERT_EQ(era->currentText(), QStringLiteral("明治"));
    typeYear("0");
    writeRefused("明治 0");
    // As the user does it: 令和 picked in the list, then 0 typed.
    license()->SetChoiceData(1, 2024, 1);
    // Starting from the 2024 date set with first value 1, one Down key in the era combo lands on
    // 令和.
    era->setFocus();
    QTest::keyClick(era, Qt::Key_Down);
    ASSERT_EQ(era->currentText(), QStringLiteral("令和"));
    typeYear("0");
    writeRefused("令和 0");

    // 令和 1 is accepted and stored in 2019, the era's first year.
    typeYear("1");
    boxes.clear();
    agent->CommandWrite();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
    const QStringList stored = rows(QStringLiteral("SELECT DriverYear FROM FAMILY"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first().startsWith(QStringLiteral("2019/"))) << stored.first().toStdString();
}

TEST_F(Family, CopyAndPasteKeepTheRelationshipAsTyped)
{
    newCard();
    fill({{RELATION, "長"}, {PASSPORTNO, "P1"}, {AGE, "30"}});
    write(QStringLiteral("一郎"));
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    EXPECT_EQ(combo(RELATION)->currentText(), QStringLiteral("長"));
    // The copy keeps 長 as typed and keeps the passport number, so the passport control stays in
    // use.
    EXPECT_TRUE(inUse(passport()));
    ASSERT_EQ(agent->CommandWrite(), 0);
    const QStringList stored = rows(QStringLiteral("SELECT * FROM FAMILY ORDER BY ID"));
    ASSERT_EQ(stored.size(), 2);
    // mid(1) drops the first character of each joined row, the one-digit ID, so both rows must
    // match in every other column.
    EXPECT_EQ(stored[1].mid(1), stored[0].mid(1));
}

// The reading follows the kana typed before each conversion, in hiragana,
// at most 50 bytes; emptying the name empties it.
TEST_F(Family, ReadingComesFromTheInputMethod)
{
    // Hiragana and katakana both end up as hiragana in the reading, and each conversion appends to
    // it.
    convert(QStringLiteral("やまだ"), QStringLiteral("山田"));
    convert(QStringLiteral("タロウ"), QStringLiteral("太郎"));
    EXPECT_EQ(edit(NAME)->text(), QStringLiteral("山田太郎"));
    EXPECT_EQ(edit(READING)->text(), QStringLiteral("やまだたろう"));
    // Twenty half-width katakana are typed. The reading ends at 25 kana: the six of やまだたろう and 19
    // new ones. The 50-byte limit therefore counts two bytes per kana.
    convert(QStringLiteral("ｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵ"), QStringLiteral("愛"));
    EXPECT_EQ(edit(READING)->text(), QStringLiteral("やまだたろうあいうえおあいうえおあいうえおあいうえ"));
    // Emptying the name empties the reading with it.
    edit(NAME)->clear();
    EXPECT_EQ(edit(READING)->text(), QString());
}

TEST_F(Family, ScreenshotOfTheCard)
{
    newCard();
    typeBirthday(QStringLiteral("1985"), QStringLiteral("7"), QStringLiteral("23"));
    combo(RELATION)->setEditText(QStringLiteral("妻"));
    edit(PASSPORTNO)->setText(QStringLiteral("TK1234567"));
    write(QStringLiteral("山田花子"));
    // The reading is set after the write, so it is on screen but not in the written row.
    edit(READING)->setText(QStringLiteral("やまだはなこ"));
    screenshotsOfCardAndList(QStringLiteral("family"));
}

} // namespace

/*
 * Drives the date controls with real key, mouse and focus events on the fixture's card. The plain
 * CHrbCalNorm has an era list and year, month and day edits. CHrbCalNormCal checks the date when
 * an edit is left and never reports typing. CHrbCalNormNotify adds a notify check box.
 * Expectations read the widget texts, GetChoiceData, the recorded boxes and the commands counted
 * by message name, with today fixed by the fixture.
 */
#include "ControlFixture.h"

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormCal.h"
#include "datectrl/HrbCalNormNotify.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/InputMode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// This is the box shown when a date fits no era or an era switch is refused.
const QString kInputError = QStringLiteral("日付の入力に誤りがあります。(入力不正)");

class PlainControl : public ShownControl<CHrbCalNorm>
{
protected:
    void SetUp() override
    {
        ShownControl::SetUp();
        hrb::setControlId(control, 1001);
        control->move(10, 10);
    }
    void get(int &eraFlag, int &year, int &month, int &day)
    {
        control->GetChoiceData(eraFlag, year, month, day);
    }
    // Types text over a field, then picks the next entry of the era list.
    void retypeThenPickNextEra(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        // Ctrl+A selects the old text so the typed text replaces it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        // The field is already retyped when the era list gets the key, so the conversion sees the
        // new value.
        control->eraList()->setFocus();
        QTest::keyClick(control->eraList(), Qt::Key_Down);
    }
};

TEST_F(PlainControl, NewControlListsErasAndShowsToday)
{
    QStringList eras;
    for (int i = 0; i < control->eraList()->count(); ++i)
        eras.append(control->eraList()->itemText(i));
    EXPECT_EQ(eras,
        QStringList({QStringLiteral("西暦"), QStringLiteral("令和"), QStringLiteral("平成"),
            QStringLiteral("昭和"), QStringLiteral("大正"), QStringLiteral("明治")}));
    // Entry 0 is the western row, so today shows in western digits with the month and day
    // zero-padded.
    EXPECT_EQ(control->eraList()->currentIndex(), 0);
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("2024"));
    EXPECT_EQ(control->monthEdit()->text(), QStringLiteral("03"));
    EXPECT_EQ(control->dayEdit()->text(), QStringLiteral("15"));
    int e, y, m, d;
    get(e, y, m, d);
    // Flag 1 means western, which matches the list entry.
    EXPECT_EQ(QList<int>({e, y, m, d}), QList<int>({1, 2024, 3, 15}));
    EXPECT_EQ(hrb::controlById(control, 32701), control->yearEdit());
    control->yearEdit()->setFocus();
    // The date edits switch the input method off.
    EXPECT_EQ(hrb::inputMode(control->yearEdit()), hrb::InputMode::None);
    // Taking the focus selects the whole text, so typing replaces it.
    EXPECT_TRUE(control->yearEdit()->hasSelectedText());
}

TEST_F(PlainControl, SetChoiceDataShowsTheEraOfTheYear)
{
    struct Row
    {
        int eraFlag, year;
        const char16_t *era;
        const char *yearText;
    };
    // Each row gives the era flag, the western year, and the era and year text the control should
    // show for it.
    const Row rows[] = {{0, 2002, u"平成", "14"}, {0, 2019, u"令和", "1"}, {0, 2018, u"平成", "30"},
        {0, 1989, u"平成", "1"}, {0, 1960, u"昭和", "35"}, {1, 1989, u"西暦", "1989"}};
    for (const Row &r : rows) {
        control->SetChoiceData(r.eraFlag, r.year, 8, 5);
        EXPECT_EQ(control->eraList()->currentText(), QString::fromUtf16(r.era)) << r.year;
        EXPECT_EQ(control->yearEdit()->text(), QString::fromLatin1(r.yearText)) << r.year;
        // SetChoiceData shows the month without padding, unlike the today text.
        EXPECT_EQ(control->monthEdit()->text(), QStringLiteral("8"));
        int e, y, m, d;
        get(e, y, m, d);
        // Reading back gives the same western year and flag, whatever era is shown.
        EXPECT_EQ(QList<int>({e, y, m, d}), QList<int>({r.eraFlag, r.year, 8, 5})) << r.year;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(PlainControl, EraSwitchByKeyboard)
{
    int e, y, m, d;
    // The day decides the era, whatever entry is picked: 1989/1/7 was the
    // last day of 昭和, the next one the first of 平成.
    control->SetChoiceData(1, 1989, 1, 7);
    control->eraList()->setFocus();
    // Down moves to the 令和 entry, but 1989/1/7 belongs to 昭和, so the control shows 昭和64.
    QTest::keyClick(control->eraList(), Qt::Key_Down); // 令和
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("昭和"));
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("64"));
    control->SetChoiceData(1, 1989, 1, 7);
    // Changing only the day to 8 moves the same year into 平成1.
    retypeThenPickNextEra(control->dayEdit(), QStringLiteral("8"));
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("平成"));
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("1"));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Era to era keeps the number: 平成14 -> 昭和14.
    control->SetChoiceData(0, 2002, 8, 5);
    // The era list still has the focus from above.
    QTest::keyClick(control->eraList(), Qt::Key_Down);
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("昭和"));
    get(e, y, m, d);
    // Switching from era to era keeps the number: 1926 + 14 - 1 = 1939.
    EXPECT_EQ(QList<int>({e, y}), QList<int>({0, 1939}));

    // 昭和16 (1941) is no 大正 year: refused, back to 昭和.
    control->SetChoiceData(0, 1941, 8, 5);
    // 大正16 would be 1927, past 大正's end year 1926, so the box appears and 昭和16 stays.
    QTest::keyClick(control->eraList(), Qt::Key_Down);
    EXPECT_EQ(boxes.texts(), QStringList({kInputError}));
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("昭和"));
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("16"));

    // Back to western.
    QTest::keyClick(control->eraList(), Qt::Key_Home);
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("1941"));
    get(e, y, m, d);
    EXPECT_EQ(QList<int>({e, y}), QList<int>({1, 1941}));
}

// A row without a name is left out of the list; list positions used to be
// taken as row numbers, so every later era converted with the wrong row.
TEST_F(ControlFixture, UnnamedEraRowShiftsNoConversion)
{
    // The 令和 row has an empty name.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/era.dat"),
        QStringLiteral("-1,-1,西暦,1\r\n2019,-1,,0\r\n1989,2018,平成,0\r\n"
                       "1926,1988,昭和,0\r\n")
            .toUtf8()));
    CHrbCalNorm control;
    control.Create(&card);
    // The unnamed row is left out, so the list holds 西暦, 平成 and 昭和.
    EXPECT_EQ(control.eraList()->count(), 3);
    control.SetChoiceData(0, 2002, 8, 5);
    EXPECT_EQ(control.eraList()->currentText(), QStringLiteral("平成"));
    EXPECT_EQ(control.yearEdit()->text(), QStringLiteral("14"));
    int e, y, m, d;
    control.GetChoiceData(e, y, m, d);
    EXPECT_EQ(QList<int>({e, y}), QList<int>({0, 2002}));
    control.eraList()->setFocus();
    // Down from 平成 lands on 昭和, and 昭和's row converts the number 14.
    QTest::keyClick(control.eraList(), Qt::Key_Down); // 昭和14
    control.GetChoiceData(e, y, m, d);
    EXPECT_EQ(QList<int>({e, y}), QList<int>({0, 1939}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A zero date used to leave the previous record's year in the edit, and
// GetChoiceData returned it.
TEST_F(PlainControl, ZeroDateLeavesNothingOfThePreviousDate)
{
    control->SetChoiceData(0, 2002, 8, 5);
    // A zero date in western notation clears every edit instead of keeping the last year.
    control->SetChoiceData(1, 0, 0, 0);
    EXPECT_EQ(control->eraList()->currentIndex(), 0);
    EXPECT_TRUE(control->yearEdit()->text().isEmpty());
    EXPECT_TRUE(control->monthEdit()->text().isEmpty());
    EXPECT_TRUE(control->dayEdit()->text().isEmpty());
    int e, y, m, d;
    get(e, y, m, d);
    EXPECT_EQ(QList<int>({e, y, m, d}), QList<int>({1, 0, 0, 0}));
}

// A date in no era used to leave the previous date's year in the edit, and
// GetChoiceData returned that year with the new month and day.
TEST_F(PlainControl, DateBeforeEveryEraIsShownWestern)
{
    control->SetChoiceData(0, 2002, 8, 5);
    // 1800 precedes every era, so the box appears and the year falls back to western digits.
    control->SetChoiceData(0, 1800, 1, 2);
    EXPECT_EQ(boxes.texts(), QStringList({kInputError}));
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("西暦"));
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("1800"));
    int e, y, m, d;
    get(e, y, m, d);
    EXPECT_EQ(QList<int>({e, y, m, d}), QList<int>({1, 1800, 1, 2}));
}

// Years below 100 used to add up start years (14 showed as 平成16).
TEST_F(PlainControl, YearBelow100IsInNoEra)
{
    // 14 is below 100 and in no era, so the box appears and the western entry stays selected.
    control->SetChoiceData(0, 14, 1, 1);
    EXPECT_EQ(boxes.texts(), QStringList({kInputError}));
    EXPECT_EQ(control->eraList()->currentIndex(), 0);
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("14"));

    boxes.clear();
    control->SetChoiceData(1, 2002, 1, 1);
    // Picking an era for a western 14 is refused in the same way.
    retypeThenPickNextEra(control->yearEdit(), QStringLiteral("14"));
    EXPECT_EQ(boxes.texts(), QStringList({kInputError}));
    EXPECT_EQ(control->eraList()->currentIndex(), 0);
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("14"));
}

// "2002x" used to pass one check as 2002 and be read back as 0 by another.
TEST_F(PlainControl, DateFieldsTakeAsciiDigitsOnly)
{
    control->yearEdit()->setFocus();
    control->yearEdit()->clear();
    // The x is dropped as it is typed.
    QTest::keyClicks(control->yearEdit(), QStringLiteral("20x0"));
    QKeyEvent fullWidth(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("２"));
    // A full-width digit is also refused, so only the ASCII digits reach the edit.
    QApplication::sendEvent(control->yearEdit(), &fullWidth);
    QTest::keyClicks(control->yearEdit(), QStringLiteral("2"));
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("2002"));
    int e, y, m, d;
    get(e, y, m, d);
    EXPECT_EQ(y, 2002);
}

TEST_F(PlainControl, TypingReportsEachChange)
{
    control->monthEdit()->setFocus();
    QTest::keyClicks(control->monthEdit(), QStringLiteral("12"));
    // Each key press is one change, and both report an lParam of 0.
    EXPECT_EQ(count("HRB2_DATE_CHANGE"), 2);
    EXPECT_EQ(params("HRB2_DATE_CHANGE"), QList<hrb::LParam>({0, 0}));
    int e, y, m, d;
    get(e, y, m, d);
    EXPECT_EQ(m, 12);
}

TEST_F(PlainControl, KeysStayInsideTheControlUnlessANextControlIsSet)
{
    control->yearEdit()->setFocus();
    // Tab and Return move through the edits in order.
    QTest::keyClick(control->yearEdit(), Qt::Key_Tab);
    EXPECT_TRUE(control->monthEdit()->hasFocus());
    QTest::keyClick(control->monthEdit(), Qt::Key_Return);
    EXPECT_TRUE(control->dayEdit()->hasFocus());
    QTest::keyClick(control->dayEdit(), Qt::Key_Tab);
    // With no next control set, Tab on the last edit keeps the focus there.
    EXPECT_TRUE(control->dayEdit()->hasFocus());
    QTest::keyClick(control->dayEdit(), Qt::Key_Escape);
    // Escape does not close or hide the control.
    EXPECT_TRUE(control->isVisible());

    // Once a next control is given, Return on the day leaves the control.
    control->SetParentCtrl(nullptr, next);
    QTest::keyClick(control->dayEdit(), Qt::Key_Return);
    EXPECT_TRUE(next->hasFocus());
    control->SetFocusCalCtrl(true);
    // Back-tab from the era list stays put, because no previous control was given.
    QTest::keyClick(control->eraList(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(control->eraList()->hasFocus());
}

TEST_F(PlainControl, UseControlAndBackground)
{
    // Disabling every child also gives the control a fixed background color.
    control->UseControl(false);
    EXPECT_FALSE(control->eraList()->isEnabled());
    EXPECT_FALSE(control->dayEdit()->isEnabled());
    EXPECT_TRUE(control->hasBackground());
    EXPECT_EQ(control->palette().color(QPalette::Window), QColor(255, 252, 223));
    // cancelBkColor removes that background.
    control->cancelBkColor(0);
    EXPECT_FALSE(control->hasBackground());
}

// ---- calendar-window control

using CalendarControl = ShownControl<CHrbCalNormCal>;

// This is the calendar variant's box, without the suffix the plain control adds.
const QString kDateError = QStringLiteral("日付の入力に誤りがあります。");

TEST_F(CalendarControl, LeavingAnEditWithAnImpossibleDateKeepsTheFocus)
{
    // 2002/2/30 is shown as it is, with no check yet.
    control->SetChoiceData(1, 2002, 2, 30);
    control->dayEdit()->setFocus();
    // Tab is checked first, and the focus stays in the day edit.
    QTest::keyClick(control->dayEdit(), Qt::Key_Tab); // gated: checked, stays
    EXPECT_EQ(boxes.texts(), QStringList({kDateError}));
    EXPECT_TRUE(control->dayEdit()->hasFocus());

    boxes.clear();
    // Leaving by a focus change shows the box once and pulls the focus back.
    next->setFocus(); // leaving by focus change: one box only, focus back
    EXPECT_EQ(boxes.texts(), QStringList({kDateError}));
    EXPECT_TRUE(control->dayEdit()->hasFocus());
    // A refused date is not reported as a change.
    EXPECT_EQ(count("HRB2_DATE_CHANGE"), 0);
}

TEST_F(CalendarControl, CheckDateFocusesTheFieldFoundWrong)
{
    // Month 13 and day 32 are both wrong.
    control->SetChoiceData(1, 2002, 13, 32);
    next->setFocus();
    boxes.clear();
    // CheckDate(true) shows the box and puts the focus on the day edit.
    EXPECT_FALSE(control->CheckDate(true));
    EXPECT_TRUE(control->dayEdit()->hasFocus());
    // ChkDate gives the same verdict.
    EXPECT_FALSE(control->ChkDate());

    control->SetChoiceData(0, 2004, 2, 29);
    EXPECT_TRUE(control->CheckDate(true));
    EXPECT_TRUE(control->ChkDate());
    control->monthEdit()->clear();
    // An empty month fails ChkDate, even though the rest is a valid leap day.
    EXPECT_FALSE(control->ChkDate());
}

TEST_F(CalendarControl, TypingIsNeverReported)
{
    control->monthEdit()->setFocus();
    QTest::keyClicks(control->monthEdit(), QStringLiteral("4"));
    // Even a valid keystroke sends no change from this variant.
    EXPECT_EQ(count("HRB2_DATE_CHANGE"), 0);
}

// ---- notify control

using NotifyControl = ShownControl<CHrbCalNormNotify>;

TEST_F(NotifyControl, ValueAndClicks)
{
    // The fifth value is the notify flag, and it sets the check box.
    control->SetChoiceData(1, 2002, 8, 16, 1);
    EXPECT_TRUE(control->notifyCheck()->isChecked());
    int e, y, m, d, n;
    control->GetChoiceData(e, y, m, d, n);
    EXPECT_EQ(QList<int>({e, y, m, d, n}), QList<int>({1, 2002, 8, 16, 1}));
    commands.clear();
    QTest::mouseClick(control->notifyCheck(), Qt::LeftButton);
    control->GetChoiceData(e, y, m, d, n);
    EXPECT_EQ(n, 0);
    QTest::mouseClick(control->notifyCheck(), Qt::LeftButton);
    control->GetChoiceData(e, y, m, d, n);
    EXPECT_EQ(n, 1);
    // Each click toggles the flag and sends one change.
    EXPECT_EQ(count("HRB2_DATE_CHANGE"), 2);
}

TEST_F(NotifyControl, TabRunsThroughTheCheckBoxToTheNextControl)
{
    control->dayEdit()->setFocus();
    QTest::keyClick(control->dayEdit(), Qt::Key_Tab);
    // Tab from the day edit goes to the check box, the last field.
    EXPECT_TRUE(control->notifyCheck()->hasFocus());
    QTest::keyClick(control->notifyCheck(), Qt::Key_Tab);
    // Without a next control, Tab stays on the check box.
    EXPECT_TRUE(control->notifyCheck()->hasFocus());
    control->SetParentCtrl(nullptr, next);
    QTest::keyClick(control->notifyCheck(), Qt::Key_Tab);
    // With a next control set, Tab leaves from the check box.
    EXPECT_TRUE(next->hasFocus());
    control->UseControl(false);
    // UseControl(false) disables the check box together with the edits.
    EXPECT_FALSE(control->notifyCheck()->isEnabled());
}

} // namespace

// What the card's input checks read: the date shown, in either notation.
TEST_F(PlainControl, CardDateForTheInputChecks)
{
    // The plain control also serves as the card's date source.
    const auto *source = qobject_cast<CHrbCardDateSource *>(control);
    ASSERT_NE(source, nullptr);

    control->SetChoiceData(0, 2002, 8, 5); // 平成14
    // The date in era notation comes back as the western day.
    CHrbCardDateSource::Value value = source->cardDate();
    EXPECT_EQ(value.state, CHrbCardDateSource::State::Date);
    EXPECT_EQ(value.date, QDate(2002, 8, 5));

    control->dayEdit()->setText(QStringLiteral("31"));
    control->monthEdit()->setText(QStringLiteral("2"));
    // February 31 is no day, so the state is Invalid, not NoDate.
    EXPECT_EQ(source->cardDate().state, CHrbCardDateSource::State::Invalid);

    control->yearEdit()->clear();
    control->monthEdit()->clear();
    control->dayEdit()->clear();
    // Only when all three edits are empty is the state NoDate.
    EXPECT_EQ(source->cardDate().state, CHrbCardDateSource::State::NoDate);
}

// 2019/4/30 was shown as 令和1, and 令和1/4/30 typed was taken as that day.
TEST_F(PlainControl, TheLastDayOfHeiseiIsNoReiwaDay)
{
    const auto *source = qobject_cast<CHrbCardDateSource *>(control);
    control->SetChoiceData(0, 2019, 4, 30);
    // 2019/4/30 falls before 令和's first day, so it shows as 平成31.
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("平成"));
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("31"));
    EXPECT_EQ(source->cardDate().date, QDate(2019, 4, 30));

    control->eraList()->setFocus();
    // Up moves to 令和 and keeps 31 in the year edit.
    QTest::keyClick(control->eraList(), Qt::Key_Up); // 令和31, the number kept
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("令和"));
    control->yearEdit()->setFocus();
    // Taking the focus selects 31, so typing 1 replaces it.
    QTest::keyClicks(control->yearEdit(), QStringLiteral("1"));
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("1"));
    // 令和1/4/30 falls before 令和 begins, so it is no date.
    EXPECT_EQ(source->cardDate().state, CHrbCardDateSource::State::Invalid);
    control->monthEdit()->setFocus();
    QTest::keyClicks(control->monthEdit(), QStringLiteral("5"));
    control->dayEdit()->setFocus();
    QTest::keyClicks(control->dayEdit(), QStringLiteral("1"));
    EXPECT_EQ(source->cardDate().state, CHrbCardDateSource::State::Date);
    // With the month and day retyped, 令和1/5/1 is 令和's first day.
    EXPECT_EQ(source->cardDate().date, QDate(2019, 5, 1));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

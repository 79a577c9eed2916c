/*
 * Tests the recurring side of the date controls: the text CHrbStrEdit::CnvRegStr builds from a
 * recurrence, the CHrbRegSetDlg settings dialog, and the CHrbCalReg controls that show either a
 * date or a recurrence. A recurrence is a kind with a month and day. In these cases, 1 means every
 * month, -1 every year, and a larger number every that many months. The controls keep the month
 * and day in a base DateTime. They open the dialog modally from the settings button or a double
 * click on the text, so those tests script it through whenModal before clicking.
 */
#include "ControlFixture.h"

#include "datectrl/HrbCalRegNotify.h"
#include "datectrl/HrbRegSetDlg.h"
#include "datectrl/HrbStrEdit.h"
#include "platform/testing/CaseName.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The plain wrong-date box text, without a bracketed reason, shared by the dialog tests that
// expect it.
const QString kWrongDate = QStringLiteral("日付の入力に誤りがあります。");

TEST(RecurrenceText, InWords)
{
    struct Row
    {
        int kind, month, day;
        const char16_t *text;
    };
    // Kind -2 yields 毎月1日 whatever month and day are passed, and kind 0 leaves the text untouched.
    const Row rows[] = {{1, 0, 10, u"毎月10日"}, {-1, 4, 10, u"毎年4月10日"}, {6, 0, 1, u"6ヶ月に1回の1日"},
        {3, 0, 25, u"3ヶ月に1回の25日"}, {-2, 7, 7, u"毎月1日"}, {0, 4, 10, u"前のまま"}};
    for (const Row &r : rows) {
        // Prefilled so that the kind-0 row can show the call keeps whatever text already held.
        QString text = QStringLiteral("前のまま");
        CHrbStrEdit::CnvRegStr(r.kind, r.month, r.day, text);
        // Streaming the kind identifies the failing row, since several rows share a month or day.
        EXPECT_EQ(text, QString::fromUtf16(r.text)) << r.kind;
    }
}

// ---- the settings dialog

struct DialogCase
{
    const char *name;
    int kind, month, day; // preset
    // The control id that must hold the focus after OK is refused. For refused rows, the out
    // values are never read.
    int refusedId; // 0: accepted
    int outKind, outMonth, outDay;
};
HRB_CASE_FIXTURE(SettingsDialog, ControlFixture, DialogCase)

TEST_P(SettingsDialog, OkChecksTheRecurrence)
{
    const DialogCase &c = GetParam();
    CHrbRegSetDlg dialog;
    dialog.SetChoiceData(c.kind, c.month, c.day);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // OK runs the check on the preset without any user edit, so each row tests the check alone.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    // Refused rows end here: one box, the dialog still open, and focus on the field to correct.
    if (c.refusedId != 0) {
        EXPECT_EQ(boxes.texts(), QStringList({kWrongDate}));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(hrb::controlId(QApplication::focusWidget()), c.refusedId);
        return;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    int kind, month, day;
    dialog.GetChoiceData(kind, month, day);
    EXPECT_EQ(QList<int>({kind, month, day}), QList<int>({c.outKind, c.outMonth, c.outDay}));
}

// Day 31 passes for every month, as does December 31 yearly. A yearly February 29 or April 31 is
// refused, and so is day 0 every month.
INSTANTIATE_TEST_SUITE_P(, SettingsDialog,
    ::testing::Values(DialogCase {"EveryThreeMonthsOn25", 3, 0, 25, 0, 3, 0, 25},
        DialogCase {"EveryMonthOn31", 1, 0, 31, 0, 1, 0, 31},
        DialogCase {"YearlyFebruary28", -1, 2, 28, 0, -1, 2, 28},
        DialogCase {"YearlyFebruary29Refused", -1, 2, 29, 32714, 0, 0, 0},
        DialogCase {"YearlyApril31Refused", -1, 4, 31, 32714, 0, 0, 0},
        DialogCase {"YearlyDecember31", -1, 12, 31, 0, -1, 12, 31},
        DialogCase {"EveryMonthDayZeroRefused", 1, 0, 0, 32710, 0, 0, 0}),
    hrb::test::byCaseName);

TEST_F(ControlFixture, SettingsDialogDrivenByTheUser)
{
    CHrbRegSetDlg dialog;
    // Kind 1 with day 10 fills the every-month day edit. The every-year day edit stays disabled
    // while its radio button is off.
    dialog.SetChoiceData(1, 0, 10);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.everyMonthDayEdit()->text(), QStringLiteral("10"));
    EXPECT_FALSE(dialog.everyYearDayEdit()->isEnabled());

    // 毎年, 2月, 29: refused on OK with the focus on the day; 28 is taken.
    QTest::mouseClick(dialog.everyYearRadio(), Qt::LeftButton);
    EXPECT_TRUE(dialog.everyYearDayEdit()->isEnabled());
    EXPECT_FALSE(dialog.everyMonthDayEdit()->isEnabled());
    dialog.yearMonthList()->setFocus();
    // Two Down presses from the month list's first entry land on 2月.
    QTest::keyClick(dialog.yearMonthList(), Qt::Key_Down);
    QTest::keyClick(dialog.yearMonthList(), Qt::Key_Down);
    EXPECT_EQ(dialog.yearMonthList()->currentText(), QStringLiteral("2月"));
    dialog.everyYearDayEdit()->setFocus();
    QTest::keyClicks(dialog.everyYearDayEdit(), QStringLiteral("29"));
    // Return acts as OK. Refusing 29 keeps the dialog open and leaves focus in the day edit for
    // the retry.
    QTest::keyClick(dialog.everyYearDayEdit(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList({kWrongDate}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.everyYearDayEdit()->hasFocus());
    dialog.everyYearDayEdit()->clear();
    QTest::keyClicks(dialog.everyYearDayEdit(), QStringLiteral("28"));
    QTest::keyClick(dialog.everyYearDayEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    int kind, month, day;
    dialog.GetChoiceData(kind, month, day);
    // -1 is the yearly kind, here with month 2 and day 28.
    EXPECT_EQ(QList<int>({kind, month, day}), QList<int>({-1, 2, 28}));
}

TEST_F(ControlFixture, SettingsDialogEveryNMonthsNeedsTheInterval)
{
    CHrbRegSetDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The every-N-months radio is chosen but no interval is picked. The check therefore fails on
    // the interval, not on day 5, and sends focus to the interval list.
    QTest::mouseClick(dialog.eachMonthRadio(), Qt::LeftButton);
    dialog.eachMonthDayEdit()->setFocus();
    QTest::keyClicks(dialog.eachMonthDayEdit(), QStringLiteral("5"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList({kWrongDate}));
    EXPECT_EQ(QApplication::focusWidget(), dialog.monthsBetweenList());
}

// The day used to be checked at every keystroke, so "05" was refused at the
// "0" and boxes interrupted the typing; it is checked when it is left.
TEST_F(ControlFixture, SettingsDialogDayIsCheckedWhenLeft)
{
    CHrbRegSetDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *day = dialog.everyMonthDayEdit();
    day->setFocus();
    day->clear();
    // Typing alone raises no box, so the leading zero of "05" does not interrupt.
    QTest::keyClicks(day, QStringLiteral("05"));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    day->clear();
    QTest::keyClicks(day, QStringLiteral("3a"));
    // Shift+Backtab leaves the edit backwards and runs the leave check. A letter gives the
    // non-digit reason, and the focus stays.
    QTest::keyClick(day, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("日付の入力に誤りがあります。(数字以外の入力)")}));
    EXPECT_TRUE(day->hasFocus());

    boxes.clear();
    day->clear();
    // "32" is all digits, so it passes while typing and is refused as invalid only when the edit
    // is left.
    QTest::keyClicks(day, QStringLiteral("32"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    QTest::keyClick(day, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("日付の入力に誤りがあります。(入力不正)")}));
    EXPECT_TRUE(day->hasFocus());

    // Tab from the last day edit leads to OK; that leave is checked too.
    boxes.clear();
    day->clear();
    QTest::mouseClick(dialog.everyYearRadio(), Qt::LeftButton);
    QLineEdit *yearDay = dialog.everyYearDayEdit();
    yearDay->setFocus();
    QTest::keyClicks(yearDay, QStringLiteral("x"));
    // Tab out of the yearly day edit heads for OK, and the same leave check holds the focus on a
    // letter.
    QTest::keyClick(yearDay, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("日付の入力に誤りがあります。(数字以外の入力)")}));
    EXPECT_TRUE(yearDay->hasFocus());
    yearDay->clear();
    QTest::mouseClick(dialog.everyMonthRadio(), Qt::LeftButton);

    boxes.clear();
    day->setFocus();
    day->clear();
    // "05" is read as day 5 on OK, giving kind 1, month 0, day 5.
    QTest::keyClicks(day, QStringLiteral("05"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    int kind, month, dayOut;
    dialog.GetChoiceData(kind, month, dayOut);
    EXPECT_EQ(QList<int>({kind, month, dayOut}), QList<int>({1, 0, 5}));
}

// ---- recurring date controls

// A recurring date control with the check box, and its value as a list.
template<class Control> class ShownRecurring : public ShownControl<Control>
{
protected:
    // this-> is needed because control lives in the dependent base ShownControl<Control>. The six
    // values come back in the order e, y, m, d, n, k, with base filled through the out parameter.
    QList<int> value(hrb::DateTime &base)
    {
        int e, y, m, d, n, k;
        this->control->GetChoiceData(e, y, m, d, n, k, base);
        return {e, y, m, d, n, k};
    }
};

using RecurringControl = ShownRecurring<CHrbCalRegNotify>;

TEST_F(RecurringControl, YearlyRecurrenceShowsItsText)
{
    // k = -1 puts the control in recurrence mode, with the text in place of the date fields. The
    // text takes month 4 and day 10 from the base, not from the date.
    control->SetChoiceData(1, 2002, 4, 10, 1, -1, hrb::DateTime(2000, 4, 10));
    EXPECT_FALSE(control->isDateMode());
    EXPECT_TRUE(control->recurrenceText()->isVisible());
    EXPECT_FALSE(control->eraList()->isVisible());
    EXPECT_EQ(control->recurrenceText()->text(), QStringLiteral("毎年4月10日"));
    EXPECT_TRUE(control->notifyCheck()->isChecked());
    hrb::DateTime base;
    EXPECT_EQ(value(base), QList<int>({1, 2002, 4, 10, 1, -1}));
    EXPECT_EQ(base.date(), QDate(2000, 4, 10));

    // With k = 3, the day is the base's 25, not the date's 16, giving 3ヶ月に1回の25日.
    control->SetChoiceData(0, 2002, 8, 16, 0, 3, hrb::DateTime(2000, 12, 25));
    EXPECT_EQ(control->recurrenceText()->text(), QStringLiteral("3ヶ月に1回の25日"));
    value(base);
    EXPECT_EQ(base.date(), QDate(2000, 12, 25));
}

TEST_F(RecurringControl, ButtonsSwitchModes)
{
    // k = 0 is date mode, so 2002-08-16 in era notation shows as 平成.
    control->SetChoiceData(0, 2002, 8, 16, 0, 0, hrb::DateTime(2002, 8, 16));
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("平成"));
    hrb::DateTime base;
    EXPECT_EQ(value(base), QList<int>({0, 2002, 8, 16, 0, 0}));
    EXPECT_EQ(base.date(), QDate(2002, 8, 16));

    // Switching to a recurrence starts at kind 1 on a base of 2000-12-01, hence 毎月1日. The date
    // part stays 2002-08-16.
    QTest::mouseClick(control->recurButton(), Qt::LeftButton);
    EXPECT_EQ(control->recurrenceText()->text(), QStringLiteral("毎月1日"));
    EXPECT_EQ(value(base), QList<int>({0, 2002, 8, 16, 0, 1}));
    EXPECT_EQ(base.date(), QDate(2000, 12, 1));
    // The count is a lower bound, so extra change notices from the switch do not fail the test.
    EXPECT_GE(count("HRB2_DATE_CHANGE"), 1);

    // "日時": today, in the notation the date was shown in.
    QTest::mouseClick(control->dateButton(), Qt::LeftButton);
    EXPECT_TRUE(control->isDateMode());
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("令和"));
    // Today, 2024-03-15, is 令和 6 (2024 − 2018), and k drops to 0 as the control leaves recurrence
    // mode.
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("6"));
    EXPECT_EQ(value(base), QList<int>({0, 2024, 3, 15, 0, 0}));
}

TEST_F(RecurringControl, SettingsButtonTakesTheDialogResult)
{
    // The value starts at every month with base day 10. The script's first OK, on February 29,
    // raises the one box the control must show.
    control->SetChoiceData(1, 2024, 3, 15, 1, 1, hrb::DateTime(2000, 12, 10));
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<CHrbRegSetDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->everyYearRadio(), Qt::LeftButton);
        dialog->yearMonthList()->setCurrentIndex(1); // 2月
        dialog->everyYearDayEdit()->setText(QStringLiteral("29"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton); // refused
        dialog->everyYearDayEdit()->setText(QStringLiteral("28"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(control->settingsButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList({kWrongDate}));
    EXPECT_EQ(control->recurrenceText()->text(), QStringLiteral("毎年2月28日"));
    hrb::DateTime base;
    // Only k and the base change: kind -1 and base 2000-02-28. e, the date and the notify flag
    // keep the values set.
    EXPECT_EQ(value(base), QList<int>({1, 2024, 3, 15, 1, -1}));
    EXPECT_EQ(base.date(), QDate(2000, 2, 28));
    // The calendar window is disabled (0) while the dialog is open and enabled (1) after it.
    EXPECT_EQ(params("HRB2_CALWND_ENABLE"), QList<hrb::LParam>({0, 1}));
    EXPECT_GE(count("HRB2_DATE_CHANGE"), 1);

    // Cancel: nothing changes, the calendar is still disabled and enabled.
    commands.clear();
    // commands was just cleared, so the checks below see only this cancelled opening.
    whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QTest::mouseClick(control->settingsButton(), Qt::LeftButton);
    EXPECT_EQ(control->recurrenceText()->text(), QStringLiteral("毎年2月28日"));
    EXPECT_EQ(params("HRB2_CALWND_ENABLE"), QList<hrb::LParam>({0, 1}));
    // A cancelled dialog sends no change notice.
    EXPECT_EQ(count("HRB2_DATE_CHANGE"), 0);
}

// A double click on the text used to change only the text: the card saved
// the old recurrence while the user saw the new one.
TEST_F(RecurringControl, DoubleClickedRecurrenceIsTheValue)
{
    // The dialog must open preset from the base day, 10, before the script changes it to 5.
    control->SetChoiceData(1, 2024, 3, 15, 0, 1, hrb::DateTime(2000, 12, 10));
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<CHrbRegSetDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->everyMonthDayEdit()->text(), QStringLiteral("10"));
        dialog->everyMonthDayEdit()->setText(QStringLiteral("5"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    // A double click on the text opens the same dialog as the settings button, and its result
    // becomes the value. k stays 1 at index 5, and the base day becomes 5.
    QTest::mouseDClick(control->recurrenceText(), Qt::LeftButton);
    EXPECT_EQ(control->recurrenceText()->text(), QStringLiteral("毎月5日"));
    hrb::DateTime base;
    EXPECT_EQ(value(base)[5], 1);
    EXPECT_EQ(base.date(), QDate(2000, 12, 5));
}

TEST_F(RecurringControl, UseControlGreysHiddenControlsToo)
{
    // Disabled while still in date mode, before the recurrence buttons are in use.
    control->UseControl(false);
    QTest::mouseClick(control->recurButton(), Qt::LeftButton); // disabled: nothing
    EXPECT_TRUE(control->isDateMode());
    // Moving into recurrence mode through SetChoiceData must not re-enable the settings and date
    // buttons.
    control->SetChoiceData(1, 2024, 3, 15, 0, 1, hrb::DateTime(2000, 12, 1));
    EXPECT_FALSE(control->settingsButton()->isEnabled());
    EXPECT_FALSE(control->dateButton()->isEnabled());
}

TEST_F(ControlFixture, RecurringControlWithoutCheckBox)
{
    auto *control = new CHrbCalReg;
    control->Create(&card);
    control->show();
    // CHrbCalReg has no check box, so notifyCheck is null, and SetChoiceData and GetChoiceData go
    // without the n argument.
    EXPECT_EQ(control->notifyCheck(), nullptr);
    // k = 6 with base day 20 gives 6ヶ月に1回の20日.
    control->SetChoiceData(0, 2002, 8, 16, 6, hrb::DateTime(2000, 12, 20));
    EXPECT_EQ(control->recurrenceText()->text(), QStringLiteral("6ヶ月に1回の20日"));
    int e, y, m, d, k;
    hrb::DateTime base;
    control->GetChoiceData(e, y, m, d, k, base);
    EXPECT_EQ(QList<int>({e, y, m, d, k}), QList<int>({0, 2002, 8, 16, 6}));
    EXPECT_EQ(base.date(), QDate(2000, 12, 20));
    // Tab leaves the control from "日時" in recurrence mode.
    auto *next = new QLineEdit(&card);
    next->show();
    // The second argument is the widget that Tab must reach after the control.
    control->SetParentCtrl(nullptr, next);
    // false here puts focus on the 日時 button while in recurrence mode.
    control->SetFocusCalCtrl(false);
    EXPECT_TRUE(control->dateButton()->hasFocus());
    QTest::keyClick(control->dateButton(), Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
}

using NoDateControl = ShownRecurring<CHrbCalRegNotNotify>;

TEST_F(NoDateControl, ZeroDateIsNone)
{
    // An all-zero date selects なし, the first entry of this control's era list. It disables the
    // year edit, the recurrence button and the check box.
    control->SetChoiceData(0, 0, 0, 0, 0, 0, hrb::DateTime());
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("なし"));
    EXPECT_EQ(control->eraList()->itemText(1), QStringLiteral("西暦"));
    EXPECT_FALSE(control->yearEdit()->isEnabled());
    EXPECT_FALSE(control->recurButton()->isEnabled());
    EXPECT_FALSE(control->notifyCheck()->isEnabled());
    hrb::DateTime base;
    EXPECT_EQ(value(base), QList<int>({0, 0, 0, 0, 0, 0}));
    // Even with no date, base comes back as today, 2024-03-15.
    EXPECT_EQ(base.date(), QDate(2024, 3, 15));

    // Choosing 西暦 gives the date back.
    control->eraList()->setFocus();
    // Down from なし reaches 西暦, which brings back today's date with e = 1.
    QTest::keyClick(control->eraList(), Qt::Key_Down);
    EXPECT_TRUE(control->yearEdit()->isEnabled());
    EXPECT_EQ(value(base), QList<int>({1, 2024, 3, 15, 0, 0}));
}

// "なし" picked from the open list (as with the mouse) used to go the western
// way: the fields stayed open and the old date was saved.
TEST_F(NoDateControl, NoneChosenFromTheOpenList)
{
    control->SetChoiceData(0, 2002, 8, 16, 1, 0, hrb::DateTime(2002, 8, 16));
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("平成"));
    QComboBox *list = control->eraList();
    // Picking from the open list goes through the list view rather than through keys on the closed
    // combo box.
    list->showPopup();
    QAbstractItemView *view = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Home moves to なし at the top, and Return picks it and closes the list.
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(list->currentText(), QStringLiteral("なし"));
    // なし must disable the year edit and clear the check box, and the value becomes all zeros.
    EXPECT_FALSE(control->yearEdit()->isEnabled());
    EXPECT_FALSE(control->notifyCheck()->isChecked());
    hrb::DateTime base;
    EXPECT_EQ(value(base), QList<int>({0, 0, 0, 0, 0, 0}));
}

} // namespace

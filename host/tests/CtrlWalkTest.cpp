/*
 * Drives CCtrlWalk over a card in a scroll area with real keystrokes. It checks what the walker
 * refuses when a field is left or typed into, how Tab, Backtab and Enter walk its control table
 * and wrap, when it marks the card changed, and how it scrolls to a field and hands the walk to
 * and from a grid. WalkerTest builds one card with text, number, date, memo and check fields and
 * attaches the walker in SetUp. Each test then types through QTest and reads the boxes the
 * recorder caught, the focused widget and the walker's state.
 */
#include "host/CtrlWalk.h"

#include "host/tests/TypeText.h"
#include "platform/grid/FlexGrid.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/InputMode.h"
#include "platform/winmsg/Messages.h"
#include "platform/winmsg/NamedGuard.h"
#include "platform/winmsg/WindowMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Inner field IDs, the same in both date controls; the table tells the two sets apart by the
// parent control ID in each row.
enum { kEra = 32700, kYear, kMonth, kDay };

// Stands in for a date control: era list and year/month/day fields with the
// inner IDs every date control shares, and the date it shows.
class FakeDateWidget final : public QWidget, public CHrbCardDateSource
{
    Q_OBJECT
    Q_INTERFACES(CHrbCardDateSource)
public:
    FakeDateWidget(QWidget *parent, int id, int x, int y)
        : QWidget(parent)
    {
        hrb::setControlId(this, id);
        setGeometry(x, y, 260, 24);
        era = new QComboBox(this);
        era->addItems({QStringLiteral("西暦"), QStringLiteral("なし")});
        era->setGeometry(0, 0, 70, 24);
        hrb::setControlId(era, kEra);
        // Lays out the three 55-pixel fields 60 pixels apart, at x 75, 135 and 195, after the
        // 70-pixel era list.
        int left = 75;
        for (QLineEdit **edit : {&year, &month, &day}) {
            *edit = new QLineEdit(this);
            (*edit)->setGeometry(left, 0, 55, 24);
            left += 60;
        }
        hrb::setControlId(year, kYear);
        hrb::setControlId(month, kMonth);
        hrb::setControlId(day, kDay);
    }

    void set(int y, int m, int d)
    {
        year->setText(QString::number(y));
        month->setText(QString::number(m));
        day->setText(QString::number(d));
    }

    Value cardDate() const override
    {
        // The second era entry means no date. Otherwise a year outside 100 to 9999, or an
        // impossible day such as month 2 with day 30, makes the date Invalid.
        if (era->currentText() == QStringLiteral("なし"))
            return {State::NoDate, {}};
        const int y = year->text().toInt();
        const QDate date(y, month->text().toInt(), day->text().toInt());
        if (y < 100 || y > 9999 || !date.isValid())
            return {State::Invalid, {}};
        return {State::Date, date};
    }

    QComboBox *era;
    QLineEdit *year = nullptr;
    QLineEdit *month = nullptr;
    QLineEdit *day = nullptr;
};

// Control IDs on the card: plain fields from 1 up, the two date controls at 50 and 60, and their
// labels at 201 and 202.
enum {
    kName = 1,
    kCode,
    kAmount,
    kMemo,
    kCheck,
    kTall,
    kFrom = 50,
    kTo = 60,
    kFromLabel = 201,
    kToLabel = 202
};

// Flags shared by the year, month and day rows: a field inside a child dialog that takes numbers
// only.
constexpr std::uint32_t kPart = CW_CHILDDLG | CW_NUMERIC;

// Shows window as the active one and lets walker walk table over the card,
// starting at the field firstId.
void showAndAttach(QWidget &window, CCtrlWalk &walker, const st_CtrlWalk_Infomation *table,
    unsigned int firstId, QWidget *card)
{
    // The window must be active before Attach so that focus can land. An ASSERT here ends only
    // this helper, which is why WalkerGrid wraps the call in ASSERT_NO_FATAL_FAILURE.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    walker.SetCtrlTable(table);
    ASSERT_TRUE(walker.Attach(firstId, card));
}

// Rows are walked in order. Name allows 40 bytes, code 10 single-byte characters, and amount a
// whole number from 1 to 1000 with the input method closed. Each date is four child-dialog rows
// keyed by its control ID and numbered 1 or 2. The last day row pairs dates 1 and 2 and names the
// two labels, and their texts appear in the reversed-pair message. The all-zero row ends the
// table.
const st_CtrlWalk_Infomation kTable[] = {
    {kName, CW_MAXLENGTH, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {kCode, CW_SINGLEBYTE | CW_MAXLENGTH, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {kAmount, CW_RANGE | CW_INTEGER | CW_NUMERIC | CW_IMECLOSE, 0, 0, 1, 1000, 0, 0, 0, 0, 0, 0},
    {kEra, CW_CHILDDLG | CW_DATE_ERA, 0, 0, 0, 0, 0, 0, 0, 0, kFrom, 1},
    {kYear, kPart | CW_DATE_YEAR, 0, 0, 0, 0, 0, 0, 0, 0, kFrom, 1},
    {kMonth, kPart | CW_DATE_MONTH, 0, 0, 0, 0, 0, 0, 0, 0, kFrom, 1},
    {kDay, kPart | CW_DATE_DAY, 0, 0, 0, 0, 0, 0, 0, 0, kFrom, 1},
    {kEra, CW_CHILDDLG | CW_DATE_ERA, 0, 0, 0, 0, 0, 0, 0, 0, kTo, 2},
    {kYear, kPart | CW_DATE_YEAR, 0, 0, 0, 0, 0, 0, 0, 0, kTo, 2},
    {kMonth, kPart | CW_DATE_MONTH, 0, 0, 0, 0, 0, 0, 0, 0, kTo, 2},
    {kDay, kPart | CW_DATE_DAY | CW_DATEPAIR, 0, 0, 0, 0, 1, 2, kFromLabel, kToLabel, kTo, 2},
    {kMemo, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {kCheck, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// A card in a scroll area, as a genre shows it, with the walker attached.
class WalkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window installed as main window keeps the lParam of each calendar enable message,
        // which the leave tests read back.
        hrb::MainWindow::install(&window, [this](hrb::WParam w, hrb::LParam l) -> hrb::LResult {
            if (w == hrb::registerMessage(QStringLiteral("HRB2_CALWND_ENABLE")))
                calendar.append(l);
            return 0;
        });
        window.resize(420, 320);
        card = new QScrollArea(&window);
        card->setGeometry(0, 0, 420, 320);
        form = new QWidget;
        // The form is taller than the 320-pixel viewport, so moving to a field may scroll the
        // card.
        form->resize(400, 900);
        name = edit(kName, 10);
        code = edit(kCode, 40);
        amount = edit(kAmount, 70);
        from = new FakeDateWidget(form, kFrom, 10, 100);
        to = new FakeDateWidget(form, kTo, 10, 130);
        label(kFromLabel, QStringLiteral("開始日"), 280, 100);
        label(kToLabel, QStringLiteral("終了日"), 280, 130);
        memo = new QPlainTextEdit(form);
        memo->setGeometry(10, 160, 300, 60);
        hrb::setControlId(memo, kMemo);
        check = new QCheckBox(QStringLiteral("通知"), form);
        check->setGeometry(10, 230, 100, 24);
        hrb::setControlId(check, kCheck);
        // Both dates start valid and in order, so no date check fires unless a test changes them.
        from->set(2024, 4, 1);
        to->set(2024, 5, 1);
        card->setWidget(form);
        showAndAttach(window, walker, kTable, kName, card);
    }

    void TearDown() override
    {
        // TearDown only needs the walker off the card before the widgets go; the answer reported
        // is not looked at.
        int answer = 0;
        walker.Detach(&answer);
        hrb::MainWindow::install(nullptr, nullptr);
    }

    QLineEdit *edit(int id, int y)
    {
        auto *e = new QLineEdit(form);
        e->setGeometry(10, y, 300, 24);
        hrb::setControlId(e, id);
        return e;
    }

    void label(int id, const QString &text, int x, int y)
    {
        auto *l = new QLabel(text, form);
        l->move(x, y);
        hrb::setControlId(l, id);
    }

    // Focuses a field the way the user does, through the walker's Tab.
    void focus(QWidget *field)
    {
        // Tabs at most 20 times from wherever focus is, so every focus move passes through the
        // walker's leave checks. The ASSERT fails the test if the field is never reached.
        for (int i = 0; i < 20 && QApplication::focusWidget() != field; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    QWidget *focused() const { return QApplication::focusWidget(); }

    hrb::test::MessageBoxRecorder boxes;
    QList<hrb::LParam> calendar;
    QWidget window;
    QScrollArea *card = nullptr;
    QWidget *form = nullptr;
    QLineEdit *name = nullptr;
    QLineEdit *code = nullptr;
    QLineEdit *amount = nullptr;
    FakeDateWidget *from = nullptr;
    FakeDateWidget *to = nullptr;
    QPlainTextEdit *memo = nullptr;
    QCheckBox *check = nullptr;
    CCtrlWalk walker;
};

// One refusal on leaving a field: the text typed over the field, the one message expected and the
// text the field must still hold afterwards.
struct LeaveCase
{
    const char *name;
    int field; // 0 name, 1 code, 2 amount, 3 day of the earlier date
    const char *typed; // UTF-8; empty: the field is emptied
    const char *message;
    const char *textAfter;
};

HRB_CASE_FIXTURE(WalkerLeave, WalkerTest, LeaveCase)

TEST_P(WalkerLeave, RefusesTheFieldBeingLeft)
{
    const LeaveCase &c = GetParam();
    // Index 3 selects the earlier date's day field.
    QLineEdit *field = QList<QLineEdit *>({name, code, amount, from->day})[c.field];
    // Month 2 applies to every case. With the year 2024 from SetUp, typing 30 into the day gives
    // an impossible date, while in the other cases the earlier date stays valid and before the
    // later one.
    from->month->setText(QStringLiteral("2"));
    // Start text 5 is selected and replaced by the typed text; an empty case clears it with
    // Backspace instead.
    field->setText(QStringLiteral("5"));
    focus(field);
    field->selectAll();
    const QString typed = QString::fromUtf8(c.typed);
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        typeText(field, typed);

    // Leaving the field triggers the check. Focus must stay on the field, and its text must match
    // textAfter.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts(), QStringList({QString::fromUtf8(c.message)}));
    EXPECT_EQ(focused(), field);
    EXPECT_EQ(field->text(), QString::fromUtf8(c.textAfter));
    EXPECT_EQ(boxes.boxes().value(0).icon, hrb::MsgIcon::Information);
    // The walker sends enable 0 around the box and then 1, so the last two recorded values read 0
    // then 1.
    EXPECT_EQ(calendar.mid(calendar.size() - 2), QList<hrb::LParam>({0, 1}));
}

// Name's byte limit counts each kana as two bytes, so 20 kana plus one letter make 41 bytes, and
// the message speaks of 20 characters. After the range refusal the amount holds 1234.5 without its
// comma. An empty amount falls below the minimum of 1. A decimal or a trailing point breaks the
// whole-number rule and the text is left as typed.
INSTANTIATE_TEST_SUITE_P(CtrlWalk, WalkerLeave,
    ::testing::Values(LeaveCase {"kana_count_two_bytes_each", 0, "あいうえおかきくけこさしすせそたちつてとa",
                          "20文字以下で入力してください。", "あいうえおかきくけこさしすせそたちつてとa"},
        LeaveCase {
            "single_byte_limit_in_bytes", 1, "ABCDEFGHIJK", "10文字以下で入力してください。", "ABCDEFGHIJK"},
        LeaveCase {"over_the_range_gets_the_cleaned_text", 2, "1,234.5.6", "値が範囲外です。", "1234.5"},
        LeaveCase {"empty_below_the_minimum", 2, "", "値が範囲外です。", ""},
        LeaveCase {"decimal_point_in_a_whole_number", 2, "12.5", "整数を入力してください。", "12.5"},
        LeaveCase {"trailing_point_in_a_whole_number", 2, "1,000.", "整数を入力してください。", "1,000."},
        LeaveCase {"thirtieth_of_february", 3, "30", "日付の入力に誤りがあります。", "30"}),
    hrb::test::byCaseName);

TEST_F(WalkerTest, AnUnchangedCardIsNotChecked)
{
    // The 41 letters exceed the name limit, but text set by code leaves the card unchanged, so
    // leaving the field shows nothing and Tab reaches the code field.
    name->setText(QString(41, QLatin1Char('x')));
    focus(name);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(focused(), code);
}

TEST_F(WalkerTest, ReversedDatePairIsRefusedUnlessTheLaterDateIsNone)
{
    // The later date moves before the earlier one, so leaving its day field is refused. Setting
    // the later era to its second entry, no date, then lets the same Tab pass on to the memo.
    to->set(2024, 3, 1);
    focus(to->day);
    typeText(to->day, QStringLiteral("5"));
    QTest::keyClick(to->day, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("終了日が開始日を超えています。")}));
    EXPECT_EQ(focused(), to->day);

    // "なし" has no order to keep.
    boxes.clear();
    to->era->setCurrentIndex(1);
    QTest::keyClick(to->day, Qt::Key_Tab);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(focused(), memo);
}

TEST_F(WalkerTest, FieldsOfTwoDateControlsWithTheSameIdsAreCheckedApart)
{
    // Only the later date is invalid. Editing and leaving the earlier year checks only the earlier
    // control, although its inner IDs equal those of the later one.
    to->set(2024, 2, 31); // the later date is wrong, the earlier one right
    focus(from->year);
    from->year->selectAll();
    QTest::keyClicks(from->year, QStringLiteral("2023"));
    QTest::keyClick(from->year, Qt::Key_Tab);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(focused(), from->month);
}

TEST_F(WalkerTest, TypingRefusesWhatTheFieldCannotHold)
{
    // Refusals while typing: a full-width character in the single-byte code field, a letter in the
    // amount and a minus sign in a year each show a message and leave the text as it was before
    // the refused key.
    code->setText(QStringLiteral("AB"));
    focus(code);
    code->end(false);
    typeText(code, QStringLiteral("あ"));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("全角文字は入力できません。")}));
    EXPECT_EQ(code->text(), QStringLiteral("AB"));

    boxes.clear();
    QTest::keyClick(code, Qt::Key_Tab);
    QTest::keyClicks(amount, QStringLiteral("12x"));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("数値を入力してください。")}));
    EXPECT_EQ(amount->text(), QStringLiteral("12"));

    boxes.clear();
    focus(from->year);
    from->year->end(false);
    QTest::keyClicks(from->year, QStringLiteral("-"));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("数値を入力してください。")}));
    EXPECT_EQ(from->year->text(), QStringLiteral("2024"));
}

TEST_F(WalkerTest, TabAndEnterWalkTheTableAndWrap)
{
    // Tab from the last row wraps to the first, and Backtab from the first wraps to the last. A
    // disabled field is skipped, so with the check box disabled, Backtab from the name lands on
    // the memo.
    focus(check);
    QTest::keyClick(check, Qt::Key_Tab);
    EXPECT_EQ(focused(), name);
    QTest::keyClick(name, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), check);
    check->setEnabled(false);
    focus(name);
    QTest::keyClick(name, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), memo);

    // Enter, with Ctrl or without, breaks a line of a multi-line field; Tab
    // moves on. Enter used to move on from the memo too, and from the last
    // field wrap to the first with its text selected for the next line to
    // replace.
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("b"));
    // Plain Return and keypad Enter each add a line break too, hence the empty line in the
    // expected text.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(memo, QStringLiteral("c"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\nb\n\nc"));
    EXPECT_EQ(focused(), memo);
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(focused(), name);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\nb\n\nc"));

    // A one-line field still moves on with Enter.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_NE(focused(), name);
}

TEST_F(WalkerTest, PasteCheckAndPostedMessageMarkTheCardChanged)
{
    // Besides typing, three ways mark the card changed: Ctrl+V pasting into a field, Space
    // toggling the check box, and the deposit-check message posted to a field. The posted message
    // arrives only through processEvents, so the flag is read after that call.
    QApplication::clipboard()->setText(QStringLiteral("貼り付け"));
    focus(name);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QStringLiteral("貼り付け"));
    EXPECT_TRUE(walker.IsChanged());

    walker.ClearChanged();
    focus(check);
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(walker.IsChanged());

    walker.ClearChanged();
    hrb::postWindowMessage(check, CCtrlWalk::DepositCheckMessageID(), 0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(walker.IsChanged());
}

TEST_F(WalkerTest, CheckAllFindsAFieldThatWasNeverLeft)
{
    // CheckValue checks only the current field, the amount holding 5 within 1 to 1000, so it
    // passes. CheckAll goes over every row, stops at the 41-letter name, shows its message and
    // moves both focus and the walker's current control there. SetChanged is needed because an
    // unchanged card is not checked.
    focus(amount);
    amount->setText(QStringLiteral("5"));
    name->setText(QString(41, QLatin1Char('x'))); // filled by code, never typed in
    walker.SetChanged();
    EXPECT_TRUE(walker.CheckValue());
    EXPECT_FALSE(walker.CheckAll());
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("20文字以下で入力してください。")}));
    EXPECT_EQ(focused(), name);
    EXPECT_EQ(walker.CurrentControl(), name);
}

TEST_F(WalkerTest, ChecksPassWhileAnotherCheckShowsItsMessage)
{
    name->setText(QString(41, QLatin1Char('x')));
    walker.SetChanged();
    // While this named guard is held, both checks pass without a box, even though the name is over
    // its limit and the card is changed.
    auto guard = hrb::NamedGuard::acquire(QStringLiteral("HRB2_CHECKVALUE_STAGE"));
    ASSERT_TRUE(guard.has_value());
    EXPECT_TRUE(walker.CheckValue());
    EXPECT_TRUE(walker.CheckAll());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(WalkerTest, InputModesFollowTheFlags)
{
    // Code, being single-byte, gets no input mode and has input methods off. Amount, with the
    // close flag, gets the closed mode. Name, with neither flag, keeps the native open mode.
    EXPECT_EQ(hrb::inputMode(code), hrb::InputMode::None);
    EXPECT_EQ(hrb::inputMode(amount), hrb::InputMode::Closed);
    EXPECT_EQ(hrb::inputMode(name), hrb::InputMode::OpenNative);
    EXPECT_FALSE(code->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(WalkerTest, DetachReportsAChangedCard)
{
    // With the card changed, Detach returns true and reports IdYes through answer. Afterwards the
    // walker no longer listens, so typing leaves the cleared flag false.
    walker.SetChanged();
    int answer = 0;
    EXPECT_TRUE(walker.Detach(&answer));
    EXPECT_EQ(answer, hrb::IdYes);
    EXPECT_FALSE(walker.IsAttached());
    // Detached: typing no longer reaches the walker.
    walker.ClearChanged();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("a"));
    EXPECT_FALSE(walker.IsChanged());
}

// A field taller than the card scrolls so that its top meets the top.
TEST(CtrlWalkScroll, TallFieldAlignsItsTopEdge)
{
    QWidget window;
    window.resize(300, 200);
    auto *card = new QScrollArea(&window);
    card->setGeometry(0, 0, 300, 200);
    auto *form = new QWidget;
    form->resize(280, 1200);
    auto *first = new QLineEdit(form);
    first->setGeometry(0, 0, 200, 24);
    hrb::setControlId(first, 1);
    auto *tall = new QPlainTextEdit(form);
    // The field is 400 pixels tall in a viewport about 200 pixels high and cannot fit, so the
    // walker brings its top edge to the viewport's top, which reads back as y 0.
    tall->setGeometry(0, 500, 200, 400);
    hrb::setControlId(tall, 2);
    card->setWidget(form);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const st_CtrlWalk_Infomation table[] = {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    CCtrlWalk walker;
    walker.SetCtrlTable(table);
    walker.Attach(1, card);
    // The walker's Tab from the first field reaches the tall field at y 500, well below the
    // visible part of the card.
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tall);
    EXPECT_EQ(tall->mapTo(card->viewport(), QPoint(0, 0)).y(), 0);
}

// A grid listed in the table, in a child dialog as the genres hold it,
// between two fields. Its keys are its own; the walker only follows it.
class WalkerGrid : public ::testing::Test
{
protected:
    // A field, the grid's child dialog and the grid, then a last field; the grid's table row names
    // the dialog ID as its parent.
    enum { kFirst = 1, kLast = 3, kGridDlg = 20, kGrid = 21 };

    void SetUp() override
    {
        window.resize(420, 320);
        auto *card = new QScrollArea(&window);
        card->setGeometry(0, 0, 420, 320);
        auto *form = new QWidget;
        form->resize(400, 300);
        first = new QLineEdit(form);
        first->setGeometry(10, 10, 200, 24);
        hrb::setControlId(first, kFirst);
        auto *dialog = new QWidget(form);
        dialog->setGeometry(10, 40, 380, 150);
        hrb::setControlId(dialog, kGridDlg);
        grid = new hrb::FlexGrid(dialog);
        grid->setGeometry(0, 0, 380, 150);
        hrb::setControlId(grid, kGrid);
        // Three by three with one fixed row and one fixed column, so the editable cells lie in
        // rows and columns 1 and 2; two of them get text for the clipboard test.
        grid->setRows(3);
        grid->setCols(3);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        grid->setEditable(1);
        grid->setTextMatrix(1, 1, QStringLiteral("左上"));
        grid->setTextMatrix(1, 2, QStringLiteral("右上"));
        last = new QLineEdit(form);
        last->setGeometry(10, 200, 200, 24);
        hrb::setControlId(last, kLast);
        card->setWidget(form);
        ASSERT_NO_FATAL_FAILURE(showAndAttach(window, walker, table, kFirst, card));
        ASSERT_EQ(QApplication::focusWidget(), first);
        // Selects the top-left editable cell before the grid takes focus, so each test starts at
        // row 1, column 1.
        grid->select(1, 1);
        // Tab on a field still walks the table, into the grid.
        QTest::keyClick(first, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        ASSERT_EQ(walker.CurrentControl(), grid);
    }

    void TearDown() override
    {
        int answer = 0;
        walker.Detach(&answer);
    }

    const st_CtrlWalk_Infomation table[4] = {{kFirst, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {kGrid, CW_CHILDDLG, 0, 0, 0, 0, 0, 0, 0, 0, kGridDlg, 0}, {kLast, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    QWidget window;
    QLineEdit *first = nullptr;
    hrb::FlexGrid *grid = nullptr;
    QLineEdit *last = nullptr;
    CCtrlWalk walker;
};

TEST_F(WalkerGrid, TabAndEnterMoveInsideTheGrid)
{
    // Inside the grid, Tab and Backtab move between columns 1 and 2 and Return stays put, all
    // without leaving the grid or changing the card.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 2);
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->col(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_FALSE(walker.IsChanged());

    // Leaving the grid hands the walk on to the field.
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_EQ(walker.CurrentControl(), last);
    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(WalkerGrid, ClipboardKeysAreTheGrids)
{
    QApplication::clipboard()->setText(QStringLiteral("前の内容"));
    grid->select(1, 2);
    // Ctrl+C puts the selected cell's text on the clipboard and leaves the card unchanged; Ctrl+V
    // into the cell marks the card changed.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("右上"));
    EXPECT_FALSE(walker.IsChanged());
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(walker.IsChanged());
}

TEST_F(WalkerGrid, AnEditInTheCellEditorMarksTheCardChanged)
{
    // Typing a letter opens the cell editor holding it. Return in the editor closes it, stores xy
    // in cell 1,1, returns focus to the grid and marks the card changed.
    QTest::keyClicks(grid, QStringLiteral("x"));
    ASSERT_NE(grid->editWindow(), nullptr);
    QWidget *editor = grid->editWindow();
    // Enter and Tab in the cell editor close it, the focus stays in the grid.
    QTest::keyClicks(editor, QStringLiteral("y"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->editWindow(), nullptr);
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("xy"));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_TRUE(walker.IsChanged());
}

} // namespace

#include "CtrlWalkTest.moc"

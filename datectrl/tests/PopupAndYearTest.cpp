/*
 * Drives the date controls with real key and mouse events, then checks what they show, what they
 * hand back, and which message boxes and commands they raise. For the pop-up tests, a script is
 * handed to whenModal and acts on the open CHrbCalNormDlg while run waits in DoModal for the
 * result. The era-year tests build year-only and full-date controls on the fixture's card. They
 * read the value both through GetChoiceData and through the card's CHrbCardDateSource view. The
 * last test deletes or rewrites the era file before each control is built.
 */
#include "ControlFixture.h"

#include "datectrl/HrbCalBirth.h"
#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormDlg.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/CardDateSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace {

// ---- pop-up date dialog

class PopupDialog : public ControlFixture
{
protected:
    // Runs the pop-up with the value, lets script act on its fields, and
    // returns the result.
    int run(int &e, int &y, int &m, int &d, std::function<void(CHrbCalNormDlg *, DateControlBase *)> script)
    {
        // The script must be registered before DoModal, because DoModal only returns once the
        // dialog has closed, so the fields can only be driven from inside the modal run. A failing
        // ASSERT here ends the lambda, not the test.
        whenModal([script](QWidget *modal) {
            auto *dialog = qobject_cast<CHrbCalNormDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            script(dialog, dialog->fields());
        });
        CHrbCalNormDlg dialog;
        // The last two arguments place the pop-up, as EnterConfirmsTheShownDate checks through
        // pos() at (40, 60). The tests below show e, y, m and d rewritten on OK and left as passed
        // on Esc.
        return dialog.DoModal(e, y, m, d, 40, 60);
    }
};

TEST_F(PopupDialog, EnterConfirmsTheShownDate)
{
    // e = 0 asks for era notation, so 2002 shows as 平成 14 (2002 − 1988). Choosing 西暦 turns e into
    // 1, while y, m and d stay as they were.
    int e = 0, y = 2002, m = 8, d = 5;
    const int result = run(e, y, m, d, [](CHrbCalNormDlg *dialog, DateControlBase *f) {
        EXPECT_EQ(dialog->pos(), QPoint(40, 60));
        EXPECT_EQ(f->eraList()->currentText(), QStringLiteral("平成"));
        EXPECT_EQ(f->yearEdit()->text(), QStringLiteral("14"));
        f->dayEdit()->setFocus();
        QTest::keyClick(f->dayEdit(), Qt::Key_Tab); // wraps to the era list
        EXPECT_TRUE(f->eraList()->hasFocus());
        QTest::keyClick(f->eraList(), Qt::Key_Home); // 西暦
        QTest::keyClick(f->eraList(), Qt::Key_Return);
    });
    EXPECT_EQ(result, hrb::IdOk);
    EXPECT_EQ(QList<int>({e, y, m, d}), QList<int>({1, 2002, 8, 5}));
    // Two calendar-window notices, 0 and then 1: disabled while the pop-up was open, enabled again
    // after it.
    EXPECT_EQ(params("HRB2_CALWND_ENABLE"), QList<hrb::LParam>({0, 1}));
}

TEST_F(PopupDialog, LetterIsRefusedAndTheLastGoodTextComesBack)
{
    int e = 1, y = 2002, m = 8, d = 5;
    // this is captured so the script can read the fixture's boxes, which records each message box
    // raised while the pop-up runs.
    const int result = run(e, y, m, d, [this](CHrbCalNormDlg *dialog, DateControlBase *f) {
        f->monthEdit()->setFocus();
        f->monthEdit()->selectAll();
        // With the month selected, "1" replaces it and "a" is refused at the keystroke. One box is
        // raised, the text falls back to the last good "1", and focus stays in the month edit.
        QTest::keyClicks(f->monthEdit(), QStringLiteral("1a"));
        EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("数値を入力してください。")}));
        EXPECT_EQ(f->monthEdit()->text(), QStringLiteral("1"));
        EXPECT_TRUE(f->monthEdit()->hasFocus());
        // February 30 is refused on Enter and the pop-up stays.
        f->monthEdit()->setText(QStringLiteral("2"));
        f->dayEdit()->setText(QStringLiteral("30"));
        boxes.clear();
        // Return in the month edit checks the whole date. 2002-02-30 does not exist, so the box
        // shows and the dialog stays open until the day is set to 28.
        QTest::keyClick(f->monthEdit(), Qt::Key_Return);
        EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("日付の入力に誤りがあります。")}));
        EXPECT_TRUE(dialog->isVisible());
        f->dayEdit()->setText(QStringLiteral("28"));
        QTest::keyClick(f->monthEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(result, hrb::IdOk);
    EXPECT_EQ(QList<int>({e, y, m, d}), QList<int>({1, 2002, 2, 28}));
}

// Esc used to be refused while the date was wrong, trapping the user.
TEST_F(PopupDialog, EscAlwaysLeavesWithoutChange)
{
    int e = 0, y = 2002, m = 8, d = 5;
    const int result = run(e, y, m, d, [](CHrbCalNormDlg *, DateControlBase *f) {
        f->dayEdit()->setFocus();
        f->dayEdit()->clear();
        // Esc with an empty day still closes with IdCancel. It keeps all four values as passed in,
        // raises no box, and still sends the disable and enable pair.
        QTest::keyClick(f->dayEdit(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, hrb::IdCancel);
    EXPECT_EQ(QList<int>({e, y, m, d}), QList<int>({0, 2002, 8, 5}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(params("HRB2_CALWND_ENABLE"), QList<hrb::LParam>({0, 1}));
}

// ---- year-only controls

TEST_F(ControlFixture, BirthYearIsCheckedWhenLeft)
{
    // No value is set, so the control starts in 西暦 on the fixture's current year, 2024.
    auto *control = new CHrbCalBirth;
    control->Create(&card);
    control->show();
    // A second focusable widget on the card, so that moving focus to it makes the year edit lose
    // focus and run its leave check.
    auto *other = new QLineEdit(&card);
    other->move(10, 100);
    other->show();
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("西暦"));
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("2024"));

    control->yearEdit()->setFocus();
    control->yearEdit()->clear();
    // Leaving an empty year raises the non-digit box, pulls focus back to the year edit and posts
    // one HRB_DATE_ERROR_MESSAGE.
    other->setFocus();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("日付の入力に誤りがあります。(数字以外の入力)")}));
    EXPECT_TRUE(control->yearEdit()->hasFocus());
    EXPECT_EQ(count("HRB_DATE_ERROR_MESSAGE"), 1);

    boxes.clear();
    // "0" is all digits but not a valid year, so it gets the other reason. Only boxes was cleared,
    // so the error-command count grows to 2.
    QTest::keyClicks(control->yearEdit(), QStringLiteral("0"));
    other->setFocus();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("日付の入力に誤りがあります。(入力不正)")}));
    EXPECT_EQ(count("HRB_DATE_ERROR_MESSAGE"), 2);

    boxes.clear();
    control->yearEdit()->clear();
    QTest::keyClicks(control->yearEdit(), QStringLiteral("1960"));
    other->setFocus();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(other->hasFocus());
    int e, y;
    // e comes back as 1, the western flag the control started in, and y as the typed 1960.
    control->GetChoiceData(e, y);
    EXPECT_EQ(QList<int>({e, y}), QList<int>({1, 1960}));
}

TEST_F(ControlFixture, BirthNotifyShowsTheEraYearAndTheFlag)
{
    auto *control = new CHrbCalBirthNotify;
    control->Create(&card);
    control->show();
    // Western 1960 in era notation is 昭和 35 (1960 − 1925). The third argument sets the notify
    // check box.
    control->SetChoiceData(0, 1960, 1);
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("昭和"));
    EXPECT_EQ(control->yearEdit()->text(), QStringLiteral("35"));
    EXPECT_TRUE(control->notifyCheck()->isChecked());
    int e, y, n;
    control->GetChoiceData(e, y, n);
    EXPECT_EQ(QList<int>({e, y, n}), QList<int>({0, 1960, 1}));
    // Cleared so that the count below sees only the HRB2_DATE_CHANGE posted by the click.
    commands.clear();
    QTest::mouseClick(control->notifyCheck(), Qt::LeftButton);
    control->GetChoiceData(e, y, n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(count("HRB2_DATE_CHANGE"), 1);
    // Passing false puts the focus on the check box rather than on the date fields.
    control->SetFocusCalCtrl(false);
    EXPECT_TRUE(control->notifyCheck()->hasFocus());
}

// The card's check read 令和 0 in a year-only control as 2018 and saved it.
struct EraYearCase
{
    const char *name;
    // 0 shows the year in era notation, 1 in western years.
    int eraFlag;
    int westernYear; // chooses the era the typed year counts in
    const char *typed;
    int savedYear; // 0: refused
};

// gtest picks up this overload to print a failing parameter by its case name instead of its raw
// bytes.
void PrintTo(const EraYearCase &c, std::ostream *os)
{
    *os << c.name;
}

class YearOnlyEraYear : public ControlFixture, public testing::WithParamInterface<EraYearCase>
{ };

TEST_P(YearOnlyEraYear, OnlyOneToNinetyNineCounts)
{
    // Both controls get the same era flag and year, so the typed text counts in the same era for
    // each.
    const EraYearCase &c = GetParam();
    auto *birth = new CHrbCalBirth;
    birth->Create(&card);
    birth->SetChoiceData(c.eraFlag, c.westernYear);
    auto *notify = new CHrbCalBirthNotify;
    notify->Create(&card);
    notify->SetChoiceData(c.eraFlag, c.westernYear, 1);
    // CHrbCalBirth last: leaving its year edit has a check of its own.
    for (DateControlBase *control :
        {static_cast<DateControlBase *>(notify), static_cast<DateControlBase *>(birth)}) {
        control->show();
        control->yearEdit()->setFocus();
        control->yearEdit()->selectAll();
        // selectAll makes the typed text replace the era year shown, e.g. 令和 6 for 2024.
        QTest::keyClicks(control->yearEdit(), QString::fromLatin1(c.typed));
        // Typing does not refuse out-of-range digits. The edit holds exactly what was typed, and
        // only cardDate judges it.
        ASSERT_EQ(control->yearEdit()->text(), QString::fromLatin1(c.typed));
        const CHrbCardDateSource::Value value = qobject_cast<CHrbCardDateSource *>(control)->cardDate();
        // Worked example: Heisei99 types 99 while 2002 keeps 平成 chosen, so the saved year is 1988
        // + 99 = 2087. Reiwa1 gives 2018 + 1 = 2019, and Western100 keeps 100 as it stands.
        if (c.savedYear) {
            EXPECT_EQ(value.state, CHrbCardDateSource::State::Date) << control->metaObject()->className();
            EXPECT_EQ(value.date.year(), c.savedYear) << control->metaObject()->className();
        } else {
            EXPECT_EQ(value.state, CHrbCardDateSource::State::Invalid) << control->metaObject()->className();
        }
    }
}

// Era year 0 and three-digit era years are refused in every era tried, while a western year of 100
// is kept.
INSTANTIATE_TEST_SUITE_P(ControlFixture, YearOnlyEraYear,
    testing::Values(EraYearCase {"Reiwa0", 0, 2024, "0", 0}, EraYearCase {"Reiwa100", 0, 2024, "100", 0},
        EraYearCase {"Heisei0", 0, 2002, "0", 0}, EraYearCase {"Meiji0", 0, 1900, "0", 0},
        EraYearCase {"Showa100", 0, 1960, "100", 0}, EraYearCase {"Reiwa1", 0, 2024, "1", 2019},
        EraYearCase {"Heisei99", 0, 2002, "99", 2087}, EraYearCase {"Western100", 1, 1900, "100", 100}),
    [](const testing::TestParamInfo<EraYearCase> &info) { return std::string(info.param.name); });

// A western year after 2118 switched to an era was cut to two digits by the
// era limit: 2119/12/16 showed 令和 10 and saved 2028-12-16. The era year
// stays whole, the card's check refuses it, and the date read back is
// still the one shown.
struct LongEraYearCase
{
    // The era year the edit must show after switching to 令和. It is held as text so that four-digit
    // results are compared whole.
    const char *name;
    // true builds CHrbCalBirth, with its year only; false builds CHrbCalNorm, with the full date.
    bool yearOnly;
    int year, month, day;
    const char *eraYear;
};

void PrintTo(const LongEraYearCase &c, std::ostream *os)
{
    *os << c.name;
}

class LongEraYear : public ControlFixture, public testing::WithParamInterface<LongEraYearCase>
{ };

TEST_P(LongEraYear, IsShownWholeAndRefused)
{
    const LongEraYearCase &c = GetParam();
    DateControlBase *control = nullptr;
    if (c.yearOnly) {
        auto *birth = new CHrbCalBirth;
        birth->Create(&card);
        // Flag 1 sets the year in 西暦, from which one Down key reaches 令和.
        birth->SetChoiceData(1, c.year);
        control = birth;
    } else {
        auto *norm = new CHrbCalNorm;
        norm->Create(&card);
        norm->SetChoiceData(1, c.year, c.month, c.day);
        control = norm;
    }
    control->show();
    control->eraList()->setFocus();
    // The era year is the western year − 2018: 2119 gives 101 and 9999 gives 7981, and both must
    // appear in full.
    QTest::keyClick(control->eraList(), Qt::Key_Down);
    EXPECT_EQ(control->eraList()->currentText(), QStringLiteral("令和"));
    EXPECT_EQ(control->yearEdit()->text(), QString::fromLatin1(c.eraYear));
    const auto *source = qobject_cast<CHrbCardDateSource *>(control);
    // The card refuses such era years, so the source reports Invalid even though the edit shows
    // them.
    EXPECT_EQ(source->cardDate().state, CHrbCardDateSource::State::Invalid);
    if (!c.yearOnly) {
        int e, y, m, d;
        // The control itself still hands back the shown date, with e = 0 and y, m and d as set.
        static_cast<CHrbCalNorm *>(control)->GetChoiceData(e, y, m, d);
        EXPECT_EQ(QList<int>({e, y, m, d}), QList<int>({0, c.year, c.month, c.day}));
    }
    // Back in 西暦 the year is the one typed, not one cut on the way.
    QTest::keyClick(control->eraList(), Qt::Key_Up);
    // Up returns to 西暦 and must give back the original year, e.g. 9999. Neither switch may raise a
    // box.
    EXPECT_EQ(control->yearEdit()->text(), QString::number(c.year));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ControlFixture, LongEraYear,
    testing::Values(LongEraYearCase {"FullReiwa101", false, 2119, 12, 16, "101"},
        LongEraYearCase {"FullLastDay", false, 9999, 12, 31, "7981"},
        LongEraYearCase {"YearOnlyReiwa101", true, 2119, 1, 1, "101"},
        LongEraYearCase {"YearOnlyLastYear", true, 9999, 1, 1, "7981"}),
    [](const testing::TestParamInfo<LongEraYearCase> &info) { return std::string(info.param.name); });

// ---- the era file behind the controls

TEST_F(ControlFixture, DeletedOrLfEraFileNeverLeavesAnEraDateBlank)
{
    // Each pass starts with no file. The first pass leaves it missing; the second writes a version
    // whose lines end in LF only.
    const QString path = folder.filePath(QStringLiteral("data/era.dat"));
    for (const QByteArray &file :
        {QByteArray(), QStringLiteral("-1,-1,西暦,1\n2019,-1,令和,0\n1989,2018,平成,0\n").toUtf8()}) {
        QFile::remove(path);
        if (!file.isEmpty()) {
            ASSERT_TRUE(folder.writeFile(QStringLiteral("data/era.dat"), file));
        }
        CHrbCalNorm control;
        control.Create(&card);
        control.SetChoiceData(0, 2024, 3, 15);
        // Either way, 2024-03-15 shows as 令和 6 without a box. By the time the date is shown, a
        // deleted era file exists again.
        EXPECT_EQ(control.eraList()->currentText(), QStringLiteral("令和"));
        EXPECT_EQ(control.yearEdit()->text(), QStringLiteral("6"));
        EXPECT_TRUE(boxes.boxes().isEmpty());
        EXPECT_TRUE(QFile::exists(path));
    }
}

} // namespace

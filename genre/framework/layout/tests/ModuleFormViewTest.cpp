/*
 * Tests CHrbModuleFormView through SampleCard, a card built as a genre builds one: controls
 * created as direct children of the form with IDs that match kSampleTable, then the layout handed
 * over. The tests show the card, resize it, scroll it and drive its controls, and check geometry,
 * scrolling and the reports that reach controlChanged and the main window's command handler. One
 * test loads a card from a shared library to check that the host can still cast it to
 * hrb::CardView and hear its changes.
 */
#include "genre/framework/layout/ModuleFormView.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TestFolders.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A small card laid out like a genre's: rows of labels and fields, a framed
// group of two rows, and a memo that takes the spare room.
// clang-format off
const st_Layout_Infomation kSampleTable[] = {
    {0, 0, 0, 0x4300}, {0, 0, 0, 0x4500},
        {1001, 60, 1, 0x0103}, {1002, 160, 1, 0x0101},
    {0, 0, 0, 0x8500}, {0, 0, 0, 0x8300},
    {0, 0, 0, 0x4300}, {0, 0, 0, 0x4500},
        {1003, 60, 1, 0x0103}, {1004, 120, 1, 0x0101}, {1005, 40, 1, 0x0103}, {1006, 60, 1, 0x0103},
    {0, 0, 0, 0x8500}, {0, 0, 0, 0x8300},
    {0, 0, 0, 0x4300}, {0, 0, 0, 0x4500},
        {1011, 60, 1, 0x0103}, {1009, 100, 1, 0x0103}, {1010, 100, 1, 0x0103},
    {0, 0, 0, 0x8500}, {0, 0, 0, 0x8300},
    {0, 0, 0, 0x4300}, {1100, 0, 0, 0x4400},
        {0, 0, 0, 0x4300}, {0, 0, 0, 0x4500},
            {1101, 60, 1, 0x0103}, {1102, 80, 1, 0x0103},
        {0, 0, 0, 0x8500}, {0, 0, 0, 0x8300},
        {0, 0, 0, 0x4300}, {0, 0, 0, 0x4500},
            {1103, 60, 1, 0x0103}, {1104, 200, 1, 0x0101},
        {0, 0, 0, 0x8500}, {0, 0, 0, 0x8300},
    {0, 0, 0, 0x8400}, {0, 0, 0, 0x8300},
    {0, 0, 0, 0x4300}, {0, 0, 0, 0x4500},
        {1007, 60, 1, 0x0103}, {1008, 100, 5, 0x0100},
    {0, 0, 0, 0x8500}, {0, 0, 0, 0x8300},
    {0, 0, 0, 0xFFFF},
};
// clang-format on

class SampleCard final : public CHrbModuleFormView
{
public:
    // The layout comes last, after every control exists. The card is not visible yet, so
    // SetFormLayout only measures rows on the font, and placing waits for the first resize.
    SampleCard()
        : CHrbModuleFormView(101)
    {
        label(1001, QStringLiteral("氏名"));
        add<QLineEdit>(1002);
        label(1003, QStringLiteral("電話番号"));
        add<QLineEdit>(1004);
        label(1005, QStringLiteral("内線"));
        add<QLineEdit>(1006);
        label(1011, QStringLiteral("区分"));
        auto *kind = add<QComboBox>(1009);
        kind->addItems({ QStringLiteral("自宅"), QStringLiteral("勤務先") });
        add<QCheckBox>(1010)->setText(QStringLiteral("通知する"));
        add<QGroupBox>(1100)->setTitle(QStringLiteral("連絡先"));
        label(1101, QStringLiteral("郵便番号"));
        add<QLineEdit>(1102);
        label(1103, QStringLiteral("住所"));
        add<QLineEdit>(1104);
        label(1007, QStringLiteral("備考"));
        add<QPlainTextEdit>(1008);
        SetFormLayout(std::make_unique<CHrbFormLayout>(kSampleTable));
    }

    // Controls must be direct children of the form, since WatchControls and the ChildPolished
    // filter look only at those.
    template<typename T> T *add(int id)
    {
        auto *control = new T(widget());
        hrb::setControlId(control, id);
        return control;
    }
    void label(int id, const QString &text) { add<QLabel>(id)->setText(text); }
    // Returns null when the ID is missing or the control is not of type T.
    template<typename T = QWidget> T *control(int id) const
    {
        return qobject_cast<T *>(hrb::controlById(widget(), id));
    }
};

// processEvents lets the pending polish, show and resize events run, so geometry and watched
// signals are settled before the test reads them.
void showAt(QWidget &view, const QSize &size)
{
    view.resize(size);
    view.show();
    QCoreApplication::processEvents();
}

// The label sits at the kGap border, and its height is the font's height + 4 (the row height) +
// kEdge. The name field ends one gap and the border before the viewport's right edge.
TEST(ModuleFormView, ResizingTheViewMovesTheControls)
{
    SampleCard view;
    showAt(view, QSize(520, 480));
    const QRect label = view.control(1001)->geometry();
    const QRect name = view.control(1002)->geometry();
    const QRect memo = view.control(1008)->geometry();
    EXPECT_EQ(label.topLeft(), QPoint(16, 16));
    EXPECT_EQ(label.height(), QFontMetrics(view.font()).height() + 4 + 2); // rows measured on the font
    EXPECT_EQ(name.right() + 1 + 16 + 16, view.viewport()->width()); // gap after it, border
    EXPECT_EQ(memo.bottom() + 1 + 16 + 16, view.viewport()->height());

    // 280 more width goes only to the stretching fields and 120 more height only to the memo's
    // line; the form matches the viewport, so nothing scrolls.
    view.resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.control(1001)->geometry(), label);
    EXPECT_EQ(view.control(1002)->geometry(), name.adjusted(0, 0, 280, 0));
    EXPECT_EQ(view.control(1008)->geometry(), memo.adjusted(0, 0, 280, 120));
    EXPECT_EQ(view.widget()->size(), view.viewport()->size());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
}

// At 200 x 150 the client is smaller than the measured size, so RecalcLayout makes the form
// exactly the measured size, and the scroll range is the excess.
TEST(ModuleFormView, SmallViewScrollsOverTheMeasuredSizeAndResizeReturnsToTheOrigin)
{
    SampleCard view;
    showAt(view, QSize(200, 150));
    const QSize measured = view.GetFormLayout()->GetSize();
    ASSERT_GT(measured.width(), view.viewport()->width());
    ASSERT_GT(measured.height(), view.viewport()->height());
    EXPECT_EQ(view.widget()->size(), measured);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), measured.height() - view.viewport()->height());
    EXPECT_EQ(view.control(1001)->geometry().topLeft(), QPoint(16, 16));

    // resizeEvent scrolls back to the origin before placing, so a resize never leaves the form
    // half-scrolled.
    view.verticalScrollBar()->setValue(40);
    view.resize(210, 160);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.widget()->pos(), QPoint(0, 0));
}

struct Report
{
    int id;
    hrb::CardView::Change change;
    // A defaulted comparison, so whole report lists can be compared with EXPECT_EQ.
    bool operator==(const Report &) const = default;
};

TEST(ModuleFormView, ChangesReachTheWatcherAndEditsMarkTheCardOnTheMainWindow)
{
    QWidget mainWindow;
    QList<QPair<hrb::WParam, hrb::LParam>> commands;
    // Every command sent to the main window is captured together with its two parameters.
    hrb::MainWindow::install(&mainWindow, [&](hrb::WParam w, hrb::LParam l) {
        commands.append({ w, l });
        return hrb::LResult(0);
    });
    // The expectations rely on registering the same name giving the same message number the view
    // got.
    const unsigned dataNotify = hrb::registerMessage(QStringLiteral("HRB2_DATA_NOTIFY"));

    SampleCard view;
    // A widget holding its own edit: the inner edit is a grandchild of the form, so it is never
    // watched, and typing into it below reports nothing.
    auto *dateControl = view.add<QWidget>(2000);
    auto *inner = new QLineEdit(dateControl);
    hrb::setControlId(inner, 32701);
    showAt(view, QSize(520, 480));

    // The host knows the card only as a widget from the plug-in.
    QWidget *cardWindow = &view;
    auto *card = qobject_cast<hrb::CardView *>(cardWindow);
    ASSERT_NE(card, nullptr);
    QList<Report> reports;
    QObject::connect(card, &hrb::CardView::controlChanged, card,
        [&](int id, QWidget *control, hrb::CardView::Change change) {
            EXPECT_EQ(hrb::controlId(control), id);
            reports.append({ id, change });
        });
    using C = hrb::CardView::Change;

    // Each keystroke emits textChanged once, giving one command and one report per character, in
    // that order.
    QTest::keyClicks(view.control<QLineEdit>(1002), QStringLiteral("ab"));
    EXPECT_EQ(reports, (QList<Report> { { 1002, C::Text }, { 1002, C::Text } }));
    EXPECT_EQ(commands, (QList<QPair<hrb::WParam, hrb::LParam>> { { dataNotify, 0 }, { dataNotify, 0 } }));

    // Text set by code counts as typed text.
    reports.clear();
    commands.clear();
    view.control<QLineEdit>(1104)->setText(QStringLiteral("東京都"));
    QTest::keyClicks(view.control<QPlainTextEdit>(1008), QStringLiteral("x"));
    EXPECT_EQ(reports, (QList<Report> { { 1104, C::Text }, { 1008, C::Text } }));
    EXPECT_EQ(commands.size(), 2);

    // Selections and checks reach the watcher only; the main window hears of
    // edits alone.
    reports.clear();
    commands.clear();
    // setCurrentIndex emits no activated, so only the key press reports; the combo box is not
    // editable, so it has no text to report.
    view.control<QComboBox>(1009)->setCurrentIndex(1); // by code: not reported
    QTest::keyClick(view.control<QComboBox>(1009), Qt::Key_Up);
    view.control<QCheckBox>(1010)->click();
    QTest::keyClicks(inner, QStringLiteral("12"));
    EXPECT_EQ(reports, (QList<Report> { { 1009, C::Selection }, { 1010, C::Check } }));
    EXPECT_TRUE(commands.isEmpty());

    // A watcher may refuse a text by putting the old one back.
    auto *extension = view.control<QLineEdit>(1006);
    QObject::connect(card, &hrb::CardView::controlChanged, card, [extension](int, QWidget *control) {
        if (control == extension && extension->text().contains(u'a')) {
            const QSignalBlocker blocker(extension);
            extension->setText(extension->text().remove(u'a'));
        }
    });
    QTest::keyClicks(extension, QStringLiteral("1a2"));
    EXPECT_EQ(extension->text(), QStringLiteral("12"));

    // A control added to a shown card reports as well.
    reports.clear();
    // Added after the card was shown: the event filter watches it when its ChildPolished arrives,
    // which processEvents lets happen.
    auto *late = view.add<QLineEdit>(3000);
    late->show();
    QCoreApplication::processEvents();
    late->setText(QStringLiteral("1"));
    EXPECT_EQ(reports, (QList<Report> { { 3000, C::Text } }));

    // Removes the handler, since it captures a list local to this test.
    hrb::MainWindow::install(nullptr, {});
}

TEST(ModuleFormView, HostWatchesACardBuiltInAPlugin)
{
    // The card is created by a function resolved by name from the built library, so the host sees
    // only a plain QWidget.
    QLibrary library(hrb::test::buildPath(QStringLiteral("tests/layout-plugins/LayoutTestCard.so")));
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    using Create = QWidget *(*)();
    const auto create = reinterpret_cast<Create>(library.resolve("CreateTestCard"));
    ASSERT_NE(create, nullptr) << qPrintable(library.errorString());

    std::unique_ptr<QWidget> cardWindow(create());
    auto *card = qobject_cast<hrb::CardView *>(cardWindow.get());
    ASSERT_NE(card, nullptr);
    QList<int> ids;
    QObject::connect(card, &hrb::CardView::controlChanged, card, [&](int id) { ids.append(id); });
    showAt(*cardWindow, QSize(300, 100));
    auto *edit = qobject_cast<QLineEdit *>(hrb::controlById(card->widget(), 1));
    ASSERT_NE(edit, nullptr);
    // The edit sits at the kGap border, which shows the plug-in's card was laid out.
    EXPECT_EQ(edit->pos(), QPoint(16, 16));
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(ids, QList<int>({ 1 }));
}

// Texts are filled in before showing, so the saved picture shows a populated card; an empty path
// from saveScreenshot means nothing was written.
TEST(ModuleFormView, SampleCardScreenshot)
{
    SampleCard view;
    view.control<QLineEdit>(1002)->setText(QStringLiteral("山田 太郎"));
    view.control<QLineEdit>(1004)->setText(QStringLiteral("03-1234-5678"));
    view.control<QLineEdit>(1006)->setText(QStringLiteral("123"));
    view.control<QLineEdit>(1102)->setText(QStringLiteral("100-0001"));
    view.control<QLineEdit>(1104)->setText(QStringLiteral("東京都千代田区千代田1-1"));
    view.control<QPlainTextEdit>(1008)->setPlainText(QStringLiteral("毎年春に連絡する。\n年賀状あり。"));
    showAt(view, QSize(560, 460));
    EXPECT_FALSE(hrb::test::saveScreenshot(&view, QStringLiteral("layout-sample-card")).isEmpty());
}

} // namespace

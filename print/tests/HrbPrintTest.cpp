/*
 * Tests the print entry point: the condition sheet, catalog and chronology prints to PDF, the
 * preview window, choices remembered between prints and the period rules of the chronology page.
 * SetUp replaces the print services: choosePrinter counts its calls and returns a PDF printer, or
 * null when cancelPrinter is set, and the chronology source adds one item on the first day of the
 * period. runHrbPrint blocks while its sheet is modal, so each test registers a whenSheetShown
 * callback first, and that callback chooses and presses OK or Cancel. runHrbPrint returns 1 after
 * a print or an opened preview and 0 after a cancel. TearDown restores the saved services and
 * clears the remembered choices.
 */
#include "print/HrbPrintRun.h"
#include "print/PreviewWindow.h"
#include "print/PrnSelectSheet.h"
#include "print/tests/PrintTestSupport.h"

#include "app/printhelp/HrbPrintRequest.h"
#include "host/CalendarDataInfo.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/testing/WhenModal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLibrary>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace hrb::print;
using namespace hrb::print::test;

namespace {

// Runs action on the sheet once it is shown modally.
void whenSheetShown(std::function<void(CHrbPrnSelectSheet *)> action)
{
    // The callback runs on the widget that is shown modally; a failed ASSERT_NE returns from the
    // lambda only, so the action is skipped and not run on null.
    hrb::test::whenModal([action](QWidget *shown) {
        auto *sheet = dynamic_cast<CHrbPrnSelectSheet *>(shown);
        ASSERT_NE(sheet, nullptr) << "no print sheet came up";
        action(sheet);
    });
}

// The preview window the print left open (the last one when there are more).
CHrbPreviewWindow *shownPreview()
{
    // Scans every top-level widget and keeps the last preview found; returns null when there is
    // none.
    CHrbPreviewWindow *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = dynamic_cast<CHrbPreviewWindow *>(w))
            preview = p;
    }
    return preview;
}

class HrbPrintEntry : public ::testing::Test
{
protected:
    // Builds a PETS genre with three pets, clears choices remembered by earlier tests and saves
    // the print services so TearDown can restore them.
    void SetUp() override
    {
        ASSERT_TRUE(createPetsGenre(file, password));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(addPet(file, password,
                {QStringLiteral("ペット%1").arg(i + 1), QStringLiteral("1"), QStringLiteral("2003/05/20"),
                    QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("100"),
                    QStringLiteral("元気")}));
        }
        resetPrintMemory();
        saved = printServices();
        // printerDialogs counts each printer choice; a null printer acts as a cancelled printer
        // dialog.
        printServices().choosePrinter = [this](QWidget *) -> std::unique_ptr<QPrinter> {
            ++printerDialogs;
            if (cancelPrinter)
                return nullptr;
            return pdfPrinter(pdf);
        };
        // Ignores the end of the period and dates its one item at from.
        printServices().chronology = [](hrb::DateTime &from, hrb::DateTime &, CalendarItemList *items) {
            items->append(new CCalendarDataInfo(from, QStringLiteral("期間の初日")));
        };
        request.pSplitterWnd = &splitter;
        request.hCalendarWnd = &calendar;
        request.arrName = QStringList {QStringLiteral("家族$/ペット")};
        request.arrID = QStringList {QStringLiteral("PETS")};
        request.arrCatalogSQL = QStringList {QString::fromLatin1(kPetsCatalogSql)};
        request.strDataFile = file;
        request.strPassword = QString::fromUtf8(password);
        // Index 0 selects the one genre in the request arrays.
        request.nSelectIndex = 0;
        main.resize(800, 600);
        // The splitter is a child of main, so main's enabled state can be checked while a preview
        // is open.
        splitter.setParent(&main);
        main.show();
        calendar.show();
    }
    void TearDown() override
    {
        printServices() = saved;
        resetPrintMemory();
    }

    // Declared before file and pdf because their initializers use it.
    hrb::test::TempProgramFolder folder;
    hrb::test::FixedClock clock {QDate(2004, 3, 7)};
    hrb::test::MessageBoxRecorder boxes;
    QString file = folder.dataFile();
    QString pdf = folder.filePath(QStringLiteral("out.pdf"));
    QByteArray password = "kopfet-7.3";
    // The services as they were before SetUp replaced them.
    PrintServices saved;
    int printerDialogs = 0;
    bool cancelPrinter = false;
    QWidget main;
    QWidget splitter;
    QWidget calendar;
    st_HrbPrintRequest request;
};

} // namespace

// Loads the built library, calls its exported HrbPrint on the request and cancels the sheet
// through its Cancel button.
TEST_F(HrbPrintEntry, PluginLoadedByPathReturnsZeroWhenTheSheetIsCancelled)
{
    QLibrary library(hrb::test::buildPath(QStringLiteral("bin/HrbPrn.so")));
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    const auto entry = reinterpret_cast<PFN_HrbPrint>(library.resolve("HrbPrint"));
    ASSERT_NE(entry, nullptr);
    bool seen = false;
    hrb::test::whenModal([&seen](QWidget *modal) {
        // The plug-in's sheet is a class of its own copy: found by its caption.
        if (modal->windowTitle() != QStringLiteral("印刷条件設定"))
            return;
        seen = true;
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("キャンセル"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    // A cancelled sheet returns 0 and shows no message box.
    EXPECT_EQ(entry(&request), 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    library.unload();
}

// With the preview switched off, runHrbPrint prints straight to the PDF and returns; main stays
// enabled.
TEST_F(HrbPrintEntry, CatalogPrintedWithoutPreviewReturnsAfterThePrint)
{
    whenSheetShown([](CHrbPrnSelectSheet *sheet) {
        sheet->catalogPage().setPreview(false);
        sheet->PressOk();
    });
    EXPECT_EQ(runHrbPrint(&request), 1);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    const QString text = pdfText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("ペット3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ジャンル名：家族/ペット"))) << text.toStdString();
    EXPECT_TRUE(main.isEnabled());
}

// The first print unchecks item 1 and leaves ペット1 off the page; the second sheet of the same genre
// must show that item still unchecked.
TEST_F(HrbPrintEntry, SecondPrintOfAGenreShowsTheChoicesOfTheFirst)
{
    whenSheetShown([](CHrbPrnSelectSheet *sheet) {
        sheet->catalogPage().list()->item(1)->setCheckState(Qt::Unchecked);
        sheet->catalogPage().setPreview(false);
        sheet->PressOk();
    });
    ASSERT_EQ(runHrbPrint(&request), 1);
    EXPECT_FALSE(pdfText(pdf, 1).contains(QStringLiteral("ペット1")));

    Qt::CheckState second = Qt::Checked;
    whenSheetShown([&second](CHrbPrnSelectSheet *sheet) {
        second = sheet->catalogPage().list()->item(1)->checkState();
        sheet->PressCancel();
    });
    // Cancelling the second sheet prints nothing and returns 0.
    EXPECT_EQ(runHrbPrint(&request), 0);
    EXPECT_EQ(second, Qt::Unchecked);

    // A new run of the program starts from the defaults again.
    resetPrintMemory();
    whenSheetShown([&second](CHrbPrnSelectSheet *sheet) {
        second = sheet->catalogPage().list()->item(1)->checkState();
        sheet->PressCancel();
    });
    EXPECT_EQ(runHrbPrint(&request), 0);
    EXPECT_EQ(second, Qt::Checked);
}

// Cancelling the printer dialog brings the sheet back, with the page, period, month and form
// chosen the first time.
TEST_F(HrbPrintEntry, CancelledPrinterShowsTheSheetAgainWithTheChoicesJustMade)
{
    cancelPrinter = true;
    int sheets = 0;
    std::function<void(CHrbPrnSelectSheet *)> step;
    // The step registers itself again for the second showing of the sheet.
    step = [&](CHrbPrnSelectSheet *sheet) {
        ++sheets;
        if (sheets == 1) {
            // Calendar form for March 2004 via the month period.
            sheet->SetActivePage(1);
            sheet->chronologyPage().periodGroup()->button(1)->click();
            sheet->chronologyPage().monthBox()->setValue(2);
            sheet->chronologyPage().formGroup()->button(1)->click();
            sheet->PressOk();
            whenSheetShown(step);
            return;
        }
        // Shown again on the chronology page with what was chosen.
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        EXPECT_EQ(sheet->chronologyPage().form(), 1);
        EXPECT_EQ(sheet->chronologyPage().monthBox()->value(), 2);
        EXPECT_EQ(sheet->chronologyPage().periodGroup()->checkedId(), 1);
        sheet->PressCancel();
    };
    whenSheetShown(step);
    EXPECT_EQ(runHrbPrint(&request), 0);
    EXPECT_EQ(sheets, 2);
    // Only one printer dialog came up, because the second sheet was cancelled.
    EXPECT_EQ(printerDialogs, 1);
}

// OK on the chronology page with its defaults opens a preview; runHrbPrint returns 1 while the
// preview stays open.
TEST_F(HrbPrintEntry, PreviewDisablesTheMainWindowUntilItCloses)
{
    whenSheetShown([](CHrbPrnSelectSheet *sheet) {
        sheet->SetActivePage(1);
        sheet->PressOk();
    });
    EXPECT_EQ(runHrbPrint(&request), 1);
    CHrbPreviewWindow *preview = shownPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(main.isEnabled());
    // While the preview is open, main is disabled, the calendar is hidden and nothing is printed
    // yet.
    EXPECT_FALSE(calendar.isVisible());
    // The year period of the current year: a page per month, each found
    // and drawn when it is first shown.
    EXPECT_EQ(preview->renderCount(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
    // Previous is disabled on page 1.
    EXPECT_FALSE(preview->button(CHrbPreviewWindow::Previous)->isEnabled());
    QTest::mouseClick(preview->button(CHrbPreviewWindow::Next), Qt::LeftButton);
    EXPECT_EQ(preview->currentPage(), 2);
    hrb::test::saveScreenshot(preview, QStringLiteral("print-preview"));
    while (preview->button(CHrbPreviewWindow::Next)->isEnabled())
        QTest::mouseClick(preview->button(CHrbPreviewWindow::Next), Qt::LeftButton);
    // Walking to the end draws each of the 12 month pages once.
    EXPECT_EQ(preview->currentPage(), 12);
    EXPECT_EQ(preview->pageCount(), 12);
    // Going back shows the page kept from before; a new zoom draws the
    // shown page at its new size.
    QTest::mouseClick(preview->button(CHrbPreviewWindow::Previous), Qt::LeftButton);
    EXPECT_EQ(preview->currentPage(), 11);
    // Page 11 was drawn before, so going back to it leaves renderCount at 12.
    EXPECT_EQ(preview->renderCount(), 12);
    const double zoom = preview->zoom();
    QTest::mouseClick(preview->button(CHrbPreviewWindow::ZoomIn), Qt::LeftButton);
    // The redraw at the new zoom happens through the event loop, so events are processed before
    // the count is read.
    QApplication::processEvents();
    EXPECT_GT(preview->zoom(), zoom);
    EXPECT_EQ(preview->renderCount(), 13);

    // The whole job, whatever page is shown.
    QTest::mouseClick(preview->button(CHrbPreviewWindow::Print), Qt::LeftButton);
    EXPECT_EQ(pdfPageCount(pdf), 12);
    // Runs the deferred deletions, after which the main window and calendar are enabled and shown
    // again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(calendar.isVisible());
    EXPECT_TRUE(calendar.isEnabled());
}

// A long catalog shows its first page without drawing the others; its
// number of pages is known from the start.
TEST_F(HrbPrintEntry, CatalogPreviewDrawsPagesAsTheyAreShown)
{
    // With 123 pets the catalog needs at least 3 pages.
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(addPet(file, password,
            {QStringLiteral("犬%1").arg(i), QStringLiteral("1"), QStringLiteral("2010/01/01"),
                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5000"),
                QStringLiteral("散歩は朝と夕方の二回")}));
    }
    whenSheetShown([](CHrbPrnSelectSheet *sheet) { sheet->PressOk(); });
    ASSERT_EQ(runHrbPrint(&request), 1);
    CHrbPreviewWindow *preview = shownPreview();
    ASSERT_NE(preview, nullptr);
    const int pages = preview->pageCount();
    ASSERT_GE(pages, 3);
    // The page count is known while only the first page has been drawn.
    EXPECT_EQ(preview->renderCount(), 1);
    EXPECT_TRUE(preview->button(CHrbPreviewWindow::Next)->isEnabled());
    QTest::mouseClick(preview->button(CHrbPreviewWindow::Next), Qt::LeftButton);
    EXPECT_EQ(preview->renderCount(), 2);
    hrb::test::saveScreenshot(preview, QStringLiteral("print-preview-catalog"));
    QTest::mouseClick(preview->button(CHrbPreviewWindow::Print), Qt::LeftButton);
    EXPECT_EQ(pdfPageCount(pdf), pages);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(HrbPrintEntry, SelectionThatIsNoGenreOffersTheChronologyOnly)
{
    // An index of -1 selects no genre.
    request.nSelectIndex = -1;
    whenSheetShown([](CHrbPrnSelectSheet *sheet) {
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        // The catalog tab is disabled and the chronology tab is active.
        EXPECT_FALSE(sheet->GetTabControl().isTabEnabled(0));
        sheet->PressCancel();
    });
    EXPECT_EQ(runHrbPrint(&request), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// paddedDate pads month and day with spaces to width 2.
TEST(ChronologyPeriod, MonthAndYearPeriodsKeepTheirBlanks)
{
    EXPECT_EQ(CHrbChronologyPage::paddedDate(2004, 2, 1), QStringLiteral("2004/ 2/ 1"));
    CHrbChronologyPage page;
    // With period 1 the end becomes the last day of the month: 02/29 in the leap year 2004.
    page.setDateInfo(2004, 2, QStringLiteral("2004/02/01"), QStringLiteral("2004/02/29"), 1);
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(page.start(), QStringLiteral("2004/ 2/ 1"));
    EXPECT_EQ(page.end(), QStringLiteral("2004/ 2/29"));
    // The given end is replaced by the month's end: 2003 is no leap year, so it becomes 02/28.
    page.setDateInfo(2003, 2, QStringLiteral("2003/02/01"), QStringLiteral("2003/02/01"), 1);
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(page.end(), QStringLiteral("2003/ 2/28"));
    // With period 0 the whole year is used: 2005/1/1 to 2005/12/31.
    page.setDateInfo(2005, 1, QStringLiteral("2005/01/01"), QStringLiteral("2005/01/01"), 0);
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(page.start(), QStringLiteral("2005/ 1/ 1"));
    EXPECT_EQ(page.end(), QStringLiteral("2005/12/31"));
}

// Start 03/10 after end 03/01 is refused even with period 0, and exactly one box says so.
TEST(ChronologyPeriod, StartAfterEndIsRefusedWhateverThePeriodKind)
{
    hrb::test::MessageBoxRecorder boxes;
    CHrbChronologyPage page;
    page.setDateInfo(2004, 2, QStringLiteral("2004/03/10"), QStringLiteral("2004/03/01"), 0);
    EXPECT_FALSE(page.OnApply());
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("印刷開始日が印刷終了日を超えています。")});
}

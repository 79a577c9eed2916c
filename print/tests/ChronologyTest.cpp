/*
 * Tests chronology printing: collecting dated items into sorted entries, sizing calendar cells to
 * the paper, splitting a period into month pages in list and calendar forms, printing to PDF and
 * mending the PDF text layer. Items come from lambdas that append CCalendarDataInfo objects to the
 * list they are given. Pages are found by calling drawPage with page numbers from 1 upward while
 * one PageTable is shared between the calls. The entry for page p is read from table.starts[p - 1]
 * after that page is drawn. The genre fixture loads two built plug-ins through a started agent.
 * The PDF-layer tests check the text that pdftotext reads back and the file's cross-reference
 * offsets before and after mending.
 */
#include "print/DirectPrinter.h"
#include "print/PdfTextLayer.h"
#include "print/tests/PrintTestSupport.h"

#include "host/CalendarDataInfo.h"
#include "host/GenreModuleAgent.h"
#include "host/tests/AgentHarness.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/winmsg/Messages.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace hrb::print;
using namespace hrb::print::test;

namespace {

using Item = std::pair<QDate, QString>;

// Builds a source that ignores the period it is asked for and appends every item, so any filtering
// to the period has to be done by collectChronology itself.
ChronologySource itemsOf(const QList<Item> &items)
{
    // The list is captured by copy, so the source stays valid after the temporary list written at
    // the call site is gone.
    return [items](hrb::DateTime &, hrb::DateTime &, CalendarItemList *out) {
        for (const auto &[date, text] : items)
            out->append(new CCalendarDataInfo(hrb::DateTime(date), text));
    };
}

// The months of the pages of a job, found as the printer finds them.
QStringList pageMonths(const CHrbPrintJob &job)
{
    // The DC is given the A4 size of 2100 x 2970 units, the size that pdfPrinter gives real pages.
    QImage device(2100, 2970, QImage::Format_RGB32);
    CHrbPrintDC dc(&device, 2100, 2970);
    CHrbPagePainter painter;
    PageTable table;
    QStringList months;
    // drawPage returns whether more pages follow; the month of page p is read after drawing it, so
    // the last page is listed too, and 199 pages is only a guard against a loop that never ends.
    for (int p = 1; p < 200; ++p) {
        const bool more = job.drawPage(dc, painter, p, table);
        months.append(table.starts[p - 1].day.toString(QStringLiteral("yyyy/MM")));
        if (!more)
            break;
    }
    return months;
}

} // namespace

// Two items share 2004/03/05 and must keep their given order after the sort by date, while the
// 03/01 item moves to the front.
TEST(Chronology, EntriesAreSortedStablyAndCommentsCutWhole)
{
    // Each 長 counts as two bytes here, so 300 characters make 600, which is over the cut.
    const QString longComment = QString(300, QChar(u'長')); // 600 bytes
    const CHrbChronologyEntries entries
        = collectChronology(QStringLiteral("2004/03/01"), QStringLiteral("2004/03/31"),
            itemsOf({{QDate(2004, 3, 5), QStringLiteral("first")}, {QDate(2004, 3, 1), longComment},
                {QDate(2004, 3, 5), QStringLiteral("second")}}));
    // All three items fall inside the March period, so none is dropped.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].date, QDate(2004, 3, 1));
    // "first" before "second" for the same day shows that the sort is stable.
    EXPECT_EQ(entries[1].text, QStringLiteral("first"));
    EXPECT_EQ(entries[2].text, QStringLiteral("second"));
    // 511 bytes would split a character: 510 stay.
    EXPECT_EQ(entries[0].text, QString(255, QChar(u'長')));
}

TEST(Chronology, CalendarCellsFollowThePaper)
{
    // The expected sizes fix the layout for portrait and landscape A4; the 204 height is the one
    // DrawCalendarGrid steps by further down.
    EXPECT_EQ(calendarCellSize(2100, 2970), QSize(270, 204));
    EXPECT_EQ(calendarCellSize(2970, 2100), QSize(233, 177));
}

TEST(Chronology, EmptyPeriodIsRefused)
{
    // The recorder catches message boxes, so the refusal is checked by its text and no dialog
    // blocks the test.
    hrb::test::MessageBoxRecorder boxes;
    QImage device(100, 100, QImage::Format_RGB32);
    CHrbPrintDC dc(&device, 2100, 2970);
    // An empty entry list in list form is refused, and exactly one box is shown.
    EXPECT_FALSE(checkChronology(dc, {}, false));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("該当する年表データが存在しません。")});
}

// April and June have items and May has none, so the full print has three pages and the compact
// print has two.
TEST(Chronology, EveryMonthGetsAPageUnlessEmptyMonthsAreLeftOut)
{
    CHrbPrintJob job;
    job.kind = ListKind;
    job.start = QStringLiteral("2004/04/01");
    job.end = QStringLiteral("2004/06/30");
    job.entries = collectChronology(job.start, job.end,
        itemsOf({{QDate(2004, 4, 3), QStringLiteral("四月")}, {QDate(2004, 6, 9), QStringLiteral("六月")}}));
    EXPECT_EQ(pageMonths(job),
        QStringList({QStringLiteral("2004/04"), QStringLiteral("2004/05"), QStringLiteral("2004/06")}));
    job.compactPrint = true;
    EXPECT_EQ(pageMonths(job), QStringList({QStringLiteral("2004/04"), QStringLiteral("2004/06")}));
    job.kind = CalendarKind;
    EXPECT_EQ(pageMonths(job), QStringList({QStringLiteral("2004/04"), QStringLiteral("2004/06")}));
}

// 120 entries on one day overflow a list page, so a day's entries must be split across pages.
TEST(Chronology, CrowdedListMonthContinuesOnTheNextPageWithTheSameDay)
{
    QList<Item> items;
    for (int i = 0; i < 120; ++i)
        items.append({QDate(2004, 4, 10), QStringLiteral("出来事%1").arg(i + 1)});
    CHrbPrintJob job;
    job.kind = ListKind;
    job.start = QStringLiteral("2004/04/01");
    job.end = QStringLiteral("2004/04/30");
    job.entries = collectChronology(job.start, job.end, itemsOf(items));

    QImage device(2100, 2970, QImage::Format_RGB32);
    CHrbPrintDC dc(&device, 2100, 2970);
    CHrbPagePainter painter;
    PageTable table;
    int pages = 1;
    // pages ends as the number of the last page drawn; the loop also stops at 50.
    while (job.drawPage(dc, painter, pages, table) && pages < 50)
        ++pages;
    ASSERT_GE(pages, 2);
    EXPECT_EQ(table.starts[1].day, QDate(2004, 4, 10));
    // A nonzero entry index means page 2 resumes partway through the 04/10 entries instead of
    // starting them over.
    EXPECT_GT(table.starts[1].entry, 0);
    // Drawing a page again finds nothing new.
    const auto before = table.starts.size();
    // Redrawing a page that was already found reuses its start and must not append another one to
    // table.starts.
    job.drawPage(dc, painter, 1, table);
    EXPECT_EQ(table.starts.size(), before);
}

// Items of two genre plug-ins, through the genre module agent of the main
// window, printed as a list and as month calendars.
class ChronologyFromGenres : public ::testing::Test
{
protected:
    // Links each built plug-in into the temporary program folder under its .so name, then starts
    // the agent on that folder; startAgent returns 0 on success.
    void SetUp() override
    {
        for (const char *name : {"HrbFakeDiary", "HrbFakeAsset"}) {
            const QString built = hrb::test::buildPath(QStringLiteral("tests/plugins/")) + QLatin1String(name)
                + QStringLiteral(".so");
            ASSERT_TRUE(QFile::link(built, folder.filePath(QLatin1String(name) + QStringLiteral(".so"))));
        }
        ASSERT_EQ(hrb::test::startAgent(agent, folder, password), 0);
        hrb::test::installLookupWindow(&window, agent);
    }
    // Clears the installed main window and agent so later tests do not reach this fixture's
    // objects after they are destroyed.
    void TearDown() override { hrb::MainWindow::install(nullptr, nullptr); }

    // Members are destroyed in reverse order, so the folder outlives the agent that loaded the
    // plug-ins from it.
    hrb::test::TempProgramFolder folder;
    // Fixes the current date at 2004/03/07 while the fixture lives.
    hrb::test::FixedClock clock {QDate(2004, 3, 7)};
    QWidget window;
    CHrbGenreModuleAgent agent;
    QByteArray password = "kopfet-7.3";
};

// Collects the plug-ins' items through the agent, then prints the same entries once in list form
// and once as calendars, each to its own PDF.
TEST_F(ChronologyFromGenres, ListAndMonthCalendarOfAPeriod)
{
    CHrbPrintJob job;
    job.start = QStringLiteral("2004/03/01");
    job.end = QStringLiteral("2004/04/30");
    job.entries = collectChronology(job.start, job.end, agentChronologySource());
    // The diary's two records and the asset's one, each dated at the period's start.
    ASSERT_EQ(job.entries.size(), 3);
    QStringList texts;
    for (const st_HrbChronologyEntry &e : std::as_const(job.entries))
        texts.append(e.text);
    EXPECT_TRUE(texts.contains(QStringLiteral("記録1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("記録2")));
    EXPECT_EQ(job.entries[0].date, QDate(2004, 3, 1));

    // Each pass checks the entries on a measuring DC of the same printer before printing, as a
    // real print would.
    for (const int kind : {int(ListKind), int(CalendarKind)}) {
        job.kind = kind;
        const QString name = kind == ListKind ? QStringLiteral("list") : QStringLiteral("calendar");
        const QString pdf = folder.filePath(name + QStringLiteral(".pdf"));
        const auto printer = pdfPrinter(pdf);
        CHrbPrintDC measure(printer.get(), 2100, 2970);
        ASSERT_TRUE(checkChronology(measure, job.entries, kind == CalendarKind));
        ASSERT_TRUE(CHrbDirectPrinter(printer.get()).Print(job));
        // March and April, one page each.
        EXPECT_EQ(pdfPageCount(pdf), 2) << name.toStdString();
        const QString first = pdfText(pdf, 1);
        EXPECT_TRUE(first.contains(QStringLiteral("2004年03月"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("記録1"))) << first.toStdString();
        EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("2004年04月")));
        if (kind == CalendarKind) {
            // The weekday captions are found as printed, not as the radicals
            // that share their glyphs (U+2F47 ⽇, U+2F49 ⽉).
            EXPECT_TRUE(first.contains(QStringLiteral("日"))) << first.toStdString();
            EXPECT_TRUE(first.contains(QStringLiteral("月"))) << first.toStdString();
            EXPECT_TRUE(first.contains(QStringLiteral("火"))) << first.toStdString();
            // The radical code points must be absent, so the captions were not read back as the
            // radicals.
            EXPECT_FALSE(first.contains(QChar(0x2F47)));
            EXPECT_FALSE(first.contains(QChar(0x2F49)));
        }
        // A non-empty path means pdftoppm produced a PNG of page 1.
        EXPECT_FALSE(savePage(pdf, 1, QStringLiteral("print-chronology-") + name).isEmpty());
    }
}

// DrawCalendarGrid returns the y below its last week row, with y falling down the page, so the
// number of rows is (y - result) / 204.
TEST(Chronology, MonthGridHasAsManyWeekRowsAsTheMonthNeeds)
{
    QImage device(100, 100, QImage::Format_RGB32);
    CHrbPrintDC dc(&device, 2100, 2970);
    CHrbPagePainter painter;
    // Portrait A4: cells 270 wide and 204 high.
    const int y = -500;
    // July 2006 has 1 day in its first week, then 30 days make 4 full weeks and 2 more days: 6
    // rows.
    EXPECT_EQ(painter.DrawCalendarGrid(dc, {}, 0, QStringLiteral("2006/07/01"), 31, y, -2700), y - 6 * 204)
        << "July 2006 starts on a Saturday";
    // February 2009 starts on a Sunday and has 28 days, exactly 4 rows.
    EXPECT_EQ(painter.DrawCalendarGrid(dc, {}, 0, QStringLiteral("2009/02/01"), 28, y, -2700), y - 4 * 204)
        << "February 2009 starts on a Sunday";
}

// ---- the text layer of a printed PDF

namespace {

// Every object the cross-reference table lists starts where it says.
bool crossReferencesHold(const QByteArray &pdf)
{
    // The offset after the last "startxref" (9 characters) must point at the "xref" keyword.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qint64 xref = pdf.mid(startxref + 9).trimmed().split('\n').value(0).toLongLong();
    if (!pdf.mid(xref).startsWith("xref"))
        return false;
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    const QList<QByteArray> head = lines.value(1).split(' ');
    const int count = head.value(1).toInt();
    // Object 0 is skipped, and so is every entry not marked " n" (in use); each other entry's
    // 10-digit offset must point at "i 0 obj".
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = lines.value(2 + i);
        if (!entry.contains(" n"))
            continue;
        if (!pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray(QByteArray::number(i) + " 0 obj")))
            return false;
    }
    // A table with only object 0 proves nothing, so it counts as failing.
    return count > 1;
}

} // namespace

// One parameter of the text-layer test: name labels the instance and text is UTF-8.
struct TextCase
{
    const char *name;
    const char *text;
};
HRB_CASE_SUITE(PdfTextLayer, TextCase)

TEST_P(PdfTextLayer, HoldsTheCharactersPrinted)
{
    // Prints one line in the gothic font to a one-page PDF, mends its text layer in place and
    // reads it back.
    const QString text = QString::fromUtf8(GetParam().text);
    hrb::test::TempProgramFolder folder;
    const QString pdf = folder.filePath(QStringLiteral("text.pdf"));
    {
        // The inner block ends the painter before the printer, so the PDF is finished before it is
        // read.
        const auto printer = pdfPrinter(pdf);
        QPainter painter(printer.get());
        painter.setFont(CHrbPrintDC::gothic(12));
        painter.drawText(QPointF(200, 400), text);
    }
    QFile raw(pdf);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray before = raw.readAll();
    raw.close();
    // Mending changes the file's length, so the offsets in the mended file must have been
    // rewritten for the check on after to hold.
    ASSERT_TRUE(mendPdfTextLayerFile(pdf));
    // pdftotext must give back exactly the characters drawn.
    EXPECT_EQ(pdfText(pdf, 1).trimmed(), text);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray after = raw.readAll();
    EXPECT_TRUE(crossReferencesHold(before));
    EXPECT_TRUE(crossReferencesHold(after));
    EXPECT_EQ(pdfPageCount(pdf), 1);
}

// The no_radical_at_all case checks that text without such glyphs survives the mending unchanged.
INSTANTIATE_TEST_SUITE_P(Print, PdfTextLayer,
    ::testing::Values(TextCase {"weekdays", "日月火水木金土"}, TextCase {"zodiac", "子丑寅"},
        // Two glyphs in a row whose radicals are consecutive (U+2F00,
        // U+2F01) share one range entry.
        TextCase {"consecutive_radicals", "一丨"}, TextCase {"no_radical_at_all", "年 abc 123 ペット"}),
    hrb::test::byCaseName);

// Each input is returned byte for byte: an empty array, a startxref past the end, a ToUnicode
// reference at offset 0 and a cross-reference without a line end; the test finishing at all shows
// mending stops on them.
TEST(PdfTextLayer, BytesThatAreNoPdfStayAsTheyAre)
{
    for (const QByteArray &bytes : {QByteArray(), QByteArray("%PDF-1.4\nstartxref\n99999\n%%EOF"),
             QByteArray("/ToUnicode 3 0 R startxref 0"),
             // A cross-reference whose last section has no line end: the
             // walk went back to the start and round for ever.
             QByteArray("0 0 xref 0 0 startxref 4")})
        EXPECT_EQ(mendPdfTextLayer(bytes), bytes);
}

// Icons printed at half size in the corner of their square: the source
// rectangle was a fixed 32 x 32 of a smaller pixmap.
TEST(ChronologyIcon, FillsItsSquare)
{
    // A 16 x 16 red pixmap is drawn into a 32-unit square, so the red area shows whether the icon
    // is scaled to fill its square.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon icon(red);
    QImage page(800, 800, QImage::Format_RGB32);
    page.setDotsPerMeterX(23622); // 600 dpi
    page.setDotsPerMeterY(23622);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // The DC wraps the painter and is finished before the pixels are scanned.
        CHrbPrintDC dc(&painter, 2100, 2970);
        dc.drawIcon(100, -100, icon);
    }
    QRect drawn;
    // Unites a one-pixel rectangle for each pure red pixel; the first union with the empty drawn
    // gives that pixel, so drawn ends as the bounding box.
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) == qRgb(255, 0, 0))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    // 3.2 mm at 600 dpi is 75.6 pixels, from 10 mm in and 10 mm down.
    const double square = 32 * 600 / 254.0;
    EXPECT_NEAR(drawn.width(), square, 2.0);
    EXPECT_NEAR(drawn.height(), square, 2.0);
    EXPECT_NEAR(drawn.left(), 100 * 600 / 254.0, 2.0);
    EXPECT_NEAR(drawn.top(), 100 * 600 / 254.0, 2.0);
}

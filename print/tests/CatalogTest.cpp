/*
 * Tests the catalog print path with GoogleTest and QTest. The tests cover the print-conditions
 * sheet reading, resetting and storing choices in PETS_PRINT_CTRL, and the catalog being read,
 * arranged, fitted, laid out and paginated. They also cover direct printing to PDF, the notify
 * texts and the master-detail arrangement. Each Catalog test starts from a pets genre created in a
 * temporary program folder, with a fixed clock and recorded message boxes, so boxes.texts() lists
 * every message the code raised. The helpers onPets, openOnPets and build set up the sheet and the
 * print job the way the print command does.
 */
#include "print/CatalogLayout.h"
#include "print/DirectPrinter.h"
#include "print/PrnSelectSheet.h"
#include "print/tests/PrintTestSupport.h"

#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"

#include "db/HrbDaoRecordSet.h"
#include "platform/dao/Connection.h"
#include "platform/testing/CaseName.h"

#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPrinter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace hrb::print;
using namespace hrb::print::test;

namespace {

// Column numbers used with this query follow the sheet: 1 captions, 2 print flags, 4 sort numbers.
const QString kPrintCtrl = QStringLiteral("SELECT * FROM PETS_PRINT_CTRL");

class Catalog : public ::testing::Test
{
protected:
    // A failed genre creation stops the test before its body runs.
    void SetUp() override { ASSERT_TRUE(createPetsGenre(file, password)); }

    void addPets(int count, const QString &memo = QString())
    {
        for (int i = 0; i < count; ++i) {
            // Each pet gets the same field values apart from its numbered name and the optional
            // memo.
            ASSERT_TRUE(addPet(file, password,
                {QStringLiteral("ペット%1").arg(i + 1), QStringLiteral("1"), QStringLiteral("2003/05/20"),
                    QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1234"), memo}));
        }
    }

    // The sheet on the pets genre of the data file.
    void onPets(CHrbPrnSelectSheet &sheet)
    {
        sheet.setTableName(QStringLiteral("PETS"));
        // The fixture keeps the password as UTF-8 bytes, while the sheet takes it as a string.
        sheet.setDataBaseInfo(file, QString::fromUtf8(password));
    }

    // The same, set up as the print command shows it.
    bool openOnPets(CHrbPrnSelectSheet &sheet)
    {
        onPets(sheet);
        // The sheet is initialised without being shown, with the catalog available and no reset,
        // so the stored choices are read.
        return sheet.OnInitDialog();
    }

    // Reads, arranges, lays out and pages the catalog on an A4 PDF printer.
    bool build(
        CHrbPrintJob &job, QPrinter &printer, const std::optional<CatalogChoice> &choice = std::nullopt)
    {
        // The DC is built on the printer's printable area, so that size drives the width fit and
        // the page breaks.
        const QSize area = CHrbPrintDC::printableArea(printer);
        CHrbPrintDC dc(&printer, area.width(), area.height());
        job.kind = CatalogKind;
        job.genreName = QStringLiteral("家族$/ペット");
        if (!readCatalogColumns(QStringLiteral("PETS"), file, QString::fromUtf8(password),
                QString::fromLatin1(kPetsCatalogSql), choice, &job.catalog))
            return false;
        // Without a choice, true is passed, the same as a choice whose noColumnPrinted is set.
        arrangeMasterDetail(QStringLiteral("PETS"), choice ? choice->noColumnPrinted : true, &job.catalog);
        int wrapWidth = 0;
        // A false from any step ends the build; fitCatalogWidth also yields the wrap width that
        // layoutCatalogCells uses.
        if (!fitCatalogWidth(dc, job.catalog, &wrapWidth))
            return false;
        layoutCatalogCells(dc, wrapWidth, &job.catalog);
        return paginateCatalog(dc, &job.catalog, &job.pages);
    }

    hrb::test::TempProgramFolder folder;
    hrb::test::FixedClock clock {QDate(2004, 3, 7)};
    hrb::test::MessageBoxRecorder boxes;
    QString file = folder.dataFile();
    QByteArray password = "kopfet-7.3";
};

QStringList captions(const CHrbCatalogData &data)
{
    QStringList out;
    // Row 0 of each column is its caption.
    for (const QStringList &column : data.m_columns)
        out.append(column.first());
    return out;
}

} // namespace

TEST_F(Catalog, FirstSheetResetsToDefaultsAndOkStoresTheChosenFieldsAndOrder)
{
    addPets(2);
    // Choices left by an earlier run: reversed order, one field off.
    ASSERT_TRUE(writeColumn(file, password, kPrintCtrl, 4,
        {QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
            QStringLiteral("2"), QStringLiteral("1")}));
    ASSERT_TRUE(writeColumn(file, password, kPrintCtrl, 2, QStringList(6, QStringLiteral("0"))));

    CHrbPrnSelectSheet sheet(nullptr, 0);
    onPets(sheet);
    sheet.setGenreName(QStringLiteral("家族$/ペット"));
    sheet.setInitializeType(true);
    // With reset on, the reversed order and the cleared flags written above give way to the
    // defaults.
    ASSERT_TRUE(sheet.OnInitDialog());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

    QListWidget *list = sheet.catalogPage().list();
    ASSERT_EQ(list->count(), 6);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked) << i;
    // "ジャンル(&G)" underlines its G and leads to the list; it showed the
    // ampersand as text.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    sheet.catalogPage().findChild<QCheckBox *>()->setFocus();
    // The check box has focus first, so a focused list shows that the shortcut moved it there.
    QTest::keyClick(&sheet, Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_FALSE(hrb::test::saveScreenshot(&sheet, QStringLiteral("print_sheet")).isEmpty());
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("No"));
    EXPECT_EQ(list->item(5)->text(), QStringLiteral("備考"));
    // The reset is written at once.
    EXPECT_EQ(column(file, password, kPrintCtrl, 2), QStringList(6, QStringLiteral("1")));

    // "No" keeps its place.
    list->setCurrentRow(1);
    // Row 1 cannot move up over row 0, so the button only shows the refusal message and the name
    // stays in row 1.
    QTest::mouseClick(sheet.findChild<QToolButton *>(QStringLiteral("up")), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Noは入れ替えることはできません。")});
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("名前"));

    // 価格 before 通知; 備考 off.
    list->setCurrentRow(4);
    // Moving row 4 up swaps rows 3 and 4, which is stored below as sort numbers 5 and 4 at
    // positions 3 and 4.
    QTest::mouseClick(sheet.findChild<QToolButton *>(QStringLiteral("up")), Qt::LeftButton);
    list->item(5)->setCheckState(Qt::Unchecked);
    // OK is pressed while the catalog page is active, so the print kind is 1.
    ASSERT_TRUE(sheet.PressOk());
    EXPECT_EQ(sheet.getSelectPage(), 1);
    // updateDB writes the choice; reading both columns back checks the flags and the order.
    ASSERT_TRUE(sheet.updateDB());

    EXPECT_EQ(column(file, password, kPrintCtrl, 2),
        QStringList({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
            QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(column(file, password, kPrintCtrl, 4),
        QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
            QStringLiteral("4"), QStringLiteral("6")}));

    // The catalog prints what was stored.
    const auto printer = pdfPrinter(folder.filePath(QStringLiteral("catalog.pdf")));
    CHrbPrintJob job;
    // Built without a choice, the catalog takes the stored one: five columns in the new order,
    // with the unticked last field left out.
    ASSERT_TRUE(build(job, *printer));
    EXPECT_EQ(captions(job.catalog),
        QStringList({QStringLiteral("No"), QStringLiteral("名前"), QStringLiteral("誕生日"),
            QStringLiteral("価格"), QStringLiteral("通知")}));
    EXPECT_EQ(job.catalog.m_columns[0],
        QStringList({QStringLiteral("No"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(job.catalog.m_columns[2][1], QStringLiteral("2003/05/20"));
    // The stored 1234 is printed with two decimals, and the notify column shows the recurrence
    // text built from flag, date and interval.
    EXPECT_EQ(job.catalog.m_columns[3][1], QStringLiteral("1234.00"));
    EXPECT_EQ(job.catalog.m_columns[4][1], QStringLiteral("3ヶ月に1回の20日に通知する"));
}

// The order used to be written even when the flags then failed, leaving a
// choice the user never made.
TEST_F(Catalog, ChoiceIsStoredWholeOrNotAtAll)
{
    addPets(1);
    CHrbPrnSelectSheet sheet(nullptr, 0);
    ASSERT_TRUE(openOnPets(sheet));
    QListWidget *list = sheet.catalogPage().list();
    list->setCurrentRow(3);
    // The order change and the unticked field give updateDB both columns to write.
    sheet.catalogPage().moveUp();
    list->item(5)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(sheet.PressOk());
    {
        CHrbDaoRecordSet rs;
        const QByteArray path = QFile::encodeName(file);
        ASSERT_EQ(rs.OpenDB(path.constData(), password.constData()), 1);
        // The trigger aborts any update of the sort column, which is written second, so the flags
        // update must be rolled back with it.
        ASSERT_TRUE(rs.m_pDaoDB->connection()->execute(
            QStringLiteral("CREATE TRIGGER NoFlags BEFORE UPDATE OF sortIndex ON PETS_PRINT_CTRL "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        rs.CloseDB();
    }
    // This is read after OK and before updateDB, so it is the flags column as the sheet opened it.
    const QStringList before = column(file, password, kPrintCtrl, 2);
    EXPECT_FALSE(sheet.updateDB());
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("データ更新に失敗しました。")});
    // The flags column is unchanged, which shows both columns were written in one transaction.
    EXPECT_EQ(column(file, password, kPrintCtrl, 2), before);
}

TEST_F(Catalog, SheetWithoutAnyFieldTickedStaysOpen)
{
    addPets(1);
    CHrbPrnSelectSheet sheet(nullptr, 0);
    ASSERT_TRUE(openOnPets(sheet));
    QListWidget *list = sheet.catalogPage().list();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    // OK is refused, so the sheet would stay open.
    EXPECT_FALSE(sheet.PressOk());
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("必ず一つは選択しなければなりません")});
}

TEST_F(Catalog, GenreWithoutPrintFieldsClosesTheSheet)
{
    // Empties the captions column before the rows themselves are deleted.
    ASSERT_TRUE(writeColumn(file, password, kPrintCtrl, 1, QStringList()));
    CHrbDaoRecordSet rs;
    const QByteArray path = QFile::encodeName(file);
    ASSERT_EQ(rs.OpenDB(path.constData(), password.constData()), 1);
    ASSERT_EQ(rs.OpenRS(kPrintCtrl), 1);
    // Rows are deleted from the last one down so the remaining indices do not shift.
    for (int r = 5; r >= 0; --r)
        ASSERT_EQ(rs.DeleteRecValue(long(r)), 1);
    rs.CloseRS();
    rs.CloseDB();

    CHrbPrnSelectSheet sheet(nullptr, 0);
    onPets(sheet);
    // With no rows, initGenrePage fails, so run returns 0 without showing the sheet.
    EXPECT_EQ(sheet.run(), 0);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("レコードが存在しません")});
}

TEST_F(Catalog, ChoiceShownIsPrintedEvenWhenItWasNotStored)
{
    addPets(1);
    // Only positions 0 and 2 are ticked, so only the first and third captions are printed.
    CatalogChoice choice {{1, 0, 1, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, false};
    const auto printer = pdfPrinter(folder.filePath(QStringLiteral("c.pdf")));
    CHrbPrintJob job;
    // The choice is passed straight to build, and nothing is written to the table.
    ASSERT_TRUE(build(job, *printer, choice));
    EXPECT_EQ(captions(job.catalog), QStringList({QStringLiteral("No"), QStringLiteral("誕生日")}));
    // "No" not ticked: the record ID stays as read.
    EXPECT_EQ(job.catalog.m_columns[0][1], QStringLiteral("1"));
}

TEST_F(Catalog, LongCatalogIsPagedWithTheCaptionOnEveryPage)
{
    // 70 plus 1 plus 5 records fill at least three A4 pages.
    addPets(70);
    // A memo far taller than a page's rest: cut and continued.
    QStringList memoLines;
    for (int i = 1; i <= 80; ++i)
        memoLines.append(QStringLiteral("備考の行%1").arg(i));
    ASSERT_TRUE(addPet(file, password,
        {QStringLiteral("長い備考"), QStringLiteral("1"), QStringLiteral("2001/01/01"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("5"), memoLines.join(QStringLiteral("\r\n"))}));
    addPets(5);

    const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
    const auto printer = pdfPrinter(pdf);
    CHrbPrintJob job;
    ASSERT_TRUE(build(job, *printer));
    const CHrbCatalogData &data = job.catalog;
    const CHrbCatalogPages &pages = job.pages;
    const int pageCount = int(pages.m_pageBreakRows.size());
    ASSERT_GE(pageCount, 3);
    // The first page starts after row 0, the caption, with no offset.
    EXPECT_EQ(pages.m_pageBreakRows.first(), 0);
    EXPECT_EQ(pages.m_pageOffsets.first(), 0);

    // Every row is on exactly one page, inside the page's body.
    const URect caption = data.m_cellRects[0][0];
    // A DC of 2100 by 2970 units on the same printer gives the height of one text line.
    const int line = CHrbPrintDC(printer.get(), 2100, 2970).textExtent(QStringLiteral("W")).height();
    // limit - line is always 300 - 2970 = -2670, whatever the line height. Each page's last row,
    // shifted by the page offset, must have a bottom of at least that.
    const int limit = 300 + line - 2970;
    int expectedFirst = 1;
    for (int p = 0; p < pageCount; ++p) {
        const int first = pages.m_pageBreakRows[p] + 1;
        const int last = p + 1 < pageCount ? pages.m_pageBreakRows[p + 1] : data.rowCount() - 1;
        EXPECT_EQ(first, expectedFirst) << p;
        ASSERT_LE(first, last) << p;
        // Each page's first row, shifted by the page offset, starts right at the caption's bottom,
        // so the caption takes the same place on every page.
        EXPECT_EQ(data.m_cellRects[0][first].top + pages.m_pageOffsets[p], caption.bottom) << p;
        EXPECT_GE(data.m_cellRects[0][last].bottom + pages.m_pageOffsets[p], limit - line) << p;
        expectedFirst = last + 1;
    }
    // Together the pages cover every row once, in order.
    EXPECT_EQ(expectedFirst, data.rowCount());

    // The memo's continuation belongs to its record: no rule between the parts.
    const QStringList &memo = data.m_columns[5];
    int cut = -1;
    for (int r = 1; r + 1 < memo.size(); ++r) {
        // The first memo part begins with the memo's first line; the loop stops one row early so
        // that cut + 1 exists.
        if (memo[r].startsWith(QStringLiteral("備考の行1\r\n")))
            cut = r;
    }
    ASSERT_GT(cut, 0);
    // A rule of 0 below the cut row means no line separates it from its continuation.
    EXPECT_EQ(data.m_rowRules[cut], 0);
    EXPECT_TRUE(memo[cut + 1].startsWith(QStringLiteral("備考の行")));
    EXPECT_FALSE(memo[cut].endsWith(QStringLiteral("\r\n")));
    // The continuation row leaves the name column empty.
    EXPECT_EQ(data.m_columns[1][cut + 1], QString());

    ASSERT_TRUE(CHrbDirectPrinter(printer.get()).Print(job));
    // The PDF must have as many pages as the pagination found, and page 2 carries its page number
    // and the repeated captions.
    EXPECT_EQ(pdfPageCount(pdf), pageCount);
    EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("- 2 -")));
    EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("名前")));
    EXPECT_FALSE(savePage(pdf, 1, QStringLiteral("print-catalog-page1")).isEmpty());
}

// A memo of several pages is cut at each page's end: its parts follow one
// another with no rule between them and give back the whole memo, and the
// records around it keep their order.
TEST_F(Catalog, MemoOfSeveralPagesIsCutAtEachPageWithNothingLost)
{
    addPets(3);
    QStringList memoLines;
    for (int i = 1; i <= 200; ++i)
        memoLines.append(QStringLiteral("備考の行%1").arg(i));
    const QString memoText = memoLines.join(QStringLiteral("\r\n"));
    ASSERT_TRUE(addPet(file, password,
        {QStringLiteral("長い備考"), QStringLiteral("1"), QStringLiteral("2001/01/01"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("5"), memoText}));
    addPets(3);

    const auto printer = pdfPrinter(folder.filePath(QStringLiteral("memo.pdf")));
    CHrbPrintJob job;
    ASSERT_TRUE(build(job, *printer));
    const CHrbCatalogData &data = job.catalog;
    const QStringList &memo = data.m_columns[5];
    QList<int> parts;
    for (int r = 1; r < memo.size(); ++r) {
        if (memo[r].startsWith(QStringLiteral("備考の行")))
            parts.append(r);
    }
    // A memo of 200 lines must be cut at least twice.
    ASSERT_GE(parts.size(), 3) << "cut more than once";
    QStringList texts;
    for (int k = 0; k < parts.size(); ++k) {
        EXPECT_EQ(parts[k], parts[0] + k) << "parts follow one another";
        // Only the last part has a rule below it.
        EXPECT_EQ(data.m_rowRules[parts[k]], k + 1 < parts.size() ? 0 : 1) << k;
        texts.append(memo[parts[k]]);
    }
    // Joining the parts with CR LF gives back the memo, so each cut falls on a line break and
    // drops only that CR LF.
    EXPECT_EQ(texts.join(QStringLiteral("\r\n")), memoText);

    QStringList names;
    // Continuation rows have empty names and are skipped, so each record appears once, in order.
    for (const QString &name : data.m_columns[1].mid(1)) {
        if (!name.isEmpty())
            names.append(name);
    }
    EXPECT_EQ(names,
        QStringList({QStringLiteral("ペット1"), QStringLiteral("ペット2"), QStringLiteral("ペット3"),
            QStringLiteral("長い備考"), QStringLiteral("ペット1"), QStringLiteral("ペット2"),
            QStringLiteral("ペット3")}));
    // There is one row key for each row below the caption.
    EXPECT_EQ(data.m_rowKeys.size(), data.rowCount() - 1);
}

TEST_F(Catalog, TooManyFieldsForThePaperShowTheWidthMessage)
{
    // A name of 40 double-byte characters on A6 paper with no margins cannot fit across the page.
    ASSERT_TRUE(addPet(file, password,
        {QString(40, QChar(u'名')), QStringLiteral("1"), QStringLiteral("2003/05/20"), QStringLiteral("1"),
            QStringLiteral("-1"), QStringLiteral("1"), QString()}));
    auto printer = pdfPrinter(folder.filePath(QStringLiteral("narrow.pdf")));
    printer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    CHrbPrintJob job;
    // fitCatalogWidth fails, so build stops before layout, and the width message is the only one
    // shown.
    EXPECT_FALSE(build(job, *printer));
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral(
            "印刷項目が多すぎて用紙幅に収まりません。\n幅の広い用紙にするか、項目を減らして下さい。")});
}

struct NotifyCase
{
    // The case name that byCaseName uses to name each instantiated test.
    const char *name;
    const char *flag;
    const char *date;
    const char *interval;
    // The expected text as UTF-16, compared after QString::fromUtf16.
    const char16_t *text;
};

HRB_CASE_SUITE(NotifyText, NotifyCase)

TEST_P(NotifyText, DescribesTheRecurrence)
{
    const NotifyCase &c = GetParam();
    EXPECT_EQ(notifyText(QLatin1String(c.flag), QLatin1String(c.date), QLatin1String(c.interval)),
        QString::fromUtf16(c.text));
}

// With the flag on, intervals 3, -1, 1 and 0 give the every-three-months, yearly, monthly and
// plain texts. A flag of 0 or an empty date takes precedence over the interval.
INSTANTIATE_TEST_SUITE_P(Print, NotifyText,
    ::testing::Values(NotifyCase {"every_third_month", "1", "2004/05/20", "3", u"3ヶ月に1回の20日に通知する"},
        NotifyCase {"yearly", "1", "2004/05/20", "-1", u"毎年5月20日に通知する"},
        NotifyCase {"monthly", "1", "2004/05/20", "1", u"毎月20日に通知する"},
        NotifyCase {"single_date", "1", "2004/05/20", "0", u"通知する"},
        NotifyCase {"flag_off", "0", "2004/05/20", "3", u"通知しない"},
        NotifyCase {"no_date", "1", "", "3", u"なし"}),
    hrb::test::byCaseName);

TEST_F(Catalog, PrinterThatTakesNoJobIsReportedNotPrinted)
{
    addPets(1);
    // The PDF path lies in folders that do not exist, so the job builds but the printer takes
    // nothing.
    const auto printer = pdfPrinter(folder.filePath(QStringLiteral("missing/folder/out.pdf")));
    CHrbPrintJob job;
    ASSERT_TRUE(build(job, *printer));
    // Print reports the failure with the printer message instead of printing.
    EXPECT_FALSE(CHrbDirectPrinter(printer.get()).Print(job));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("指定されたプリンタが動作していません。")});
}

// A caption row that leaves not one line free on the page used to be taken
// again and again for the next page without end.
TEST_F(Catalog, CaptionTallerThanThePageIsRefusedInsteadOfLoopingForEver)
{
    QImage device(100, 100, QImage::Format_RGB32);
    // A 100 by 100 image is the device for a DC of 2100 by 700 units, shorter than the 20-line
    // caption needs.
    CHrbPrintDC dc(&device, 2100, 700);
    CHrbCatalogData data;
    QStringList lines(20, QStringLiteral("見出し"));
    data.m_columns = {{lines.join(QStringLiteral("\r\n")), QStringLiteral("a")}};
    data.m_wrapFlags = {1};
    data.m_alignments = {1};
    data.m_rowKeys = {QStringLiteral("1")};
    int wrapWidth = 0;
    // The width still fits; only the height is too large.
    ASSERT_TRUE(fitCatalogWidth(dc, data, &wrapWidth));
    layoutCatalogCells(dc, wrapWidth, &data);
    CHrbCatalogPages pages;
    // Pagination gives up with one message instead of placing the caption again on each new page.
    EXPECT_FALSE(paginateCatalog(dc, &data, &pages));
    EXPECT_EQ(boxes.texts().size(), 1);
}

namespace {

// A golf catalog as its query returns it: the record repeats over its rounds.
CHrbCatalogData golfRounds(bool withDetail)
{
    CHrbCatalogData data;
    // Record 1 has two rounds and record 2 has one; each round is one row after the caption row.
    data.m_recordIds = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")};
    data.m_columns = {{QStringLiteral("No"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("名前"), QStringLiteral("太郎"), QStringLiteral("太郎"), QStringLiteral("花子")}};
    if (withDetail)
        data.m_columns.append({QStringLiteral("月日"), QStringLiteral("2004/04/01"),
            QStringLiteral("2004/05/02"), QStringLiteral("2004/06/03")});
    return data;
}

} // namespace

TEST(CatalogArrangement, MasterValuesOnceAboveTheirDetailRows)
{
    CHrbCatalogData data = golfRounds(true);
    // The second round of record 1 leaves its master values blank, while the date column keeps all
    // three rounds.
    arrangeMasterDetail(QStringLiteral("golf"), true, &data);
    EXPECT_EQ(data.m_columns[0],
        QStringList({QStringLiteral("No"), QStringLiteral("1"), QString(), QStringLiteral("2")}));
    EXPECT_EQ(data.m_columns[1],
        QStringList({QStringLiteral("名前"), QStringLiteral("太郎"), QString(), QStringLiteral("花子")}));
    EXPECT_EQ(data.m_columns[2].size(), 4);
    // Column 2, the date column, is marked as the detail date column.
    EXPECT_EQ(data.m_detailDateColumn, 2);
}

TEST(CatalogArrangement, WithoutDetailColumnsOneRowPerRecord)
{
    CHrbCatalogData data = golfRounds(false);
    // Without a detail column, the repeated row of record 1 is dropped, leaving one row and one
    // row key per record.
    arrangeMasterDetail(QStringLiteral("GOLF"), true, &data);
    EXPECT_EQ(
        data.m_columns[0], QStringList({QStringLiteral("No"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(data.m_columns[1],
        QStringList({QStringLiteral("名前"), QStringLiteral("太郎"), QStringLiteral("花子")}));
    EXPECT_EQ(data.m_rowKeys.size(), 2);
}

// A ceremony's gift rows: the person is a detail column under the genre's
// caption and under the catalog's older one, so a person repeated within
// one occasion is printed on each of its rows.
TEST(CatalogArrangement, GiftPersonIsPrintedOnEveryRowOfItsOccasion)
{
    // Both the current and the older caption of the person column are tried.
    for (const QString &caption : {QStringLiteral("対象"), QStringLiteral("対象者")}) {
        CHrbCatalogData data;
        data.m_recordIds = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")};
        data.m_columns = {
            {QStringLiteral("No"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")},
            {QStringLiteral("氏名"), QStringLiteral("花子"), QStringLiteral("花子"), QStringLiteral("太郎")},
            {caption, QStringLiteral("山田"), QStringLiteral("山田"), QStringLiteral("山田")}};
        // The name is printed once per record, while the person keeps its value on every row.
        arrangeMasterDetail(QStringLiteral("AMFW"), true, &data);
        EXPECT_EQ(data.m_columns[1],
            QStringList({QStringLiteral("氏名"), QStringLiteral("花子"), QString(), QStringLiteral("太郎")}))
            << caption.toStdString();
        EXPECT_EQ(data.m_columns[2],
            QStringList({caption, QStringLiteral("山田"), QStringLiteral("山田"), QStringLiteral("山田")}))
            << caption.toStdString();
    }
}

/*
 * Runs one print request as a loop. Each pass shows the selection sheet seeded with remembered
 * choices, reads back the kind, period and preview flag, and asks for a printer. It then builds a
 * job from catalog data or the chronology, and either hands job and printer to a preview window or
 * prints at once. A cancelled printer choice, a failed data read or running out of memory returns
 * to the sheet. Cancelling the sheet or an unusable printer ends the run with 0. Choices kept
 * between runs live in one function-local PrintMemory, and the printer chooser and chronology come
 * from printServices.
 */
#include "print/HrbPrintRun.h"

#include "db/ErrorText.h"

#include "print/CatalogLayout.h"
#include "print/DirectPrinter.h"
#include "print/PreviewWindow.h"
#include "print/PrintMessages.h"
#include "print/PrnSelectSheet.h"

#include "platform/datetime/DateTime.h"

#include <QHash>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>
#include <new>

namespace hrb::print {

namespace {

// Carried from one run to the next; lastPage, lastPrintKind and compactPrint are rewritten from
// the sheet after each confirmed showing.
struct PrintMemory
{
    QHash<QString, bool> defaultsPending; // per module ID met: reset at the next showing
    int lastPage = 0;
    int lastPrintKind = 2;
    bool compactPrint = false;
};

// Created on first use; resetPrintMemory assigns a fresh value into this same object, so a
// reference taken earlier still refers to it.
PrintMemory &memory()
{
    static PrintMemory m;
    return m;
}

// "%Y/%m/%d" of a period text, blanks of "%4d/%2d/%2d" allowed.
QString normalised(const QString &text)
{
    // Blanks are removed before parsing so padded fields parse; when parsing fails, the blank-free
    // text is returned unchanged.
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    DateTime date;
    return date.parseDateTime(compact) ? date.format(QStringLiteral("%Y/%m/%d")) : compact;
}

// Each step feeds the next: the columns read are arranged, measured for a wrap width, laid out
// with it, then split into pages. False at any step leaves the job partly filled and sends the
// caller back to the sheet.
bool prepareCatalog(CHrbPrintDC &dc, const st_HrbPrintRequest &request, int index,
    const CatalogChoice &choice, CHrbPrintJob &job)
{
    if (!readCatalogColumns(request.arrID[index], request.strDataFile, request.strPassword,
            request.arrCatalogSQL.value(index), choice, &job.catalog))
        return false;
    arrangeMasterDetail(request.arrID[index], choice.noColumnPrinted, &job.catalog);
    int wrapWidth = 0;
    if (!fitCatalogWidth(dc, job.catalog, &wrapWidth))
        return false;
    layoutCatalogCells(dc, wrapWidth, &job.catalog);
    return paginateCatalog(dc, &job.catalog, &job.pages);
}

} // namespace

PrintServices &printServices()
{
    // Built once, on the first call; assigning to its members replaces the chooser or source for
    // every later run.
    static PrintServices services {dialogPrinterChooser(), agentChronologySource()};
    return services;
}

PrinterChooser dialogPrinterChooser()
{
    return [](QWidget *owner) -> std::unique_ptr<QPrinter> {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrintDialog dialog(printer.get(), owner);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        // Any result but Accepted gives null, which the run loop treats as a cancelled choice.
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        return printer;
    };
}

void resetPrintMemory()
{
    memory() = PrintMemory();
}

int runHrbPrint(st_HrbPrintRequest *request)
{
    // A null request does nothing and reports 0.
    if (!request)
        return 0;
    PrintMemory &mem = memory();
    QWidget *owner = request->pSplitterWnd ? request->pSplitterWnd->window() : nullptr;

    // The period starts as the whole current month, first to last day, as yyyy/MM/dd; later
    // showings in the loop start from what the sheet last returned.
    const QDate today = Clock::today();
    int year = today.year();
    int month = today.month();
    int periodKind = 0;
    QString start = QDate(year, month, 1).toString(QStringLiteral("yyyy/MM/dd"));
    QString end = QDate(year, month, today.daysInMonth()).toString(QStringLiteral("yyyy/MM/dd"));

    // A selection that is not a genre prints the chronology only.
    const int index = request->nSelectIndex;
    // Only arrID bounds the index; arrName and arrCatalogSQL are read with value(), giving an
    // empty value when they are shorter.
    const bool hasGenre = index >= 0 && index < request->arrID.size();

    for (;;) {
        // An ID is marked pending the first time it is met; a flag already present keeps its
        // value.
        for (const QString &id : std::as_const(request->arrID)) {
            if (!mem.defaultsPending.contains(id))
                mem.defaultsPending.insert(id, true);
        }
        bool reset = false;
        if (hasGenre) {
            // The selected ID's flag is read and then cleared, so the sheet resets its defaults
            // only on that ID's first showing since the memory was last reset.
            reset = mem.defaultsPending.value(request->arrID[index]);
            mem.defaultsPending[request->arrID[index]] = false;
        }

        // Without a genre, the sheet opens on page 1 and offers no catalog.
        CHrbPrnSelectSheet sheet(owner, hasGenre ? mem.lastPage : 1);
        sheet.setCatalogAvailable(hasGenre);
        if (hasGenre) {
            sheet.setTableName(request->arrID[index]);
            sheet.setGenreName(request->arrName.value(index));
        }
        sheet.setDataBaseInfo(request->strDataFile, request->strPassword);
        sheet.setInitializeType(reset);
        sheet.setCompactPrint(mem.compactPrint);
        sheet.setActivePage(mem.lastPrintKind);
        sheet.setDateInfo(year, month, start, end, periodKind);
        if (sheet.run() != CColorPropertySheet::IDOK)
            return 0;

        const int kind = sheet.getSelectPage();
        mem.lastPrintKind = kind;
        CatalogChoice choice;
        if (kind == CatalogKind) {
            // After a catalog, lastPage becomes 0; after any other kind, it becomes 1 and the
            // sheet's compact flag is kept.
            mem.lastPage = 0;
            choice = {sheet.catalogPage().printFlags(), sheet.catalogPage().sortNumbers(),
                sheet.catalogPage().noColumnPrinted()};
            // Printed as chosen even when the choices could not be stored.
            sheet.updateDB();
        } else {
            mem.lastPage = 1;
            mem.compactPrint = sheet.getCompactPrint();
        }
        const bool preview = sheet.getPreview();
        sheet.getDateInfo(year, month, start, end, periodKind);
        start = normalised(start);
        end = normalised(end);

        // An empty chooser counts the same as a cancelled choice.
        std::unique_ptr<QPrinter> printer
            = printServices().choosePrinter ? printServices().choosePrinter(owner) : nullptr;
        if (!printer)
            continue;
        const QSize area = CHrbPrintDC::printableArea(*printer);
        // An unusable printer ends the whole run instead of returning to the sheet.
        if (!printer->isValid() || area.isEmpty()) {
            showMessage(QStringLiteral("指定されたプリンタが動作していません。"), MsgIcon::Error);
            return 0;
        }

        auto job = std::make_unique<CHrbPrintJob>();
        job->kind = kind;
        job->start = start;
        job->end = end;
        job->compactPrint = mem.compactPrint;
        try {
            // Layout is measured on the chosen printer at its printable size, the same surface
            // size that rendering uses.
            CHrbPrintDC dc(printer.get(), area.width(), area.height());
            if (kind == CatalogKind) {
                job->genreName = request->arrName.value(index);
                if (!prepareCatalog(dc, *request, index, choice, *job))
                    continue;
            } else {
                // A false check returns to the sheet with the choices just made; the calendar kind
                // is checked in its own way.
                job->entries = collectChronology(start, end, printServices().chronology);
                if (!checkChronology(dc, job->entries, kind == CalendarKind))
                    continue;
            }

            if (preview) {
                // Job and printer move into the window, leaving both locals empty.
                auto window = std::make_unique<CHrbPreviewWindow>(
                    std::move(job), std::move(printer), owner, request->hCalendarWnd);
                window->start();
                // From here the window owns itself.
                window.release();
                return 1;
            }
            return CHrbDirectPrinter(printer.get()).Print(*job) ? 1 : 0;
        } catch (const std::bad_alloc &) {
            // What was read is let go before the message; then the sheet
            // again, as after any failed read.
            job.reset();
            showMessage(hrb::db::dataReadOutOfMemory(), MsgIcon::Error);
        }
    }
}

} // namespace hrb::print

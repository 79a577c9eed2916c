#include "print/DirectPrinter.h"

#include "print/PdfTextLayer.h"
#include "print/PrintMessages.h"

#include <QPainter>
#include <QPrinter>

namespace hrb::print {

namespace {

// Far beyond any real job; stops a job whose page procedure never ends.
constexpr int kMaxPages = 5000;

} // namespace

int CHrbDirectPrinter::renderAll(
    const CHrbPrintJob &job, QPrinter *printer, QPainter *painter, bool hairlines)
{
    const QSize area = CHrbPrintDC::printableArea(*printer);
    CHrbPrintDC dc(painter, area.width(), area.height());
    dc.setThinPen(hairlines);
    CHrbPagePainter pagePainter;
    PageTable table;
    int page = 1;
    for (;; ++page) {
        if (page > 1)
            printer->newPage();
        if (!job.drawPage(dc, pagePainter, page, table) || page >= kMaxPages)
            break;
    }
    return page;
}

bool CHrbDirectPrinter::Print(const CHrbPrintJob &job)
{
    m_printer->setDocName(QStringLiteral("ドミバ"));
    const QSize area = CHrbPrintDC::printableArea(*m_printer);
    QPainter painter;
    if (area.isEmpty() || !m_printer->isValid() || !painter.begin(m_printer)) {
        showMessage(QStringLiteral("指定されたプリンタが動作していません。"), MsgIcon::Error);
        return false;
    }
    renderAll(job, m_printer, &painter, true);
    if (!painter.end())
        return false;
    // A PDF file's text layer names some kanji by the radicals that share
    // their glyphs; searching the file for them would fail.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty())
        mendPdfTextLayerFile(m_printer->outputFileName());
    return true;
}

} // namespace hrb::print

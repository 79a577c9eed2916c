#pragma once

#include "print/PrintJob.h"

class QPrinter;

namespace hrb::print {

// Prints a whole job straight to a printer: one document named "ドミバ",
// every page of the job in order, lines as hairlines.
class CHrbDirectPrinter final
{
public:
    explicit CHrbDirectPrinter(QPrinter *printer)
        : m_printer(printer)
    { }

    // False, after the printer message, when the printer takes no job.
    bool Print(const CHrbPrintJob &job);

    // Draws every page on a painter already begun on printer; the preview
    // uses it with its 0.1 mm pen.
    static int renderAll(const CHrbPrintJob &job, QPrinter *printer, QPainter *painter, bool hairlines);

private:
    QPrinter *m_printer;
};

} // namespace hrb::print

#pragma once

#include "print/Chronology.h"

#include "app/printhelp/HrbPrintRequest.h"

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace hrb::print {

// The printer set-up: a printer chosen by the user, or none when cancelled.
using PrinterChooser = std::function<std::unique_ptr<QPrinter>(QWidget *owner)>;

// What HrbPrint stands on; tests put a PDF printer and their own items in.
struct PrintServices
{
    PrinterChooser choosePrinter;
    ChronologySource chronology;
};
PrintServices &printServices();
PrinterChooser dialogPrinterChooser();

// The print dialogue of one request: sheet, printer, data, then preview or
// paper. 1 when a preview opened or a print was sent, 0 otherwise.
int runHrbPrint(st_HrbPrintRequest *request);

// The choices kept from one print to the next while the plug-in is loaded.
void resetPrintMemory();

} // namespace hrb::print

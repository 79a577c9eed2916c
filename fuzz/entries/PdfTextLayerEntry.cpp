#include "fuzz/Entries.h"

#include "print/PdfTextLayer.h"

namespace hrb::fuzz {

// A PDF as the printer left it on disk before its text map is mended; the
// file may be any file the user chose to print into.
void fuzzPdfTextLayer(QByteArrayView input)
{
    (void)print::mendPdfTextLayer(input.toByteArray());
}

} // namespace hrb::fuzz

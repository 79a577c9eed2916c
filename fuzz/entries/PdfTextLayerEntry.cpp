#include "fuzz/Entries.h"

#include "print/PdfTextLayer.h"

namespace hrb::fuzz {

// A PDF as the printer left it on disk before its text map is mended; the
// file may be any file the user chose to print into.
void fuzzPdfTextLayer(QByteArrayView input)
{
    const QByteArray pdf = input.toByteArray();
    const QByteArray mended = print::mendPdfTextLayer(pdf);
    // A mended file mended again (printed into once more) stays as it is.
    require(print::mendPdfTextLayer(mended) == mended, "mending twice changes nothing more");
}

} // namespace hrb::fuzz

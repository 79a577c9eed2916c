#pragma once

#include <QByteArray>
#include <QString>

namespace hrb::print {

// Qt names each glyph of a PDF's text layer (its ToUnicode map) by the first
// code point the font maps to that glyph. The Japanese faces map the Kangxi
// radicals to the glyphs of the ideographs they look like, and the radicals
// come first: a printed 日 was written as ⽇ (U+2F47), so searching or copying
// a PDF for 日 failed although the page looked right. These functions give
// such glyphs the ideograph back; nothing else in the file changes.
//
// The bytes of a PDF as Qt writes it, mended; the input unchanged when it is
// not laid out as expected.
QByteArray mendPdfTextLayer(const QByteArray &pdf);
// Mends a PDF file in place (replaced atomically); false when it could not be
// read or written.
bool mendPdfTextLayerFile(const QString &path);

} // namespace hrb::print

#pragma once

#include <QString>
#include <QStringList>

namespace hrb::print {

// Print texts are measured and cut in code-page-932 bytes: a character counts
// 1 (ASCII, half-width katakana) or 2; a cut never splits a character.

// Bytes of the character starting at index i (a surrogate pair counts 2).
int charBytes(const QString &text, int i);

// The lines of a text by the wrapping rule of wrapping cells: a CR LF within
// the first n bytes ends a line (the pair is dropped); otherwise a line takes
// n bytes, one less when the n-th byte would be the first half of a
// double-byte character. A text has at least one line; a text ending with
// CR LF has an empty last line. n below 2 counts as 2 so that every line
// takes at least one character.
QStringList wrapLines(const QString &text, int n);

// The same lines as character ranges of the text: start, length without the
// line's CR LF, and whether a CR LF ended it.
struct WrapPiece
{
    int start = 0;
    int length = 0;
    bool crlf = false;
};
QList<WrapPiece> wrapPieces(const QString &text, int n);

// Every CR LF becomes one blank.
QString joinLines(const QString &text);

// The longest prefix of at most n bytes, ending on a character boundary.
QString cutBytes(const QString &text, int n);

// A line made to fit n bytes: unchanged when it does; otherwise cut to n - 4
// bytes on a character boundary and "..." appended.
QString fitBytes(const QString &text, int n);

} // namespace hrb::print

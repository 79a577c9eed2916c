/*
 * Measures, wraps and shortens print text by code-page-932 byte counts, never splitting a
 * character or a surrogate pair. charBytes sizes one character, and takeChars walks characters
 * until a byte budget is spent. wrapPieces, cutBytes and fitBytes all build on that walk, and
 * wrapLines only turns the ranges from wrapPieces into strings.
 */
#include "print/PrintText.h"

#include "platform/text/TextCodec.h"

namespace hrb::print {

int charBytes(const QString &text, int i)
{
    const QChar c = text.at(i);
    // A high surrogate counts 2 only when its low half follows; otherwise the single code unit is
    // measured by sjisLength.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return 2;
    return sjisLength(QStringView(text).mid(i, 1));
}

namespace {

// Characters of text from `from` that fit n bytes; a surrogate pair moves as one.
int takeChars(const QString &text, int from, int n)
{
    int bytes = 0;
    int i = from;
    while (i < text.size()) {
        const int b = charBytes(text, i);
        // Stops before the character that would overflow: "abあ" with n = 3 gives 2, since a and b
        // make 2 bytes and あ would make 4.
        if (bytes + b > n)
            break;
        bytes += b;
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    }
    return i - from;
}

} // namespace

QList<WrapPiece> wrapPieces(const QString &text, int n)
{
    // With at least 2 bytes a double-byte character always fits, so each pass takes one character
    // or more and the loop ends.
    n = qMax(n, 2);
    QList<WrapPiece> pieces;
    int pos = 0;
    for (;;) {
        const int fit = takeChars(text, pos, n);
        const QStringView head = QStringView(text).mid(pos, fit);
        const int crlf = int(head.indexOf(QLatin1String("\r\n")));
        // A CR as the last byte of the line counts when its LF follows.
        const bool crAtEnd = crlf < 0 && head.endsWith(QLatin1Char('\r')) && pos + fit < text.size()
            && text.at(pos + fit) == QLatin1Char('\n');
        // Example with n = 3 on "ab\r\nc": the head is "ab\r" and its CR is followed by LF, so the
        // piece is {0, 2, true} and pos jumps past both to 4.
        if (crlf >= 0 || crAtEnd) {
            const int cut = crlf >= 0 ? crlf : fit - 1;
            pieces.append({pos, cut, true});
            pos += cut + 2;
            // A CR LF at the very end leaves an empty, uncut last piece, which is how "ab\r\n"
            // gives two lines.
            if (pos >= text.size()) {
                pieces.append({pos, 0, false});
                return pieces;
            }
            continue;
        }
        // This also covers an empty text: fit is 0 and the single piece {0, 0, false} is returned.
        if (pos + fit >= text.size()) {
            pieces.append({pos, int(text.size()) - pos, false});
            return pieces;
        }
        pieces.append({pos, fit, false});
        pos += fit;
    }
}

QStringList wrapLines(const QString &text, int n)
{
    QStringList lines;
    for (const WrapPiece &piece : wrapPieces(text, n))
        lines.append(text.mid(piece.start, piece.length));
    return lines;
}

QString joinLines(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return out;
}

QString cutBytes(const QString &text, int n)
{
    // A negative n is taken as 0, which gives an empty string.
    return text.left(takeChars(text, 0, qMax(n, 0)));
}

QString fitBytes(const QString &text, int n)
{
    if (sjisLength(text) <= n)
        return text;
    // The cut leaves room for the three-byte ellipsis: n = 10 on a 12-byte text keeps 6 bytes and
    // returns 9. When n is below 4 the cut is empty and only "..." remains.
    return cutBytes(text, n - 4) + QStringLiteral("...");
}

} // namespace hrb::print

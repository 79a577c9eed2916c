/*
 * Character folding shared by address and telephone matching: toHalfWidth maps one UTF-16 unit at
 * a time, and the other two build on it.
 */
#include "platform/postal/TextFold.h"

namespace hrb::postal {

QString toHalfWidth(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The full-width block lies 0xFEE0 above ASCII: U+FF10 "０" minus 0xFEE0 is U+0030 "0".
        if (u >= 0xFF01 && u <= 0xFF5E)
            out.append(QChar(char16_t(u - 0xFEE0)));
        else if (u == 0x3000)
            out.append(QLatin1Char(' '));
        else
            out.append(c);
    }
    return out;
}

QString foldAddress(QStringView text)
{
    QString out = toHalfWidth(text);
    // The ideographic space has already become a blank here, so it is removed along with blanks
    // and tabs.
    out.removeIf([](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
    return out;
}

QString telephoneDigits(QStringView text)
{
    QString out;
    // Hyphens, brackets, letters and everything else besides the digits are dropped.
    for (const QChar c : toHalfWidth(text))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    return out;
}

} // namespace hrb::postal

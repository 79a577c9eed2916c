/*
 * Measures and cuts text in code page 932 byte widths, and converts between bytes and strings.
 * sjisLength and cutToSjisBytes share one code-point walk whose callback can stop it early.
 * decodeText tries UTF-8 first and falls back to windows-31j, and readTextFile reads a whole file
 * and passes it through decodeText.
 */
#include "platform/text/TextCodec.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace hrb {

namespace {

// The width is judged from the code point alone, without encoding. Code points below 0x80 and from
// 0xFF61 to 0xFF9F count 1; all others count 2, including any that CP932 cannot encode.
int charBytes(char32_t ucs)
{
    if (ucs < 0x80)
        return 1;
    if (ucs >= 0xFF61 && ucs <= 0xFF9F)
        return 1;
    return 2;
}

// Calls f(start, length, ucs) for each code point.
template<typename F>
void forEachCodePoint(QStringView text, F f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        // Only a high surrogate followed by a low one becomes one code point of length 2. A lone
        // surrogate passes as its own unit and counts 2.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            if (!f(i, 2, QChar::surrogateToUcs4(c, text.at(i + 1))))
                return;
            i += 2;
        } else {
            if (!f(i, 1, char32_t(c.unicode())))
                return;
            ++i;
        }
    }
}

} // namespace

int sjisLength(QStringView text)
{
    int total = 0;
    forEachCodePoint(text, [&](qsizetype, qsizetype, char32_t ucs) {
        total += charBytes(ucs);
        return true;
    });
    return total;
}

QString cutToSjisBytes(QStringView text, int maxBytes)
{
    int total = 0;
    qsizetype end = 0;
    forEachCodePoint(text, [&](qsizetype start, qsizetype len, char32_t ucs) {
        const int bytes = charBytes(ucs);
        // The walk stops at the first character that does not fit, and end stays after the last
        // one that did. For "a記" with a limit of 2: 'a' gives total 1 and end 1, then 1 + 2 = 3 >
        // 2, so the result is "a". A limit of 0 gives an empty string.
        if (total + bytes > maxBytes)
            return false;
        total += bytes;
        end = start + len;
        return true;
    });
    return text.left(end).toString();
}

QString decodeText(const QByteArray &bytes)
{
    // Stateless means nothing carries over between calls, and hasError flags any invalid sequence.
    // The byte order mark is stripped only in this UTF-8 branch.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return decodeCp932(bytes);
}

QByteArray encodeCp932(const QString &text)
{
    QStringEncoder encoder("windows-31j");
    // If the windows-31j codec is missing, the text falls back to local 8-bit; decodeCp932 falls
    // back to Latin-1.
    if (!encoder.isValid())
        return text.toLocal8Bit();
    return encoder.encode(text);
}

QString decodeCp932(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-31j");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

std::optional<QString> readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error gives nothing rather than partial text.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decodeText(bytes);
}

} // namespace hrb

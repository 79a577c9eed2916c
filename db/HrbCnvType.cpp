#include "db/HrbCnvType.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

using hrb::dao::Variant;

namespace {

QString typeName(unsigned short vt)
{
    static const struct
    {
        unsigned short vt;
        const char *name;
    } names[] = {
        { 0, "VT_EMPTY" },
        { 1, "VT_NULL" },
        { 2, "VT_I2" },
        { 3, "VT_I4" },
        { 4, "VT_R4" },
        { 5, "VT_R8" },
        { 6, "VT_CY" },
        { 7, "VT_DATE" },
        { 8, "VT_BSTR" },
        { 9, "VT_DISPATCH" },
        { 10, "VT_ERROR" },
        { 11, "VT_BOOL" },
        { 12, "VT_VARIANT" },
        { 13, "VT_UNKNOWN" },
        { 16, "VT_I1" },
        { 17, "VT_UI1" },
        { 18, "VT_UI2" },
        { 19, "VT_UI4" },
        { 20, "VT_I8" },
        { 21, "VT_UI8" },
        { 22, "VT_INT" },
        { 23, "VT_UINT" },
        { 24, "VT_VOID" },
        { 25, "VT_HRESULT" },
        { 26, "VT_PTR" },
        { 27, "VT_SAFEARRAY" },
        { 28, "VT_CARRAY" },
        { 29, "VT_USERDEFINED" },
        { 30, "VT_LPSTR" },
        { 31, "VT_LPWSTR" },
        { 64, "VT_FILETIME" },
        { 65, "VT_BLOB" },
        { 66, "VT_STREAM" },
        { 67, "VT_STORAGE" },
        { 68, "VT_STREAMED_OBJECT" },
        { 69, "VT_STORED_OBJECT" },
        { 70, "VT_BLOB_OBJECT" },
        { 71, "VT_CF" },
        { 72, "VT_CLSID" },
    };
    for (const auto &n : names) {
        if (n.vt == vt)
            return QString::fromLatin1(n.name);
    }
    return QString();
}

// "%e" as the original runtime printed it: at least three exponent digits.
// to_chars with a precision writes the text printf writes in the C locale,
// without printf's cost (a list reads a value per record). Returns the
// length written into buf.
int exponential(char (&buf)[64], double v, int decimals)
{
    const std::to_chars_result r
        = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, decimals);
    if (r.ec != std::errc())
        return 0;
    const int length = int(r.ptr - buf);
    char *e = static_cast<char *>(std::memchr(buf, 'e', size_t(length)));
    if (!e || !(e[1] == '+' || e[1] == '-'))
        return length;
    const int digits = length - int(e + 2 - buf);
    if (digits >= 3)
        return length;
    const int pad = 3 - digits;
    std::memmove(e + 2 + pad, e + 2, size_t(digits));
    std::memset(e + 2, '0', size_t(pad));
    return length + pad;
}

QString exponentialText(double v, int decimals = 6)
{
    char buf[64];
    return QString::fromLatin1(buf, exponential(buf, v, decimals));
}

// Whether the text reads back as v, as strtod reads it.
bool readsBack(const char *text, int length, double v)
{
    double read = 0;
    const std::from_chars_result r = std::from_chars(text, text + length, read);
    return r.ec == std::errc() && read == v;
}

// No "%e" with fewer decimals than the shortest text that reads back as v
// has can read back as v: the search for the first that does starts there.
int fewestDecimals(double v)
{
    if (!std::isfinite(v))
        return 0;
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (r.ec != std::errc())
        return 0;
    int digits = 0;
    for (const char *p = buf; p < r.ptr && *p != 'e'; ++p)
        digits += *p >= '0' && *p <= '9';
    return digits - 1;
}

QString currencyText(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(tenThousandths)
                                                  : static_cast<unsigned long long>(tenThousandths);
    QString text = QString::number(magnitude / 10000);
    unsigned long long fraction = magnitude % 10000;
    if (fraction != 0) {
        QString f = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        text += u'.' + f;
    }
    return negative ? u'-' + text : text;
}

// A kept text takes the new one: written over where it lies when no row
// holds it any more (a long list turns its slots over row after row), made
// anew when one still does, which is left to its holders.
template<typename Char> void keepText(QString &kept, const Char *text, qsizetype length)
{
    if (kept.size() == length && kept.isDetached())
        std::copy(text, text + length, reinterpret_cast<char16_t *>(kept.data()));
    else if constexpr (sizeof(Char) == 1)
        kept = QString::fromLatin1(text, length);
    else
        kept = QString(reinterpret_cast<const QChar *>(text), length);
}

// The rows of a list repeat their dates (thirty years of records share
// about eleven thousand days) and their small numbers (kinds, flags): each
// text is made once and shared, not made again for every row.
QString dateText(int y, int m, int d)
{
    struct Known
    {
        int day = -1;
        QString text;
    };
    thread_local std::array<Known, 4096> known;
    const int day = (y * 16 + m) * 32 + d;
    Known &slot = known[std::size_t(day) % known.size()];
    if (slot.day != day) {
        const char16_t text[10] = {char16_t(u'0' + y / 1000 % 10), char16_t(u'0' + y / 100 % 10),
            char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10), u'/', char16_t(u'0' + m / 10),
            char16_t(u'0' + m % 10), u'/', char16_t(u'0' + d / 10), char16_t(u'0' + d % 10)};
        keepText(slot.text, text, 10);
        slot.day = day;
    }
    return slot.text;
}

// Single-precision values (temperatures, rates) repeat along a list as its
// days do: each text made once and shared.
QString singleText(double v)
{
    struct Known
    {
        std::uint64_t bits = 0;
        QString text; // null: the slot is empty
    };
    thread_local std::array<Known, 1024> known;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Known &slot = known[std::size_t((bits >> 29) * 0x9E3779B97F4A7C15ULL >> 54)];
    if (slot.text.isNull() || slot.bits != bits) {
        slot.text = exponentialText(v);
        slot.bits = bits;
    }
    return slot.text;
}

// A larger number (a record's key): kept as days are, rather than made and
// freed for every row of a list.
QString largeIntegerText(int value)
{
    struct Known
    {
        int value = 0;
        QString text; // null: the slot is empty
    };
    thread_local std::array<Known, 256> known;
    Known &slot = known[std::size_t(unsigned(value) % known.size())];
    if (slot.text.isNull() || slot.value != value) {
        char digits[16];
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
        keepText(slot.text, digits, qsizetype(r.ptr - digits));
        slot.value = value;
    }
    return slot.text;
}

QString integerText(int value)
{
    thread_local std::array<QString, 1024> known;
    if (value < 0 || value >= int(known.size()))
        return largeIntegerText(value);
    QString &text = known[std::size_t(value)];
    if (text.isNull())
        text = QString::number(value);
    return text;
}

} // namespace

QString CHrbCnvType::strVARIANT(const Variant &value, int bKanma)
{
    const unsigned short vt = value.vt();
    if (vt & (hrb::dao::VT_ARRAY | hrb::dao::VT_BYREF)) {
        const unsigned short base = vt & ~(hrb::dao::VT_ARRAY | hrb::dao::VT_BYREF);
        QString text;
        if (vt & hrb::dao::VT_ARRAY)
            text += QStringLiteral("Array of ");
        if (vt & hrb::dao::VT_BYREF)
            text += QStringLiteral("Pointer to ");
        return text + typeName(base);
    }
    switch (vt) {
    case hrb::dao::VT_EMPTY:
    case hrb::dao::VT_NULL:
        return QString();
    case hrb::dao::VT_I2:
        return integerText(static_cast<short>(value.integer()));
    case hrb::dao::VT_I4:
        return integerText(static_cast<int>(value.integer()));
    case hrb::dao::VT_R4:
        return singleText(value.real());
    case hrb::dao::VT_R8: {
        const double v = value.real();
        int decimals = std::max(6, fewestDecimals(v));
        char buf[64];
        int length = exponential(buf, v, decimals);
        while (decimals < 16 && !readsBack(buf, length, v))
            length = exponential(buf, v, ++decimals);
        return QString::fromLatin1(buf, length);
    }
    case hrb::dao::VT_CY: {
        QString text = currencyText(value.integer());
        if (bKanma)
            strKanma(&text);
        return text;
    }
    case hrb::dao::VT_DATE:
        return dateText(value.year(), value.month(), value.day());
    case hrb::dao::VT_BSTR:
        return value.text();
    case hrb::dao::VT_BOOL:
        return strBOOL(value.integer() != 0);
    case hrb::dao::VT_UI1:
        return QString::asprintf("0x%02hX", static_cast<unsigned short>(value.integer() & 0xFF));
    default:
        return typeName(vt);
    }
}

QString CHrbCnvType::strVARIANT(Variant &&value, int bKanma)
{
    if (value.vt() == hrb::dao::VT_BSTR)
        return value.takeText();
    return strVARIANT(std::as_const(value), bKanma);
}

QString CHrbCnvType::strBOOL(int bValue)
{
    return bValue ? QStringLiteral("1") : QStringLiteral("0");
}

void CHrbCnvType::strKanma(QString *pStr)
{
    if (!pStr)
        return;
    const qsizetype point = pStr->indexOf(u'.');
    QString whole = point < 0 ? *pStr : pStr->left(point);
    const QString fraction = point < 0 ? QString() : pStr->mid(point + 1);
    int counter = 0;
    for (qsizetype p = whole.size(); p >= 1; --p) {
        if (counter < 3) {
            ++counter;
        } else if (whole[p - 1] != u'-') {
            whole.insert(p, u',');
            counter = 1;
        }
    }
    *pStr = fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

/*
 * Converts values between the caller's Variant types and the engine's storage. toCell checks a
 * value against a field's type and coerces it into a Cell, bindCell hands that Cell to a
 * statement, and readColumn turns a column back into a Variant of the field's type. Declared
 * column types map to field types and back, and dates are stored as 'yyyy-mm-dd hh:mm:ss' text.
 * Integer and currency text goes through parseDecimal and scaled, so it rounds half to even
 * without passing through double.
 */
#include "platform/dao/Storage.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace hrb::dao {

namespace {

const QString kOverflow = QStringLiteral("オーバーフローしました。");
const QString kTypeMismatch = QStringLiteral("データ型の変換エラーです。");
const QString kTooLong = QStringLiteral("フィールドのサイズが小さすぎて、データを格納できません。");

// A parsed number kept as digit strings, so scaled can work exactly at any scale.
struct Decimal
{
    bool negative = false;
    QString whole; // digits only
    QString fraction; // digits only
};

// Sign, digits with optional "," grouping, optional fraction; blanks around.
std::optional<Decimal> parseDecimal(QStringView text)
{
    // Accepts text such as "-1,234.5", ".5" and "7.". A comma is skipped only before the point and
    // after a digit, so ",5" and "1.2,3" fail; only ASCII digits count, so full-width ones are
    // rejected.
    text = text.trimmed();
    Decimal d;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        d.negative = text[i] == u'-';
        ++i;
    }
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            (point ? d.fraction : d.whole).append(c);
        } else if (c == u',' && !point && !d.whole.isEmpty()) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or point carries no digits and fails.
    if (d.whole.isEmpty() && d.fraction.isEmpty())
        return std::nullopt;
    return d;
}

// Scales to 10^scale, rounding half to even like the platform's conversions.
std::optional<std::int64_t> scaled(const Decimal &d, int scale)
{
    // __int128 holds magnitudes past int64 so the range test after negation can see them; stopping
    // once v passes ten times 2^63 keeps v itself from overflowing.
    __int128 v = 0;
    const __int128 limit = static_cast<__int128>(INT64_MAX) + 1;
    for (QChar c : d.whole) {
        v = v * 10 + (c.unicode() - u'0');
        if (v > limit * 10)
            return std::nullopt;
    }
    // Missing fraction digits count as zeros: "1.2" at scale 4 gives 12000.
    for (int k = 0; k < scale; ++k) {
        v = v * 10 + (k < d.fraction.size() ? d.fraction[k].unicode() - u'0' : 0);
        if (v > limit * 10)
            return std::nullopt;
    }
    if (d.fraction.size() > scale) {
        const int next = d.fraction[scale].unicode() - u'0';
        bool restNonZero = false;
        for (qsizetype k = scale + 1; k < d.fraction.size(); ++k)
            restNonZero |= d.fraction[k] != u'0';
        // Half to even on the last kept digit. "12.345" at scale 2 gives 1234, the next digit is 5
        // with nothing after it and 1234 is even, so it stays 1234. "12.355" gives 1235, which is
        // odd, so 1236. "12.3451" rounds up since a digit follows the 5.
        if (next > 5 || (next == 5 && (restNonZero || (v & 1))))
            ++v;
    }
    // Rounding was done on the magnitude, so negative values round symmetrically.
    if (d.negative)
        v = -v;
    if (v > INT64_MAX || v < INT64_MIN)
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::int64_t roundHalfEven(double x)
{
    // Under the default rounding mode std::nearbyint rounds halves to even: 2.5 gives 2, 3.5 gives
    // 4. Callers bound x so the cast stays in range.
    return static_cast<std::int64_t>(std::nearbyint(x));
}

Result integralRange(std::int64_t v, FieldType type)
{
    // Byte is 0 to 255, Integer is 16-bit signed, and every other type (Long here) is 32-bit
    // signed.
    const bool ok = type == FieldType::Byte ? (v >= 0 && v <= 255)
        : type == FieldType::Integer        ? (v >= -32768 && v <= 32767)
                                            : (v >= INT32_MIN && v <= INT32_MAX);
    return ok ? Result::success() : Result::failure(kOverflow);
}

std::optional<std::int64_t> asInteger(const Variant &v, FieldType type)
{
    switch (v.vt()) {
    case VT_BOOL:
    case VT_UI1:
    case VT_I2:
    case VT_I4:
        return v.integer();
    case VT_CY: {
        // A currency value's integer is scaled by CurrencyScale; it is turned back into units,
        // then rounded.
        const double q = static_cast<double>(v.integer()) / CurrencyScale;
        return roundHalfEven(q);
    }
    case VT_R4:
    case VT_R8:
        // The bound keeps the cast to int64 in range; infinities and NaN have no integer value.
        if (!std::isfinite(v.real()) || std::fabs(v.real()) > 9.2e18)
            return std::nullopt;
        return roundHalfEven(v.real());
    case VT_BSTR:
        // Text for a Byte may also be hex with a 0x prefix.
        if (type == FieldType::Byte) {
            const auto b = parseByte(v.text());
            return b ? std::optional<std::int64_t>(*b) : std::nullopt;
        }
        return parseInteger(v.text());
    default:
        return std::nullopt;
    }
}

QString textOf(const Variant &v)
{
    switch (v.vt()) {
    case VT_BSTR:
        return v.text();
    case VT_BOOL:
    case VT_UI1:
    case VT_I2:
    case VT_I4:
        return QString::number(v.integer());
    case VT_R4:
    case VT_R8:
        // Fifteen significant digits, as many as a double reliably carries.
        return QString::number(v.real(), 'g', 15);
    case VT_CY:
        return QString::number(static_cast<double>(v.integer()) / CurrencyScale, 'f', 4);
    case VT_DATE:
        return dateToStorage(v.dateTime());
    default:
        // Kinds without a text form give an empty string.
        return QString();
    }
}

} // namespace

QString declaredType(FieldType type, long size)
{
    switch (type) {
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Byte:
        return QStringLiteral("TINYINT");
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY");
    case FieldType::Single:
        return QStringLiteral("FLOAT");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    case FieldType::Binary:
        return QStringLiteral("BINARY_BLOB");
    case FieldType::Text:
        // Text without a positive size is declared 255 characters; both text types compare without
        // case.
        return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(size > 0 ? size : 255);
    case FieldType::LongBinary:
        return QStringLiteral("BLOB");
    case FieldType::Memo:
        return QStringLiteral("LONGTEXT COLLATE NOCASE");
    }
    return QString();
}

std::optional<FieldType> fieldTypeOfDeclared(const char *declared, int *size)
{
    if (!declared)
        return std::nullopt;
    // Names are matched trimmed and upper-cased, and exactly, except VARCHAR, which may carry a
    // size and anything after it.
    const QByteArray d = QByteArray(declared).trimmed().toUpper();
    if (size)
        *size = 0;
    static const struct
    {
        const char *name;
        FieldType type;
    } names[] = {
        {"BOOLEAN", FieldType::Boolean},
        {"TINYINT", FieldType::Byte},
        {"SMALLINT", FieldType::Integer},
        {"INTEGER", FieldType::Long},
        {"CURRENCY", FieldType::Currency},
        {"FLOAT", FieldType::Single},
        {"DOUBLE", FieldType::Double},
        {"DATETIME", FieldType::Date},
        {"BINARY_BLOB", FieldType::Binary},
        {"BLOB", FieldType::LongBinary},
        {"LONGTEXT", FieldType::Memo},
    };
    for (const auto &n : names) {
        if (d == n.name)
            return n.type;
    }
    if (d.startsWith("VARCHAR")) {
        if (size) {
            const int open = d.indexOf('('), close = d.indexOf(')');
            if (open > 0 && close > open)
                *size = d.mid(open + 1, close - open - 1).trimmed().toInt();
        }
        return FieldType::Text;
    }
    return std::nullopt;
}

bool isValidFieldType(int type)
{
    // Accepts the twelve numbers 1 through 12 only.
    return type >= 1 && type <= 12;
}

QString dateToStorage(const DateTime &value)
{
    // "yyyy-mm-dd hh:mm:ss" put together directly: formatting through printf
    // cost more than the rest of writing a date.
    const QDateTime dt = value.toQDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Years outside 0 to 9999 do not fit four digits, so they take the slower printf path.
    if (d.year() < 0 || d.year() > 9999)
        return QString::asprintf(
            "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    char16_t text[19];
    // put writes digits from the right: put(5, 7, 2) stores '7' at 6, then '0' at 5.
    const auto put = [&](int at, int number, int width) {
        for (int i = width - 1; i >= 0; --i, number /= 10)
            text[at + i] = char16_t(u'0' + number % 10);
    };
    put(0, d.year(), 4);
    text[4] = u'-';
    put(5, d.month(), 2);
    text[7] = u'-';
    put(8, d.day(), 2);
    text[10] = u' ';
    put(11, t.hour(), 2);
    text[13] = u':';
    put(14, t.minute(), 2);
    text[16] = u':';
    put(17, t.second(), 2);
    return QString(reinterpret_cast<const QChar *>(text), 19);
}

std::optional<DateTime> dateFromStorage(QStringView text)
{
    // 'YYYY-MM-DD' with an optional ' HH:MM:SS'.
    auto num = [&](qsizetype at, int len) -> int {
        int v = 0;
        for (int k = 0; k < len; ++k) {
            const QChar c = text[at + k];
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c.unicode() - u'0');
        }
        return v;
    };
    // Only the date part's length and dashes are checked here; the time is read only when 19 or
    // more characters are present, and its separators are not checked.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
    int hh = 0, mm = 0, ss = 0;
    if (text.size() >= 19) {
        hh = num(11, 2);
        mm = num(14, 2);
        ss = num(17, 2);
    }
    // num gives -1 at any non-digit, failing the whole text; setDateTime then refuses values it
    // cannot make.
    if (y < 0 || m < 0 || d < 0 || hh < 0 || mm < 0 || ss < 0)
        return std::nullopt;
    DateTime dt;
    if (!dt.setDateTime(y, m, d, hh, mm, ss))
        return std::nullopt;
    return dt;
}

Result toCell(const Variant &value, FieldType type, long size, Cell *out)
{
    *out = Cell();
    // Empty and null values store as null for every type.
    if (value.isEmptyOrNull())
        return Result::success();
    switch (type) {
    case FieldType::Boolean: {
        std::optional<bool> b;
        // A date leaves b empty and fails as a mismatch; text takes TRUE, FALSE or any number,
        // nonzero meaning true.
        if (value.vt() == VT_BSTR)
            b = parseBoolean(value.text());
        else if (value.vt() == VT_R4 || value.vt() == VT_R8)
            b = value.real() != 0;
        else if (value.vt() != VT_DATE)
            b = value.integer() != 0;
        if (!b)
            return Result::failure(kTypeMismatch);
        out->kind = Cell::Int;
        out->i = *b ? 1 : 0;
        return Result::success();
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        const auto v = asInteger(value, type);
        // Text that reads as a number but not as an integer in range, such as "1e3" or twenty
        // nines, reports overflow; any other failure is a type mismatch.
        if (!v)
            return Result::failure(
                value.vt() == VT_BSTR && parseReal(value.text()) ? kOverflow : kTypeMismatch);
        // A converted integer outside the type's range, such as 300 for a Byte, is an overflow.
        if (Result r = integralRange(*v, type); !r)
            return r;
        out->kind = Cell::Int;
        out->i = *v;
        return Result::success();
    }
    case FieldType::Currency: {
        std::optional<std::int64_t> v;
        switch (value.vt()) {
        case VT_CY:
            v = value.integer();
            break;
        case VT_BOOL:
        case VT_UI1:
        case VT_I2:
        case VT_I4:
            // Integer kinds are scaled only when the product stays within int64; otherwise v stays
            // empty and the result is overflow.
            if (std::llabs(value.integer()) <= INT64_MAX / CurrencyScale)
                v = value.integer() * CurrencyScale;
            break;
        case VT_R4:
        case VT_R8:
            // The bound keeps the real times CurrencyScale within int64 before rounding.
            if (std::isfinite(value.real()) && std::fabs(value.real()) < 9.2e14)
                v = roundHalfEven(value.real() * CurrencyScale);
            break;
        case VT_BSTR:
            // Text that is not a decimal is a mismatch; a decimal that does not fit leaves v empty
            // and becomes an overflow.
            if (const auto d = parseDecimal(value.text()))
                v = scaled(*d, 4);
            else
                return Result::failure(kTypeMismatch);
            break;
        default:
            return Result::failure(kTypeMismatch);
        }
        if (!v)
            return Result::failure(kOverflow);
        out->kind = Cell::Int;
        out->i = *v;
        return Result::success();
    }
    case FieldType::Single:
    case FieldType::Double: {
        std::optional<double> v;
        // A date leaves v empty and fails as a mismatch.
        if (value.vt() == VT_R4 || value.vt() == VT_R8)
            v = value.real();
        else if (value.vt() == VT_CY)
            v = static_cast<double>(value.integer()) / CurrencyScale;
        else if (value.vt() == VT_BSTR)
            v = parseReal(value.text());
        else if (value.vt() != VT_DATE)
            v = static_cast<double>(value.integer());
        if (!v)
            return Result::failure(kTypeMismatch);
        if (type == FieldType::Single) {
            if (std::fabs(*v) > FLT_MAX)
                return Result::failure(kOverflow);
            // After checking it fits a float, the value is narrowed through float, so the stored
            // number is exactly what a Single reads back as.
            v = static_cast<double>(static_cast<float>(*v));
        }
        out->kind = Cell::Real;
        out->r = *v;
        return Result::success();
    }
    case FieldType::Date: {
        DateTime dt;
        if (value.vt() == VT_DATE)
            dt = value.dateTime();
        else if (value.vt() != VT_BSTR || !dt.parseDateTime(value.text().trimmed()))
            return Result::failure(kTypeMismatch);
        if (!dt.isValid())
            return Result::failure(kTypeMismatch);
        out->kind = Cell::Text;
        out->text = dateToStorage(dt);
        return Result::success();
    }
    case FieldType::Text:
    case FieldType::Memo: {
        out->kind = Cell::Text;
        out->text = textOf(value);
        // The size limit counts the UTF-16 units of the text form; Memo has none.
        if (type == FieldType::Text && size > 0 && out->text.size() > size)
            return Result::failure(kTooLong);
        return Result::success();
    }
    case FieldType::Binary:
    case FieldType::LongBinary:
        out->kind = Cell::Blob;
        // Binary fields store the UTF-8 bytes of the value's text form.
        out->blob = textOf(value).toUtf8();
        return Result::success();
    }
    return Result::failure(kTypeMismatch);
}

void bindCell(sqlite3_stmt *stmt, int index, const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case Cell::Int:
        sqlite3_bind_int64(stmt, index, cell.i);
        break;
    case Cell::Real:
        sqlite3_bind_double(stmt, index, cell.r);
        break;
    case Cell::Text: {
        const QByteArray utf8 = cell.text.toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes at once, which is needed because utf8
        // is destroyed at the end of this case.
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case Cell::Blob:
        sqlite3_bind_blob(stmt, index, cell.blob.constData(), int(cell.blob.size()), SQLITE_TRANSIENT);
        break;
    }
}

QString textFromEngine(const char *utf8, int bytes)
{
    // Qt's decoder takes Japanese one character at a time with every check
    // of a general decoder: a sixth of filling a long list. Well-formed
    // sequences of one to three bytes are decoded here; anything else (four
    // bytes, a broken or overlong sequence, a surrogate, a byte order mark)
    // goes to Qt's decoder, so the text is always the one it would make.
    if (bytes <= 0)
        return QString::fromUtf8(utf8, bytes);
    const auto *in = reinterpret_cast<const unsigned char *>(utf8);
    const unsigned char *const end = in + bytes;
    // A leading byte order mark goes to Qt's decoder, whose handling of it the result must match.
    if (bytes >= 3 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF)
        return QString::fromUtf8(utf8, bytes);
    // As many units as characters begin (one each, up to three bytes): the
    // text is made to its size, not to its bytes. A list keeps each text it
    // shows, and Japanese takes three bytes a character.
    qsizetype units = 0;
    // Counts the bytes that are not continuation bytes: "aあ" is 1 + 3 bytes and gives 2 units.
    for (const unsigned char *p = in; p < end; ++p)
        units += (*p & 0xC0) != 0x80;
    QString text(units, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    char16_t *const last = out + units;
    char16_t *const first = out;
    while (in < end) {
        const unsigned c = *in;
        // Stops before writing past the buffer if the output ever outgrows the count.
        if (out == last)
            return QString::fromUtf8(utf8, bytes);
        // Lead bytes C2 to DF start two-byte sequences (C0 and C1 could only start overlong ones),
        // and E0 to EF start three-byte ones; each needs all its continuation bytes inside the
        // text.
        if (c < 0x80) {
            *out++ = char16_t(c);
            ++in;
        } else if (c >= 0xC2 && c < 0xE0 && end - in >= 2 && (in[1] & 0xC0) == 0x80) {
            *out++ = char16_t(((c & 0x1F) << 6) | (in[1] & 0x3F));
            in += 2;
        } else if (c >= 0xE0 && c < 0xF0 && end - in >= 3 && (in[1] & 0xC0) == 0x80
            && (in[2] & 0xC0) == 0x80) {
            const unsigned point = ((c & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F);
            // A three-byte value below 0x800 is overlong, and D800 to DFFF are surrogates; both go
            // to Qt.
            if (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))
                return QString::fromUtf8(utf8, bytes);
            *out++ = char16_t(point);
            in += 3;
        } else {
            // Four-byte leads, stray continuation bytes and truncated sequences all end up here.
            return QString::fromUtf8(utf8, bytes);
        }
    }
    // Keeps exactly the units written.
    text.truncate(out - first);
    return text;
}

Variant readColumn(sqlite3_stmt *stmt, int col, FieldType type)
{
    const int storage = sqlite3_column_type(stmt, col);
    // A stored NULL reads as null whatever the field type.
    if (storage == SQLITE_NULL)
        return Variant::null();
    auto text = [&] {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        return textFromEngine(p, sqlite3_column_bytes(stmt, col));
    };
    switch (type) {
    case FieldType::Boolean:
        // The engine converts whatever is stored to the integer or double asked for.
        return Variant::boolean(sqlite3_column_int64(stmt, col) != 0);
    case FieldType::Byte:
        return Variant::byte(sqlite3_column_int(stmt, col));
    case FieldType::Integer:
        return Variant::i2(sqlite3_column_int(stmt, col));
    case FieldType::Long:
        return Variant::i4(sqlite3_column_int64(stmt, col));
    case FieldType::Currency:
        // A currency stored as a float is scaled and rounded; an integer is taken as already
        // scaled.
        if (storage == SQLITE_FLOAT)
            return Variant::currency(roundHalfEven(sqlite3_column_double(stmt, col) * CurrencyScale));
        return Variant::currency(sqlite3_column_int64(stmt, col));
    case FieldType::Single:
        return Variant::r4(static_cast<float>(sqlite3_column_double(stmt, col)));
    case FieldType::Double:
        return Variant::r8(sqlite3_column_double(stmt, col));
    case FieldType::Date: {
        // 'YYYY-MM-DD HH:MM:SS', read without building a date object.
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        const int n = sqlite3_column_bytes(stmt, col);
        auto num = [&](int at, int len) {
            int v = 0;
            for (int k = at; k < at + len; ++k) {
                if (k >= n || p[k] < '0' || p[k] > '9')
                    return -1;
                v = v * 10 + (p[k] - '0');
            }
            return v;
        };
        // The date is read by position. Years below 100, or months or days out of range, fall back
        // to the text as a string; days are not checked against the month.
        if (n >= 10 && p[4] == '-' && p[7] == '-') {
            const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
            const bool timed = n >= 19;
            const int hh = timed ? num(11, 2) : 0, mm = timed ? num(14, 2) : 0, ss = timed ? num(17, 2) : 0;
            if (y >= 100 && m >= 1 && m <= 12 && d >= 1 && d <= 31 && hh >= 0 && mm >= 0 && ss >= 0)
                return Variant::date(y, m, d, hh, mm, ss);
        }
        return Variant::string(text());
    }
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Binary:
    case FieldType::LongBinary:
        return Variant::string(text());
    }
    return Variant::string(text());
}

FieldType fieldTypeOfValue(sqlite3_stmt *stmt, int col)
{
    // Goes by the storage class of this row's value, so one column may give different types on
    // different rows; NULL and text give Text.
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return FieldType::Long;
    case SQLITE_FLOAT:
        return FieldType::Double;
    case SQLITE_BLOB:
        return FieldType::LongBinary;
    default:
        return FieldType::Text;
    }
}

std::optional<std::int64_t> parseInteger(QStringView text)
{
    const auto d = parseDecimal(text);
    if (!d)
        return std::nullopt;
    // At scale 0, "2.5" gives 2, "3.5" gives 4 and "1,000" gives 1000.
    return scaled(*d, 0);
}

std::optional<std::int64_t> parseCurrency(QStringView text)
{
    const auto d = parseDecimal(text);
    if (!d)
        return std::nullopt;
    // "1.23456" gives 12345 and then rounds up on the 6, to 12346.
    return scaled(*d, 4);
}

std::optional<double> parseReal(QStringView text)
{
    QString t = text.trimmed().toString();
    if (t.isEmpty())
        return std::nullopt;
    // Grouping commas only between digits of the whole part.
    if (t.contains(u',')) {
        // Commas are dropped only before the first '.', 'e' or 'E': "1,234.5" becomes "1234.5",
        // while a comma after that point remains and fails the conversion.
        const qsizetype stop = t.indexOf(QRegularExpression(QStringLiteral("[.eE]")));
        const QString head = stop < 0 ? t : t.left(stop);
        t = QString(head).remove(u',') + (stop < 0 ? QString() : t.mid(stop));
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Out-of-range text such as "1e999" gives no finite value and fails.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<bool> parseBoolean(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.compare(u"TRUE", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"FALSE", Qt::CaseInsensitive) == 0)
        return false;
    // Any number counts: "0.0" is false, "-1" is true.
    if (const auto v = parseReal(t))
        return *v != 0;
    return std::nullopt;
}

std::optional<int> parseByte(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        bool ok = false;
        // "0x1F" gives 31; like the decimal path, it is only narrowed to int here, and the byte
        // range is checked by integralRange.
        const int v = t.mid(2).toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        return v;
    }
    const auto v = parseInteger(t);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace hrb::dao

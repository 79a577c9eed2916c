#pragma once

#include "platform/datetime/DateTime.h"

#include <QString>

#include <cstdint>
#include <utility>

namespace hrb::dao {

// Field types as the data file's callers number them.
enum class FieldType : short {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

// Variant type numbers the callers' value-to-text rules are written against.
enum VarType : unsigned short {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UI1 = 17,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

// One field value as the record set hands it out. Currency is held exactly in
// ten-thousandths; integers of every width in one 64-bit slot.
class Variant final
{
public:
    Variant() = default;

    static Variant null() { return withType(VT_NULL); }
    static Variant boolean(bool v) { return integral(VT_BOOL, v ? 1 : 0); }
    static Variant byte(int v) { return integral(VT_UI1, v); }
    static Variant i2(int v) { return integral(VT_I2, v); }
    static Variant i4(std::int64_t v) { return integral(VT_I4, v); }
    static Variant currency(std::int64_t tenThousandths) { return integral(VT_CY, tenThousandths); }
    static Variant r4(double v) { return real(VT_R4, v); }
    static Variant r8(double v) { return real(VT_R8, v); }
    static Variant date(const DateTime &v)
    {
        return date(v.year(), v.month(), v.day(), v.hour(), v.minute(), v.second());
    }
    // Dates are held as their parts: reading a long list builds no date objects.
    static Variant date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        Variant r = withType(VT_DATE);
        r.m_int
            = ((((std::int64_t(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
        return r;
    }
    static Variant string(const QString &v)
    {
        Variant r = withType(VT_BSTR);
        r.m_text = v;
        return r;
    }
    static Variant string(QString &&v)
    {
        Variant r = withType(VT_BSTR);
        r.m_text = std::move(v);
        return r;
    }
    // Any type number, for values that come from elsewhere than a table.
    static Variant withType(unsigned short vt)
    {
        Variant r;
        r.m_vt = vt;
        return r;
    }

    unsigned short vt() const { return m_vt; }
    bool isEmptyOrNull() const { return m_vt == VT_EMPTY || m_vt == VT_NULL; }
    std::int64_t integer() const { return m_int; } // also currency ten-thousandths, bool 0/1
    double real() const { return m_real; }
    DateTime dateTime() const { return DateTime(year(), month(), day(), part(4), part(2), part(0)); }
    int year() const { return int(m_int / 10000000000LL); }
    int month() const { return part(8); }
    int day() const { return part(6); }
    const QString &text() const { return m_text; }
    // The text handed on rather than copied: a list's value passes from the
    // engine to its cell without its count of users changing at each step.
    QString takeText() { return std::move(m_text); }

    friend bool operator==(const Variant &a, const Variant &b)
    {
        return a.m_vt == b.m_vt && a.m_int == b.m_int && a.m_real == b.m_real && a.m_text == b.m_text;
    }

private:
    int part(int digits) const
    {
        std::int64_t v = m_int;
        for (int i = 0; i < digits; ++i)
            v /= 10;
        return int(v % 100);
    }
    static Variant integral(unsigned short vt, std::int64_t v)
    {
        Variant r = withType(vt);
        r.m_int = v;
        return r;
    }
    static Variant real(unsigned short vt, double v)
    {
        Variant r = withType(vt);
        r.m_real = v;
        return r;
    }

    unsigned short m_vt = VT_EMPTY;
    std::int64_t m_int = 0;
    double m_real = 0;
    QString m_text;
};

} // namespace hrb::dao

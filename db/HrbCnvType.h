#pragma once

#include "platform/dao/Variant.h"

#include <QString>

// The fixed rules by which a stored value becomes a text. Static only.
class CHrbCnvType final
{
public:
    CHrbCnvType() = delete;

    // Empty/null "", integers "%hd"/"%d", single and double "%e" with a
    // three-digit exponent, currency plain (grouped when bKanma is not 0),
    // dates "%04d/%02d/%02d", booleans "1"/"0", bytes "0x%02hX"; other types
    // by their type name.
    static QString strVARIANT(const hrb::dao::Variant &value, int bKanma);
    // The same; a text value is taken from value, not copied.
    static QString strVARIANT(hrb::dao::Variant &&value, int bKanma);
    static QString strBOOL(int bValue);
    // Groups the integer part of a number text with "," in place.
    static void strKanma(QString *pStr);
};

#pragma once

#include "converter/EarlierFile.h"

#include <QtGlobal>

#include <iterator>

namespace hrb::conv {

// How a Jet table stores a column type: its code in the table definition,
// and the bytes a value takes in the fixed part of a row (0 for Boolean,
// which lives in the null mask, and for the types stored at variable length).
struct JetTypeCode
{
    JetType type;
    quint8 code;
    int fixedSize;
};

inline constexpr JetTypeCode kJetTypeCodes[] = {
    {JetType::Boolean, 0x01, 0}, {JetType::Byte, 0x02, 1}, {JetType::Integer, 0x03, 2},
    {JetType::Long, 0x04, 4}, {JetType::Currency, 0x05, 8}, {JetType::Single, 0x06, 4},
    {JetType::Double, 0x07, 8}, {JetType::DateTime, 0x08, 8}, {JetType::Text, 0x0A, 0},
    {JetType::Memo, 0x0C, 0}, {JetType::Other, 0x0B, 0}, // long binary (OLE); any other code reads as Other
};

inline constexpr const JetTypeCode &jetTypeCode(JetType type)
{
    for (const JetTypeCode &c : kJetTypeCodes) {
        if (c.type == type)
            return c;
    }
    return kJetTypeCodes[std::size(kJetTypeCodes) - 1];
}

inline constexpr JetType jetTypeOfCode(int code)
{
    for (const JetTypeCode &c : kJetTypeCodes) {
        if (c.code == code)
            return c.type;
    }
    return JetType::Other;
}

} // namespace hrb::conv

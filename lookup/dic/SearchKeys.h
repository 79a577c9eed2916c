#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace hrb::dic {

// Line breaks (CR LF, and the lone LF of this platform's edit controls) and
// half- and full-width blanks removed; every other character kept in order.
QString removeBreaksAndBlanks(QStringView text);

// Seven half-width digits from a typed postal code: full-width digits and a
// hyphen anywhere are accepted, anything else is refused.
std::optional<QString> postalKey(QStringView typed);

// The address as searched: breaks and blanks removed, at most 99 Shift-JIS
// bytes, never ending in half a character. Nothing when nothing is left.
std::optional<QString> addressKey(QStringView typed);

// The first six characters of a telephone number other than "-", after
// half-width mapping, when all of them are digits.
std::optional<QString> dialDigits(QStringView typed);

// A dictionary address without its remark: cut before the first "（".
QString withoutRemark(const QString &address);

} // namespace hrb::dic

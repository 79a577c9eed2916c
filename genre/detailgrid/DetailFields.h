#pragma once

#include "genre/detailgrid/DetailCellRules.h"
#include "genre/framework/tables/GenreTableSpec.h"

#include <QString>

#include <span>

// One field of a genre's detail table, stated once: what it stores, the grid
// column that shows it, and from those how a typed text is checked and how
// the field is printed and listed. A boolean field without a caption keeps
// the notation of the row's date; every other field is one grid column, in
// the order of the fields.
struct HrbDetailField
{
    enum Flag {
        Computed = 0x01, // filled by the grid, never typed
        MultiLine = 0x02, // Ctrl or Alt with Enter breaks the text's line
        Stretch = 0x04, // takes the width the other columns leave
        Grouped = 0x08, // shown with thousands separators, stored without
        Whole = 0x10, // shown with decimals, stored as a whole number
    };
    const char *name;
    short type;
    long size;
    const char *caption = nullptr;
    int flags = 0;
    int alignment = 0; // 0 left, 6 right
    const char *format = nullptr;
    const char *printCaption = nullptr; // unset: the caption
    int printCoordinate = 0; // unset: by the type
    int buttonWidth = -1; // a drop-down button's width; the date's: 0

    bool has(Flag flag) const { return (flags & flag) != 0; }
    // The notation of the row's date, kept without a column.
    bool isEra() const { return caption == nullptr; }
};

namespace hrb::detail {

// How a typed text of the field's column is checked.
constexpr CellRule cellRuleOf(const HrbDetailField &field)
{
    if (field.flags & HrbDetailField::Computed)
        return {CellRule::Computed};
    switch (field.type) {
    case HRB_DATE:
        return {CellRule::Date};
    case HRB_TEXT:
        return {CellRule::Text, int(field.size)};
    case HRB_MEMO:
        return {CellRule::Text, 2048};
    case HRB_LONG:
    case HRB_CURRENCY:
        return {CellRule::Amount};
    default:
        return {};
    }
}

// The field shown in grid column col (nullptr beyond the last).
inline const HrbDetailField *columnField(std::span<const HrbDetailField> fields, int col)
{
    for (const HrbDetailField &field : fields) {
        if (!field.isEra() && col-- == 0)
            return &field;
    }
    return nullptr;
}

// The check of a typed text of grid column col (a column beyond the last is
// free).
inline bool checkCell(std::span<const HrbDetailField> fields, int col, const QString &text, QString &message,
    QString &normalized)
{
    const HrbDetailField *field = columnField(fields, col);
    return checkCell(field ? cellRuleOf(*field) : CellRule {}, text, message, normalized);
}

} // namespace hrb::detail

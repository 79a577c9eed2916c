#pragma once

// What the asset genres (land, buildings, shares, bonds, jewellery and art,
// other assets, vehicles) share beyond the row cards: how they keep and show
// amounts, areas and ratios.

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/rows/RowLayout.h"
#include "genre/framework/rows/RowTables.h"

namespace hrb::property {

// An amount edit: grouped on the card, stored without grouping.
constexpr HrbFieldFormat kMoneyField {HrbStoredMoney, HrbShownMoney, HrbInsertComma};
// An amount kept as the card shows it.
constexpr HrbFieldFormat kMoneyAsShown {nullptr, HrbShownMoney, nullptr};
// Areas, ratios and widths.
constexpr HrbFieldFormat kFourDecimalsField {HrbFourDecimals, HrbFourDecimals, nullptr};
constexpr HrbFieldFormat kFourDecimalsAsShown {nullptr, HrbFourDecimals, nullptr};

// An area, a ratio or a width in the field name: four decimals behind at
// most digits whole ones, its unit behind it, checked up to max.
constexpr HrbCardRow measureRow(int label, const char *caption, int control, int field, const char *name,
    int unit, const char *unitText, int digits, double max, HrbFieldFormat format)
{
    return HrbCardRow::Number(label, caption, control, field, unit, unitText, digits, format)
        .Field(name)
        .Walk(0x0089, 0, 0, max);
}

} // namespace hrb::property

#pragma once

// The list columns of the money genres' amounts and rates, on the right:
// an amount grouped by three ("0" when none), a rate with four decimals
// (empty when none).

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/engine/NumberText.h"

namespace hrb::banking {

inline HrbListColumn MoneyColumn(int field)
{
    return {HrbListKind::Formatted, field, 0, 6, HrbInsertComma};
}

inline HrbListColumn RateColumn(int field)
{
    return {HrbListKind::Formatted, field, 0, 6, HrbRateText};
}

} // namespace hrb::banking

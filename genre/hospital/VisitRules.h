#pragma once

#include "genre/detailgrid/DetailFields.h"
#include "genre/detailgrid/DetailGridIds.h"

// The visit grid that needs no window: its fields, whose kinds give the
// columns' checks.
namespace visit {

// The visits in ILLNESS_HISTORY, each keeping the notation its date was
// entered in.
inline constexpr HrbDetailField kDetailFields[] = {
    {"IllnessDate", HRB_DATE, 0, "日付", 0, 0, nullptr, "通院日付"},
    {"DayDivision", HRB_BOOLEAN, 0},
    {"IllnessHistory", HRB_TEXT, 50, "通院内容"},
    {"IllnessMemo", HRB_MEMO, 0, "備考"},
};

inline constexpr HrbDetailGridIds kGridIds {26040, 26034, 28021, 26035, 26036};

} // namespace visit

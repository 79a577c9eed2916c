#pragma once

// The main table of a genre with a detail grid, described by its card's
// rows: the grid lies among them, after the first rows of the table.

#include "genre/detailgrid/DetailGridIds.h"
#include "genre/framework/rows/RowTables.h"

#include <vector>

// The card's walk: the walk of the rows before the grid, the grid's and its
// buttons', then the walk of the rows after it (their dates counted from 1
// again); ending in the empty row. Overrides as HrbRowWalk takes them.
inline std::vector<st_CtrlWalk_Infomation> HrbDetailRowWalk(std::span<const HrbCardRow> rows,
    std::size_t before, const HrbDetailGridIds &ids, std::span<const st_CtrlWalk_Infomation> overrides = {})
{
    std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(rows.first(before), overrides);
    walk.pop_back();
    walk.insert(walk.end(), {HRB_DETAIL_GRID_WALK(ids)});
    const std::vector<st_CtrlWalk_Infomation> after = HrbRowWalk(rows.subspan(before), overrides);
    walk.insert(walk.end(), after.begin(), after.end());
    return walk;
}

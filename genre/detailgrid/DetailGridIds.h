#pragma once

// The control IDs of a card's detail grid: its label, the grid's frame
// (the dialog control) and the grid in it, and 新規 and 削除 under it; with
// the grid's walk rows and layout lines.
struct HrbDetailGridIds
{
    int label, dlg, grid, add, del;
};

// clang-format off
// The walk rows of the grid (inside its frame) and of its two buttons.
#define HRB_DETAIL_GRID_WALK(ids) \
    {(ids).grid, 0x0010, 0, 0, 0, 0, 0, 0, 0, 0, (ids).dlg, 0}, \
    {(ids).add, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {(ids).del, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
// The layout lines of the grid under its label, labelWidth wide, and of
// 新規 and 削除 under the grid, indented by indent.
#define HRB_DETAIL_GRID_LINES(labelWidth, ids, indent) \
    LINE, GROUP, {(ids).label, labelWidth, 1, F}, {(ids).dlg, 100, 5, LI_CONTROL}, CLOSE, CLOSE, \
    LINE, GROUP, {0, indent, 1, SPACER_F}, {(ids).add, 150, 1, F}, {(ids).del, 150, 1, F}, CLOSE, CLOSE
// clang-format on

#pragma once

#include <cstdint>

// One entry of a card's static layout table. The table is a flat list in
// which groups are bracketed by an opening and a closing entry, and it ends
// with an entry whose flags are LI_END.
struct st_Layout_Infomation
{
    std::int32_t nCtrlID; // the control, group box or child dialog on the card
    std::int32_t nWidth; // pixels
    std::int32_t nRows; // height in text rows
    std::uint32_t dwFlags;
};
static_assert(sizeof(st_Layout_Infomation) == 16);

enum : std::uint32_t {
    LI_END = 0xFFFF, // the whole word: end of the table
    LI_OPEN = 0x4000, // the following entries up to the matching LI_CLOSE are its children
    LI_CLOSE = 0x8000, // closes the innermost open group; its other fields are not used
    LI_KIND_MASK = 0x3F00,
    LI_CONTROL = 0x0100,
    LI_SPACER = 0x0200,
    LI_ROW = 0x0300, // a group on a line of its own, children side by side
    LI_FRAME = 0x0400, // a group framed by the group box nCtrlID
    LI_GROUP = 0x0500, // a plain group, children side by side
    LI_CHILDDLG = 0x0600, // a group whose children lie in the child dialog nCtrlID
    LI_FIXEDWIDTH = 0x0002, // controls and spacers: never stretched sideways
    LI_FIXEDHEIGHT = 0x0001, // controls and spacers: never stretched downwards
};

namespace hrb::layout {

// Windows' SM_CXEDGE and SM_CYEDGE, which every measured item includes; the
// layout tables' widths were chosen with these in mind.
constexpr int kSystemEdgeWidth = 2;
constexpr int kSystemEdgeHeight = 2;
// The gap right of and below every control, and the border around the card.
constexpr int kGap = 16;
// Row height until the layout knows the card's font.
constexpr int kDefaultRowHeight = 20;

} // namespace hrb::layout

// The short names the genres write their layout tables with.
namespace hrb::layout::table {

constexpr std::uint32_t F = LI_CONTROL | LI_FIXEDWIDTH | LI_FIXEDHEIGHT; // a control of fixed size
constexpr std::uint32_t H = LI_CONTROL | LI_FIXEDHEIGHT; // a control as wide as its line allows
constexpr std::uint32_t SPACER_F = LI_SPACER | LI_FIXEDWIDTH | LI_FIXEDHEIGHT;
constexpr std::uint32_t SPACER_H = LI_SPACER | LI_FIXEDHEIGHT;
constexpr st_Layout_Infomation LINE = {0, 0, 0, LI_ROW | LI_OPEN};
constexpr st_Layout_Infomation GROUP = {0, 0, 0, LI_GROUP | LI_OPEN};
constexpr st_Layout_Infomation CLOSE = {0, 0, 0, LI_CLOSE};
// Closing entries that also name what they close.
constexpr st_Layout_Infomation END_LINE = {0, 0, 0, LI_CLOSE | LI_ROW};
constexpr st_Layout_Infomation END_GROUP = {0, 0, 0, LI_CLOSE | LI_GROUP};

} // namespace hrb::layout::table

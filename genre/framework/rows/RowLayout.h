#pragma once

// A card's layout table taken from its rows' places: each row's lines in
// the order of its fields, as the walk goes (a card may make its rows, and
// so set the focus's order, otherwise).

#include "genre/framework/layout/LayoutInfomation.h"
#include "genre/framework/rows/CardRows.h"

#include <algorithm>
#include <vector>

// The layout table of the rows in the order of their fields, ending in
// LI_END: a label 140 wide, its control, and a unit 20 wide behind it; a
// memo below its label's group, five rows high; an address group in its
// frame.
std::vector<st_Layout_Infomation> HrbRowLayout(std::span<const HrbCardRow> rows);

// A card made of its rows and laid out where they say.
class CHrbPlacedCard : public CHrbRowCard
{
public:
    CHrbPlacedCard(int dialogId, std::span<const HrbCardRow> rows)
        : CHrbRowCard(dialogId)
    {
        AddRows(rows);
        FinishCard(HrbRowLayout(rows).data());
    }
};

// The same, scrolled back to its top when it is cleared.
class CHrbScrollingPlacedCard final : public CHrbPlacedCard
{
public:
    CHrbScrollingPlacedCard(int dialogId, std::span<const HrbCardRow> rows)
        : CHrbPlacedCard(dialogId, rows)
    {
        ScrollToTopOnClear();
    }
};

/*
 * Builds a card's layout table from its rows, taken in the order of their first fields rather than
 * the table's. Each row adds its own entries: a row with its own lines copies them, and an address
 * group, company or memo on a line of its own gets a fixed shape. Any other placed row becomes a
 * label group opened by a LINE. A Left row leaves its line open for the Right row after it, which
 * opens none and closes it. Rows with Place::None add nothing.
 */
#include "genre/framework/rows/RowLayout.h"

#include <initializer_list>

std::vector<st_Layout_Infomation> HrbRowLayout(std::span<const HrbCardRow> rows)
{
    using namespace hrb::layout::table;
    using Kind = HrbCardRow::Kind;
    using Place = HrbCardRow::Place;
    std::vector<st_Layout_Infomation> layout;
    const auto add = [&layout](std::initializer_list<st_Layout_Infomation> entries) {
        layout.insert(layout.end(), entries);
    };
    // The label's group: the label, the control and its unit.
    const auto group = [&add](const HrbCardRow &row) {
        // Every plain row's label is 140 wide and its control as wide as the row's width; the
        // unit, where the row has one, is 20 wide.
        add({GROUP, {row.label, 140, 1, F}, {row.control, row.width, 1, H}});
        if (row.unit)
            add({{row.unit, 20, 1, F}});
        add({CLOSE});
    };
    for (const HrbCardRow *placed : HrbRowsInFieldOrder(rows)) {
        const HrbCardRow &row = *placed;
        if (row.place == Place::Lines) {
            // Copies entries up to the own table's LI_END but not the LI_END itself, which would
            // end the whole layout there.
            for (const st_Layout_Infomation *entry = row.lines; entry->dwFlags != LI_END; ++entry)
                layout.push_back(*entry);
        } else if (row.kind == Kind::Address && row.place == Place::Line) {
            // The group's frame, the party's name (where it has one) on a
            // line of its own above the rows.
            const HrbAddressGroup &g = *row.group;
            add({LINE, {g.box, 0, 0, LI_FRAME | LI_OPEN}});
            if (g.name)
                add({LINE, GROUP, {g.name, 280, 1, H}, CLOSE, CLOSE});
            // The frame's group, the box's LINE and the frame itself are closed here, after the
            // telephone, postal code and address lines.
            add({HRB_ADDRESS_FRAME_ROWS(g.contact, 65, 80, row.width), CLOSE, CLOSE});
        } else if (row.kind == Kind::Company && row.place == Place::Line) {
            // The company with its "選択" button behind it.
            add({LINE, GROUP, {row.label, 140, 1, F}, {row.control, row.width, 1, H}, {row.button, 100, 1, F},
                CLOSE, CLOSE});
        } else if (row.kind == Kind::Memo && row.place == Place::Line) {
            // The memo's control is five rows high and lies below its label's group, not beside
            // it.
            add({LINE, GROUP, {row.label, 140, 1, F}, CLOSE, {row.control, row.width, 5, LI_CONTROL}, CLOSE});
        } else if (row.place != Place::None) {
            if (row.place != Place::Right)
                add({LINE});
            group(row);
            if (row.place == Place::Half)
                add({GROUP, {0, 250, 1, SPACER_H}, CLOSE});
            else if (row.place == Place::Short)
                add({GROUP, {0, 100, 1, SPACER_F}, CLOSE});
            if (row.place != Place::Left)
                add({CLOSE});
        }
    }
    // The closing LI_END entry that marks the end of the table.
    add({{0, 0, 0, LI_END}});
    return layout;
}

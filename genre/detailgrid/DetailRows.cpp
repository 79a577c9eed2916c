#include "genre/detailgrid/DetailRows.h"

namespace {

// The card's walk: the walk of the rows before the grid, the grid's and its
// buttons', then the walk of the rows after it (their dates counted from 1
// again); ending in the empty row. Overrides as HrbRowWalk takes them.
std::vector<st_CtrlWalk_Infomation> detailRowWalk(std::span<const HrbCardRow> rows, std::size_t before,
    const HrbDetailGridIds &ids, std::span<const st_CtrlWalk_Infomation> overrides)
{
    std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(rows.first(before), overrides);
    walk.pop_back();
    walk.insert(walk.end(), {HRB_DETAIL_GRID_WALK(ids)});
    const std::vector<st_CtrlWalk_Infomation> after = HrbRowWalk(rows.subspan(before), overrides);
    walk.insert(walk.end(), after.begin(), after.end());
    return walk;
}

// The list's columns: the rows' before the grid, the detail columns, then
// the rows' after it (each as HrbRowListColumns gives them).
QList<HrbListColumn> detailRowListColumns(
    std::span<const HrbCardRow> rows, std::size_t before, const HrbDetailTableSpec &details)
{
    return HrbRowListColumns(rows.first(before)) + HrbDetailListColumns(details)
        + HrbRowListColumns(rows.subspan(before));
}

// The main table's part of <T>_CTRL: a field for each row (a date's date, a
// contact's three fields), in the rows' order, with its code: "2" a list to
// choose from, "4" a text, "5" a memo, "7" a date, "8" a date with its
// notify check.
void setDetailRowCtrl(HrbGenreTableSpec &tables, std::span<const HrbCardRow> rows)
{
    using Kind = HrbCardRow::Kind;
    for (const HrbCardRow &row : rows) {
        const char *code = "4";
        if (row.kind == Kind::Person || row.kind == Kind::Combo)
            code = "2";
        else if (row.kind == Kind::Memo)
            code = "5";
        else if (row.kind == Kind::Date)
            code = "7";
        else if (row.kind == Kind::NotifyDate)
            code = "8";
        const int fields = row.kind == Kind::ContactGroup ? 3 : 1;
        for (int i = 0; i < fields; ++i) {
            tables.ctrlFields.append(QString::fromLatin1(row.names[i]));
            tables.ctrlCodes.append(QString::fromLatin1(code));
        }
    }
}

} // namespace

void HrbSetDetailRowTables(HrbGenreSpec &spec, HrbDetailRowTables &kept, std::span<const HrbCardRow> rows,
    std::size_t before, const HrbDetailGridIds &ids, const HrbDetailTableSpec &details,
    std::span<const st_CtrlWalk_Infomation> walkOverrides)
{
    kept = {HrbRowFields(rows), detailRowWalk(rows, before, ids, walkOverrides), {}};
    spec.tables.fields = kept.fields.data();
    setDetailRowCtrl(spec.tables, rows);
    HrbAddDetailCtrl(spec.tables, details);
    spec.ctrlWalk = kept.walk.data();
    spec.listColumns = detailRowListColumns(rows, before, details);
}

std::vector<st_Layout_Infomation> HrbDetailRowLayout(
    std::span<const HrbCardRow> rows, std::size_t before, int labelWidth, const HrbDetailGridIds &ids)
{
    using namespace hrb::layout::table;
    // One row's entries.
    const auto placed = [labelWidth](const HrbCardRow &row) -> std::vector<st_Layout_Infomation> {
        if (row.kind == HrbCardRow::Kind::ContactGroup)
            return {HRB_CONTACT_LINES(labelWidth, row.group->contact)};
        const bool memo = row.kind == HrbCardRow::Kind::Memo;
        std::vector<st_Layout_Infomation> lines {GROUP, {row.label, labelWidth, 1, F},
            {row.control, row.width, memo ? 5 : 1, memo ? LI_CONTROL : H}, CLOSE};
        if (row.place != HrbCardRow::Place::Right)
            lines.insert(lines.begin(), LINE);
        if (row.place != HrbCardRow::Place::Left)
            lines.push_back(CLOSE);
        return lines;
    };
    std::vector<st_Layout_Infomation> layout;
    for (std::size_t i = 0; i <= rows.size(); ++i) {
        if (i == before)
            layout.insert(layout.end(), {HRB_DETAIL_GRID_LINES(labelWidth, ids, labelWidth)});
        if (i < rows.size()) {
            const std::vector<st_Layout_Infomation> lines = placed(rows[i]);
            layout.insert(layout.end(), lines.begin(), lines.end());
        }
    }
    layout.push_back({0, 0, 0, LI_END});
    return layout;
}

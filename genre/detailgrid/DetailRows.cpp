#include "genre/detailgrid/DetailRows.h"

std::vector<st_CtrlWalk_Infomation> HrbDetailRowWalk(std::span<const HrbCardRow> rows, std::size_t before,
    const HrbDetailGridIds &ids, std::span<const st_CtrlWalk_Infomation> overrides)
{
    std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(rows.first(before), overrides);
    walk.pop_back();
    walk.insert(walk.end(), {HRB_DETAIL_GRID_WALK(ids)});
    const std::vector<st_CtrlWalk_Infomation> after = HrbRowWalk(rows.subspan(before), overrides);
    walk.insert(walk.end(), after.begin(), after.end());
    return walk;
}

QList<HrbListColumn> HrbDetailRowListColumns(
    std::span<const HrbCardRow> rows, std::size_t before, const HrbDetailTableSpec &details)
{
    return HrbRowListColumns(rows.first(before)) + HrbDetailListColumns(details)
        + HrbRowListColumns(rows.subspan(before));
}

void HrbSetDetailRowCtrl(HrbGenreTableSpec &tables, std::span<const HrbCardRow> rows)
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

void HrbSetDetailRowTables(HrbGenreSpec &spec, HrbDetailRowTables &kept, std::span<const HrbCardRow> rows,
    std::size_t before, const HrbDetailGridIds &ids, const HrbDetailTableSpec &details,
    std::span<const st_CtrlWalk_Infomation> walkOverrides)
{
    kept = {HrbRowFields(rows), HrbDetailRowWalk(rows, before, ids, walkOverrides), {}};
    spec.tables.fields = kept.fields.data();
    HrbSetDetailRowCtrl(spec.tables, rows);
    HrbAddDetailCtrl(spec.tables, details);
    spec.ctrlWalk = kept.walk.data();
    spec.listColumns = HrbDetailRowListColumns(rows, before, details);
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

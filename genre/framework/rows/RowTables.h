#pragma once

// The printed rows and the list columns of a genre, taken from its card's
// rows: each row prints and lists its fields as its kind says, in the order
// of the fields, so a genre names each field once.

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/rows/CardRows.h"

#include <QByteArray>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <vector>

// Areas, ratios and widths: four decimals; an empty one stays empty.
inline QString HrbFourDecimals(const QString &text)
{
    return text.isEmpty() ? text : HrbFormatFixed(HrbAtof(text), 4);
}

// A four-decimal list column, on the right.
inline HrbListColumn HrbFourDecimalColumn(int field)
{
    return {HrbListKind::Formatted, field, 0, 6, HrbFourDecimals};
}

// <T>_PRINT_CTRL's rows: "No", then the rows' fields in the order of the
// fields (a printed column is its field plus one). An override stands for
// the row of its column, or is a row of its own where the rows have none.
inline QList<QStringList> HrbRowPrintCtrlRows(
    std::span<const HrbCardRow> rows, std::initializer_list<HrbPrintCtrlRow> overrides = {})
{
    using Kind = HrbCardRow::Kind;
    std::deque<QByteArray> joined; // the composed captions, kept until written
    const auto caption = [&joined](const char *head, const char *tail) {
        return joined.emplace_back(QByteArray(head) + tail).constData();
    };
    std::vector<HrbPrintCtrlRow> print {{"No", 3, 1}};
    for (const HrbCardRow &row : rows) {
        const int column = row.field + 1;
        switch (row.kind) {
        case Kind::Text:
        case Kind::Person:
        case Kind::Combo:
        case Kind::List:
            print.push_back({row.caption, 1, column});
            break;
        case Kind::Memo:
            print.push_back({row.caption, 1, column, 1});
            break;
        case Kind::Money:
        case Kind::Figure:
            print.push_back({row.caption, 3, column});
            break;
        case Kind::Number:
            print.push_back({row.caption, 4, column});
            break;
        case Kind::Date:
            print.push_back({row.caption, 2, column, 0, row.field2 + 1, 1});
            break;
        case Kind::NotifyDate:
        case Kind::YearNotifyDate:
            print.push_back({row.caption, 2, column, 0, row.field2 + 1, 1});
            print.push_back({caption(row.caption, "通知"), 1, row.field3 + 1, 0, 0, 0, -1, -1});
            break;
        case Kind::Address: {
            const HrbAddressGroup &group = *row.group;
            int first = group.firstField + 1;
            if (group.name)
                print.push_back({group.title, 1, first++});
            print.push_back({caption(group.title, "電話番号"), 1, first});
            print.push_back({caption(group.title, "郵便番号"), 1, first + 1});
            // Without a name the group's title names the address itself.
            print.push_back({group.name ? caption(group.title, "住所") : group.title, 1, first + 2});
            break;
        }
        case Kind::Recurring:
            // The date, then the notify check linked to the interval and
            // the interval's base date.
            print.push_back({row.caption, 2, row.field + 2, 0, row.field + 1, 1});
            print.push_back({"通知", 1, row.field + 5, 0, 0, 0, row.field + 4, row.field + 3});
            break;
        case Kind::Decimal:
            print.push_back({row.caption, 8 - row.digits, column}); // 7: one decimal, 6: two
            break;
        case Kind::Contact:
            print.push_back({"電話番号", 1, column});
            print.push_back({"郵便番号", 1, column + 1});
            print.push_back({"住所", 1, column + 2});
            break;
        }
    }
    for (const HrbPrintCtrlRow &override : overrides) {
        const auto same = std::find_if(print.begin(), print.end(),
            [&override](const HrbPrintCtrlRow &r) { return r.original == override.original; });
        if (same != print.end())
            *same = override;
        else
            print.push_back(override);
    }
    std::stable_sort(print.begin(), print.end(),
        [](const HrbPrintCtrlRow &a, const HrbPrintCtrlRow &b) { return a.original < b.original; });
    return HrbPrintCtrlRows(print);
}

// The data file's currency range, as the nearest double.
constexpr double kHrbCurrencyMax = 922337203685477.625;

// The walk rows of a recurring date, or of a year date with notify (the era
// and the year, then the notify check), in check group group.
inline std::vector<st_CtrlWalk_Infomation> HrbDatedRowWalk(const HrbCardRow &row, int group)
{
    if (row.kind == HrbCardRow::Kind::Recurring)
        return {HRB_RECURRING_WALK(row.control, group)};
    return {{32700, 0x0211, 0, 0, 0, 0, 0, 0, 0, 0, row.control, group},
        {32701, 0x0491, 0, 0, 0, 0, 0, 0, 0, 0, row.control, group},
        {32704, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, row.control, 0}};
}

// The walk table: each row's walk rows, in the order of the fields, ending
// in the empty row; the dates are check groups 1, 2, ... in that order. A
// row's kind gives its rule unless the row has one of its own: texts at most
// 50 characters, memos 2048, amounts from 0 to the currency's most, whole
// numbers in an int's range and at most 10 digits. An override stands for
// the walk row of its control (and parent control).
inline std::vector<st_CtrlWalk_Infomation> HrbRowWalk(
    std::span<const HrbCardRow> rows, std::initializer_list<st_CtrlWalk_Infomation> overrides = {})
{
    using Kind = HrbCardRow::Kind;
    const auto firstField = [](const HrbCardRow &row) {
        if (row.kind == Kind::Address)
            return row.group->firstField;
        if (row.kind == Kind::YearNotifyDate)
            return std::min(row.field, row.field2);
        return row.kind == Kind::Date || row.kind == Kind::NotifyDate ? std::min(row.field, row.field2)
                                                                      : row.field;
    };
    std::vector<const HrbCardRow *> ordered;
    for (const HrbCardRow &row : rows)
        ordered.push_back(&row);
    std::stable_sort(ordered.begin(), ordered.end(),
        [&](const HrbCardRow *a, const HrbCardRow *b) { return firstField(*a) < firstField(*b); });

    std::vector<st_CtrlWalk_Infomation> walk;
    const auto add = [&walk](std::initializer_list<st_CtrlWalk_Infomation> entries) {
        walk.insert(walk.end(), entries);
    };
    const auto checked = [&add](const HrbCardRow &row, HrbWalkRule rule) {
        if (row.walk.flags)
            rule = row.walk;
        add({{row.control, rule.flags, rule.length, 0, rule.min, rule.max, 0, 0, 0, 0, 0, 0}});
    };
    int group = 0;
    for (const HrbCardRow *row : ordered) {
        switch (row->kind) {
        case Kind::Text:
        case Kind::Person:
        case Kind::Combo:
        case Kind::List:
            checked(*row, {0x0004, 50});
            break;
        case Kind::Memo:
            checked(*row, {0x0004, 2048});
            break;
        case Kind::Money:
            checked(*row, {0x00A9, 0, 0, kHrbCurrencyMax});
            break;
        case Kind::Number:
        case Kind::Decimal:
            checked(*row, {0x0089, 0, 0, 0});
            break;
        case Kind::Figure:
            checked(*row, {0x00C9, 10, 0, 2147483647.0});
            break;
        case Kind::Date:
            ++group; // the macro names its group more than once
            add({HRB_DATE_WALK(row->control, group)});
            break;
        case Kind::NotifyDate:
            ++group; // the macro names its group more than once
            add({HRB_NOTIFY_DATE_WALK(row->control, group)});
            break;
        case Kind::Address:
            if (row->group->name)
                add({HRB_NAMED_ADDRESS_GROUP_WALK(*row->group)});
            else
                add({HRB_CONTACT_WALK(row->group->contact)});
            break;
        case Kind::Contact:
            add({HRB_CONTACT_WALK(*row->contact)});
            break;
        case Kind::Recurring:
        case Kind::YearNotifyDate: {
            const std::vector<st_CtrlWalk_Infomation> dated = HrbDatedRowWalk(*row, ++group);
            walk.insert(walk.end(), dated.begin(), dated.end());
            break;
        }
        }
    }
    for (const st_CtrlWalk_Infomation &override : overrides) {
        for (st_CtrlWalk_Infomation &entry : walk) {
            if (entry.nCtrlID == override.nCtrlID && entry.nParentDlgID == override.nParentDlgID)
                entry = override;
        }
    }
    add({{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    return walk;
}

// The list's columns, one per field in the order of the fields (a date with
// its display choice in one); amounts shown through money.
inline QList<HrbListColumn> HrbRowListColumns(
    std::span<const HrbCardRow> rows, QString (*money)(const QString &) = HrbInsertComma)
{
    using Kind = HrbCardRow::Kind;
    QList<HrbListColumn> columns;
    for (const HrbCardRow &row : rows) {
        switch (row.kind) {
        case Kind::Text:
        case Kind::Person:
        case Kind::Combo:
        case Kind::Memo:
        case Kind::List:
            columns.append(HrbTextColumn(row.field));
            break;
        case Kind::Money:
        case Kind::Figure:
            columns.append({HrbListKind::Formatted, row.field, 0, 6, money});
            break;
        case Kind::Number:
            columns.append(HrbFourDecimalColumn(row.field));
            break;
        case Kind::Date:
            columns.append({HrbListKind::EraDate, row.field2, row.field, 3});
            break;
        case Kind::NotifyDate:
        case Kind::YearNotifyDate:
            columns.append({HrbListKind::EraDate, row.field2, row.field, 3});
            columns.append({HrbListKind::Notify, row.field3, 0, 3});
            break;
        case Kind::Address: {
            const HrbAddressGroup &group = *row.group;
            columns += HrbTextColumns(group.firstField, group.firstField + (group.name ? 3 : 2));
            break;
        }
        case Kind::Recurring:
            // The date and its notify setting, which the genre's engine
            // writes from the record.
            columns.append({HrbListKind::Text, row.field, 0, 3});
            columns.append({HrbListKind::Text, row.field, 0, 3});
            break;
        case Kind::Decimal:
            columns.append({HrbListKind::Text, row.field, 0, 6}); // as stored
            break;
        case Kind::Contact:
            columns += HrbTextColumns(row.field, row.field + 2);
            break;
        }
    }
    std::stable_sort(columns.begin(), columns.end(),
        [](const HrbListColumn &a, const HrbListColumn &b) { return a.field < b.field; });
    return columns;
}

// The same with the genre's own columns: an override stands for the column
// of its field.
inline QList<HrbListColumn> HrbRowListColumns(
    std::span<const HrbCardRow> rows, std::initializer_list<HrbListColumn> overrides)
{
    QList<HrbListColumn> columns = HrbRowListColumns(rows);
    for (const HrbListColumn &override : overrides) {
        for (HrbListColumn &column : columns) {
            if (column.field == override.field)
                column = override;
        }
    }
    return columns;
}

// What a genre says differently from its rows: print rows and list columns
// that stand for the derived ones (see HrbRowPrintCtrlRows and
// HrbRowListColumns).
struct HrbRowOverrides
{
    std::initializer_list<HrbPrintCtrlRow> print = {};
    std::initializer_list<HrbListColumn> list = {};
};

// The print rows, walk table and list columns of a genre, all taken from
// its rows (a table of its own); the walk table lasts as long as the
// plug-in.
template<const auto &rows> void HrbSetRowTables(HrbGenreSpec &spec, int listGridId, HrbRowOverrides own = {})
{
    static const std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(rows);
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(rows, own.print);
    spec.ctrlWalk = walk.data();
    spec.listGridId = listGridId;
    spec.listColumns = HrbRowListColumns(rows, own.list);
}

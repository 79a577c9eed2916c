#pragma once

// The printed rows and the list columns of a genre, taken from its card's
// rows: each row prints and lists its fields as its kind says, in the order
// of the fields, so a genre names each field once.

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
        case Kind::Rate:
            print.push_back({row.caption, 4, column});
            break;
        case Kind::Recurring:
            print.push_back({row.caption, 2, column + 1, 0, column});
            print.push_back({caption(row.caption, "通知"), 1, column + 4, 0, 0, 0, column + 3, column + 2});
            break;
        case Kind::Button:
            break;
        case Kind::Check:
            print.push_back({row.caption, 1, column});
            break;
        case Kind::Contact: {
            const HrbAddressGroup &group = *row.group;
            for (int i = 0; const char *tail : {"電話番号", "郵便番号", "住所"})
                print.push_back({caption(group.title, tail), 1, group.firstField + 1 + i++});
            break;
        }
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

// The walk rows of a row of the money genres' kinds: a rate from 0 to 100,
// a button or check box that takes the focus, a recurring date as the next
// check group (group counts them), a contact's rows.
inline std::vector<st_CtrlWalk_Infomation> HrbMoneyKindWalk(const HrbCardRow &row, int &group)
{
    using Kind = HrbCardRow::Kind;
    if (row.kind == Kind::Recurring) {
        ++group; // the macro names its group more than once
        return {HRB_RECURRING_WALK(row.control, group)};
    }
    if (row.kind == Kind::Contact)
        return {HRB_CONTACT_WALK(row.group->contact)};
    HrbWalkRule rule = row.kind == Kind::Rate ? HrbWalkRule {0x00A9, 0, 0, 100} : HrbWalkRule {0x0001, 0};
    if (row.walk.flags)
        rule = row.walk;
    return {{row.control, rule.flags, rule.length, 0, rule.min, rule.max, 0, 0, 0, 0, 0, 0}};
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
        if (row.kind == Kind::Contact)
            return row.group->firstField;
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
            checked(*row, {0x0004, 50});
            break;
        case Kind::Memo:
            checked(*row, {0x0004, 2048});
            break;
        case Kind::Money:
            checked(*row, {0x00A9, 0, 0, kHrbCurrencyMax});
            break;
        case Kind::Number:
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
        case Kind::Rate:
        case Kind::Recurring:
        case Kind::Button:
        case Kind::Check:
        case Kind::Contact: {
            const std::vector<st_CtrlWalk_Infomation> rowWalk = HrbMoneyKindWalk(*row, group);
            walk.insert(walk.end(), rowWalk.begin(), rowWalk.end());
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
            columns.append({HrbListKind::EraDate, row.field2, row.field, 3});
            columns.append({HrbListKind::Notify, row.field3, 0, 3});
            break;
        case Kind::Address: {
            const HrbAddressGroup &group = *row.group;
            columns += HrbTextColumns(group.firstField, group.firstField + (group.name ? 3 : 2));
            break;
        }
        case Kind::Rate:
            columns.append({HrbListKind::Formatted, row.field, 0, 6, HrbRateText});
            break;
        case Kind::Recurring:
            columns.append({HrbListKind::EraDate, row.field, row.field + 1, 3});
            columns.append(
                {HrbListKind::NotifyInterval, row.field + 4, row.field + 3, 3, nullptr, row.field + 2});
            break;
        case Kind::Button:
            break;
        case Kind::Check:
            columns.append({HrbListKind::Formatted, row.field, 0, 3, row.rule});
            break;
        case Kind::Contact:
            columns += HrbTextColumns(row.group->firstField, row.group->firstField + 2);
            break;
        }
    }
    std::stable_sort(columns.begin(), columns.end(),
        [](const HrbListColumn &a, const HrbListColumn &b) { return a.field < b.field; });
    return columns;
}

// A genre's print rows, walk table and list columns, all taken from its
// rows; the walk table is kept for as long as the module is loaded.
inline void HrbTakeRowTables(HrbGenreSpec &spec, std::span<const HrbCardRow> rows,
    std::initializer_list<HrbPrintCtrlRow> printOverrides = {},
    std::initializer_list<st_CtrlWalk_Infomation> walkOverrides = {})
{
    static std::deque<std::vector<st_CtrlWalk_Infomation>> walks;
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(rows, printOverrides);
    spec.ctrlWalk = walks.emplace_back(HrbRowWalk(rows, walkOverrides)).data();
    spec.listColumns = HrbRowListColumns(rows);
}

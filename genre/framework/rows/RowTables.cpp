/*
 * Derives a genre's other tables from a card's row table: print control rows, the focus walk, list
 * columns, the field table and control codes. HrbSetRowTables puts them all into a spec. Each
 * builder switches on the row's kind to make entries for each of the row's fields, then applies
 * the caller's overrides. Most builders then order the entries by field. The walk and the field
 * table are returned as vectors, and the spec keeps only pointers to their data, so the caller's
 * HrbRowTables must outlive the spec's use of them.
 */
#include "genre/framework/rows/RowTables.h"

#include <QByteArray>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <map>
#include <tuple>

namespace {

// The last field of a contact block's row: its address, the block's first
// field the party's name where an address group has one.
int lastContactField(const HrbCardRow &row)
{
    // Worked example: an address group with a name and firstField 10 holds name 10, telephone 11,
    // postal code 12 and address 13, giving 13. Without a name it gives 12. A contact's first
    // field is its row's field.
    const bool named = row.kind == HrbCardRow::Kind::Address && row.group->name;
    return row.FirstField() + (named ? 3 : 2);
}

} // namespace

QList<QStringList> HrbRowPrintCtrlRows(
    std::span<const HrbCardRow> rows, std::span<const HrbPrintCtrlRow> overrides)
{
    using Kind = HrbCardRow::Kind;
    // A deque does not move its elements when it grows, so the pointers taken from earlier
    // captions stay valid. They are read by HrbPrintCtrlRows before the function returns.
    std::deque<QByteArray> joined; // the composed captions, kept until written
    const auto caption = [&joined](const char *head, const char *tail) {
        return joined.emplace_back(QByteArray(head) + tail).constData();
    };
    // The record's number comes first, under original 1.
    std::vector<HrbPrintCtrlRow> print {{"No", 3, 1}};
    for (const HrbCardRow &row : rows) {
        // The print table's column is the field plus one, so field 4 prints from column 5.
        const int column = row.field + 1;
        switch (row.kind) {
        case Kind::Text:
        case Kind::Person:
        case Kind::Combo:
        case Kind::List:
        case Kind::Company:
        case Kind::Check:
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
        case Kind::Rate:
            print.push_back({row.caption, 4, column});
            break;
        case Kind::Date:
        case Kind::NotifyDate:
        case Kind::YearNotifyDate:
            print.push_back({row.caption, 2, column, 0, row.field2 + 1, 1});
            if (row.kind != Kind::Date)
                print.push_back({caption(row.caption, "通知"), 1, row.field3 + 1, 0, 0, 0, -1, -1});
            break;
        case Kind::Address: {
            const HrbAddressGroup &group = *row.group;
            // With a name and firstField 10, the columns are: name 11, telephone 12, postal code
            // 13, address 14. Without a name, the telephone takes 11.
            int first = group.firstField + 1;
            if (group.name)
                print.push_back({group.title, 1, first++});
            print.push_back({caption(group.title, "電話番号"), 1, first});
            print.push_back({caption(group.title, "郵便番号"), 1, first + 1});
            // Without a name the group's title names the address itself.
            print.push_back({group.name ? caption(group.title, "住所") : group.title, 1, first + 2});
            break;
        }
        case Kind::Contact:
            print.push_back({"電話番号", 1, column});
            print.push_back({"郵便番号", 1, column + 1});
            print.push_back({"住所", 1, column + 2});
            break;
        case Kind::Recurring:
            // The five fields run from column to column + 4. The date at column + 1 prints with
            // the display choice at column; a plain one prints as text.
            if (row.dates.plain)
                print.push_back({row.caption, 1, column + 1, 0, column});
            else
                print.push_back({row.caption, 2, column + 1, 0, column, 1});
            // The notify entry prints from column + 4 and refers to the interval (column + 3) and
            // the base date (column + 2).
            print.push_back({caption(row.caption, "通知"), 1, column + 4, 0, 0, 0, column + 3, column + 2});
            break;
        case Kind::Decimal:
            print.push_back({row.caption, 8 - row.digits, column}); // 7: one decimal, 6: two
            break;
        case Kind::Button:
            break;
        case Kind::ContactGroup: {
            const HrbAddressGroup &group = *row.group;
            // i counts 0, 1, 2 beside the three captions, giving the group's three fields in a
            // row.
            for (int i = 0; const char *tail : {"電話番号", "郵便番号", "住所"})
                print.push_back({caption(group.title, tail), 1, group.firstField + 1 + i++});
            break;
        }
        }
        // A plain date prints as text, outside the chronology.
        if (row.dates.plain && (row.kind == Kind::Date || row.kind == Kind::NotifyDate)) {
            // Matches on original, so only the date's own entry changes, not its notify entry
            // (which lies at field3 + 1).
            for (HrbPrintCtrlRow &date : print) {
                if (date.original == column)
                    std::tie(date.coordinate, date.chronology) = std::tuple(1, 0);
            }
        }
    }
    // An override replaces the first entry of the same column, or is appended when none has it.
    for (const HrbPrintCtrlRow &override : overrides) {
        const auto same = std::find_if(print.begin(), print.end(),
            [&override](const HrbPrintCtrlRow &r) { return r.original == override.original; });
        if (same != print.end())
            *same = override;
        else
            print.push_back(override);
    }
    // Stable, so entries of one column keep the order they were added in.
    std::stable_sort(print.begin(), print.end(),
        [](const HrbPrintCtrlRow &a, const HrbPrintCtrlRow &b) { return a.original < b.original; });
    return HrbPrintCtrlRows(print);
}

std::vector<st_CtrlWalk_Infomation> HrbRowWalk(
    std::span<const HrbCardRow> rows, std::span<const st_CtrlWalk_Infomation> overrides)
{
    using Kind = HrbCardRow::Kind;
    std::vector<st_CtrlWalk_Infomation> walk;
    const auto add = [&walk](std::initializer_list<st_CtrlWalk_Infomation> entries) {
        walk.insert(walk.end(), entries);
    };
    // A row's own walk rule replaces the kind's rule whole, but only when its flags are non-zero.
    const auto checked = [&add](const HrbCardRow &row, HrbWalkRule rule) {
        if (row.walk.flags)
            rule = row.walk;
        add({{row.control, rule.flags, rule.length, 0, rule.min, rule.max, 0, 0, 0, 0, 0, 0}});
    };
    // Each date-like row takes the next group number, starting at 1, so its entries share a group
    // that no other date uses.
    int group = 0;
    for (const HrbCardRow *row : HrbRowsInFieldOrder(rows)) {
        switch (row->kind) {
        case Kind::Text:
        case Kind::Person:
        case Kind::Combo:
        case Kind::List:
            // A text's length is the row's size or 50, the same default HrbRowFields gives its
            // field.
            checked(*row, {0x0004, row->size ? static_cast<int>(row->size) : 50});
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
        case Kind::YearNotifyDate:
            // The era and the year, then the notify check.
            ++group;
            // The first two entries share the row's group; the notify check's entry has group 0.
            // All three name the row's control as their parent.
            add({{32700, 0x0211, 0, 0, 0, 0, 0, 0, 0, 0, row->control, group},
                {32701, 0x0491, 0, 0, 0, 0, 0, 0, 0, 0, row->control, group},
                {32704, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, row->control, 0}});
            break;
        case Kind::Address:
        case Kind::Contact:
        case Kind::ContactGroup: {
            // An address group's name first, where it has one.
            if (row->kind == Kind::Address && row->group->name)
                add({HRB_TEXT_WALK(row->group->name, 50)});
            const HrbContactIds &contact = row->kind == Kind::Contact ? *row->contact : row->group->contact;
            // Marks where the contact's entries start, so only these are given the group's
            // numberMax.
            const std::size_t first = walk.size();
            add({HRB_CONTACT_WALK(contact)});
            // An address group's numbers with a most of their own.
            if (row->kind == Kind::Address && row->group->numberMax) {
                // With numberMax 99999, the telephone and postal code entries get dMax 99999; the
                // address entry keeps its own.
                for (std::size_t i = first; i < walk.size(); ++i) {
                    if (walk[i].nCtrlID == contact.tel || walk[i].nCtrlID == contact.post)
                        walk[i].dMax = row->group->numberMax;
                }
            }
            break;
        }
        case Kind::Company:
            checked(*row, {0x0004, 50});
            // The company's "選択" button follows its edit in the walk.
            add({{row->button, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
            break;
        case Kind::Recurring:
            ++group; // the macro names its group more than once
            add({HRB_RECURRING_WALK(row->control, group)});
            break;
        case Kind::Rate: // at most 100
            checked(*row, {0x00A9, 0, 0, 100});
            break;
        case Kind::Button:
        case Kind::Check: // they take the focus
            checked(*row, {0x0001, 0});
            break;
        }
    }
    // An override replaces every entry with the same control and parent. One that matches none is
    // dropped, not appended.
    for (const st_CtrlWalk_Infomation &override : overrides) {
        for (st_CtrlWalk_Infomation &entry : walk) {
            if (entry.nCtrlID == override.nCtrlID && entry.nParentDlgID == override.nParentDlgID)
                entry = override;
        }
    }
    // The all-zero entry that ends the walk.
    add({{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    return walk;
}

QList<HrbListColumn> HrbRowListColumns(std::span<const HrbCardRow> rows, QString (*money)(const QString &))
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
        case Kind::Company:
            columns.append(HrbTextColumn(row.field));
            break;
        case Kind::Money:
        case Kind::Figure:
            // Amounts and whole numbers are formatted by the caller's money function.
            columns.append({HrbListKind::Formatted, row.field, 0, 6, money});
            break;
        case Kind::Number:
            columns.append({HrbListKind::Formatted, row.field, 0, 6, HrbFourDecimals}); // on the right
            break;
        case Kind::Date:
        case Kind::NotifyDate:
        case Kind::YearNotifyDate:
            // The date column reads the display choice (field2) together with the date (field).
            columns.append({HrbListKind::EraDate, row.field2, row.field, 3});
            if (row.kind != Kind::Date)
                columns.append({HrbListKind::Notify, row.field3, 0, 3});
            break;
        case Kind::Address:
        case Kind::Contact:
        case Kind::ContactGroup:
            // One text column for each field from the block's first to its address.
            columns += HrbTextColumns(row.FirstField(), lastContactField(row));
            break;
        case Kind::Recurring:
            // The date at field + 1 with its display choice at field. The notify column reads the
            // notify check at field + 4, the interval at field + 3 and the base date at field + 2.
            columns.append({HrbListKind::EraDate, row.field, row.field + 1, 3});
            columns.append(
                {HrbListKind::NotifyInterval, row.field + 4, row.field + 3, 3, nullptr, row.field + 2});
            break;
        case Kind::Rate:
            columns.append({HrbListKind::Formatted, row.field, 0, 6, HrbRateText});
            break;
        case Kind::Decimal:
            columns.append({HrbListKind::Text, row.field, 0, 6}); // as stored
            break;
        case Kind::Button:
            break;
        case Kind::Check:
            columns.append({HrbListKind::Formatted, row.field, 0, 3, row.rule});
            break;
        }
    }
    // Stable by field, so the two columns of a date keep their order when they share a field
    // number.
    std::stable_sort(columns.begin(), columns.end(),
        [](const HrbListColumn &a, const HrbListColumn &b) { return a.field < b.field; });
    return columns;
}

std::vector<st_HrbGenreField> HrbRowFields(std::span<const HrbCardRow> rows)
{
    using Kind = HrbCardRow::Kind;
    // Each entry is paired with its field number so the table can be sorted by field afterwards.
    std::vector<std::pair<int, st_HrbGenreField>> fields;
    const auto add = [&fields](int field, const char *name, short type, long size) {
        fields.push_back({field, {name, type, size, 0}});
    };
    // The row's own field: its named type, or the kind's (a text's size 50
    // unless the row says).
    const auto own = [&add](const HrbCardRow &row, int field, short kindType) {
        // A type set with As wins, and its size is taken as given, 0 included.
        if (row.type)
            add(field, row.names[0], row.type, row.size);
        else if (kindType == HRB_TEXT)
            add(field, row.names[0], HRB_TEXT, row.size ? row.size : 50);
        else
            add(field, row.names[0], kindType, 0);
    };
    // The type of a kind's own field, where it is not a text.
    constexpr std::pair<Kind, short> kTypes[] = {{Kind::Memo, HRB_MEMO}, {Kind::Money, HRB_CURRENCY},
        {Kind::Number, HRB_DOUBLE}, {Kind::Figure, HRB_LONG}};
    // Kinds not in kTypes (texts, persons, lists, companies, checks, rates and decimals) get a
    // text field.
    const auto typeOf = [&kTypes](Kind kind) {
        const auto *found = std::find_if(
            std::begin(kTypes), std::end(kTypes), [kind](const auto &entry) { return entry.first == kind; });
        return found == std::end(kTypes) ? short(HRB_TEXT) : found->second;
    };
    for (const HrbCardRow &row : rows) {
        switch (row.kind) {
        case Kind::Date:
        case Kind::NotifyDate:
        case Kind::YearNotifyDate:
            add(row.field, row.names[0], HRB_DATE, 0);
            add(row.field2, row.names[1], HRB_BOOLEAN, 0);
            if (row.kind != Kind::Date)
                add(row.field3, row.names[2], HRB_BOOLEAN, 0);
            break;
        case Kind::Recurring: {
            // The display choice, the date, the interval's base date, the
            // interval and the notify check.
            constexpr short kTypes[] = {HRB_BOOLEAN, HRB_DATE, HRB_DATE, HRB_INTEGER, HRB_BOOLEAN};
            // The five fields lie in a row from row.field, each named by the name of the same
            // index.
            for (int i = 0; i < 5; ++i)
                add(row.field + i, row.names[i], kTypes[i], 0);
            break;
        }
        case Kind::Contact:
        case Kind::ContactGroup: {
            const int first = row.FirstField();
            // Telephone 20, postal code 10 and address 100 characters, the same sizes as an
            // address group's.
            add(first, row.names[0], HRB_TEXT, 20);
            add(first + 1, row.names[1], HRB_TEXT, 10);
            add(first + 2, row.names[2], HRB_TEXT, 100);
            break;
        }
        case Kind::Address: {
            const HrbAddressGroup &group = *row.group;
            int field = group.firstField;
            std::size_t name = 0;
            // The name goes through own, so a type set with As applies to it. The telephone's name
            // then moves to names[1].
            if (group.name) {
                own(row, field++, HRB_TEXT);
                ++name;
            }
            add(field, row.names[name], HRB_TEXT, 20);
            add(field + 1, row.names[name + 1], HRB_TEXT, 10);
            add(field + 2, row.names[name + 2], HRB_TEXT, 100);
            break;
        }
        case Kind::Button: // serves another row's field
            break;
        default:
            own(row, row.field, typeOf(row.kind));
            break;
        }
    }
    std::stable_sort(
        fields.begin(), fields.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // The auto-increment ID leads the table; a null name ends it.
    std::vector<st_HrbGenreField> table {{"ID", HRB_LONG, 0, HRB_AUTOINCREMENT}};
    for (const auto &field : fields)
        table.push_back(field.second);
    table.push_back({nullptr, 0, 0, 0});
    return table;
}

QStringList HrbRowCtrlCodes(
    std::span<const HrbCardRow> rows, std::span<const std::pair<int, const char *>> overrides)
{
    using Kind = HrbCardRow::Kind;
    // Keyed by field, so the codes come out in field order. A later row or an override for the
    // same field replaces an earlier code.
    std::map<int, const char *> codes;
    for (const HrbCardRow &row : rows) {
        // A plain date takes "4", the code texts take, in place of "1".
        const char *date = row.dates.plain ? "4" : "1";
        switch (row.kind) {
        case Kind::Person:
            codes[row.field] = "2";
            break;
        case Kind::Memo:
            codes[row.field] = "5";
            break;
        case Kind::NotifyDate:
        case Kind::YearNotifyDate:
            codes[row.field3] = "6";
            // Notify dates also set the codes of the display choice and the date below.
            [[fallthrough]];
        case Kind::Date:
            std::tie(codes[row.field2], codes[row.field]) = std::tuple("6", date);
            break;
        case Kind::Recurring: {
            int field = row.field;
            // In the order of the five fields: display choice, date, base date, interval, notify.
            for (const char *code : {"6", date, "1", "4", "6"})
                codes[field++] = code;
            break;
        }
        case Kind::Address:
        case Kind::Contact:
        case Kind::ContactGroup:
            for (int field = row.FirstField(); field <= lastContactField(row); ++field)
                codes[field] = "4";
            break;
        case Kind::Button:
            break;
        default: // texts, lists, amounts, numbers and companies
            codes[row.field] = "4";
            break;
        }
    }
    for (const auto &[field, code] : overrides)
        codes[field] = code;
    // Only the codes are returned, so a code's place in the list is its field's rank, not its
    // number: fields 1, 2 and 5 give three texts.
    QStringList texts;
    for (const auto &[field, code] : codes)
        texts.append(QString::fromLatin1(code));
    return texts;
}

void HrbSetRowTables(HrbGenreSpec &spec, HrbRowTables &kept, std::span<const HrbCardRow> rows,
    const HrbRowOverrides &overrides)
{
    // The field table is built only when some row names its first field; otherwise
    // spec.tables.fields is left unchanged.
    const bool named
        = std::any_of(rows.begin(), rows.end(), [](const HrbCardRow &row) { return row.names[0]; });
    // The spec points into these vectors; assigning kept again frees the data its earlier pointers
    // refer to.
    kept = {named ? HrbRowFields(rows) : std::vector<st_HrbGenreField>(), HrbRowWalk(rows, overrides.walk)};
    if (named)
        spec.tables.fields = kept.fields.data();
    spec.tables.ctrlCodes = HrbRowCtrlCodes(rows, overrides.codes);
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(rows, overrides.print);
    spec.ctrlWalk = kept.walk.data();
    spec.listColumns = HrbRowListColumns(rows, overrides.money);
    // A list override replaces every column of its field, and one that matches none is dropped.
    for (const HrbListColumn &override : overrides.list) {
        for (HrbListColumn &column : spec.listColumns) {
            if (column.field == override.field)
                column = override;
        }
    }
}

#pragma once

// A card described by a table of rows: each row a label, its control bound
// to its field(s) and the unit behind an amount or a number, or a framed
// address group. The card makes its rows in the table's order, which is
// also the order the focus walks them.

#include "genre/framework/engine/ContactIds.h"
#include "genre/framework/engine/GenreCard.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

// The rows of an address group inside its frame (ids an HrbContactIds
// constant): telephone number and postal code side by side (their labels
// labelWidth wide, their edits numberWidth), the address (addressWidth
// wide) below.
// clang-format off
#define HRB_ADDRESS_FRAME_ROWS(ids, labelWidth, numberWidth, addressWidth) \
    LINE, \
      GROUP, {(ids).telLabel, labelWidth, 1, F}, {(ids).tel, numberWidth, 1, H}, {(ids).telSearch, 20, 1, F}, CLOSE, \
      GROUP, {(ids).postLabel, labelWidth, 1, F}, {(ids).post, numberWidth, 1, H}, {(ids).postSearch, 20, 1, F}, \
      CLOSE, \
    CLOSE, \
    LINE, GROUP, {(ids).addressLabel, labelWidth, 1, F}, {(ids).address, addressWidth, 1, H}, CLOSE, CLOSE
// clang-format on

// A framed address group on a card: its box, an optional edit for
// the party's name, and the rows of telephone number, postal code and
// address (each a label and an edit, the first two with a search button).
struct HrbAddressGroup
{
    int box;
    const char *title;
    // The record's fields of the group's edits, in a row from the name's
    // (or from the telephone number's when the group has no name edit).
    int firstField;
    int name; // 0: none in the group
    HrbContactIds contact;
    // The telephone search also puts the number found in place of the
    // typed one when it fills only empty fields.
    bool fillNumber = false;
    // After a search the focus stays where the search left it (else it
    // goes to the search button).
    bool focusStays = false;
    // The walk's most for the telephone and postal numbers, kept though no
    // range is checked; 0: none.
    double numberMax = 0;
};

// How the walk checks a row's edit before a write (a walk row's flags, most
// characters and range); flags 0: as the row's kind has it.
struct HrbWalkRule
{
    std::uint32_t flags = 0;
    int length = 0;
    double min = 0, max = 0;
};

// How a row's date goes between the record and the card: what a date that
// cannot be read does; plain: the date is printed and kept as text, outside
// the chronology; base: how a recurring date's missing base date is stored.
struct HrbRowDates
{
    HrbDateRule rule = {};
    bool plain = false;
    CHrbGenreCard::RecurringBase base = CHrbGenreCard::RecurringBase::AsIs;
};

// One row of a card: a label, its control bound to its field, and
// the unit behind an amount or a number. A card makes its rows in the order
// of its table, which is also the order the focus walks them.
struct HrbCardRow
{
    enum class Kind {
        Text, // an edit
        Person, // the household's names to choose from or type
        Combo, // a list to choose from or type; items: "|" between entries
        Memo,
        Money, // an amount, its grouping off while it is typed
        Number, // four decimals and at most digits whole digits
        Figure, // a whole number on the right, rule applied when left
        Date, // field: the date, field2: its display choice
        NotifyDate, // the same, field3: the notify check
        Address, // an address group
        // A company's name with its "選択" button (button) for the company
        // list, which the card connects.
        Company,
        // A contact block (contact): telephone number, postal code and
        // address from field on; its telephone search names the party in the
        // card's company (or its first names list).
        Contact,
        // A recurring date with notify: five fields from field (display
        // choice, date, the interval's base date, the interval, notify).
        Recurring,
        Rate, // four decimals and at most three whole digits, its unit after it
        Button, // field: the field of the control it serves
        Check, // a check box; rule: its text in the list
        ContactGroup, // an address group without a frame, its searches push buttons
        Decimal, // digits decimals on the right, rule applied when left
        List, // a list to choose from, not typed; items: "|" between entries
        // a year with its display choice and notify check (field, field2,
        // field3); the card writes its fields
        YearNotifyDate,
    };
    Kind kind;
    int label = 0; // 0: none
    const char *caption = nullptr;
    int control = 0;
    int field = 0;
    int unit = 0; // the unit's label behind an edit; 0: none
    const char *unitText = nullptr;
    HrbFieldFormat format = {};
    int digits = 0;
    const char *items = nullptr;
    int field2 = 0, field3 = 0;
    QString (*rule)(const QString &) = nullptr;
    const HrbAddressGroup *group = nullptr;
    HrbWalkRule walk = {};
    HrbRowDates dates = {};
    int button = 0; // Company
    const HrbContactIds *contact = nullptr; // Contact
    int party = 0; // Contact: the control naming the party its telephone search finds; 0: the company's
    int maxLength = 0; // a decimal's most characters; 0: any
    // The names of the row's fields in the main table (HrbRowFields), in the
    // order of the fields; type 0: its kind's (see HrbRowFields).
    std::array<const char *, 5> names = {};
    short type = 0;
    long size = 0;

    // The same row naming its field; a text's size (0: 50 characters).
    constexpr HrbCardRow Field(const char *name, long fieldSize = 0) const
    {
        HrbCardRow row = *this;
        row.names = {name};
        row.size = fieldSize;
        return row;
    }
    // The same row naming its fields: a date's, the date, its display choice
    // and a notify date's notify flag; an address group's or a contact's, from
    // its first; a recurring date's, in the order of its five fields.
    constexpr HrbCardRow Fields(const char *first, const char *second, const char *third = nullptr,
        const char *fourth = nullptr, const char *fifth = nullptr) const
    {
        HrbCardRow row = *this;
        row.names = {first, second, third, fourth, fifth};
        return row;
    }
    // The same row whose field (an address group's name) is of another type
    // than its kind's.
    constexpr HrbCardRow As(short fieldType, long fieldSize = 0) const
    {
        HrbCardRow row = *this;
        std::tie(row.type, row.size) = std::tuple(fieldType, fieldSize);
        return row;
    }

    // Where the row lies on the card (HrbRowLayout, which lays the rows out
    // in the order of their fields): on a line of its own, in the left half
    // of one, left or right on a shared one, or on lines of its own table's;
    // width: its control's (an address group's address).
    enum class Place { None, Line, Half, Short, Left, Right, Lines };
    Place place = Place::None;
    int width = 0;
    const st_Layout_Infomation *lines = nullptr;

    // The same row on a line of its own, its control width wide.
    constexpr HrbCardRow Line(int controlWidth) const { return Placed(Place::Line, controlWidth); }
    // The same row in the line's left half, the right half empty.
    constexpr HrbCardRow Half(int controlWidth = 80) const { return Placed(Place::Half, controlWidth); }
    // The same row at the line's start, a short gap behind it.
    constexpr HrbCardRow Short(int controlWidth = 80) const { return Placed(Place::Short, controlWidth); }
    // The same row on the left of a line shared with the row of the next
    // field.
    constexpr HrbCardRow Left(int controlWidth = 80) const { return Placed(Place::Left, controlWidth); }
    // The same row on the right of the line the row of the field before
    // opened.
    constexpr HrbCardRow Right(int controlWidth = 80) const { return Placed(Place::Right, controlWidth); }
    // The same row on lines of its own (ending in LI_END), where it lies
    // otherwise than its kind's lines.
    constexpr HrbCardRow OwnLines(const st_Layout_Infomation *table) const
    {
        HrbCardRow row = Placed(Place::Lines, 0);
        row.lines = table;
        return row;
    }
    constexpr HrbCardRow Placed(Place where, int controlWidth) const
    {
        HrbCardRow row = *this;
        std::tie(row.place, row.width) = std::tuple(where, controlWidth);
        return row;
    }

    // The first of the row's fields in the record: the walk and the layout
    // go through the rows in this order.
    constexpr int FirstField() const
    {
        if (kind == Kind::Address || kind == Kind::ContactGroup)
            return group->firstField;
        const bool dated = kind == Kind::Date || kind == Kind::NotifyDate || kind == Kind::YearNotifyDate;
        return dated ? std::min(field, field2) : field;
    }

    // The same row with its own walk rule.
    constexpr HrbCardRow Walk(std::uint32_t flags, int length, double min = 0, double max = 0) const
    {
        HrbCardRow row = *this;
        row.walk = {flags, length, min, max};
        return row;
    }

    static constexpr HrbCardRow Text(int label, const char *caption, int control, int field)
    {
        return {Kind::Text, label, caption, control, field};
    }
    static constexpr HrbCardRow Person(int label, const char *caption, int control, int field)
    {
        return {Kind::Person, label, caption, control, field};
    }
    static constexpr HrbCardRow Memo(int label, const char *caption, int control, int field)
    {
        return {Kind::Memo, label, caption, control, field};
    }
    static constexpr HrbCardRow Combo(
        int label, const char *caption, int control, int field, const char *items)
    {
        HrbCardRow row {Kind::Combo, label, caption, control, field};
        row.items = items;
        return row;
    }
    static constexpr HrbCardRow Money(int label, const char *caption, int control, int field, int unit,
        HrbFieldFormat format, const char *unitText = "円")
    {
        return {Kind::Money, label, caption, control, field, unit, unitText, format};
    }
    static constexpr HrbCardRow Number(int label, const char *caption, int control, int field, int unit,
        const char *unitText, int digits, HrbFieldFormat format)
    {
        return {Kind::Number, label, caption, control, field, unit, unitText, format, digits};
    }
    static constexpr HrbCardRow Figure(
        int label, const char *caption, int control, int field, QString (*rule)(const QString &))
    {
        HrbCardRow row {Kind::Figure, label, caption, control, field};
        row.rule = rule;
        return row;
    }
    static constexpr HrbCardRow Date(int label, const char *caption, int control, int field, int division)
    {
        HrbCardRow row {Kind::Date, label, caption, control, field};
        row.field2 = division;
        return row;
    }
    static constexpr HrbCardRow NotifyDate(
        int label, const char *caption, int control, int field, int division, int notify)
    {
        HrbCardRow row {Kind::NotifyDate, label, caption, control, field};
        std::tie(row.field2, row.field3) = std::tuple(division, notify);
        return row;
    }
    static constexpr HrbCardRow Address(const HrbAddressGroup &group)
    {
        HrbCardRow row {Kind::Address};
        row.group = &group;
        return row;
    }

    // The same date row with its own handling of dates.
    constexpr HrbCardRow Dates(HrbRowDates dates) const
    {
        HrbCardRow row = *this;
        row.dates = dates;
        return row;
    }
    static constexpr HrbCardRow Company(int label, const char *caption, int control, int field, int button)
    {
        HrbCardRow row = Text(label, caption, control, field);
        std::tie(row.kind, row.button) = std::tuple(Kind::Company, button);
        return row;
    }
    static constexpr HrbCardRow Contact(const HrbContactIds &contact, int field, int party = 0)
    {
        return {.kind = Kind::Contact, .field = field, .contact = &contact, .party = party};
    }
    static constexpr HrbCardRow Recurring(int label, const char *caption, int control, int first)
    {
        return {Kind::Recurring, label, caption, control, first};
    }

    // The same row with one member set.
    template<typename T> constexpr HrbCardRow With(T HrbCardRow::*member, T value) const
    {
        HrbCardRow row = *this;
        row.*member = value;
        return row;
    }
    // The same date row reading a date that cannot be read as rule says.
    constexpr HrbCardRow Reads(HrbDateRule rule) const
    {
        HrbCardRow row = *this;
        row.dates.rule = rule;
        return row;
    }
    // The same row with its field shown and stored as format says.
    constexpr HrbCardRow Format(HrbFieldFormat fieldFormat) const
    {
        return With(&HrbCardRow::format, fieldFormat);
    }
    // A number edit with its unit behind (none when unit is 0), shown and
    // stored as format says.
    static constexpr HrbCardRow Decimal(int label, const char *caption, int control, int field, int unit,
        const char *unitText, int decimals, QString (*rule)(const QString &), HrbFieldFormat format,
        int maxLength = 0)
    {
        HrbCardRow row {Kind::Decimal, label, caption, control, field, unit, unitText, format, decimals};
        row.rule = rule;
        row.maxLength = maxLength;
        return row;
    }
    static constexpr HrbCardRow List(
        int label, const char *caption, int control, int field, const char *items)
    {
        HrbCardRow row = Combo(label, caption, control, field, items);
        row.kind = Kind::List;
        return row;
    }
    static constexpr HrbCardRow YearNotifyDate(
        int label, const char *caption, int control, int field, int division, int notify)
    {
        HrbCardRow row = NotifyDate(label, caption, control, field, division, notify);
        row.kind = Kind::YearNotifyDate;
        return row;
    }

    static constexpr HrbCardRow Rate(
        int label, const char *caption, int control, int field, int unit, HrbFieldFormat format)
    {
        return {Kind::Rate, label, caption, control, field, unit, "％", format};
    }
    static constexpr HrbCardRow Button(const char *caption, int control, int field)
    {
        return {Kind::Button, 0, caption, control, field};
    }
    static constexpr HrbCardRow Check(
        const char *caption, int control, int field, QString (*listText)(const QString &))
    {
        HrbCardRow row {Kind::Check, 0, caption, control, field};
        row.rule = listText;
        return row;
    }
    static constexpr HrbCardRow ContactGroup(const HrbAddressGroup &group)
    {
        HrbCardRow row {Kind::ContactGroup};
        row.group = &group;
        return row;
    }
};

// The rows in the order of their first fields (rows of one field in the
// table's order): the order the walk and the layout take them in.
std::vector<const HrbCardRow *> HrbRowsInFieldOrder(std::span<const HrbCardRow> rows);

class CHrbRowCard : public CHrbGenreCard
{
public:
    using CHrbGenreCard::CHrbGenreCard;

protected:
    // The rows' controls, each bound to its field, in the table's order.
    void AddRows(std::span<const HrbCardRow> rows)
    {
        for (const HrbCardRow &row : rows)
            AddRow(row);
    }

    // One row's controls; its bound control (none for a date, an address
    // group or a contact).
    QWidget *AddRow(const HrbCardRow &row);

    // A company row's "選択" button fills edit from the genre's company list.
    virtual void ConnectCompanyList(QPushButton * /*button*/, QLineEdit * /*edit*/) { }

private:
    // An amount, number, rate or decimal edit on the right with its unit
    // behind, bound to its field; a rate keeps four decimals and at most
    // three whole digits.
    QLineEdit *AddNumberRow(const HrbCardRow &row);

    // The group's controls, bound to their fields, their searches wired: the
    // telephone search names the party in the group's name edit, or in the
    // card's owner (its first names list) when the group has none.
    void AddAddressGroup(const HrbAddressGroup &group);

    // A label's text control (an edit, a memo or a list), bound to its field.
    QWidget *AddTextRow(const HrbCardRow &row);

    // The frame lies around the rows the layout gives it, its title on the
    // top line over the card's colour.
    void AddGroupBox(int id, const QString &title);

    // A company's name with its "選択" button (after the row's label), or a
    // contact block whose telephone search names the party: the row's, the
    // company, or the card's owner (its first names list); a contact group's
    // searches are push buttons and it names the row's party or the owner.
    // The company's edit or nothing.
    QWidget *AddPartyRow(const HrbCardRow &row);

    QLineEdit *m_company = nullptr; // the company row's edit
};

// A card made of its rows and laid out by its table.
class CHrbTableCard : public CHrbRowCard
{
public:
    CHrbTableCard(int dialogId, std::span<const HrbCardRow> rows, const st_Layout_Infomation *layout)
        : CHrbRowCard(dialogId)
    {
        AddRows(rows);
        FinishCard(layout);
    }
};

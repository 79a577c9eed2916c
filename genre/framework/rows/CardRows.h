#pragma once

// A card described by a table of rows: each row a label, its control bound
// to its field(s) and the unit behind an amount or a number, or a framed
// address group. The card makes its rows in the table's order, which is
// also the order the focus walks them.

#include "datectrl/HrbCalBirth.h"
#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormNotify.h"
#include "datectrl/HrbCalRegNotify.h"
#include "genre/framework/engine/ContactIds.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdint>
#include <span>
#include <tuple>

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
// The frame of an address group g (an HrbAddressGroup constant) on the card;
// the named one has the party's name on a line of its own above the rows.
#define HRB_ADDRESS_GROUP_FRAME(g, addressWidth) \
    LINE, {g.box, 0, 0, LI_FRAME | LI_OPEN}, \
      HRB_ADDRESS_FRAME_ROWS(g.contact, 65, 80, addressWidth), \
    CLOSE, CLOSE
#define HRB_NAMED_ADDRESS_GROUP_FRAME(g, addressWidth) \
    LINE, {g.box, 0, 0, LI_FRAME | LI_OPEN}, \
      LINE, GROUP, {g.name, 280, 1, H}, CLOSE, CLOSE, \
      HRB_ADDRESS_FRAME_ROWS(g.contact, 65, 80, addressWidth), \
    CLOSE, CLOSE
// The walk rows of an address group, the named one's name first.
#define HRB_NAMED_ADDRESS_GROUP_WALK(g) \
    {(g).name, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    HRB_CONTACT_WALK((g).contact)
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
};

// One row of a card: a label, its control bound to its field, and
// the unit behind an amount or a number. A card makes its rows in the order
// of its table, which is also the order the focus walks them.
// How the walk checks a row's edit before a write (a walk row's flags, most
// characters and range); flags 0: as the row's kind has it.
struct HrbWalkRule
{
    std::uint32_t flags = 0;
    int length = 0;
    double min = 0, max = 0;
};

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
        // field: the display choice; the date, the interval's base date,
        // the interval and the notify check are the four fields after it
        Recurring,
        Decimal, // digits decimals on the right, rule applied when left
        List, // a list to choose from, not typed; items: "|" between entries
        // a contact block (telephone number, postal code, address) without
        // a frame, its fields from field on
        Contact,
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
    // A date that cannot be read, shown as the rule says.
    HrbDateRule dateRule = {};
    // What a recurring date stores for a base date it does not have.
    enum class NoBase { AsIs, TheDate, Today };
    NoBase noBase = NoBase::AsIs;
    int maxLength = 0; // a decimal's most characters; 0: any
    // A contact block's IDs and the control naming the party its telephone
    // search finds.
    const HrbContactIds *contact = nullptr;
    int party = 0;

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

    // The same row with one member set.
    template<typename T> constexpr HrbCardRow With(T HrbCardRow::*member, T value) const
    {
        HrbCardRow row = *this;
        row.*member = value;
        return row;
    }
    // The same date row reading a date that cannot be read as rule says.
    constexpr HrbCardRow Reads(HrbDateRule rule) const { return With(&HrbCardRow::dateRule, rule); }
    // The same row with its field shown and stored as format says.
    constexpr HrbCardRow Format(HrbFieldFormat fieldFormat) const
    {
        return With(&HrbCardRow::format, fieldFormat);
    }
    static constexpr HrbCardRow Recurring(
        int label, const char *caption, int control, int first, NoBase noBase)
    {
        HrbCardRow row {Kind::Recurring, label, caption, control, first};
        row.noBase = noBase;
        return row;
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
    static constexpr HrbCardRow Contact(const HrbContactIds &ids, int firstField, int party)
    {
        HrbCardRow row {Kind::Contact};
        std::tie(row.field, row.contact, row.party) = std::tuple(firstField, &ids, party);
        return row;
    }
    static constexpr HrbCardRow YearNotifyDate(
        int label, const char *caption, int control, int field, int division, int notify)
    {
        HrbCardRow row = NotifyDate(label, caption, control, field, division, notify);
        row.kind = Kind::YearNotifyDate;
        return row;
    }
};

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

    // One row's controls; its bound control (none for a date or an address
    // group).
    QWidget *AddRow(const HrbCardRow &row)
    {
        using Kind = HrbCardRow::Kind;
        if (row.kind == Kind::Address) {
            AddAddressGroup(*row.group);
            return nullptr;
        }
        if (row.label)
            AddStatic(row.label, QString::fromUtf8(row.caption));
        if (row.kind == Kind::Recurring || row.kind == Kind::Decimal || row.kind == Kind::List
            || row.kind == Kind::Contact || row.kind == Kind::YearNotifyDate)
            return AddDateListOrNumberRow(row);
        if (row.kind == Kind::Date)
            BindDate(row.field, row.field2, AddDateControl<CHrbCalNorm>(row.control), row.dateRule);
        else if (row.kind == Kind::NotifyDate)
            BindDate(row.field, row.field2, row.field3, AddDateControl<CHrbCalNormNotify>(row.control),
                row.dateRule);
        else if (row.kind == Kind::Money || row.kind == Kind::Number || row.kind == Kind::Figure)
            return AddFigureRow(row);
        else
            return AddTextRow(row);
        return nullptr;
    }

    // An amount or number edit on the right with its unit, bound to its field.
    QLineEdit *AddFigureRow(const HrbCardRow &row)
    {
        using Kind = HrbCardRow::Kind;
        QLineEdit *edit = AddEdit(row.control, true);
        if (row.unit)
            AddStatic(row.unit, QString::fromUtf8(row.unitText));
        if (row.kind == Kind::Money)
            SetMoneyEdit(edit);
        else if (row.kind == Kind::Number)
            SetNumberRule(edit, row.digits);
        else if (row.rule)
            SetKillFocusRule(edit, row.rule);
        BindField(row.field, edit, row.format);
        return edit;
    }

    // A recurring date (its five fields bound), a decimal number edit with
    // its unit, a list not typed in, a contact block (its searches wired)
    // or a year date whose fields the card writes; the control made, none
    // for a recurring date or a contact block.
    QWidget *AddDateListOrNumberRow(const HrbCardRow &row)
    {
        using Kind = HrbCardRow::Kind;
        switch (row.kind) {
        case Kind::Recurring: {
            constexpr NoBase kNoBase[] = {NoBase::AsIs, NoBase::TheDate, NoBase::Today};
            BindRecurring(row.field, AddDateControl<CHrbCalRegNotify>(row.control), kNoBase[int(row.noBase)]);
            return nullptr;
        }
        case Kind::Contact:
            ConnectSearches(AddContact(*row.contact, row.field, SearchButton::Tool),
                hrb::controlById(widget(), row.party));
            return nullptr;
        case Kind::YearNotifyDate:
            return AddDateControl<CHrbCalBirthNotify>(row.control);
        case Kind::List: {
            QComboBox *list = AddCombo(row.control, QString::fromUtf8(row.items).split(u'|'), false);
            list->setEditable(false);
            BindField(row.field, list);
            return list;
        }
        default:
            break;
        }
        QLineEdit *edit = AddEdit(row.control, true);
        if (row.maxLength)
            edit->setMaxLength(row.maxLength);
        if (row.rule)
            SetKillFocusRule(edit, row.rule);
        BindField(row.field, edit, row.format);
        if (row.unit)
            AddStatic(row.unit, QString::fromUtf8(row.unitText));
        return edit;
    }

    // The group's controls, bound to their fields, their searches wired: the
    // telephone search names the party in the group's name edit, or in the
    // card's owner (its first names list) when the group has none.
    void AddAddressGroup(const HrbAddressGroup &group)
    {
        AddGroupBox(group.box, QString::fromUtf8(group.title));
        QLineEdit *name = group.name ? AddEdit(group.name, false) : nullptr;
        if (name)
            BindField(group.firstField, name);
        const Contact contact
            = AddContact(group.contact, group.firstField + (name ? 1 : 0), SearchButton::ToolStrongFocus);
        ConnectSearches(contact, name ? static_cast<QWidget *>(name) : PersonCombos().value(0),
            group.focusStays, group.fillNumber);
    }

    // A label's text control, bound to its field.
    QWidget *AddTextRow(const HrbCardRow &row)
    {
        using Kind = HrbCardRow::Kind;
        QWidget *control = nullptr;
        if (row.kind == Kind::Text)
            control = AddEdit(row.control, false);
        else if (row.kind == Kind::Memo)
            control = AddMemo(row.control);
        else
            control
                = AddCombo(row.control, row.items ? QString::fromUtf8(row.items).split(u'|') : QStringList(),
                    row.kind == Kind::Person);
        BindField(row.field, control);
        return control;
    }

    // The frame lies around the rows the layout gives it, its title on the
    // top line over the card's colour.
    void AddGroupBox(int id, const QString &title)
    {
        auto *box = new QGroupBox(title, widget());
        box->setStyleSheet(QStringLiteral(
            "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.6em; }"
            "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px;"
            " background-color: palette(window); }"));
        hrb::setControlId(box, id);
    }

    void SetNumberRule(QLineEdit *edit, int integerDigits)
    {
        SetKillFocusRule(edit,
            [integerDigits](const QString &text) { return HrbFourDecimalRule(text, integerDigits, true); });
    }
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

// The same, scrolled back to its top when it is cleared.
class CHrbScrollingTableCard final : public CHrbTableCard
{
public:
    CHrbScrollingTableCard(int dialogId, std::span<const HrbCardRow> rows, const st_Layout_Infomation *layout)
        : CHrbTableCard(dialogId, rows, layout)
    {
        ScrollToTopOnClear();
    }
};

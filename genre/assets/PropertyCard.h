#pragma once

// What the asset cards (land, buildings, shares, bonds, jewellery and art,
// other assets, vehicles) share: a card made from its table of rows, their
// amount and number rules, and the address groups with their frames, walk
// rows and searches (the telephone search may fill the number found).

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormNotify.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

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
    {g.name, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    HRB_CONTACT_WALK(g.contact)
// clang-format on

namespace hrb::property {

// The data file's currency range, as the nearest double.
constexpr double kCurrencyMax = 922337203685477.625;

// An amount as the record keeps it: no grouping; an empty edit stays empty.
inline QString storedMoney(const QString &text)
{
    return text.isEmpty() ? text : HrbDeleteComma(text);
}

// An amount as the card shows it: the cards' shared rule.
inline constexpr auto &shownMoney = HrbShownMoney;

// Areas, ratios and widths: four decimals; an empty one stays empty.
inline QString fourDecimals(const QString &text)
{
    return text.isEmpty() ? text : HrbFormatFixed(HrbAtof(text), 4);
}

// The asset lists' four-decimal column, on the right.
inline HrbListColumn numberColumn(int field)
{
    return {HrbListKind::Formatted, field, 0, 6, fourDecimals};
}

// An amount edit: grouped on the card, stored without grouping.
constexpr HrbFieldFormat kMoneyField {storedMoney, shownMoney, HrbInsertComma};
// An amount kept as the card shows it.
constexpr HrbFieldFormat kMoneyAsShown {nullptr, shownMoney, nullptr};
// Areas, ratios and widths.
constexpr HrbFieldFormat kFourDecimalsField {fourDecimals, fourDecimals, nullptr};
constexpr HrbFieldFormat kFourDecimalsAsShown {nullptr, fourDecimals, nullptr};

// The rule of a four-decimal edit when it loses the focus; a text that is
// not a number stays as typed.
inline QString numberRule(const QString &text, int integerDigits)
{
    return HrbFourDecimalRule(text, integerDigits, true);
}

// A framed address group on an asset card: its box, an optional edit for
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

// One row of an asset card: a label, its control bound to its field, and
// the unit behind an amount or a number. A card makes its rows in the order
// of its table, which is also the order the focus walks them.
struct HrbAssetRow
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

    static constexpr HrbAssetRow Text(int label, const char *caption, int control, int field)
    {
        return {Kind::Text, label, caption, control, field};
    }
    static constexpr HrbAssetRow Person(int label, const char *caption, int control, int field)
    {
        return {Kind::Person, label, caption, control, field};
    }
    static constexpr HrbAssetRow Memo(int label, const char *caption, int control, int field)
    {
        return {Kind::Memo, label, caption, control, field};
    }
    static constexpr HrbAssetRow Combo(
        int label, const char *caption, int control, int field, const char *items)
    {
        HrbAssetRow row {Kind::Combo, label, caption, control, field};
        row.items = items;
        return row;
    }
    static constexpr HrbAssetRow Money(int label, const char *caption, int control, int field, int unit,
        HrbFieldFormat format, const char *unitText = "円")
    {
        return {Kind::Money, label, caption, control, field, unit, unitText, format};
    }
    static constexpr HrbAssetRow Number(int label, const char *caption, int control, int field, int unit,
        const char *unitText, int digits, HrbFieldFormat format)
    {
        return {Kind::Number, label, caption, control, field, unit, unitText, format, digits};
    }
    static constexpr HrbAssetRow Figure(
        int label, const char *caption, int control, int field, QString (*rule)(const QString &))
    {
        HrbAssetRow row {Kind::Figure, label, caption, control, field};
        row.rule = rule;
        return row;
    }
    static constexpr HrbAssetRow Date(int label, const char *caption, int control, int field, int division)
    {
        HrbAssetRow row {Kind::Date, label, caption, control, field};
        row.field2 = division;
        return row;
    }
    static constexpr HrbAssetRow NotifyDate(
        int label, const char *caption, int control, int field, int division, int notify)
    {
        HrbAssetRow row {Kind::NotifyDate, label, caption, control, field};
        std::tie(row.field2, row.field3) = std::tuple(division, notify);
        return row;
    }
    static constexpr HrbAssetRow Address(const HrbAddressGroup &group)
    {
        HrbAssetRow row {Kind::Address};
        row.group = &group;
        return row;
    }
};

class CHrbPropertyCard : public CHrbGenreCard
{
public:
    using CHrbGenreCard::CHrbGenreCard;

protected:
    // The rows' controls, each bound to its field, in the table's order.
    void AddRows(std::span<const HrbAssetRow> rows)
    {
        for (const HrbAssetRow &row : rows)
            AddRow(row);
    }

    // One row's controls; its bound control (none for a date or an address
    // group).
    QWidget *AddRow(const HrbAssetRow &row)
    {
        using Kind = HrbAssetRow::Kind;
        if (row.kind == Kind::Address) {
            AddAddressGroup(*row.group);
            return nullptr;
        }
        if (row.label)
            AddStatic(row.label, QString::fromUtf8(row.caption));
        if (row.kind == Kind::Date)
            BindDate(row.field, row.field2, AddDateControl<CHrbCalNorm>(row.control));
        else if (row.kind == Kind::NotifyDate)
            BindDate(row.field, row.field2, row.field3, AddDateControl<CHrbCalNormNotify>(row.control));
        else if (row.kind == Kind::Money || row.kind == Kind::Number || row.kind == Kind::Figure)
            return AddFigureRow(row);
        else
            return AddTextRow(row);
        return nullptr;
    }

    // An amount or number edit on the right with its unit, bound to its field.
    QLineEdit *AddFigureRow(const HrbAssetRow &row)
    {
        using Kind = HrbAssetRow::Kind;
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
    QWidget *AddTextRow(const HrbAssetRow &row)
    {
        using Kind = HrbAssetRow::Kind;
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
        SetKillFocusRule(
            edit, [integerDigits](const QString &text) { return numberRule(text, integerDigits); });
    }
};

// An asset card made of its rows and laid out by its table.
class CHrbAssetCard : public CHrbPropertyCard
{
public:
    CHrbAssetCard(int dialogId, std::span<const HrbAssetRow> rows, const st_Layout_Infomation *layout)
        : CHrbPropertyCard(dialogId)
    {
        AddRows(rows);
        FinishCard(layout);
    }
};

} // namespace hrb::property

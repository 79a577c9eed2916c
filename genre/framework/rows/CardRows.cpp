/*
 * Builds a card's controls from a table of row descriptions. HrbRowsInFieldOrder orders the rows
 * by their first field. AddRow sends each row by kind to a helper that adds its caption, creates
 * the control, binds its fields and connects any searches. AddRow returns the new control, or
 * nullptr for the date, recurring, address and contact rows. Call order matters: a contact row can
 * take the company edit made by an earlier company row as its party.
 */
#include "genre/framework/rows/CardRows.h"

#include "datectrl/HrbCalBirth.h"
#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormNotify.h"
#include "datectrl/HrbCalRegNotify.h"
#include "genre/framework/engine/NumberText.h"
#include "host/GenreModuleAbi.h"
#include "platform/ui/DialogUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Holds pointers into rows, so the result is valid only while that storage lives. The stable sort
// keeps table order among rows with the same first field.
std::vector<const HrbCardRow *> HrbRowsInFieldOrder(std::span<const HrbCardRow> rows)
{
    std::vector<const HrbCardRow *> ordered;
    for (const HrbCardRow &row : rows)
        ordered.push_back(&row);
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const HrbCardRow *a, const HrbCardRow *b) { return a->FirstField() < b->FirstField(); });
    return ordered;
}

QWidget *CHrbRowCard::AddRow(const HrbCardRow &row)
{
    using Kind = HrbCardRow::Kind;
    // An address row has no label of its own: its group box, edits and searches are built
    // together, and nothing is returned.
    if (row.kind == Kind::Address) {
        AddAddressGroup(*row.group);
        return nullptr;
    }
    // Every other kind gets its caption first when the row has a label ID.
    if (row.label)
        AddStatic(row.label, QString::fromUtf8(row.caption));
    switch (row.kind) {
    case Kind::Date:
        // A date binds field and field2 under the row's rule; a notify date also binds field3.
        BindDate(row.field, row.field2, AddDateControl<CHrbCalNorm>(row.control), row.dates.rule);
        return nullptr;
    case Kind::NotifyDate:
        BindDate(row.field, row.field2, row.field3, AddDateControl<CHrbCalNormNotify>(row.control),
            row.dates.rule);
        return nullptr;
    case Kind::YearNotifyDate: // the card writes its fields
        return AddDateControl<CHrbCalBirthNotify>(row.control);
    case Kind::Recurring:
        BindRecurring(row.field, AddDateControl<CHrbCalRegNotify>(row.control), row.dates.base);
        return nullptr;
    case Kind::Money:
    case Kind::Number:
    case Kind::Figure:
    case Kind::Rate:
    case Kind::Decimal:
        return AddNumberRow(row);
    case Kind::Company:
    case Kind::Contact:
    case Kind::ContactGroup:
        return AddPartyRow(row);
    case Kind::Button:
        return AddButton(row.control, QString::fromUtf8(row.caption));
    case Kind::Check: {
        // Its field is the card's to read and write.
        auto *box = new QCheckBox(QString::fromUtf8(row.caption), widget());
        hrb::setControlId(box, row.control);
        return box;
    }
    // Any kind not named above goes to AddTextRow, which makes a combo box for anything but Text
    // or Memo.
    default:
        return AddTextRow(row);
    }
}

QLineEdit *CHrbRowCard::AddNumberRow(const HrbCardRow &row)
{
    using Kind = HrbCardRow::Kind;
    QLineEdit *edit = AddEdit(row.control, true);
    if (row.maxLength)
        edit->setMaxLength(row.maxLength);
    // Money, Number and Rate have fixed rules, with Number using the row's digits. Figure and
    // Decimal use row.rule when it is set.
    if (row.kind == Kind::Money)
        SetMoneyEdit(edit);
    else if (row.kind == Kind::Number)
        SetKillFocusRule(edit,
            [digits = row.digits](const QString &text) { return HrbFourDecimalRule(text, digits, true); });
    else if (row.kind == Kind::Rate)
        SetKillFocusRule(edit, HrbRateRule);
    else if (row.rule)
        SetKillFocusRule(edit, row.rule);
    // A figure is a whole number unless its row says otherwise; an amount
    // only when its row asks for the whole-number check.
    const std::uint32_t walk = row.walk.flags ? row.walk.flags : (row.kind == Kind::Figure ? std::uint32_t(CW_INTEGER) : 0u);
    // Example: a Figure with walk flags 0 gets CW_INTEGER and so the whole-number check. Any
    // nonzero flags replace that default.
    if (walk & CW_INTEGER)
        SetWholeNumber(edit);
    BindField(row.field, edit, row.format);
    if (row.unit)
        AddStatic(row.unit, QString::fromUtf8(row.unitText));
    return edit;
}

void CHrbRowCard::AddAddressGroup(const HrbAddressGroup &group)
{
    AddGroupBox(group.box, QString::fromUtf8(group.title));
    // With a name edit, the name takes firstField and the contact fields start one later:
    // firstField 10 puts the name at 10 and the contact at 11.
    QLineEdit *name = group.name ? AddEdit(group.name, false) : nullptr;
    if (name)
        BindField(group.firstField, name);
    const Contact contact
        = AddContact(group.contact, group.firstField + (name ? 1 : 0), SearchButton::ToolStrongFocus);
    ConnectSearches(contact, name ? static_cast<QWidget *>(name) : PersonCombos().value(0), group.focusStays,
        group.fillNumber);
}

QWidget *CHrbRowCard::AddTextRow(const HrbCardRow &row)
{
    using Kind = HrbCardRow::Kind;
    QWidget *control = nullptr;
    if (row.kind == Kind::Text)
        control = AddEdit(row.control, false);
    else if (row.kind == Kind::Memo)
        control = AddMemo(row.control);
    else {
        // The items text splits on '|', so "A|B" gives two entries; null items give an empty list.
        QComboBox *combo = AddCombo(row.control,
            row.items ? QString::fromUtf8(row.items).split(u'|') : QStringList(), row.kind == Kind::Person);
        if (row.kind == Kind::List)
            combo->setEditable(false); // chosen from, not typed in
        control = combo;
    }
    BindField(row.field, control);
    return control;
}

void CHrbRowCard::AddGroupBox(int id, const QString &title)
{
    auto *box = new QGroupBox(title, widget());
    // The caption's ground is the card's own colour: a box with a style sheet
    // takes the application's palette, not the card's.
    box->setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.6em; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px;"
                       " background-color: %1; }")
            .arg(widget()->palette().color(QPalette::Window).name()));
    hrb::setControlId(box, id);
}

QWidget *CHrbRowCard::AddPartyRow(const HrbCardRow &row)
{
    // A contact group uses its group's contact and first field with a push search button, and
    // returns nothing.
    if (row.kind == HrbCardRow::Kind::ContactGroup) {
        const HrbAddressGroup &group = *row.group;
        const Contact contact = AddContact(group.contact, group.firstField, SearchButton::Push);
        // The party the row names (as a contact's), else the card's owner.
        QWidget *party = row.party ? hrb::controlById(widget(), row.party) : PersonCombos().value(0);
        ConnectSearches(contact, party, group.focusStays, group.fillNumber);
        return nullptr;
    }
    if (row.kind == HrbCardRow::Kind::Company) {
        // Kept so that later contact rows can take it as their party.
        m_company = AddEdit(row.control, false);
        BindField(row.field, m_company);
        ConnectCompanyList(AddButton(row.button, QStringLiteral("選択")), m_company);
        return m_company;
    }
    const Contact contact = AddContact(*row.contact, row.field, SearchButton::Tool);
    // The party is the row's own party ID if set, else the company edit from an earlier company
    // row, else the first person combo.
    QWidget *party = m_company ? static_cast<QWidget *>(m_company) : PersonCombos().value(0);
    ConnectSearches(contact, row.party ? hrb::controlById(widget(), row.party) : party);
    return nullptr;
}

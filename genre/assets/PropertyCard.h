#pragma once

// What the asset cards (land, buildings, shares, bonds, jewellery and art,
// other assets, vehicles) share: their amount and number rules, the address
// groups with their searches, and the telephone search that fills the number
// found.

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/ui/DialogUnits.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

// The rows of an address group inside its frame: telephone number and
// postal code side by side, the address (addressWidth wide) below.
// clang-format off
#define HRB_ADDRESS_FRAME_ROWS(telLabel, tel, telSearch, postLabel, post, postSearch, addressLabel, address, \
                               addressWidth) \
    LINE, \
      GROUP, {telLabel, 65, 1, F}, {tel, 80, 1, H}, {telSearch, 20, 1, F}, CLOSE, \
      GROUP, {postLabel, 65, 1, F}, {post, 80, 1, H}, {postSearch, 20, 1, F}, CLOSE, \
    CLOSE, \
    LINE, GROUP, {addressLabel, 65, 1, F}, {address, addressWidth, 1, H}, CLOSE, CLOSE
// clang-format on

namespace hrb::property {

// An amount as the record keeps it: no grouping; an empty edit stays empty.
inline QString storedMoney(const QString &text)
{
    return text.isEmpty() ? text : HrbDeleteComma(text);
}

inline QString shownMoney(const QString &stored)
{
    return stored.isEmpty() ? stored : HrbInsertComma(stored);
}

// Areas, ratios and widths: four decimals; an empty one stays empty.
inline QString fourDecimals(const QString &text)
{
    return text.isEmpty() ? text : HrbFormatFixed(HrbAtof(text), 4);
}

inline QString listMoney(const QString &text)
{
    return HrbInsertComma(text);
}

// The asset lists' amount (grouped by three) and four-decimal columns, on
// the right.
inline HrbListColumn moneyColumn(int field)
{
    return {HrbListKind::Formatted, field, 0, 6, listMoney};
}
inline HrbListColumn numberColumn(int field)
{
    return {HrbListKind::Formatted, field, 0, 6, fourDecimals};
}

// An amount edit: grouped on the card, stored without grouping.
constexpr HrbFieldFormat kMoneyField {storedMoney, shownMoney, HrbInsertComma};
// An amount edit whose copied text goes in as it was copied.
constexpr HrbFieldFormat kMoneyPastedAsCopied {storedMoney, shownMoney, nullptr};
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
    int telLabel, tel, telSearch;
    int postLabel, post, postSearch;
    int addressLabel, address;
    // The telephone search also puts the number found in place of the
    // typed one when it fills only empty fields.
    bool fillNumber = false;
    // After a search the focus stays where the search left it (else it
    // goes to the search button).
    bool focusStays = false;
};

class CHrbPropertyCard : public CHrbGenreCard
{
public:
    using CHrbGenreCard::CHrbGenreCard;

protected:
    struct AddressEdits
    {
        QLineEdit *name;
        QLineEdit *tel;
        QLineEdit *post;
        QLineEdit *address;
    };

    // The group's controls, bound to their fields, their searches wired: the
    // telephone search names the party in the group's name edit, or in name
    // when given.
    AddressEdits AddAddressGroup(const HrbAddressGroup &group, QWidget *name = nullptr)
    {
        AddGroupBox(group.box, QString::fromUtf8(group.title));
        AddressEdits edits {group.name ? AddEdit(group.name, false) : nullptr, nullptr, nullptr, nullptr};
        AddStatic(group.telLabel, QStringLiteral("電話番号"));
        edits.tel = AddEdit(group.tel, false);
        QToolButton *telSearch = AddSearchButton(group.telSearch, QStringLiteral("℡"), true);
        AddStatic(group.postLabel, QStringLiteral("郵便番号"));
        edits.post = AddEdit(group.post, false);
        QToolButton *postSearch = AddSearchButton(group.postSearch, QStringLiteral("〒"), true);
        AddStatic(group.addressLabel, QStringLiteral("住所"));
        edits.address = AddEdit(group.address, false);
        int field = group.firstField;
        for (QLineEdit *edit : {edits.name, edits.tel, edits.post, edits.address}) {
            if (edit)
                BindField(field++, edit);
        }
        ConnectSearches(telSearch, postSearch, edits.tel, edits.post, edits.address, name ? name : edits.name,
            group.focusStays, group.fillNumber);
        return edits;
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

    // An amount edit bound to its field.
    void BindMoney(int field, QLineEdit *edit, HrbFieldFormat format)
    {
        SetMoneyEdit(edit);
        BindField(field, edit, format);
    }

    // A four-decimal edit bound to its field.
    void BindNumber(int field, QLineEdit *edit, int integerDigits, HrbFieldFormat format)
    {
        SetNumberRule(edit, integerDigits);
        BindField(field, edit, format);
    }
};

} // namespace hrb::property

#pragma once

// What the cards of the money genres (accounts, automatic debits, time
// deposits, money lent, borrowings, credit cards) build alike: amounts with
// their unit, rates with four decimals, plain buttons, and the contact's
// telephone number, postal code and address.

#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/ui/DialogUnits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <initializer_list>

// The walk rows of an amount edit that takes no sign, up to the data file's
// largest currency.
// clang-format off
#define HRB_PLUS_MONEY_WALK(id) \
    {id, 0x00A9, 20, 0, 0, 922337203685477.0, 0, 0, 0, 0, 0, 0}
// A line of a label, an amount or rate (80 wide) and its unit label, in the
// left half of the line; the right half stays empty.
#define HRB_HALF_UNIT_LINE(label, control, unit) \
    LINE, \
      GROUP, {label, 140, 1, F}, {control, 80, 1, H}, {unit, 20, 1, F}, CLOSE, \
      GROUP, {0, 250, 1, SPACER_H}, CLOSE, \
    CLOSE
// The walk rows of a contact (see ContactIds).
#define HRB_CONTACT_IDS_WALK(ids) \
    HRB_ADDRESS_WALK(ids.tel, ids.telSearch, ids.post, ids.postSearch, ids.address)
// Its three layout lines: the telephone number and the postal code each with
// its search button, and the address; the labels labelWidth wide.
#define HRB_CONTACT_IDS_LINES(labelWidth, ids) \
    LINE, GROUP, {ids.telLabel, labelWidth, 1, F}, {ids.tel, 124, 1, F}, {ids.telSearch, 20, 1, F}, CLOSE, CLOSE, \
    LINE, GROUP, {ids.postLabel, labelWidth, 1, F}, {ids.post, 124, 1, F}, {ids.postSearch, 20, 1, F}, CLOSE, CLOSE, \
    LINE, GROUP, {ids.addressLabel, labelWidth, 1, F}, {ids.address, 80, 1, H}, CLOSE, CLOSE
// clang-format on

namespace hrb::banking {

// The control IDs of a contact block: the labels and the controls of the
// telephone number, the postal code and the address, with the two search
// buttons.
struct ContactIds
{
    int telLabel, tel, telSearch;
    int postLabel, post, postSearch;
    int addressLabel, address;
};

class CHrbBankingCard : public CHrbGenreCard
{
protected:
    using CHrbGenreCard::CHrbGenreCard;

    // A combo's list written as its texts.
    static QStringList Texts(std::initializer_list<const char *> items)
    {
        QStringList list;
        for (const char *item : items)
            list.append(QString::fromUtf8(item));
        return list;
    }

    QPushButton *AddButton(int id, const QString &caption)
    {
        auto *button = new QPushButton(caption, widget());
        hrb::setControlId(button, id);
        return button;
    }

    QLineEdit *AddMoneyEdit(int id)
    {
        QLineEdit *edit = AddEdit(id, true);
        SetMoneyEdit(edit);
        return edit;
    }

    // A labelled amount bound to field, with its "円" label (unit) after it
    // unless unit is 0.
    QLineEdit *AddMoney(int label, const char *caption, int field, int id, HrbFieldFormat format, int unit)
    {
        AddStatic(label, QString::fromUtf8(caption));
        QLineEdit *edit = AddMoneyEdit(id);
        BindField(field, edit, format);
        if (unit)
            AddStatic(unit, QStringLiteral("円"));
        return edit;
    }

    // A labelled rate with four decimals and its "％" label (unit) after it;
    // format says how the rate is stored and pasted.
    QLineEdit *AddRate(int label, const char *caption, int field, int id, HrbFieldFormat format, int unit)
    {
        AddStatic(label, QString::fromUtf8(caption));
        QLineEdit *edit = AddEdit(id, true);
        SetKillFocusRule(edit, HrbRateRule);
        BindField(field, edit, format);
        AddStatic(unit, QStringLiteral("％"));
        return edit;
    }

    // The contact's telephone number, postal code and address bound to the
    // fields from first on, each search button after its edit.
    struct Contact
    {
        QLineEdit *tel;
        QPushButton *telSearch;
        QLineEdit *post;
        QPushButton *postSearch;
        QLineEdit *address;
    };
    Contact AddContact(const ContactIds &ids, int first)
    {
        Contact contact {};
        AddStatic(ids.telLabel, QStringLiteral("電話番号"));
        contact.tel = AddEdit(ids.tel, false);
        BindField(first, contact.tel);
        contact.telSearch = AddButton(ids.telSearch, QStringLiteral("℡"));
        AddStatic(ids.postLabel, QStringLiteral("郵便番号"));
        contact.post = AddEdit(ids.post, false);
        BindField(first + 1, contact.post);
        contact.postSearch = AddButton(ids.postSearch, QStringLiteral("〒"));
        AddStatic(ids.addressLabel, QStringLiteral("住所"));
        contact.address = AddEdit(ids.address, false);
        BindField(first + 2, contact.address);
        return contact;
    }
};

} // namespace hrb::banking

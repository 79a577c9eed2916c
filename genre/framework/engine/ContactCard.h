#pragma once

// A card with a contact block: telephone number, postal code and address,
// each number with its search button (℡, 〒), under the control IDs the
// cards share.

#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreSpec.h"

#include <QLineEdit>
#include <QToolButton>

// The walk rows of the contact AddContact makes.
#define HRB_CONTACT_WALK(tel, post) HRB_ADDRESS_WALK(tel, 30029, post, 30027, 29002)
// The card lines of the contact AddContact makes: telephone, postal code and
// address, the telephone search and the address as wide as given.
// clang-format off
#define HRB_CONTACT_LAYOUT(tel, post, telSearchWidth, addressWidth) \
    LINE, GROUP, {30028, 140, 1, 0x103}, {tel, 80, 1, 0x101}, END_GROUP, \
          GROUP, {30029, telSearchWidth, 1, 0x103}, {0, 80, 1, 0x201}, END_GROUP, END_LINE, \
    LINE, GROUP, {30026, 140, 1, 0x103}, {post, 80, 1, 0x101}, END_GROUP, \
          GROUP, {30027, 20, 1, 0x103}, {0, 80, 1, 0x201}, END_GROUP, END_LINE, \
    LINE, GROUP, {30010, 140, 1, 0x103}, {29002, addressWidth, 1, 0x101}, END_GROUP, END_LINE
// clang-format on

class CHrbContactCard : public CHrbGenreCard
{
protected:
    using CHrbGenreCard::CHrbGenreCard;

    // The telephone number (field), postal code (field + 1) and address
    // (field + 2) with their searches; the telephone search names the party
    // in name.
    void AddContact(int field, int telId, int postId, QWidget *name)
    {
        AddStatic(30028, QStringLiteral("電話番号"));
        QLineEdit *tel = AddEdit(telId, false);
        BindField(field, tel);
        QToolButton *telSearch = AddSearchButton(30029, QStringLiteral("℡"));
        AddStatic(30026, QStringLiteral("郵便番号"));
        QLineEdit *post = AddEdit(postId, false);
        BindField(field + 1, post);
        QToolButton *postSearch = AddSearchButton(30027, QStringLiteral("〒"));
        AddStatic(30010, QStringLiteral("住所"));
        QLineEdit *address = AddEdit(29002, false);
        BindField(field + 2, address);
        ConnectSearches(telSearch, postSearch, tel, post, address, name);
    }
};

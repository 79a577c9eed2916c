#pragma once

// A card's contact block: telephone number, postal code and address, each
// number with its search button (℡, 〒), under the control IDs the cards
// share.

#include "genre/framework/engine/ContactIds.h"
#include "genre/framework/layout/LayoutInfomation.h"

// The contact block of these cards: the labels, the search buttons and the
// address under the shared IDs, the telephone number and postal code under
// the card's own.
constexpr HrbContactIds HrbCardContact(int tel, int post)
{
    return {30028, tel, 30029, 30026, post, 30027, 30010, 29002};
}

// The card lines of a block (ids an HrbContactIds constant): telephone,
// postal code and address, the telephone search and the address as wide as
// given.
// clang-format off
#define HRB_CONTACT_LAYOUT(ids, telSearchWidth, addressWidth) \
    LINE, GROUP, {(ids).telLabel, 140, 1, 0x103}, {(ids).tel, 80, 1, 0x101}, END_GROUP, \
          GROUP, {(ids).telSearch, telSearchWidth, 1, 0x103}, {0, 80, 1, 0x201}, END_GROUP, END_LINE, \
    LINE, GROUP, {(ids).postLabel, 140, 1, 0x103}, {(ids).post, 80, 1, 0x101}, END_GROUP, \
          GROUP, {(ids).postSearch, 20, 1, 0x103}, {0, 80, 1, 0x201}, END_GROUP, END_LINE, \
    LINE, GROUP, {(ids).addressLabel, 140, 1, 0x103}, {(ids).address, addressWidth, 1, 0x101}, END_GROUP, END_LINE
// clang-format on

#pragma once

// The control IDs of a card's contact block: the telephone number and the
// postal code, each a label, an edit and a search button (℡, 〒), and the
// address, a label and an edit; with the block's walk rows and its lines
// of one label, edit and search button each.

struct HrbContactIds
{
    int telLabel, tel, telSearch;
    int postLabel, post, postSearch;
    int addressLabel, address;
};

// clang-format off
// The walk rows of a contact block (ids an HrbContactIds constant).
#define HRB_CONTACT_WALK(ids) \
    HRB_ADDRESS_WALK((ids).tel, (ids).telSearch, (ids).post, (ids).postSearch, (ids).address)
// Its three layout lines: the telephone number and the postal code each with
// its search button, and the address (80 wide); the labels labelWidth wide.
#define HRB_CONTACT_LINES(labelWidth, ids) \
    LINE, GROUP, {(ids).telLabel, labelWidth, 1, F}, {(ids).tel, 124, 1, F}, {(ids).telSearch, 20, 1, F}, CLOSE, \
    CLOSE, \
    LINE, GROUP, {(ids).postLabel, labelWidth, 1, F}, {(ids).post, 124, 1, F}, {(ids).postSearch, 20, 1, F}, \
    CLOSE, CLOSE, \
    LINE, GROUP, {(ids).addressLabel, labelWidth, 1, F}, {(ids).address, 80, 1, H}, CLOSE, CLOSE
// clang-format on

#pragma once

// What the land and buildings cards share at their head: the owner, the
// day and price of the purchase, the current price, and the address groups
// of the location and of the seller; with its rows, walk rows and layout.

#include "genre/assets/PropertyCard.h"

#include <vector>

// Fields 1 to 12, in the data file's order; the seller's name field is
// named by each table.
// clang-format off
#define HRB_PURCHASE_FIELDS(sellerName) \
    {"Name", HRB_TEXT, 50, 0}, \
    {"DayDivision", HRB_BOOLEAN, 0, 0}, \
    {"PurchaseDay", HRB_DATE, 0, 0}, \
    {"PurchaseMoney", HRB_CURRENCY, 0, 0}, \
    {"CurrentPrice", HRB_CURRENCY, 0, 0}, \
    {"LocationTelNo", HRB_TEXT, 20, 0}, \
    {"LocationPostNo", HRB_TEXT, 10, 0}, \
    {"LocationAddress", HRB_TEXT, 100, 0}, \
    {sellerName, HRB_TEXT, 50, 0}, \
    {"PurchaseTelNo", HRB_TEXT, 20, 0}, \
    {"PurchasePostNo", HRB_TEXT, 10, 0}, \
    {"PurchaseAddress", HRB_TEXT, 100, 0}
// The head's walk rows (h an HrbPurchaseHeader constant); the purchase price
// goes down to moneyMin.
#define HRB_PURCHASE_WALK(h, moneyMin) \
    {h.name, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    HRB_DATE_WALK(h.day, 1), \
    {h.money, 0x00A9, 0, 0, moneyMin, hrb::property::kCurrencyMax, 0, 0, 0, 0, 0, 0}, \
    {h.price, 0x00A9, 0, 0, 0, hrb::property::kCurrencyMax, 0, 0, 0, 0, 0, 0}, \
    HRB_CONTACT_WALK(h.location.contact), \
    HRB_NAMED_ADDRESS_GROUP_WALK(h.seller)
// The head's lines below the owner's and the day's: the two prices and the
// two address groups.
#define HRB_PURCHASE_LAYOUT(h, sellerAddressWidth) \
    LINE, \
      GROUP, {h.moneyLabel, 140, 1, F}, {h.money, 80, 1, H}, {h.moneyUnit, 20, 1, F}, CLOSE, \
      GROUP, {h.priceLabel, 140, 1, F}, {h.price, 80, 1, H}, {h.priceUnit, 20, 1, F}, CLOSE, \
    CLOSE, \
    HRB_ADDRESS_GROUP_FRAME(h.location, 80), \
    HRB_NAMED_ADDRESS_GROUP_FRAME(h.seller, sellerAddressWidth)
// clang-format on

namespace hrb::property {

// The head's control ids: each label, then its control (and unit).
struct HrbPurchaseHeader
{
    int nameLabel, name;
    int dayLabel, day;
    int moneyLabel, money, moneyUnit;
    int priceLabel, price, priceUnit;
    HrbAddressGroup location; // without a name edit: the owner goes with its searches
    HrbAddressGroup seller;
};

// The head's rows, bound to fields 1 to 12 (both prices in moneyFormat),
// then the card's own rows.
inline std::vector<HrbCardRow> purchaseRows(
    const HrbPurchaseHeader &ids, HrbFieldFormat moneyFormat, std::span<const HrbCardRow> rows)
{
    using Row = HrbCardRow;
    std::vector<Row> all {
        Row::Person(ids.nameLabel, "名義", ids.name, 1),
        Row::Date(ids.dayLabel, "購入日", ids.day, 3, 2),
        Row::Money(ids.moneyLabel, "購入価格", ids.money, 4, ids.moneyUnit, moneyFormat),
        Row::Money(ids.priceLabel, "時価", ids.price, 5, ids.priceUnit, moneyFormat),
        Row::Address(ids.location),
        Row::Address(ids.seller),
    };
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

} // namespace hrb::property

#pragma once

// What the land and buildings cards share at their head: the owner, the
// day and price of the purchase, the current price, and the address groups
// of the location and of the seller; with its rows (fields 1 to 12) and
// layout.

#include "genre/assets/PropertyCard.h"

#include <vector>

// clang-format off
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

// The head's rows, bound to fields 1 to 12 (both prices in moneyFormat,
// the purchase price down to moneyMin, the seller's name in the field
// sellerName), then the card's own rows.
inline std::vector<HrbCardRow> purchaseRows(const HrbPurchaseHeader &ids, const char *sellerName,
    HrbFieldFormat moneyFormat, double moneyMin, std::span<const HrbCardRow> rows)
{
    using Row = HrbCardRow;
    std::vector<Row> all {
        Row::Person(ids.nameLabel, "名義", ids.name, 1).Field("Name"),
        Row::Date(ids.dayLabel, "購入日", ids.day, 3, 2).Fields("PurchaseDay", "DayDivision"),
        Row::Money(ids.moneyLabel, "購入価格", ids.money, 4, ids.moneyUnit, moneyFormat)
            .Field("PurchaseMoney")
            .Walk(0x00A9, 0, moneyMin, kCurrencyMax),
        Row::Money(ids.priceLabel, "時価", ids.price, 5, ids.priceUnit, moneyFormat).Field("CurrentPrice"),
        Row::Address(ids.location).Fields("LocationTelNo", "LocationPostNo", "LocationAddress"),
        Row::Address(ids.seller).Fields(sellerName, "PurchaseTelNo", "PurchasePostNo", "PurchaseAddress"),
    };
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

} // namespace hrb::property

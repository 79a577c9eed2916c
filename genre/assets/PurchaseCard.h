#pragma once

// What the land and buildings cards share at their head: the owner, the
// day and price of the purchase, the current price, and the address groups
// of the location and of the seller: its rows (fields 1 to 12), in their
// places on the card.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/rows/RowTables.h"

#include <vector>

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

// What differs between the heads: the seller's name field, the prices'
// format, how low the purchase price goes, the day's line and the width of
// the seller's address.
struct HrbPurchaseOptions
{
    const char *sellerName;
    HrbFieldFormat moneyFormat;
    double moneyMin = 0;
    int dayWidth = 0; // 0: the day's line ends in a short gap
    int sellerAddressWidth = 80;
};

// The head's rows, bound to fields 1 to 12, then the card's own rows.
inline std::vector<HrbCardRow> purchaseRows(
    const HrbPurchaseHeader &ids, const HrbPurchaseOptions &options, std::span<const HrbCardRow> rows)
{
    using Row = HrbCardRow;
    const Row day = Row::Date(ids.dayLabel, "購入日", ids.day, 3, 2).Fields("PurchaseDay", "DayDivision");
    std::vector<Row> all {
        Row::Person(ids.nameLabel, "名義", ids.name, 1).Field("Name").Half(),
        options.dayWidth ? day.Line(options.dayWidth) : day.Short(),
        Row::Money(ids.moneyLabel, "購入価格", ids.money, 4, ids.moneyUnit, options.moneyFormat)
            .Field("PurchaseMoney")
            .Walk(0x00A9, 0, options.moneyMin, kHrbCurrencyMax)
            .Left(),
        Row::Money(ids.priceLabel, "時価", ids.price, 5, ids.priceUnit, options.moneyFormat)
            .Field("CurrentPrice")
            .Right(),
        Row::Address(ids.location).Fields("LocationTelNo", "LocationPostNo", "LocationAddress").Line(80),
        Row::Address(ids.seller)
            .Fields(options.sellerName, "PurchaseTelNo", "PurchasePostNo", "PurchaseAddress")
            .Line(options.sellerAddressWidth),
    };
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

} // namespace hrb::property

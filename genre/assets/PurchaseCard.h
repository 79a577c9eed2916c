#pragma once

// What the land and buildings cards share at their head: the owner, the
// day and price of the purchase, the current price, and the address groups
// of the location and of the seller.

#include "datectrl/HrbCalNorm.h"
#include "genre/assets/PropertyCard.h"

#include <QComboBox>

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
// clang-format on

namespace hrb::property {

// The head's control ids: each label, then its control (and unit).
struct HrbPurchaseHeader
{
    int nameLabel, name;
    int dayLabel, day;
    int moneyLabel, money, moneyUnit;
    int priceLabel, price, priceUnit;
    HrbAddressGroup location; // the owner's name goes with its searches
    HrbAddressGroup seller;
};

class CHrbPurchaseCard : public CHrbPropertyCard
{
protected:
    using CHrbPropertyCard::CHrbPropertyCard;

    struct PurchaseEdits
    {
        QLineEdit *money;
        QLineEdit *price;
    };

    // The head bound to fields 1 to 3 and to its address groups; the two
    // prices are left for the card to bind in its own format.
    PurchaseEdits AddPurchaseHeader(const HrbPurchaseHeader &ids)
    {
        AddStatic(ids.nameLabel, QStringLiteral("名義"));
        QComboBox *name = AddCombo(ids.name, {}, true);
        BindField(1, name);
        AddStatic(ids.dayLabel, QStringLiteral("購入日"));
        BindDate(3, 2, AddDateControl<CHrbCalNorm>(ids.day));

        AddStatic(ids.moneyLabel, QStringLiteral("購入価格"));
        PurchaseEdits edits {AddEdit(ids.money, true), nullptr};
        AddStatic(ids.moneyUnit, QStringLiteral("円"));
        AddStatic(ids.priceLabel, QStringLiteral("時価"));
        edits.price = AddEdit(ids.price, true);
        AddStatic(ids.priceUnit, QStringLiteral("円"));
        AddAddressGroup(ids.location, name);
        AddAddressGroup(ids.seller);
        return edits;
    }
};

} // namespace hrb::property

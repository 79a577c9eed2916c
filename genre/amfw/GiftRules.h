#pragma once

#include "genre/detailgrid/DetailFields.h"
#include "genre/detailgrid/DetailGridIds.h"

// The gift grid that needs no window: its fields, whose kinds give the
// columns' checks.
namespace gift {

enum GiftColumn : int {
    ColName = 0,
    ColPayment = 1,
    ColReceipt = 2,
};

// The gift rows in AMFW_LIST: one per person given to or received from,
// with the two amounts; the name takes the width the amounts leave.
using Field = HrbDetailField;
inline constexpr HrbDetailField kDetailFields[] = {
    {"AmfwName", HRB_TEXT, 50, "氏名", Field::Stretch, 0, nullptr, "対象"},
    {"Payment", HRB_CURRENCY, 0, "支払額", Field::Grouped, 6, "#,###"},
    {"Receipt", HRB_CURRENCY, 0, "受取額", Field::Grouped, 6, "#,###"},
};

inline constexpr HrbDetailGridIds kGridIds {26010, 26036, 28051, 26037, 26038};

} // namespace gift

#pragma once

#include "genre/amfw/GiftRules.h"
#include "genre/detailgrid/DetailRows.h"
#include "genre/framework/engine/ContactIds.h"
#include "genre/framework/rows/CardRows.h"

// The place's contact.
inline constexpr HrbContactIds kPlaceContact {26004, 26031, 26034, 26006, 26032, 26035, 26008, 26030};
inline constexpr HrbAddressGroup kPlaceContactGroup {0, "", 7, 0, kPlaceContact};

// The card's rows, the gift list after the first five: the person, the kind and day of the occasion, its
// place with its contact, whose telephone search names the place (the directory entry's name is the place's
// name), and the memo. A stored or copied day that cannot be read leaves the control as it was.
inline constexpr HrbCardRow kAmfwRows[] = {
    HrbCardRow::Person(28016, "氏名", 28007, 1).Field("Name").Left(),
    HrbCardRow::Combo(26039, "種別", 28008, 2,
        "新生児祝い|子供祝い|入園祝い|卒園祝い|七五三|入学祝い|卒業祝い|合格祝い|就職祝い|婚姻祝い|夫婦祝い|"
        "新築祝い|年祝い|葬儀|通夜")
        .Field("Division", 20)
        .Walk(0x0004, 10)
        .Right(),
    HrbCardRow::NotifyDate(28017, "日付", 26027, 3, 4, 5)
        .Fields("Date", "DayDivision", "SettingNotify")
        .Reads({HrbDateRule::Unreadable::KeepsAll, true})
        .Line(400),
    HrbCardRow::Text(26002, "場所", 26029, 6).Field("AreaName").Line(80),
    HrbCardRow::ContactGroup(kPlaceContactGroup)
        .Fields("TelNo", "PostNo", "Address")
        .With(&HrbCardRow::party, 26029),
    HrbCardRow::Memo(28019, "備考", 28009, 10).Field("Memo").Line(80),
};
// The ceremonial-occasions card: the person, the kind and day of the
// occasion, its place, the gift list with 新規 and 削除 for its rows, and a
// memo.
inline constexpr HrbDetailCardSpec kAmfwCard {kAmfwRows, 5, gift::kGridIds, "授受", gift::kDetailFields, 80};

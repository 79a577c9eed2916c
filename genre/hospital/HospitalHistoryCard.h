#pragma once

#include "genre/detailgrid/DetailRows.h"
#include "genre/framework/engine/ContactIds.h"
#include "genre/framework/rows/CardRows.h"
#include "genre/hospital/VisitRules.h"

// The hospital's contact.
inline constexpr HrbContactIds kHospitalContact {26037, 26029, 26030, 26038, 26031, 26023, 26039, 26033};
inline constexpr HrbAddressGroup kHospitalContactGroup {0, "", 3, 0, kHospitalContact};

// The card's rows before the visit grid: the person and the hospital with its
// contact, whose telephone search names the hospital (the directory entry's
// name is the hospital's name).
inline constexpr HrbCardRow kHospitalRows[] = {
    HrbCardRow::Person(28016, "氏名", 28007, 1).Field("Name").Left(),
    HrbCardRow::Text(28018, "病院名", 26028, 2).Field("Hospital").Right(),
    HrbCardRow::ContactGroup(kHospitalContactGroup)
        .Fields("TelNo", "PostNo", "Address")
        .With(&HrbCardRow::party, 26028),
};

// The hospital-visits card: a person, the hospital with its telephone
// number, postal code and address, and the visit grid with 新規 and 削除 for
// its rows.
inline constexpr HrbDetailCardSpec kHospitalCard {
    kHospitalRows, std::size(kHospitalRows), visit::kGridIds, "通院履歴", visit::kDetailFields, 140};

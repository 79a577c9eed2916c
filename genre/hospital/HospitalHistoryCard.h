#pragma once

#include "genre/detailgrid/DetailGridCard.h"
#include "genre/framework/engine/ContactIds.h"

// The hospital's contact.
inline constexpr HrbContactIds kHospitalContact {26037, 26029, 26030, 26038, 26031, 26023, 26039, 26033};

// The hospital-visits card: a person, the hospital with its telephone
// number, postal code and address, and the visit grid with 新規 and 削除 for
// its rows.
class CHrbHospitalHistoryModFormView final : public CHrbDetailGridCard
{
    Q_OBJECT

public:
    CHrbHospitalHistoryModFormView();

    // The walk through the card's controls.
    static const st_CtrlWalk_Infomation kCtrlWalk[];
};

#pragma once

#include "genre/detailgrid/DetailGridCard.h"
#include "genre/framework/engine/ContactIds.h"

// The place's contact.
inline constexpr HrbContactIds kPlaceContact {26004, 26031, 26034, 26006, 26032, 26035, 26008, 26030};

// The ceremonial-occasions card: the person, the kind and day of the
// occasion, its place, the gift list with 新規 and 削除 for its rows, and a
// memo.
class CHrbAmfwModFormView final : public CHrbDetailGridCard
{
    Q_OBJECT

public:
    CHrbAmfwModFormView();

    // The walk through the card's controls.
    static const st_CtrlWalk_Infomation kCtrlWalk[];
};

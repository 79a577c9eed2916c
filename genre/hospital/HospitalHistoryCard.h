#pragma once

#include "genre/detailgrid/DetailGridCard.h"

// The hospital-visits card: a person, the hospital with its telephone
// number, postal code and address, and the visit grid with 新規 and 削除 for
// its rows.
class CHrbHospitalHistoryModFormView final : public CHrbDetailGridCard
{
    Q_OBJECT

public:
    CHrbHospitalHistoryModFormView();
};

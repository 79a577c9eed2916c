#pragma once

#include "genre/detailgrid/DetailGridCard.h"

// The ceremonial-occasions card: the person, the kind and day of the
// occasion, its place, the gift list with 新規 and 削除 for its rows, and a
// memo.
class CHrbAmfwModFormView final : public CHrbDetailGridCard
{
    Q_OBJECT

public:
    CHrbAmfwModFormView();
};

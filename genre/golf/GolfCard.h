#pragma once

#include "genre/detailgrid/DetailGridCard.h"

class CHrbCalNorm;

// The golf card: a person, a period and the score grid, with 新規 and 削除
// for the grid's rows.
class CHrbGolfModFormView final : public CHrbDetailGridCard
{
    Q_OBJECT

public:
    CHrbGolfModFormView();

    // The walk through the card's controls.
    static const st_CtrlWalk_Infomation kCtrlWalk[];

    // A period is kept from the earlier to the later day: swaps the two
    // dates (with their notations) when the end lies before the start.
    void OrderPeriod();

private:
    CHrbCalNorm *m_FromDate = nullptr;
    CHrbCalNorm *m_ToDate = nullptr;
};

#pragma once

#include "genre/detailgrid/DetailGridCard.h"

class CHrbCalNorm;

// The card's rows before the score grid: the person and the period (from,
// to). A day that cannot be read leaves the control's date as it was.
inline constexpr HrbCardRow kGolfRows[] = {
    HrbCardRow::Person(28038, "氏名", 28036, 1).Field("Name"),
    HrbCardRow::Date(26002, "期間", 26028, 2, 3)
        .Fields("FromDate", "FromDayDivision")
        .Reads({HrbDateRule::Unreadable::KeepsAll, true}),
    HrbCardRow::Date(0, nullptr, 26031, 4, 5)
        .Fields("ToDate", "ToDayDivision")
        .Reads({HrbDateRule::Unreadable::KeepsAll, true}),
};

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

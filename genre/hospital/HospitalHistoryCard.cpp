/*
 * Builds the hospital-visits card from the person and hospital rows with their contact lines and
 * the visit grid captioned with its detail fields. It is laid out by kLayout, then
 * UpdateRowButtons(false) runs before any row exists.
 */
#include "genre/hospital/HospitalHistoryCard.h"

#include "genre/hospital/VisitRules.h"

using namespace visit;

namespace {

using namespace hrb::layout::table;

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28016, 140, 1, F}, {28007, 80, 1, H}, CLOSE,
      GROUP, {28018, 140, 1, F}, {26028, 80, 1, H}, CLOSE,
    CLOSE,
    HRB_CONTACT_LINES(140, kHospitalContact),
    HRB_DETAIL_GRID_LINES(140, kGridIds, 140),
    {0, 0, 0, LI_END},
};
// clang-format on

} // namespace

CHrbHospitalHistoryModFormView::CHrbHospitalHistoryModFormView()
    : CHrbDetailGridCard(101)
{
    AddRowsAndGrid(kHospitalRows, std::size(kHospitalRows), kGridIds, "通院履歴", kDetailFields);
    FinishCard(kLayout);
    UpdateRowButtons(false);
}

/*
 * Builds the ceremonial-occasions card: the rows of kAmfwRows with the gift grid and its row
 * buttons added after the first kRowsBeforeGifts rows, all placed by kLayout in lines for the
 * person and kind, the date, the place, its contact lines, the grid and a five-line memo.
 */
#include "genre/amfw/AmfwCard.h"

#include "genre/amfw/GiftRules.h"

using namespace gift;

namespace {

using namespace hrb::layout::table;

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28016, 80, 1, F}, {28007, 80, 1, H}, CLOSE,
      GROUP, {26039, 80, 1, F}, {28008, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {28017, 80, 1, F}, {26027, 400, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {26002, 80, 1, F}, {26029, 80, 1, H}, CLOSE, CLOSE,
    HRB_CONTACT_LINES(80, kPlaceContact),
    HRB_DETAIL_GRID_LINES(80, kGridIds, 80),
    LINE, GROUP, {28019, 80, 1, F}, {28009, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

} // namespace

CHrbAmfwModFormView::CHrbAmfwModFormView()
    : CHrbDetailGridCard(101)
{
    AddRowsAndGrid(kAmfwRows, kRowsBeforeGifts, kGridIds, "授受", kDetailFields);
    FinishCard(kLayout);
    UpdateRowButtons(false);
}

#include "genre/hospital/HospitalHistoryCard.h"

#include "genre/hospital/VisitRules.h"

#include <QLineEdit>

using namespace visit;

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_NAME = 28007,
    IDC_HOSPITAL = 26028,
};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28016, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {28018, 140, 1, F}, {IDC_HOSPITAL, 80, 1, H}, CLOSE,
    CLOSE,
    HRB_CONTACT_LINES(140, kHospitalContact),
    HRB_DETAIL_GRID_LINES(140, kGridIds, 140),
    {0, 0, 0, LI_END},
};
// clang-format on

} // namespace

// clang-format off
const st_CtrlWalk_Infomation CHrbHospitalHistoryModFormView::kCtrlWalk[] = {
    HRB_TEXT_WALK(IDC_NAME, 50),
    HRB_TEXT_WALK(IDC_HOSPITAL, 50),
    HRB_CONTACT_WALK(kHospitalContact),
    HRB_DETAIL_GRID_WALK(kGridIds),
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

CHrbHospitalHistoryModFormView::CHrbHospitalHistoryModFormView()
    : CHrbDetailGridCard(101)
{
    AddTexts({{28016, "氏名", 1, IDC_NAME, TextKind::Person}});
    AddStatic(28018, QStringLiteral("病院名"));
    QLineEdit *hospital = AddEdit(IDC_HOSPITAL, false);
    BindField(2, hospital);
    // The directory entry's name is the hospital's name.
    ConnectSearches(AddContact(kHospitalContact, 3, SearchButton::Push), hospital);
    AddDetailGrid(kGridIds, "通院履歴", kDetailFields);
    FinishCard(kLayout);
    UpdateRowButtons(false);
}

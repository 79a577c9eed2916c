#include "genre/hospital/HospitalHistoryCard.h"

#include "genre/hospital/VisitRules.h"

#include <QLineEdit>

using namespace visit;

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_NAME = 28007,
    IDC_HOSPITAL = 26028,
    IDC_TELNO = 26029,
    IDC_TELSEARCH = 26030,
    IDC_POSTNO = 26031,
    IDC_POSTSEARCH = 26023,
    IDC_ADDRESS = 26033,
};

// The hospital's contact.
constexpr HrbContactIds kContact {
    26037, IDC_TELNO, IDC_TELSEARCH, 26038, IDC_POSTNO, IDC_POSTSEARCH, 26039, IDC_ADDRESS};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28016, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {28018, 140, 1, F}, {IDC_HOSPITAL, 80, 1, H}, CLOSE,
    CLOSE,
    HRB_CONTACT_LINES(140, kContact),
    HRB_DETAIL_GRID_LINES(140, kGridIds, 140),
    {0, 0, 0, LI_END},
};
// clang-format on

} // namespace

CHrbHospitalHistoryModFormView::CHrbHospitalHistoryModFormView()
    : CHrbDetailGridCard(101)
{
    AddTexts({{28016, "氏名", 1, IDC_NAME, TextKind::Person}});
    AddStatic(28018, QStringLiteral("病院名"));
    QLineEdit *hospital = AddEdit(IDC_HOSPITAL, false);
    BindField(2, hospital);
    // The directory entry's name is the hospital's name.
    ConnectSearches(AddContact(kContact, 3, SearchButton::Push), hospital);
    AddDetailGrid(kGridIds, "通院履歴", kDetailFields);
    FinishCard(kLayout);
    UpdateRowButtons(false);
}

#include "genre/amfw/AmfwCard.h"

#include "datectrl/HrbCalNormNotify.h"
#include "genre/amfw/GiftRules.h"

#include <QComboBox>
#include <QLineEdit>

using namespace gift;

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_NAME = 28007,
    IDC_DIVISION = 28008,
    IDC_DATE = 26027,
    IDC_AREANAME = 26029,
    IDC_MEMO = 28009,
};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28016, 80, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {26039, 80, 1, F}, {IDC_DIVISION, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {28017, 80, 1, F}, {IDC_DATE, 400, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {26002, 80, 1, F}, {IDC_AREANAME, 80, 1, H}, CLOSE, CLOSE,
    HRB_CONTACT_LINES(80, kPlaceContact),
    HRB_DETAIL_GRID_LINES(80, kGridIds, 80),
    LINE, GROUP, {28019, 80, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

const char *const kKinds[] = {"新生児祝い", "子供祝い", "入園祝い", "卒園祝い", "七五三", "入学祝い",
    "卒業祝い", "合格祝い", "就職祝い", "婚姻祝い", "夫婦祝い", "新築祝い", "年祝い", "葬儀", "通夜"};

constexpr double kNoRange = 0;

} // namespace

// clang-format off
const st_CtrlWalk_Infomation CHrbAmfwModFormView::kCtrlWalk[] = {
    HRB_TEXT_WALK(IDC_NAME, 50),
    HRB_TEXT_WALK(IDC_DIVISION, 10),
    HRB_DATE_WALK(IDC_DATE, 1),
    {32704, 0x0011, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_DATE, 1},
    HRB_TEXT_WALK(IDC_AREANAME, 50),
    HRB_CONTACT_WALK(kPlaceContact),
    HRB_DETAIL_GRID_WALK(kGridIds),
    HRB_TEXT_WALK(IDC_MEMO, 2048),
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

CHrbAmfwModFormView::CHrbAmfwModFormView()
    : CHrbDetailGridCard(101)
{
    AddTexts({{28016, "氏名", 1, IDC_NAME, TextKind::Person}});
    AddStatic(26039, QStringLiteral("種別"));
    QStringList kinds;
    for (const char *kind : kKinds)
        kinds.append(QString::fromUtf8(kind));
    BindField(2, AddCombo(IDC_DIVISION, kinds, false));
    AddStatic(28017, QStringLiteral("日付"));
    // A stored or copied day that cannot be read leaves the control as it was.
    BindDate(3, 4, 5, AddDateControl<CHrbCalNormNotify>(IDC_DATE), {HrbDateRule::Unreadable::KeepsAll, true});
    AddStatic(26002, QStringLiteral("場所"));
    QLineEdit *areaName = AddEdit(IDC_AREANAME, false);
    BindField(6, areaName);
    // The directory entry's name is the place's name.
    ConnectSearches(AddContact(kPlaceContact, 7, SearchButton::Push), areaName);
    AddDetailGrid(kGridIds, "授受", kDetailFields);
    AddTexts({{28019, "備考", 10, IDC_MEMO, TextKind::Memo}});
    FinishCard(kLayout);
    UpdateRowButtons(false);
}

#include "genre/hospital/HospitalHistoryCard.h"

#include "genre/detailgrid/DetailGridDlg.h"
#include "genre/hospital/VisitRules.h"
#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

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
    IDC_GRIDDLG = 26034,
    IDC_ADD = 26035,
    IDC_DELETE = 26036,
};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28016, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {28018, 140, 1, F}, {IDC_HOSPITAL, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {26037, 140, 1, F}, {IDC_TELNO, 124, 1, F}, {IDC_TELSEARCH, 20, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {26038, 140, 1, F}, {IDC_POSTNO, 124, 1, F}, {IDC_POSTSEARCH, 20, 1, F}, CLOSE, CLOSE,
    HRB_FIELD_LINE(26039, IDC_ADDRESS, 80),
    LINE, GROUP, {26040, 140, 1, F}, {IDC_GRIDDLG, 100, 5, LI_CONTROL}, CLOSE, CLOSE,
    LINE, GROUP, {0, 140, 1, SPACER_F}, {IDC_ADD, 150, 1, F}, {IDC_DELETE, 150, 1, F}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The visit grid: one row per visit, each keeping the notation its date
// was entered in.
class CHrbHospitalHistoryGridDlg final : public CHrbDetailGridDlg
{
public:
    explicit CHrbHospitalHistoryGridDlg(QWidget *parent)
        : CHrbDetailGridDlg(parent, 28021, {{"日付", 0, nullptr, 0}, {"通院内容", 0}, {"備考", 0}}, ColDate)
    {
        InitGrid();
    }

    bool CheckCellText(int col, const QString &text, QString &message, QString &normalized) const override
    {
        normalized = text;
        return checkCellText(col, text, message);
    }

protected:
    // Dates are typed in single-byte characters.
    bool OpensInputMethod(int col) const override { return col != ColDate; }
};

} // namespace

CHrbHospitalHistoryModFormView::CHrbHospitalHistoryModFormView()
    : CHrbDetailGridCard(101)
{
    AddStatic(28016, QStringLiteral("氏名"));
    BindField(1, AddCombo(IDC_NAME, {}, true));
    AddStatic(28018, QStringLiteral("病院名"));
    QLineEdit *hospital = AddEdit(IDC_HOSPITAL, false);
    AddStatic(26037, QStringLiteral("電話番号"));
    QLineEdit *telNo = AddEdit(IDC_TELNO, false);
    auto *telSearch = new QPushButton(QStringLiteral("℡"), widget());
    hrb::setControlId(telSearch, IDC_TELSEARCH);
    AddStatic(26038, QStringLiteral("郵便番号"));
    QLineEdit *postNo = AddEdit(IDC_POSTNO, false);
    auto *postSearch = new QPushButton(QStringLiteral("〒"), widget());
    hrb::setControlId(postSearch, IDC_POSTSEARCH);
    AddStatic(26039, QStringLiteral("住所"));
    QLineEdit *address = AddEdit(IDC_ADDRESS, false);
    AddStatic(26040, QStringLiteral("通院履歴"));
    AdoptDetailGrid(new CHrbHospitalHistoryGridDlg(widget()), IDC_GRIDDLG, IDC_ADD, IDC_DELETE);

    // The directory entry's name is the hospital's name.
    ConnectSearches(telSearch, postSearch, telNo, postNo, address, hospital);
    int field = 2;
    for (QLineEdit *edit : {hospital, telNo, postNo, address})
        BindField(field++, edit);
    FinishCard(kLayout);
    UpdateRowButtons(false);
}

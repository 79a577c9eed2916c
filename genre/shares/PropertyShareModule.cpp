// The shares genre ("資産$/株"): shareholdings with their owner, purchase
// date, company, unit, prices, count and dividend.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/engine/GenreEngine.h"
#include "lookup/comdlg/HrbCompListDlg.h"
#include "platform/datetime/DateTime.h"

#include <QPushButton>

namespace {

using namespace hrb::layout::table;

using namespace hrb::property;

enum : int {
    IDC_NAME = 18000,
    IDC_PURCHASEDAY = 21008,
    IDC_COMPANYCODE = 21002,
    IDC_COMPANY = 21005,
    IDC_CHOOSE = 23012,
    IDC_UNIT = 21006,
    IDC_PURCHASEPRICE = 21007,
    IDC_STOCKNO = 21010,
    IDC_DIVIDEND = 21009,
    IDC_CURRENTPRICE = 21011,
    IDC_MEMO = 21004,
    IDC_LIST = 23015,
};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    HRB_HALF_FIELD_LINE(23000, IDC_NAME, 80),
    HRB_FIELD_LINE(23001, IDC_PURCHASEDAY, 280),
    HRB_HALF_FIELD_LINE(23002, IDC_COMPANYCODE, 80),
    HRB_FIELD_LINE(23003, IDC_COMPANY, 80),
    LINE,
      GROUP, {23004, 140, 1, F}, {IDC_UNIT, 80, 1, H}, CLOSE,
      GROUP, {23005, 140, 1, F}, {IDC_PURCHASEPRICE, 80, 1, H}, {23009, 20, 1, F}, CLOSE,
    CLOSE,
    LINE,
      GROUP, {23006, 140, 1, F}, {IDC_STOCKNO, 80, 1, H}, CLOSE,
      GROUP, {23007, 140, 1, F}, {IDC_DIVIDEND, 80, 1, H}, {23010, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {23011, 140, 1, F}, {IDC_CURRENTPRICE, 80, 1, H}, {23013, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {23008, 140, 1, F}, CLOSE, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The counts of shares are whole numbers, edited as amounts; amounts go up
// to the currency's most as a whole number, in at most 15 characters.
constexpr double kMoneyMax = 922337203685477.0;
using Row = HrbCardRow;
const Row kRows[] = {
    Row::Person(23000, "名義", IDC_NAME, 1).Field("Name"),
    Row::Date(23001, "購入日", IDC_PURCHASEDAY, 3, 2).Fields("PurchaseDay", "DayDivision"),
    Row::Text(23002, "会社コード", IDC_COMPANYCODE, 4).Field("CompanyCode", 20).Walk(0x0085, 20),
    Row::Text(23003, "会社名", IDC_COMPANY, 5).Field("Company"),
    Row::Money(23004, "単位株数", IDC_UNIT, 6, 0, kMoneyField)
        .Field("UnitShrae")
        .As(HRB_LONG)
        .Walk(0x00C9, 10, 0, 2147483647.0),
    Row::Money(23005, "購入時株価", IDC_PURCHASEPRICE, 7, 23009, kMoneyField)
        .Field("PurchasePrice")
        .Walk(0x00A9, 15, 0, kMoneyMax),
    Row::Money(23006, "購入株数", IDC_STOCKNO, 8, 0, kMoneyField)
        .Field("PurchaseStockNo")
        .As(HRB_LONG)
        .Walk(0x00C9, 10, 0, 2147483647.0),
    Row::Money(23007, "配当金", IDC_DIVIDEND, 9, 23010, kMoneyField)
        .Field("DividendPayment")
        .Walk(0x00A9, 15, 0, kMoneyMax),
    Row::Money(23011, "時価", IDC_CURRENTPRICE, 10, 23013, kMoneyField)
        .Field("CurrentPrice")
        .Walk(0x00A9, 15, 0, kMoneyMax),
    Row::Memo(23008, "備考", IDC_MEMO, 11).Field("Memo"),
};

class CHrbPropertyShareModFormView final : public CHrbRowCard
{
public:
    CHrbPropertyShareModFormView()
        : CHrbRowCard(102)
    {
        const std::span<const Row> rows = kRows;
        AddRows(rows.first(2));
        m_companyCode = static_cast<QLineEdit *>(AddRow(rows[2]));
        m_company = static_cast<QLineEdit *>(AddRow(rows[3]));
        // The company list button is part of the form but never shown.
        auto *choose = new QPushButton(QStringLiteral("選択"), widget());
        hrb::setControlId(choose, IDC_CHOOSE);
        choose->hide();
        connect(choose, &QPushButton::clicked, this, [this, choose] { ChooseCompany(choose); });
        AddRows(rows.subspan(4));
        FinishCard(kLayout);
    }

private:
    // The company list without a genre name: the shared list file.
    void ChooseCompany(QWidget *button)
    {
        CHrbCompListDlg dialog(nullptr);
        if (dialog.DoModal() == 1) {
            QString number, name;
            dialog.GetChoiceData(number, name);
            m_companyCode->setText(number);
            m_company->setText(name);
        }
        button->setFocus();
    }

    QLineEdit *m_companyCode = nullptr;
    QLineEdit *m_company = nullptr;
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("資産$/株", "Property_Share", "資産(株)モジュール", 23000, 23016);
    spec.chronologySql = "select * from property_share where purchaseday between [FromDate] and [ToDate]";
    spec.tables.mainTable = "PROPERTY_SHARE";
    static const std::vector<st_HrbGenreField> fields = HrbRowFields(kRows);
    spec.tables.fields = fields.data();
    spec.tables.ctrlCodes = HrbCtrlCodes("2|6|1|4|4|4|4|4|4|4|5");
    spec.tables.printCtrlRows = HrbRowPrintCtrlRows(kRows);
    static const std::vector<st_CtrlWalk_Infomation> walk = HrbRowWalk(kRows);
    spec.ctrlWalk = walk.data();
    spec.listGridId = IDC_LIST;
    spec.listColumns = HrbRowListColumns(kRows);
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPropertyShareModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

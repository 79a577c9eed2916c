// The shares genre ("資産$/株"): shareholdings with their owner, purchase
// date, company, unit, prices, count and dividend.

#include "genre/assets/PropertyCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"
#include "lookup/comdlg/HrbCompListDlg.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace hrb::property;

using Row = HrbCardRow;

// A count of shares: edited as an amount, kept and checked as a whole number.
constexpr Row countRow(int label, const char *caption, int control, int field, const char *name)
{
    return Row::Money(label, caption, control, field, 0, kMoneyField)
        .Field(name)
        .As(HRB_LONG)
        .Walk(0x00C9, 10, 0, 2147483647.0);
}

// An amount in yen, checked up to the currency's most as a whole number in
// at most 15 characters.
constexpr Row yenRow(int label, const char *caption, int control, int field, int unit, const char *name)
{
    return Row::Money(label, caption, control, field, unit, kMoneyField)
        .Field(name)
        .Walk(0x00A9, 15, 0, kHrbStoredMoneyMax);
}

const Row kRows[] = {
    Row::Person(23000, "名義", 18000, 1).Field("Name").Half(),
    Row::Date(23001, "購入日", 21008, 3, 2).Fields("PurchaseDay", "DayDivision").Line(280),
    Row::Text(23002, "会社コード", 21002, 4).Field("CompanyCode", 20).Walk(0x0085, 20).Half(),
    Row::Text(23003, "会社名", 21005, 5).Field("Company").Line(80),
    countRow(23004, "単位株数", 21006, 6, "UnitShrae").Left(),
    yenRow(23005, "購入時株価", 21007, 7, 23009, "PurchasePrice").Right(),
    countRow(23006, "購入株数", 21010, 8, "PurchaseStockNo").Left(),
    yenRow(23007, "配当金", 21009, 9, 23010, "DividendPayment").Right(),
    yenRow(23011, "時価", 21011, 10, 23013, "CurrentPrice").Half(),
    Row::Memo(23008, "備考", 21004, 11).Field("Memo").Line(80),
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
        QPushButton *choose = AddButton(23012, QStringLiteral("選択"));
        choose->hide();
        connect(choose, &QPushButton::clicked, this, [this, choose] { ChooseCompany(choose); });
        AddRows(rows.subspan(4));
        FinishCard(HrbRowLayout(rows).data());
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
    HrbGenreSpec spec = HrbGenreSpecFor("資産$/株", "Property_Share", "資産(株)モジュール", 23000, 23016,
        "PROPERTY_SHARE", "select * from property_share where purchaseday between [FromDate] and [ToDate]");
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows);
    spec.listGridId = 23015;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPropertyShareModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace

#pragma once

// What the insurance cards (life insurance, non-life insurance, private
// pensions) share: the insurer's company with its list of companies and the
// person in charge, the insurer's contact, and their card lines.

#include "genre/framework/engine/CompanyList.h"
#include "genre/framework/engine/ContactCard.h"
#include "genre/framework/rows/CardRows.h"
#include "genre/framework/rows/RowTables.h"

// The insurer's company line: its label, the company and the "選択" button
// of the company list.
// clang-format off
#define HRB_INSURER_COMPANY_LINE(label, company) \
    LINE, GROUP, {label, 140, 1, 0x103}, {company, 280, 1, 0x101}, {hrb::insurance::kCompanyList, 100, 1, 0x103}, \
    END_GROUP, END_LINE
// A line with a label and its control in the left half; the right half stays
// empty.
#define HRB_INSURER_HALF_LINE(label, control) \
    LINE, GROUP, {label, 140, 1, 0x103}, {control, 80, 1, 0x101}, END_GROUP, GROUP, kInsurerSpacer, END_GROUP, END_LINE
// The company line, the person in charge in the left half of the next, and
// the contact's lines (ids), its telephone search and address as wide as
// given.
#define HRB_INSURER_LINES(companyLabel, company, personLabel, person, ids, telSearchWidth, addressWidth) \
    HRB_INSURER_COMPANY_LINE(companyLabel, company), HRB_INSURER_HALF_LINE(personLabel, person), \
    HRB_CONTACT_LAYOUT(ids, telSearchWidth, addressWidth)
// clang-format on

// The empty right half of an insurance card line.
inline constexpr st_Layout_Infomation kInsurerSpacer = {0, 250, 1, 0x201};

namespace hrb::insurance {

// The company list's "選択" button.
inline constexpr int kCompanyList = 30025;

// The insurer's company (field) with its "選択" button and the person in
// charge (field + 1).
constexpr HrbCardRow CompanyRow(int label, int control, int field)
{
    return HrbCardRow::Company(label, "保険会社名", control, field, kCompanyList);
}
constexpr HrbCardRow PersonInChargeRow(int label, int control, int field)
{
    return HrbCardRow::Text(label, "担当者名", control, field);
}

// An amount over the data file's whole currency range, negative ones too.
constexpr HrbCardRow MoneyRow(
    int label, const char *caption, int control, int field, int unit, HrbFieldFormat format)
{
    return HrbCardRow::Money(label, caption, control, field, unit, format)
        .Walk(0x00A9, 0, -kHrbCurrencyMax, kHrbCurrencyMax);
}

// The card of an insurance genre, made from its rows in their order; the
// company's "選択" button opens the company list of its genre in a window of
// its own.
class CHrbInsuranceCard final : public CHrbRowCard
{
public:
    CHrbInsuranceCard(int dialogId, const char *genreId, std::span<const HrbCardRow> rows,
        const st_Layout_Infomation *layout)
        : CHrbRowCard(dialogId)
        , m_genreId(genreId)
    {
        AddRows(rows);
        FinishCard(layout);
    }

private:
    void ConnectCompanyList(QPushButton *button, QLineEdit *edit) override
    {
        HrbConnectCompanyList(this, button, edit, m_genreId, false);
    }

    const char *m_genreId;
};

} // namespace hrb::insurance

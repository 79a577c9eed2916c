#pragma once

// What the insurance cards (life insurance, non-life insurance, private
// pensions) share: the insurer's company with its list of companies and the
// person in charge, the insurer's contact, and their card lines.

#include "genre/framework/engine/CompanyList.h"
#include "genre/framework/engine/ContactCard.h"
#include "genre/framework/rows/CardRows.h"
#include "genre/framework/rows/RowLayout.h"
#include "genre/framework/rows/RowTables.h"

#include <QLineEdit>
#include <QPushButton>

namespace hrb::insurance {

// The company list's "選択" button.
inline constexpr int kCompanyList = 30025;

// The insurer's company (field) with its "選択" button on a line of its own,
// and the person in charge (field + 1).
constexpr HrbCardRow CompanyRow(int label, int control, int field)
{
    return HrbCardRow::Company(label, "保険会社名", control, field, kCompanyList)
        .Field("InsuranceCompany")
        .Line(280);
}
constexpr HrbCardRow PersonInChargeRow(int label, int control, int field)
{
    return HrbCardRow::Text(label, "担当者名", control, field).Field("Person");
}

// The insurer's contact lines: telephone number, postal code and address,
// the telephone search and the address as wide as given; ending in LI_END.
constexpr std::array<st_Layout_Infomation, 27> ContactLines(
    const HrbContactIds &ids, int telSearchWidth, int addressWidth)
{
    using namespace hrb::layout::table;
    return {{HRB_CONTACT_LAYOUT(ids, telSearchWidth, addressWidth), {0, 0, 0, LI_END}}};
}

// The insurer's contact from field on, on its lines.
constexpr HrbCardRow ContactRow(const HrbContactIds &ids, int field, const st_Layout_Infomation *lines)
{
    return HrbCardRow::Contact(ids, field).Fields("TelNo", "PostNo", "Address").OwnLines(lines);
}

// The card of an insurance genre, made from its rows in their order and laid
// out where they say; the company's "選択" button opens the company list of
// its genre in a window of its own.
class CHrbInsuranceCard final : public CHrbRowCard
{
public:
    CHrbInsuranceCard(int dialogId, const char *genreId, std::span<const HrbCardRow> rows)
        : CHrbRowCard(dialogId)
        , m_genreId(genreId)
    {
        AddRows(rows);
        FinishCard(HrbRowLayout(rows).data());
    }

private:
    void ConnectCompanyList(QPushButton *button, QLineEdit *edit) override
    {
        HrbConnectCompanyList(this, button, edit, m_genreId, false);
    }

    const char *m_genreId;
};

} // namespace hrb::insurance

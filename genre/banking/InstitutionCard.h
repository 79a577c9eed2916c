#pragma once

// What the bank cards (accounts, automatic debits, time deposits) share: the
// institution with its list of companies, the branch, the kind of account
// and its number. Each card numbers the four labels and the four controls in
// a row, and puts the company button where it likes.

#include "genre/banking/BankingCard.h"
#include "genre/framework/engine/CompanyList.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

// clang-format off
// Its rows, bound to fields 1 to 4 after the ID (named as the data file has
// them), with the labels label .. label + 3, the controls first .. first + 3
// and the company button after the institution; kinds: the kinds of account
// to choose from.
#define HRB_INSTITUTION_ROWS(label, first, company, kinds) \
    HrbCardRow::Text(label, "金融機関名", first, 1).Field("FinancialInstitutionName"), \
    HrbCardRow::Button("選択", company, 1), \
    HrbCardRow::Text(label + 1, "支店名", first + 1, 2).Field("Branch"), \
    HrbCardRow::Combo(label + 2, "口座種別", first + 2, 3, kinds) \
        .Field("AccountType", 20).Walk(CW_MAXLENGTH, 20), \
    HrbCardRow::Text(label + 3, "口座番号", first + 3, 4) \
        .Field("AccountNo").Walk(CW_MAXLENGTH | CW_SINGLEBYTE, 50)
// clang-format on

namespace hrb::banking {

class CHrbInstitutionCard : public CHrbBankingCard
{
protected:
    using CHrbBankingCard::CHrbBankingCard;

    // The rows, then the company button wired to fill the institution from
    // the company list of genreId.
    void AddInstitutionRows(std::span<const HrbCardRow> rows, const char *genreId)
    {
        using namespace hrb::layout::table;
        using Kind = HrbCardRow::Kind;
        AddCardRows(rows);
        // The institution's edit and its button serve field 1.
        const auto serving = [rows](Kind kind) {
            return *std::find_if(rows.begin(), rows.end(),
                [kind](const HrbCardRow &row) { return row.kind == kind && row.field == 1; });
        };
        const HrbCardRow institution = serving(Kind::Text), company = serving(Kind::Button);
        HrbConnectCompanyList(this, RowControl<QPushButton>(company.control),
            RowControl<QLineEdit>(institution.control), genreId);
        // Its three lines: the institution with the button, the branch, and
        // the kind of account beside its number.
        const int label = institution.label, first = institution.control;
        // clang-format off
        m_lines = {
            LINE, GROUP, {label, 140, 1, F}, {first, 280, 1, H}, {company.control, 100, 1, F}, CLOSE, CLOSE,
            LINE, GROUP, {label + 1, 140, 1, F}, {first + 1, 280, 1, H}, {0, 100, 1, SPACER_F}, CLOSE, CLOSE,
            LINE,
              GROUP, {label + 2, 140, 1, F}, {first + 2, 80, 1, H}, CLOSE,
              GROUP, {label + 3, 140, 1, F}, {first + 3, 80, 1, H}, CLOSE,
            CLOSE,
        };
        // clang-format on
    }

    // Lays the card out: the institution's lines, then the other rows'.
    void FinishInstitutionCard(std::span<const HrbCardRow> rows) { FinishPlacedCard(rows, m_lines); }

private:
    std::vector<st_Layout_Infomation> m_lines; // the institution's
};

// A bank card made of its rows alone.
class CHrbInstitutionRowCard final : public CHrbInstitutionCard
{
public:
    CHrbInstitutionRowCard(int dialogId, std::span<const HrbCardRow> rows, const char *genreId)
        : CHrbInstitutionCard(dialogId)
    {
        AddInstitutionRows(rows, genreId);
        FinishInstitutionCard(rows);
    }
};

} // namespace hrb::banking

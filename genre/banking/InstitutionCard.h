#pragma once

// What the bank cards (accounts, automatic debits, time deposits) share: the
// institution with its list of companies, the branch, the kind of account
// and its number. Each card numbers the four labels and the four controls in
// a row, and puts the company button where it likes.

#include "genre/banking/BankingCard.h"
#include "genre/framework/engine/CompanyList.h"
#include "platform/ui/DialogUnits.h"

#include <QLineEdit>
#include <QPushButton>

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

// Its three layout lines, with the labels label .. label + 3.
#define HRB_INSTITUTION_LAYOUT(label, first, company) \
    LINE, GROUP, {label, 140, 1, F}, {first, 280, 1, H}, {company, 100, 1, F}, CLOSE, CLOSE, \
    LINE, GROUP, {label + 1, 140, 1, F}, {first + 1, 280, 1, H}, {0, 100, 1, SPACER_F}, CLOSE, CLOSE, \
    LINE, \
      GROUP, {label + 2, 140, 1, F}, {first + 2, 80, 1, H}, CLOSE, \
      GROUP, {label + 3, 140, 1, F}, {first + 3, 80, 1, H}, CLOSE, \
    CLOSE
// clang-format on

namespace hrb::banking {

class CHrbInstitutionCard : public CHrbBankingCard
{
protected:
    using CHrbBankingCard::CHrbBankingCard;

    // The rows, then the company button (its row's control) wired to fill
    // the institution (first) from the company list of genreId.
    void AddInstitutionRows(std::span<const HrbCardRow> rows, int first, int company, const char *genreId)
    {
        AddCardRows(rows);
        HrbConnectCompanyList(this, RowControl<QPushButton>(company), RowControl<QLineEdit>(first), genreId);
    }
};

} // namespace hrb::banking

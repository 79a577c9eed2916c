#pragma once

// What the bank cards (accounts, automatic debits, time deposits) share: the
// institution with its list of companies, the branch, the kind of account
// and its number. Each card numbers the four labels and the four controls in
// a row, and puts the company button where it likes.

#include "genre/banking/BankingCard.h"
#include "genre/framework/engine/CompanyList.h"
#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The four fields after the ID, in the data file's order.
// clang-format off
#define HRB_INSTITUTION_FIELDS \
    {"FinancialInstitutionName", HRB_TEXT, 50, 0}, \
    {"Branch", HRB_TEXT, 50, 0}, \
    {"AccountType", HRB_TEXT, 20, 0}, \
    {"AccountNo", HRB_TEXT, 50, 0}

// The first print-control rows: the number, then the four fields.
#define HRB_INSTITUTION_PRINT_ROWS \
    {"No", 3, 1}, {"金融機関名", 1, 2}, {"支店名", 1, 3}, {"口座種別", 1, 4}, {"口座番号", 1, 5}

// The walk rows of the institution (first), its company button, the branch
// (first + 1), the kind (first + 2) and the number (first + 3).
#define HRB_INSTITUTION_WALK(first, company) \
    {first, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {company, CW_SINGLEBYTE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {first + 1, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {first + 2, CW_MAXLENGTH, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {first + 3, CW_MAXLENGTH | CW_SINGLEBYTE, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}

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

    // The block bound to fields 1 to 4; the "選択" button fills the
    // institution from the company list of genreId.
    void AddInstitution(int label, int first, int company, const QStringList &kinds, const char *genreId)
    {
        AddStatic(label, QStringLiteral("金融機関名"));
        QLineEdit *institution = AddEdit(first, false);
        BindField(1, institution);
        QPushButton *companyList = AddButton(company, QStringLiteral("選択"));
        HrbConnectCompanyList(this, companyList, institution, genreId);
        AddStatic(label + 1, QStringLiteral("支店名"));
        BindField(2, AddEdit(first + 1, false));
        AddStatic(label + 2, QStringLiteral("口座種別"));
        BindField(3, AddCombo(first + 2, kinds, false));
        AddStatic(label + 3, QStringLiteral("口座番号"));
        BindField(4, AddEdit(first + 3, false));
    }
};

} // namespace hrb::banking

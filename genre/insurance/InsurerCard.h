#pragma once

// What the insurance cards (life insurance, non-life insurance, private
// pensions) share: the insurer's company with its list of companies, the
// person in charge, and the insurer's contact with its searches.

#include "genre/framework/engine/CompanyList.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/ui/DialogUnits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// The walk rows of the company, its "選択" button and the person in charge.
// clang-format off
#define HRB_INSURER_WALK(company, person) \
    {company, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {30025, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {person, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}
// The walk rows of the contact AddContact makes.
#define HRB_INSURER_CONTACT_WALK(tel, post) HRB_ADDRESS_WALK(tel, 30029, post, 30027, 29002)
// The card lines of the contact AddContact makes: telephone, postal code
// and address, the telephone search and the address as wide as given.
#define HRB_INSURER_CONTACT_LAYOUT(tel, post, telSearchWidth, addressWidth) \
    LINE, GROUP, {30028, 140, 1, 0x103}, {tel, 80, 1, 0x101}, END_GROUP, \
          GROUP, {30029, telSearchWidth, 1, 0x103}, {0, 80, 1, 0x201}, END_GROUP, END_LINE, \
    LINE, GROUP, {30026, 140, 1, 0x103}, {post, 80, 1, 0x101}, END_GROUP, \
          GROUP, {30027, 20, 1, 0x103}, {0, 80, 1, 0x201}, END_GROUP, END_LINE, \
    LINE, GROUP, {30010, 140, 1, 0x103}, {29002, addressWidth, 1, 0x101}, END_GROUP, END_LINE
// clang-format on

namespace hrb::insurance {

class CHrbInsurerCard : public CHrbGenreCard
{
protected:
    using CHrbGenreCard::CHrbGenreCard;

    // The company (field) with its "選択" button, which fills it from the
    // company list of genreId, and the person in charge (field + 1).
    QLineEdit *AddCompany(
        int field, const char *genreId, int companyLabel, int companyId, int personLabel, int personId)
    {
        AddStatic(companyLabel, QStringLiteral("保険会社名"));
        QLineEdit *company = AddEdit(companyId, false);
        BindField(field, company);
        auto *companyList = new QPushButton(QStringLiteral("選択"), widget());
        hrb::setControlId(companyList, 30025);
        AddStatic(personLabel, QStringLiteral("担当者名"));
        BindField(field + 1, AddEdit(personId, false));
        // The insurance cards' list has a window of its own.
        HrbConnectCompanyList(this, companyList, company, genreId, false);
        return company;
    }

    // The telephone number (field), postal code (field + 1) and address
    // (field + 2) with their searches; the telephone search names the
    // company.
    void AddContact(int field, int telId, int postId, QLineEdit *company)
    {
        AddStatic(30028, QStringLiteral("電話番号"));
        QLineEdit *tel = AddEdit(telId, false);
        BindField(field, tel);
        QToolButton *telSearch = AddSearchButton(30029, QStringLiteral("℡"));
        AddStatic(30026, QStringLiteral("郵便番号"));
        QLineEdit *post = AddEdit(postId, false);
        BindField(field + 1, post);
        QToolButton *postSearch = AddSearchButton(30027, QStringLiteral("〒"));
        AddStatic(30010, QStringLiteral("住所"));
        QLineEdit *address = AddEdit(29002, false);
        BindField(field + 2, address);
        ConnectSearches(telSearch, postSearch, tel, post, address, company);
    }

    // An amount in yen: its label, the money edit bound to field as format
    // says, and the "円" after it.
    void AddMoney(int label, const char *caption, int field, int id, int unit, HrbFieldFormat format)
    {
        AddStatic(label, QString::fromUtf8(caption));
        QLineEdit *edit = AddEdit(id, true);
        SetMoneyEdit(edit);
        BindField(field, edit, format);
        AddStatic(unit, QStringLiteral("円"));
    }
};

} // namespace hrb::insurance

#pragma once

// What the insurance cards (life insurance, non-life insurance, private
// pensions) share: the insurer's company with its list of companies, the
// person in charge, and the insurer's contact with its searches.

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormNotify.h"
#include "datectrl/HrbCalRegNotify.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/CompanyList.h"
#include "genre/framework/engine/ContactCard.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/ui/DialogUnits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <deque>
#include <span>
#include <string>
#include <vector>

// The walk rows of the company, its "選択" button and the person in charge.
// clang-format off
#define HRB_INSURER_WALK(company, person) \
    {company, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {30025, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {person, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}
// The insurer's company line: its label, the company and the "選択" button
// of the company list.
#define HRB_INSURER_COMPANY_LINE(label, company, list) \
    LINE, GROUP, {label, 140, 1, 0x103}, {company, 280, 1, 0x101}, {list, 100, 1, 0x103}, END_GROUP, END_LINE
// A line with a label and its control in the left half; the right half stays
// empty.
#define HRB_INSURER_HALF_LINE(label, control) \
    LINE, GROUP, {label, 140, 1, 0x103}, {control, 80, 1, 0x101}, END_GROUP, GROUP, kInsurerSpacer, END_GROUP, END_LINE
// clang-format on

// The empty right half of an insurance card line.
inline constexpr st_Layout_Infomation kInsurerSpacer = {0, 250, 1, 0x201};

namespace hrb::insurance {

class CHrbInsurerCard : public CHrbContactCard
{
protected:
    using CHrbContactCard::CHrbContactCard;

    // The company (field) with its "選択" button, which fills it from the
    // company list of genreId, and the person in charge (field + 1).
    QLineEdit *AddCompany(
        int field, const char *genreId, int companyLabel, int companyId, int personLabel, int personId)
    {
        AddStatic(companyLabel, QStringLiteral("保険会社名"));
        QLineEdit *company = AddEdit(companyId, false);
        BindField(field, company);
        QPushButton *companyList = AddButton(30025, QStringLiteral("選択"));
        AddStatic(personLabel, QStringLiteral("担当者名"));
        BindField(field + 1, AddEdit(personId, false));
        // The insurance cards' list has a window of its own.
        HrbConnectCompanyList(this, companyList, company, genreId, false);
        return company;
    }
};

// The card of an insurance genre, made from its rows in their order; the
// contact's telephone search names the company.
class CHrbInsuranceCard final : public CHrbInsurerCard
{
public:
    using CHrbGenreCard::NoBase;

    // One row of the card. Dated rows keep the display choice in field, the
    // date in field + 1 and the notify in field + 2.
    struct Row
    {
        enum class Kind {
            Company, // label, control: the company; extra, extra2: the person in charge's label and edit
            Contact, // control: the telephone edit; extra: the postal code edit
            Text, // an edit; extra: its most characters
            Person, // a person combo; extra: its most characters
            Memo, // extra: its most characters
            // extra: the label of its "円"; money: how it is kept; extra2: the
            // most characters typed, from 0 up (0: any amount the data file holds)
            Money,
            Date,
            NotifyDate,
            Recurring, // noBase: how a missing base date is stored
        };
        Kind kind;
        int label;
        const char *caption;
        int field;
        int control;
        int extra = 0;
        int extra2 = 0;
        HrbFieldFormat money = {};
        HrbDateRule rule = {};
        NoBase noBase = NoBase::AsIs;
    };

    CHrbInsuranceCard(
        int dialogId, const char *genreId, std::span<const Row> rows, const st_Layout_Infomation *layout)
        : CHrbInsurerCard(dialogId)
    {
        QLineEdit *company = nullptr;
        for (const Row &row : rows)
            company = AddRow(row, genreId, company);
        FinishCard(layout);
    }

private:
    QLineEdit *AddRow(const Row &row, const char *genreId, QLineEdit *company)
    {
        using Kind = Row::Kind;
        switch (row.kind) {
        case Kind::Company:
            return AddCompany(row.field, genreId, row.label, row.control, row.extra, row.extra2);
        case Kind::Contact:
            AddCardContact(row.field, row.control, row.extra, company);
            break;
        case Kind::Text:
            AddTexts({{row.label, row.caption, row.field, row.control, TextKind::Edit}});
            break;
        case Kind::Person:
            AddTexts({{row.label, row.caption, row.field, row.control, TextKind::Person}});
            break;
        case Kind::Memo:
            AddTexts({{row.label, row.caption, row.field, row.control, TextKind::Memo}});
            break;
        case Kind::Money:
            AddMoney(row.label, row.caption, row.field, row.control, row.money, row.extra);
            break;
        case Kind::Date:
            AddStatic(row.label, QString::fromUtf8(row.caption));
            BindDate(row.field + 1, row.field, AddDateControl<CHrbCalNorm>(row.control), row.rule);
            break;
        case Kind::NotifyDate:
            AddStatic(row.label, QString::fromUtf8(row.caption));
            BindDate(row.field + 1, row.field, row.field + 2, AddDateControl<CHrbCalNormNotify>(row.control),
                row.rule);
            break;
        case Kind::Recurring:
            AddStatic(row.label, QString::fromUtf8(row.caption));
            BindRecurring(row.field, AddDateControl<CHrbCalRegNotify>(row.control), row.noBase);
            break;
        }
        return company;
    }
};

// The walk rows of an insurance card, one or more for each of its rows in
// their order; the dates are check groups 1, 2, ... in their order.
inline std::vector<st_CtrlWalk_Infomation> InsuranceWalk(std::span<const CHrbInsuranceCard::Row> rows)
{
    using Kind = CHrbInsuranceCard::Row::Kind;
    std::vector<st_CtrlWalk_Infomation> walk;
    const auto add = [&walk](std::initializer_list<st_CtrlWalk_Infomation> entries) {
        walk.insert(walk.end(), entries);
    };
    int group = 0;
    for (const CHrbInsuranceCard::Row &row : rows) {
        const int id = row.control;
        switch (row.kind) {
        case Kind::Company:
            add({HRB_INSURER_WALK(id, row.extra2)});
            break;
        case Kind::Contact:
            add({HRB_CONTACT_WALK(HrbCardContact(id, row.extra))});
            break;
        case Kind::Text:
        case Kind::Person:
        case Kind::Memo:
            add({{id, 0x0004, row.extra, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
            break;
        case Kind::Money:
            if (row.extra2 == 0)
                add({HRB_MONEY_WALK(id)});
            else
                add({{id, 0x00A9, row.extra2, 0, 0, 922337203685477.0, 0, 0, 0, 0, 0, 0}});
            break;
        case Kind::Date:
            ++group; // the macro names its group more than once
            add({HRB_DATE_WALK(id, group)});
            break;
        case Kind::NotifyDate:
            ++group; // the macro names its group more than once
            add({HRB_NOTIFY_DATE_WALK(id, group)});
            break;
        case Kind::Recurring:
            ++group; // the macro names its group more than once
            add({HRB_RECURRING_WALK(id, group)});
            break;
        }
    }
    add({{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    return walk;
}

// Where an insurance genre's print and control tables part from its rows.
struct InsurancePrint
{
    // The print captions of the company and of the person in charge.
    const char *company;
    const char *person;
    // A notify is printed as its date's caption + "通知" rather than as "通知".
    bool notifyNamed;
    // The dates are printed and kept as text, outside the chronology.
    bool plainDates;
};

// The control codes, the default print rows and the list columns of an
// insurance genre, one or more for each of its rows in their order after the
// ID; spec.tables.fields tells which texts are memos.
inline void SetInsuranceTables(
    HrbGenreSpec &spec, std::span<const CHrbInsuranceCard::Row> rows, const InsurancePrint &print)
{
    using Kind = CHrbInsuranceCard::Row::Kind;
    QStringList codes;
    std::vector<HrbPrintCtrlRow> printRows {{"No", 3, 1}};
    std::deque<std::string> captions; // the notify captions the print rows point to
    QList<HrbListColumn> &list = spec.listColumns;
    const auto texts = [&](int field, std::initializer_list<const char *> names) {
        for (const char *name : names) {
            codes.append(QStringLiteral("4"));
            list.append(HrbTextColumn(field));
            printRows.push_back({name, 1, ++field}); // the print rows count from the ID's 1
        }
    };
    const char *date = print.plainDates ? "4" : "1";
    // The display choice and the date at field, field + 1.
    const auto dated = [&](const CHrbInsuranceCard::Row &row) {
        codes += {QStringLiteral("6"), QLatin1String(date)};
        if (print.plainDates)
            printRows.push_back({row.caption, 1, row.field + 2, 0, row.field + 1});
        else
            printRows.push_back({row.caption, 2, row.field + 2, 0, row.field + 1, 1});
        list.append({HrbListKind::EraDate, row.field, row.field + 1, 3});
    };
    const auto notifyCaption = [&](const CHrbInsuranceCard::Row &row) {
        return print.notifyNamed ? captions.emplace_back(std::string(row.caption) + "通知").c_str() : "通知";
    };
    for (const CHrbInsuranceCard::Row &row : rows) {
        switch (row.kind) {
        case Kind::Company:
            texts(row.field, {print.company, print.person});
            break;
        case Kind::Contact:
            texts(row.field, {"電話番号", "郵便番号", "住所"});
            break;
        case Kind::Text:
        case Kind::Person:
        case Kind::Memo: {
            const bool memo = spec.tables.fields[row.field].type == HRB_MEMO;
            codes.append(QLatin1String(row.kind == Kind::Person ? "2" : memo ? "5" : "4"));
            printRows.push_back({row.caption, 1, row.field + 1, memo ? 1 : 0});
            list.append(HrbTextColumn(row.field));
            break;
        }
        case Kind::Money:
            codes.append(QStringLiteral("4"));
            printRows.push_back({row.caption, 3, row.field + 1});
            // Grouped by thousands ("0" when none).
            list.append({HrbListKind::Formatted, row.field, 0, 6, HrbInsertComma});
            break;
        case Kind::Date:
            dated(row);
            break;
        case Kind::NotifyDate:
            dated(row);
            codes.append(QStringLiteral("6"));
            printRows.push_back({notifyCaption(row), 1, row.field + 3, 0, 0, 0, -1, -1});
            list.append({HrbListKind::Notify, row.field + 2, 0, 3});
            break;
        case Kind::Recurring:
            // field + 2: the interval's base, + 3: the interval, + 4: the notify.
            dated(row);
            codes += {QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("6")};
            printRows.push_back(
                {notifyCaption(row), 1, row.field + 5, 0, 0, 0, row.field + 4, row.field + 3});
            // The notification with its recurrence is written by the module.
            list.append({HrbListKind::Text, 0, 0, 3});
            break;
        }
    }
    spec.tables.ctrlCodes = codes;
    spec.tables.printCtrlRows = HrbPrintCtrlRows(printRows);
}

} // namespace hrb::insurance

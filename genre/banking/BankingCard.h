#pragma once

// What the cards of the money genres (accounts, automatic debits, time
// deposits, money lent, borrowings, credit cards) build alike: their rows,
// amounts with their unit, dates that keep the card's date when a pasted
// one cannot be read, and their layout.

#include "genre/framework/engine/CompanyList.h"
#include "genre/framework/rows/CardRows.h"
#include "genre/framework/rows/RowLayout.h"
#include "genre/framework/rows/RowTables.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <span>
#include <vector>

namespace hrb::banking {

// An amount that takes no sign, of at most 20 characters.
constexpr HrbCardRow PlusAmount(
    int label, const char *caption, int control, int field, int unit, HrbFieldFormat format)
{
    return HrbCardRow::Money(label, caption, control, field, unit, format)
        .Walk(0x00A9, 20, 0, kHrbStoredMoneyMax);
}

// A cleared money card scrolls back to its top.
class CHrbBankingCard : public CHrbRowCard
{
protected:
    explicit CHrbBankingCard(int dialogId)
        : CHrbRowCard(dialogId)
    {
        ScrollToTopOnClear();
    }

    // The rows' controls in the table's order, each kept under its ID.
    void AddCardRows(std::span<const HrbCardRow> rows)
    {
        for (const HrbCardRow &row : rows)
            m_controls.insert(row.control, AddCardRow(row));
    }

    // One row's controls. A stored date that cannot be read shows today; a
    // pasted one that cannot be read leaves the card's date as it was.
    virtual QWidget *AddCardRow(const HrbCardRow &row)
    {
        using Kind = HrbCardRow::Kind;
        const bool dated = row.kind == Kind::Date || row.kind == Kind::NotifyDate;
        return AddRow(dated ? row.Reads({HrbDateRule::Unreadable::PastedKeepsAll, true}) : row);
    }

    // Lays the card out: the lines of layout (ending before LI_END), then
    // the rows where their places say, and last a memo without a place, its
    // box five lines high beside its label in one group; the rows' labels
    // labelWidth wide.
    void FinishPlacedCard(
        std::span<const HrbCardRow> rows, std::vector<st_Layout_Infomation> layout = {}, int labelWidth = 140)
    {
        using namespace hrb::layout::table;
        const std::size_t head = layout.size();
        const std::vector<st_Layout_Infomation> placed = HrbRowLayout(rows);
        layout.insert(layout.end(), placed.begin(), placed.end() - 1);
        for (const HrbCardRow &row : rows) {
            if (row.kind == HrbCardRow::Kind::Memo && row.place == HrbCardRow::Place::None)
                layout.insert(layout.end(),
                    {LINE, GROUP, {row.label, 140, 1, F}, {row.control, 80, 5, LI_CONTROL}, CLOSE, CLOSE});
        }
        for (auto entry = layout.begin() + std::ptrdiff_t(head); entry != layout.end(); ++entry) {
            const bool label = std::any_of(rows.begin(), rows.end(),
                [&entry](const HrbCardRow &row) { return row.label && row.label == entry->nCtrlID; });
            if (label)
                entry->nWidth = labelWidth;
        }
        layout.push_back({0, 0, 0, LI_END});
        FinishCard(layout.data());
    }

    // The company list of genreId ("": the one all genres share) behind a
    // button never shown on the card; the name chosen goes in the row's
    // edit target.
    void AddHiddenCompanyList(int button, int target, const char *genreId)
    {
        QPushButton *company = AddButton(button, QStringLiteral("選択"));
        company->hide();
        HrbConnectCompanyList(this, company, RowControl<QLineEdit>(target), genreId);
    }

    // The control a row made under id.
    template<typename Control> Control *RowControl(int id) const
    {
        return qobject_cast<Control *>(m_controls.value(id));
    }

private:
    QHash<int, QWidget *> m_controls;
};

} // namespace hrb::banking

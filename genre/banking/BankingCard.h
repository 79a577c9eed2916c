#pragma once

// What the cards of the money genres (accounts, automatic debits, time
// deposits, money lent, borrowings, credit cards) build alike: amounts with
// their unit, rates with four decimals and plain buttons.

#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/engine/NumberText.h"
#include "platform/ui/DialogUnits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <initializer_list>

// The walk rows of an amount edit that takes no sign, up to the data file's
// largest currency.
// clang-format off
#define HRB_PLUS_MONEY_WALK(id) \
    {id, 0x00A9, 20, 0, 0, 922337203685477.0, 0, 0, 0, 0, 0, 0}
// A line of a label, an amount or rate (80 wide) and its unit label, in the
// left half of the line; the right half stays empty.
#define HRB_HALF_UNIT_LINE(label, control, unit) \
    LINE, \
      GROUP, {label, 140, 1, F}, {control, 80, 1, H}, {unit, 20, 1, F}, CLOSE, \
      GROUP, {0, 250, 1, SPACER_H}, CLOSE, \
    CLOSE
// clang-format on

namespace hrb::banking {

class CHrbBankingCard : public CHrbGenreCard
{
protected:
    using CHrbGenreCard::CHrbGenreCard;

    // A combo's list written as its texts.
    static QStringList Texts(std::initializer_list<const char *> items)
    {
        QStringList list;
        for (const char *item : items)
            list.append(QString::fromUtf8(item));
        return list;
    }

    // A labelled rate with four decimals and its "％" label (unit) after it;
    // format says how the rate is stored and pasted.
    QLineEdit *AddRate(int label, const char *caption, int field, int id, HrbFieldFormat format, int unit)
    {
        AddStatic(label, QString::fromUtf8(caption));
        QLineEdit *edit = AddEdit(id, true);
        SetKillFocusRule(edit, HrbRateRule);
        BindField(field, edit, format);
        AddStatic(unit, QStringLiteral("％"));
        return edit;
    }
};

} // namespace hrb::banking

#pragma once

// What the asset cards (land, buildings) share: their number rules, search
// buttons, address group boxes and the telephone search that fills the
// number found.

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/NumberText.h"
#include "lookup/dic/HrbSearchTel.h"
#include "platform/ui/DialogUnits.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace hrb::property {

// An amount as the record keeps it: no grouping; an empty edit stays empty.
inline QString storedMoney(const QString &text)
{
    return text.isEmpty() ? text : HrbDeleteComma(text);
}

inline QString shownMoney(const QString &stored)
{
    return stored.isEmpty() ? stored : HrbInsertComma(stored);
}

// Areas, ratios and widths: four decimals; an empty one stays empty.
inline QString fourDecimals(const QString &text)
{
    return text.isEmpty() ? text : HrbFormatFixed(HrbAtof(text), 4);
}

inline QString listMoney(const QString &text)
{
    return HrbInsertComma(text);
}

inline bool isNumber(const QString &text)
{
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    return ok;
}

// The rule of a four-decimal edit when it loses the focus: grouping goes,
// at most four decimals are kept (cut, not rounded). A text that is not a
// number, or whose integer part is longer than the edit allows, stays as
// typed for the check before a write to refuse.
inline QString numberRule(const QString &text, int integerDigits)
{
    if (text == QLatin1String("0"))
        return text;
    QString plain = text;
    plain.remove(u',');
    if (!text.isEmpty() && plain.isEmpty())
        plain = QStringLiteral("0");
    if (plain.isEmpty() || !isNumber(plain))
        return text;
    const qsizetype point = plain.indexOf(u'.');
    if ((point < 0 ? plain.size() : point) > integerDigits)
        return text;
    return HrbFormatFixed(HrbAtof(HrbCutDecimal(plain, 4)), 4);
}

class CHrbPropertyCard : public CHrbGenreCard
{
public:
    using CHrbGenreCard::CHrbGenreCard;

protected:
    QToolButton *AddSearchButton(int id, const QString &text)
    {
        auto *button = new QToolButton(widget());
        button->setText(text);
        button->setFocusPolicy(Qt::StrongFocus);
        hrb::setControlId(button, id);
        return button;
    }

    void AddGroupBox(int id, const QString &title)
    {
        auto *box = new QGroupBox(title, widget());
        hrb::setControlId(box, id);
    }

    void SetNumberRule(QLineEdit *edit, int integerDigits)
    {
        SetKillFocusRule(
            edit, [integerDigits](const QString &text) { return numberRule(text, integerDigits); });
    }

    // A telephone search whose number found replaces the typed one also
    // when only empty fields are filled.
    void SearchTelephoneFillingNumber(QLineEdit *tel, QWidget *address, QWidget *name, QWidget *button)
    {
        QString number = tel->text();
        QString where = PlainText(address);
        QString who;
        long count = 0;
        long result = -6;
        if (!number.isEmpty()) {
            CHrbSearchTel search(1);
            result = search.SearchData(number, where, who, count);
        }
        if (result == -17) {
            ShowSearchMessage(QStringLiteral("電話番号は6桁以上入力してください。"));
        } else if (result == 0 && count > 0) {
            const int mode = WriteMode();
            if (mode == 2) {
                WriteFound(2, {{address, where}, {name, who}});
                WriteFound(3, {{tel, number}});
            } else if (mode == 3) {
                WriteFound(3, {{address, where}, {tel, number}, {name, who}});
            }
        } else if (count < 1) {
            ShowSearchMessage(CHrbSearchTel::NothingFoundText(count));
        }
        if (button)
            button->setFocus();
    }
};

} // namespace hrb::property

/*
 * Two year-only controls built on DateControlBase from the same layout helper; the second adds a
 * notify check box. Values go in through takeValue and showValue and come out through
 * readEraAndYear. Month and day pass through unchanged as m_month and m_day.
 */
#include "datectrl/HrbCalBirth.h"

#include "datectrl/EraDateParser.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/winmsg/NamedGuard.h"

#include <QLineEdit>

namespace {
// A year-only control: the year, then this text.
DateControlBase::Layout yearOnly(bool notify)
{
    // The control is wider when the notify check box follows the year.
    return {.widthDu = notify ? 148 : 111,
        .heightDu = 14,
        .monthAndDay = false,
        .yearText = QStringLiteral("年  誕生日まで"),
        .notify = notify};
}
} // namespace

CHrbCalBirth::CHrbCalBirth(QWidget *parent)
    : DateControlBase(parent, yearOnly(false))
{
    m_selectOnFocus = false;
    m_eraOwnerIsSelf = true;
}

void CHrbCalBirth::SetChoiceData(int eraFlag, int year)
{
    takeValue(eraFlag, year, m_month, m_day);
    showValue();
}

void CHrbCalBirth::GetChoiceData(int &eraFlag, int &year)
{
    readEraAndYear(eraFlag, year);
}

void CHrbCalBirth::fieldFocusOut(QWidget *field)
{
    if (field != m_yearEdit)
        return;
    // While another check holds the guard, nothing is checked, so a focus move caused by an error
    // box does not start a second check.
    std::optional<hrb::NamedGuard> stage = hrb::NamedGuard::acquire(QStringLiteral("HRB2_CHECKVALUE_STAGE"));
    if (!stage)
        return;
    const QString text = m_yearEdit->text();
    // A year that fails ChkNum is refused with its own message, and the focus goes back to the
    // year edit.
    if (!CHrbEra::ChkNum(text)) {
        dateErrorBox(
            QStringLiteral("日付の入力に誤りがあります。(数字以外の入力)"), this, hrb::MsgIcon::Error);
        m_yearEdit->setFocus(Qt::OtherFocusReason);
        SendErrorMessage();
        return;
    }
    // datePartValue gives 0 for text that is not a number, so only a year of 1 or more is stored
    // in m_year. Both "0" and "-3" reach the second message.
    const int value = hrb::datePartValue(text);
    if (value > 0) {
        m_year = value;
        return;
    }
    // This message is parented to the parent widget when there is one, unlike the message above.
    dateErrorBox(QStringLiteral("日付の入力に誤りがあります。(入力不正)"),
        parentWidget() ? parentWidget() : this, hrb::MsgIcon::Error);
    m_yearEdit->setFocus(Qt::OtherFocusReason);
    SendErrorMessage();
}

CHrbCalBirthNotify::CHrbCalBirthNotify(QWidget *parent)
    : DateControlBase(parent, yearOnly(true))
{
    m_selectOnFocus = false;
    m_eraOwnerIsSelf = true;
}

void CHrbCalBirthNotify::SetChoiceData(int eraFlag, int year, int notify)
{
    takeValue(eraFlag, year, m_month, m_day);
    showValue();
    showNotify(notify);
}

void CHrbCalBirthNotify::GetChoiceData(int &eraFlag, int &year, int &notify)
{
    readEraAndYear(eraFlag, year);
    notify = m_notify;
}

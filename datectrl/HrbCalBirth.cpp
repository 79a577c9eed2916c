#include "datectrl/HrbCalBirth.h"

#include "datectrl/EraDateParser.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/winmsg/NamedGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

CHrbCalBirth::CHrbCalBirth(QWidget *parent)
    : DateControlBase(parent)
{
    m_selectOnFocus = false;
    m_eraOwnerIsSelf = true;
}

bool CHrbCalBirth::Create(QWidget *parent)
{
    createFrame(parent, 111, 14);
    addDateFields(false);
    addLabel(-1, QStringLiteral("年  誕生日まで"), QRect(50, 3, 50, 9));
    fillEraList();
    // An empty year shows the current one.
    if (m_year == 0)
        showToday();
    else
        showValue();
    finishCreate();
    return true;
}

void CHrbCalBirth::SetChoiceData(int eraFlag, int year)
{
    m_eraFlag = eraFlag;
    m_year = year;
    m_setDataFlg = true;
    showValue();
}

void CHrbCalBirth::GetChoiceData(int &eraFlag, int &year)
{
    readEraAndYear(eraFlag, year);
}

void CHrbCalBirth::UseControl(bool enable)
{
    m_eraList->setEnabled(enable);
    m_yearEdit->setEnabled(enable);
}

void CHrbCalBirth::SetFocusCalCtrl(bool first)
{
    (first ? static_cast<QWidget *>(m_eraList) : m_yearEdit)->setFocus(Qt::OtherFocusReason);
}

void CHrbCalBirth::fieldFocusOut(QWidget *field)
{
    if (field != m_yearEdit)
        return;
    std::optional<hrb::NamedGuard> stage = hrb::NamedGuard::acquire(QStringLiteral("HRB2_CHECKVALUE_STAGE"));
    if (!stage)
        return;
    const QString text = m_yearEdit->text();
    if (!CHrbEra::ChkNum(text)) {
        dateErrorBox(
            QStringLiteral("日付の入力に誤りがあります。(数字以外の入力)"), this, hrb::MsgIcon::Error);
        m_yearEdit->setFocus(Qt::OtherFocusReason);
        SendErrorMessage();
        return;
    }
    const int value = hrb::datePartValue(text);
    if (value > 0) {
        m_year = value;
        return;
    }
    dateErrorBox(QStringLiteral("日付の入力に誤りがあります。(入力不正)"),
        parentWidget() ? parentWidget() : this, hrb::MsgIcon::Error);
    m_yearEdit->setFocus(Qt::OtherFocusReason);
    SendErrorMessage();
}

CHrbCalBirthNotify::CHrbCalBirthNotify(QWidget *parent)
    : DateControlBase(parent)
{
    m_selectOnFocus = false;
    m_eraOwnerIsSelf = true;
}

bool CHrbCalBirthNotify::Create(QWidget *parent)
{
    createFrame(parent, 148, 14);
    addDateFields(false);
    addLabel(-1, QStringLiteral("年  誕生日まで"), QRect(50, 3, 50, 9));
    addNotifyCheck(QRect(105, 2, 37, 10));
    connect(m_notifyCheck, &QCheckBox::clicked, this, [this](bool checked) {
        m_notify = checked ? 1 : 0;
        reportChange();
    });
    fillEraList();
    // An empty year shows the current one.
    if (m_year == 0)
        showToday();
    else
        showValue();
    finishCreate();
    return true;
}

void CHrbCalBirthNotify::SetChoiceData(int eraFlag, int year, int notify)
{
    m_eraFlag = eraFlag;
    m_year = year;
    m_notify = notify ? 1 : 0;
    m_setDataFlg = true;
    showValue();
    m_notifyCheck->setChecked(m_notify != 0);
}

void CHrbCalBirthNotify::GetChoiceData(int &eraFlag, int &year, int &notify)
{
    readEraAndYear(eraFlag, year);
    notify = m_notify;
}

void CHrbCalBirthNotify::UseControl(bool enable)
{
    m_eraList->setEnabled(enable);
    m_yearEdit->setEnabled(enable);
    m_notifyCheck->setEnabled(enable);
}

void CHrbCalBirthNotify::SetFocusCalCtrl(bool first)
{
    (first ? static_cast<QWidget *>(m_eraList) : m_notifyCheck)->setFocus(Qt::OtherFocusReason);
}

QWidget *CHrbCalBirthNotify::lastField() const
{
    return m_notifyCheck;
}

#include "datectrl/HrbCalNormNotify.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

CHrbCalNormNotify::CHrbCalNormNotify(QWidget *parent)
    : DateControlBase(parent)
{
    m_selectOnFocus = false;
    m_eraOwnerIsSelf = true;
}

bool CHrbCalNormNotify::Create(QWidget *parent)
{
    createFrame(parent, 149, 15);
    addDateFields(true);
    addNotifyCheck(QRect(105, 2, 37, 10));
    connect(m_notifyCheck, &QCheckBox::clicked, this, [this](bool checked) {
        m_notify = checked ? 1 : 0;
        reportChange();
    });
    fillEraList();
    if (m_year == 0 && m_month == 0 && m_day == 0)
        showToday();
    else
        showValue();
    finishCreate();
    return true;
}

void CHrbCalNormNotify::SetChoiceData(int eraFlag, int year, int month, int day, int notify)
{
    m_eraFlag = eraFlag;
    m_year = year;
    m_month = month;
    m_day = day;
    m_notify = notify ? 1 : 0;
    m_setDataFlg = true;
    showValue();
    m_notifyCheck->setChecked(m_notify != 0);
}

void CHrbCalNormNotify::GetChoiceData(int &eraFlag, int &year, int &month, int &day, int &notify)
{
    readEraAndYear(eraFlag, year);
    month = m_month;
    day = m_day;
    notify = m_notify;
}

void CHrbCalNormNotify::UseControl(bool enable)
{
    for (QWidget *w : { static_cast<QWidget *>(m_eraList), static_cast<QWidget *>(m_yearEdit),
             static_cast<QWidget *>(m_monthEdit), static_cast<QWidget *>(m_dayEdit),
             static_cast<QWidget *>(m_notifyCheck) })
        w->setEnabled(enable);
}

void CHrbCalNormNotify::SetFocusCalCtrl(bool first)
{
    if (first)
        m_eraList->setFocus(Qt::OtherFocusReason);
    else
        m_notifyCheck->setFocus(Qt::OtherFocusReason);
}

QWidget *CHrbCalNormNotify::lastField() const
{
    return m_notifyCheck;
}

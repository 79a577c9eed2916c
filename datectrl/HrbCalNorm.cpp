#include "datectrl/HrbCalNorm.h"

#include <QComboBox>
#include <QLineEdit>

CHrbCalNorm::CHrbCalNorm(QWidget *parent)
    : DateControlBase(parent)
{ }

bool CHrbCalNorm::Create(QWidget *parent)
{
    createFrame(parent, 113, 15);
    addDateFields(true);
    fillEraList();
    if (m_year == 0 && m_month == 0 && m_day == 0)
        showToday();
    else
        showValue();
    finishCreate();
    return true;
}

void CHrbCalNorm::SetChoiceData(int eraFlag, int year, int month, int day)
{
    m_eraFlag = eraFlag;
    m_year = year;
    m_month = month;
    m_day = day;
    m_setDataFlg = true;
    showValue();
}

void CHrbCalNorm::GetChoiceData(int &eraFlag, int &year, int &month, int &day)
{
    readEraAndYear(eraFlag, year);
    month = m_month;
    day = m_day;
}

void CHrbCalNorm::UseControl(bool enable)
{
    for (QWidget *w : { static_cast<QWidget *>(m_eraList), static_cast<QWidget *>(m_yearEdit),
             static_cast<QWidget *>(m_monthEdit), static_cast<QWidget *>(m_dayEdit) })
        w->setEnabled(enable);
}

void CHrbCalNorm::SetFocusCalCtrl(bool first)
{
    if (first)
        m_eraList->setFocus(Qt::OtherFocusReason);
    else
        m_dayEdit->setFocus(Qt::OtherFocusReason);
}

void CHrbCalNorm::cancelBkColor(int)
{
    setBackground(false);
}

/*
 * Wraps DateControlBase with a notify check box. SetChoiceData fills the fields and then sets the
 * box. GetChoiceData reads the fields and the current m_notify.
 */
#include "datectrl/HrbCalNormNotify.h"

CHrbCalNormNotify::CHrbCalNormNotify(QWidget *parent)
    : DateControlBase(parent, {.widthDu = 149, .yearText = {}, .notify = true})
{
    m_selectOnFocus = false;
    m_eraOwnerIsSelf = true;
}

void CHrbCalNormNotify::SetChoiceData(int eraFlag, int year, int month, int day, int notify)
{
    takeValue(eraFlag, year, month, day);
    showValue();
    showNotify(notify);
}

void CHrbCalNormNotify::GetChoiceData(int &eraFlag, int &year, int &month, int &day, int &notify)
{
    readValue(eraFlag, year, month, day);
    notify = m_notify;
}

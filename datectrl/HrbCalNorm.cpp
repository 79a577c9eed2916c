/*
 * Passes the plain control's value in and out through DateControlBase's takeValue, showValue and
 * readValue, and clears the background on request.
 */
#include "datectrl/HrbCalNorm.h"

CHrbCalNorm::CHrbCalNorm(QWidget *parent)
    : DateControlBase(parent)
{ }

void CHrbCalNorm::SetChoiceData(int eraFlag, int year, int month, int day)
{
    takeValue(eraFlag, year, month, day);
    showValue();
}

void CHrbCalNorm::GetChoiceData(int &eraFlag, int &year, int &month, int &day)
{
    readValue(eraFlag, year, month, day);
}

void CHrbCalNorm::cancelBkColor(int)
{
    setBackground(false);
}

#pragma once

#include "datectrl/DateControlBase.h"

// The plain date control of the genre cards: era list, year, month, day.
// The year crossing SetChoiceData/GetChoiceData is always western; eraFlag
// 1 shows it western, 0 in its era.
class CHrbCalNorm : public DateControlBase
{
    Q_OBJECT
public:
    explicit CHrbCalNorm(QWidget *parent = nullptr);

    void SetChoiceData(int eraFlag, int year, int month, int day);
    void GetChoiceData(int &eraFlag, int &year, int &month, int &day);
    void cancelBkColor(int unused = 0);
};

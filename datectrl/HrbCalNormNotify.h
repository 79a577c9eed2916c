#pragma once

#include "datectrl/DateControlBase.h"

// The plain date control followed by a "通知設定" check box that says
// whether the date takes part in the due-date notifications.
class CHrbCalNormNotify : public DateControlBase
{
    Q_OBJECT
public:
    explicit CHrbCalNormNotify(QWidget *parent = nullptr);

    void SetChoiceData(int eraFlag, int year, int month, int day, int notify);
    void GetChoiceData(int &eraFlag, int &year, int &month, int &day, int &notify);
};

#pragma once

#include "datectrl/DateControlBase.h"

// A year only, western or in its era, followed by "年  誕生日まで". The year
// is checked when the user leaves it.
class CHrbCalBirth : public DateControlBase
{
    Q_OBJECT
public:
    explicit CHrbCalBirth(QWidget *parent = nullptr);

    void SetChoiceData(int eraFlag, int year);
    void GetChoiceData(int &eraFlag, int &year);

protected:
    void fieldFocusOut(QWidget *field) override;
};

// The year-only control with a "通知設定" check box; it checks nothing itself.
class CHrbCalBirthNotify : public DateControlBase
{
    Q_OBJECT
public:
    explicit CHrbCalBirthNotify(QWidget *parent = nullptr);

    void SetChoiceData(int eraFlag, int year, int notify);
    void GetChoiceData(int &eraFlag, int &year, int &notify);
};

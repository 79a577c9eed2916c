#pragma once

#include "datectrl/DateControlBase.h"

// The plain date control followed by a "通知設定" check box that says
// whether the date takes part in the due-date notifications.
class CHrbCalNormNotify : public DateControlBase
{
    Q_OBJECT
public:
    explicit CHrbCalNormNotify(QWidget *parent = nullptr);

    using DateControlBase::Create;
    bool Create(QWidget *parent) override;

    void SetChoiceData(int eraFlag, int year, int month, int day, int notify);
    void GetChoiceData(int &eraFlag, int &year, int &month, int &day, int &notify);
    void UseControl(bool enable);
    void SetFocusCalCtrl(bool first);

protected:
    QWidget *lastField() const override;

private:
    int m_notify = 0;
};

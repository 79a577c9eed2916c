#pragma once

#include "datectrl/DateControlBase.h"

// The date control of the calendar window: the plain control's fields, but
// it checks the date itself whenever an edit is left and reports no change
// to the main window.
class CHrbCalNormCal : public DateControlBase
{
    Q_OBJECT
public:
    explicit CHrbCalNormCal(QWidget *parent = nullptr);

    using DateControlBase::Create;
    bool Create(QWidget *parent) override;

    void SetChoiceData(int eraFlag, int year, int month, int day);
    void GetChoiceData(int &eraFlag, int &year, int &month, int &day);
    void UseControl(bool enable);
    void SetFocusCalCtrl(bool first);
    void cancelBkColor(int unused = 0);

    // Checks the shown date with a message; with focus a wrong field gets
    // the focus. Passes silently while another check shows its message.
    bool CheckDate(bool focus);
    // The same tests without any message.
    bool ChkDate();

protected:
    bool handleKey(QWidget *field, QKeyEvent *event) override;
    void fieldFocusOut(QWidget *field) override;

private:
    bool checkDate(bool focusBlame, QWidget *refocus);
};

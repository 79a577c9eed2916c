#pragma once

#include "datectrl/HrbCalNorm.h"

// The date control of the calendar window: the plain control's fields, but
// it checks the date itself whenever an edit is left and reports no change
// to the main window.
class CHrbCalNormCal : public CHrbCalNorm
{
    Q_OBJECT
public:
    explicit CHrbCalNormCal(QWidget *parent = nullptr);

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

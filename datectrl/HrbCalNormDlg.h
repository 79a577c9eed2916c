#pragma once

#include <QDialog>
#include <QPoint>

class DateControlBase;

// A small modal pop-up without caption in which the user enters one date
// at a given place on the screen (over a list cell, say). Enter confirms
// once the date is good, Esc always leaves without a change.
class CHrbCalNormDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CHrbCalNormDlg(QWidget *parent = nullptr);
    ~CHrbCalNormDlg() override;

    // Shows the pop-up at screen position x, y with the value (year
    // western); IdOk writes what the user confirmed back into the four
    // values, IdCancel leaves them alone. The calendar window is disabled
    // while it is up (HRB2_CALWND_ENABLE 0, then 1).
    int DoModal(int &eraFlag, int &year, int &month, int &day, int x, int y);

    void SetChoiceData(int eraFlag, int year, int month, int day);
    void GetChoiceData(int &eraFlag, int &year, int &month, int &day);
    // The date tests without messages.
    bool ChkDate_();

    DateControlBase *fields() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    class Fields;
    Fields *m_fields = nullptr;
    // The value passed in, and on closing the value shown.
    struct Value
    {
        int eraFlag = 1;
        int year = 0;
        int month = 0;
        int day = 0;
    };
    Value m_value;
    bool m_preset = false;
    QPoint m_at;
};

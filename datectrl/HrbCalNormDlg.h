#pragma once

#include <QDialog>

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
    int m_inEraFlag = 1;
    int m_inYear = 0;
    int m_inMonth = 0;
    int m_inDay = 0;
    bool m_preset = false;
    int m_x = 0;
    int m_y = 0;
};
